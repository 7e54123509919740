#pragma once
// The module's one database connection (the worksheet's AIBZEK): a location, the
// connection parameters handed over by the host, connect and disconnect. Every failure
// to connect raises EDatabaseError with the database's own message.
//
// The connection keeps one attachment per location it has been on in the session (the
// selected store, the head store, the support database), so pointing it somewhere else
// and back costs no new attachment. The connection is always on exactly one location;
// the attachments of the others wait, open, for the next time. Coming back to one asks the
// server nothing: a kept attachment that broke meanwhile fails its first statement with a
// lost connection, and is then made anew and the statement run again (see refazerRetomado).
#include "stores/firebird.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class Conexao {
public:
    explicit Conexao(QString nomeConexao);
    // A connection for another thread's work (LeituraParalela): it attaches with the
    // parameters of `credenciais`, read there when it attaches, and keeps no copy of them.
    // `credenciais` outlives it and its parameters do not change meanwhile.
    Conexao(QString nomeConexao, const Conexao &credenciais);
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    // A Firebird location: "server:path" through a server, or a plain path (in-process).
    // Setting it does not attach: conectar() does.
    const QString &local() const { return local_; }
    void setLocal(const QString &local) { local_ = local; }

    // Parameters in the "name=value" form: user_name, password, lc_ctype.
    void limparParametros() { parametros_.clear(); }
    void adicionarParametro(const QString &p) { parametros_ << p; }
    QString usuario() const { return parametro(QStringLiteral("user_name")); }
    // Overwrites the parameters where they lie (the session password is one of them) and
    // removes them: the window's close handler leaves no copy of the password behind.
    void apagarParametros();

    // Attaches to local(), or takes up the attachment kept open for it.
    void conectar();
    // Points the connection at another location and connects, keeping the attachment it
    // leaves for a later return. The kept attachment taken up is not asked first (that
    // costs a round trip per switch); its first statement tells.
    void trocarPara(const QString &local);
    // Closes every attachment: the connection is on no database any more.
    void desconectar();
    bool conectado() const;
    // Drops the attachment of local() and attaches to it again.
    void reconectar();

    // The attachment of local(); null when the connection is not connected.
    AnexoFirebird *anexo() const;
    // Hands over the attachment kept for a location (null when there is none) and forgets
    // it, so that another connection can use it on another thread; guardar() takes one
    // back, unless the location has one again by then (that one stays). `retomado`: on
    // local(), the attachment comes from keeping and is not known to answer (retomado()).
    std::unique_ptr<AnexoFirebird> ceder(const QString &local);
    void guardar(const QString &local, std::unique_ptr<AnexoFirebird> anexo, bool retomado = false);
    const QString &nomeConexao() const { return nome_; }

    // Whether the attachment of local() still answers the server; one that does not is
    // closed, so it never passes for open. Called after a statement failed.
    bool conferirAnexo();

    // Whether the attachment of local() was taken up from keeping (a switch back to it, or
    // lent by another connection) and has run no statement since.
    bool retomado() const { return retomado_; }
    // A statement on local() went through: its attachment answers.
    void anexoRespondeu() { retomado_ = false; }
    // After a statement on local() failed with `e`. When the attachment was taken up from
    // keeping, the failure is a lost connection and the attachment's transaction (if one is
    // open) is read-only, nothing has been done on it that a second run could repeat: it is
    // made anew, its read transaction with it, and true says the statement may run again. A
    // failure to attach anew is thrown as conectar() throws it. False otherwise.
    bool refazerRetomado(const EDatabaseError &e);

    // Whether the last attempt to attach, to that location, failed and nobody has looked
    // since: the window's activation that follows the error dialog does not try again.
    // Work on a location that failed otherwise (a statement) is marked the same way.
    bool falhouAgora(const QString &local) const { return falhaPendente_ && local == localFalho_; }
    void marcarFalha(const QString &local)
    {
        falhaPendente_ = true;
        localFalho_ = local;
    }
    void esquecerFalha() { falhaPendente_ = false; }

    // The transaction of an attachment, opened by Transacao (parconsulta.h): while it is
    // open every statement on that location runs in it. A write transaction waits at most
    // esperaMaxima() for rows another attachment holds locked, then its statement fails
    // with isc_lock_timeout and EDatabaseError says the data is in use
    // (mensagemEmUso()); a read transaction is read-only.
    bool emTransacao(const QString &local) const;
    void iniciarTransacao(const QString &local, AnexoFirebird::Modo modo = AnexoFirebird::Modo::Escrita);
    void confirmarTransacao(const QString &local);
    void desfazerTransacao(const QString &local);

    std::chrono::milliseconds esperaMaxima() const { return esperaMaxima_; }
    void setEsperaMaxima(std::chrono::milliseconds m) { esperaMaxima_ = m; }
    static QString mensagemEmUso();

    // How the messages name the database at a location ("da loja FERVANTO"); empty (the
    // location alone) until set. explicar() puts the clerk's words (mensagensbanco.h)
    // over a failure on that location: every failure to attach gets them.
    void setNomeBanco(std::function<QString(const QString &local)> n) { nomeBanco_ = std::move(n); }
    EDatabaseError explicar(const EDatabaseError &e, const QString &local) const;

    // Sees every statement before it runs, with the location it runs on and its values
    // (the benchmarks replay them bare). None by default.
    using Observador = std::function<void(const QString &local, const QString &sql,
                                          const std::vector<std::pair<QString, QVariant>> &parametros)>;
    void observar(Observador o) { observador_ = std::move(o); }
    const Observador &observador() const { return observador_; }

private:
    QString parametro(const QString &nome) const;
    void fechar(const QString &local);
    void encerrarTransacao(const QString &local, bool confirmar);

    QString nome_;
    const Conexao *credenciais_ = nullptr;
    QString local_;
    std::chrono::milliseconds esperaMaxima_{10000};
    QStringList parametros_;
    std::map<QString, std::unique_ptr<AnexoFirebird>> anexos_; // by location
    Observador observador_;
    std::function<QString(const QString &)> nomeBanco_;
    bool falhaPendente_ = false;
    QString localFalho_;
    bool retomado_ = false;
};
