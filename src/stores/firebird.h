#pragma once
// The stores' way into Firebird: its own client interface (firebird/Interface.h,
// libfbclient). One attachment, its transactions and its statements; each statement text
// is prepared once per attachment and runs in any of its transactions. Values go in and
// come out as QVariant: a column's type gives the QVariant's (integers as int, bigints as
// qlonglong, scaled numerics, floats and doubles as double, texts as QString, dates,
// times and timestamps as QDate, QTime and QDateTime, blobs as QByteArray) and a NULL is a
// null QVariant of that type.
//
// Statements name their values ":nome"; a value given under a name the text does not use
// is ignored, a name the text uses without a value is NULL, and the first value under a
// name (with or without its ':', case counting) goes to every place of that name. A schema statement (CREATE,
// ALTER, RECREATE) and an EXECUTE BLOCK go as they stand: their :names are a body's own. Every failure is an
// EDatabaseError holding the client's messages (joined by " - ") and its ISC codes.
#include "common/erros.h"
#include "stores/registro.h"

#include <QString>
#include <QVariant>
#include <chrono>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

using Parametros = std::vector<std::pair<QString, QVariant>>;

// What a database failure was, told by the ISC codes of its status vector (the table
// in firebird.cpp, first match wins), for messages that speak of the cause: another
// attachment holds the row (a lock timeout or conflict), two transactions wait on each
// other (a deadlock), the server or the network went away or never answered, the database
// file is missing or not one, another program (an engine of another kind or version) has
// the file open, the server refused the user name or password, the disk is full. Outra
// for anything else, Nenhuma for a failure the module found itself (no codes).
enum class FalhaBanco {
    Nenhuma,
    DadosTravados,
    Impasse,
    ConexaoPerdida,
    ArquivoAusente,
    ArquivoEmUso,
    LoginRecusado,
    DiscoCheio,
    Outra
};
FalhaBanco tipoFalha(const EDatabaseError &e);
bool temCodigo(const EDatabaseError &e, long codigo);

class AnexoFirebird {
public:
    // Attaches to the location ("server:path" through a server, a plain path in-process)
    // with texts in UTF-8. The user name and password go only when given.
    AnexoFirebird(const QString &local, const QString &usuario, const QString &senha);
    ~AnexoFirebird();
    AnexoFirebird(const AnexoFirebird &) = delete;
    AnexoFirebird &operator=(const AnexoFirebird &) = delete;

    // One round trip to the server: false when the attachment is broken.
    bool responde();

    // Leitura: read-only, read committed (one kept for the attachment's life and shared by
    // every read, so ending it costs nothing). Escrita: read committed, waiting for a row another
    // attachment holds about `espera` (the server counts whole seconds; at most a second
    // more), then failing with the server's lock error (FalhaBanco::DadosTravados).
    enum class Modo { Leitura, Escrita };
    void iniciar(Modo modo, std::chrono::milliseconds espera = std::chrono::milliseconds(0));
    bool emTransacao() const { return transacao_ != nullptr; }
    // Whether the open transaction is the read-only one.
    bool emLeitura() const { return transacao_ && transacao_ == leitura_; }
    // A commit that fails rolls back and throws; the transaction is over either way.
    void confirmar();
    void desfazer();

    // In the open transaction: a write returns the rows it touched; a read returns every
    // row, fetched whole. A statement that fails takes every prepared statement of the
    // attachment with it: they are prepared anew as they come, so a schema another
    // attachment changed meanwhile (a trigger dropped) is seen.
    int executar(const QString &sql, const Parametros &parametros = {});
    std::vector<Registro> selecionar(const QString &sql, const Parametros &parametros = {});
    // Prepares the text in the open transaction without running it: whether the database
    // accepts it.
    void preparar(const QString &sql) { preparado(sql); }

    struct Comando;

private:
    Comando &preparado(const QString &sql);
    int executarPreparado(const QString &sql, const Parametros &parametros);
    std::vector<Registro> selecionarPreparado(const QString &sql, const Parametros &parametros);
    void esquecerPreparados();
    void vincular(Comando &c, const Parametros &parametros);

    Firebird::IAttachment *anexo_ = nullptr;
    Firebird::ITransaction *transacao_ = nullptr;
    Firebird::ITransaction *leitura_ = nullptr; // kept for every read transaction

    std::map<QString, std::unique_ptr<Comando>> comandos_;
};
