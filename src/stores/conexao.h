#pragma once
// The module's one database connection (the worksheet's AIBZEK): a location, the
// connection parameters handed over by the host, connect and disconnect. Every failure
// to connect raises EDatabaseError with the database's own message.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Conexao {
public:
    explicit Conexao(QString nomeConexao);
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    // A Firebird location: "server:path" through a server, or a plain path (in-process).
    const QString &local() const { return local_; }
    void setLocal(const QString &local) { local_ = local; }

    // Parameters in the "name=value" form: user_name, password, lc_ctype.
    void limparParametros() { parametros_.clear(); }
    void adicionarParametro(const QString &p) { parametros_ << p; }
    QString usuario() const { return parametro(QStringLiteral("user_name")); }
    // Overwrites the parameters where they lie (the session password is one of them) and
    // removes them: the window's close handler leaves no copy of the password behind.
    void apagarParametros();

    void conectar();
    void desconectar();
    bool conectado() const;
    // Disconnects and connects again to the same location.
    void reconectar();

    QSqlDatabase banco() const;
    const QString &nomeConexao() const { return nome_; }

private:
    QString parametro(const QString &nome) const;

    QString nome_;
    QString local_;
    QStringList parametros_;
};
