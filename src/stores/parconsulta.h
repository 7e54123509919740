#pragma once
// One of the worksheet's query objects with its transaction. A statement joins the
// transaction open on the connection's location (see Transacao), so one user action that
// writes commits whole or not at all and reads what it wrote. With none open, the
// statement runs in a transaction of its own: start, execute with every value bound,
// commit. A statement the database refuses rolls its own transaction back at once, so
// nothing is left open for the next one, and the failure is thrown as EDatabaseError.
// A read in a transaction of its own runs read-only (in the attachment's kept read
// transaction, see firebird.h).
#include "stores/firebird.h"
#include "stores/registro.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class Conexao;

// The transaction of one operation on the connection's current location: every
// statement of every ParConsulta on that location joins it while it lives (each
// statement text is prepared once per attachment). It rolls back unless commit() ran, so any
// failure in between (an exception on its way out) leaves nothing written. A location
// not attached (its database failed before, or broke) is attached first.
//
// Opened while another is open on the same location, it joins that one: its commit()
// does nothing and the outer one decides, so an operation that is atomic on its own
// (a save) can be made part of a larger one (a batch item) the same way.
class Transacao {
public:
    explicit Transacao(Conexao &conexao, AnexoFirebird::Modo modo = AnexoFirebird::Modo::Escrita);
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    // Commits what the statements in it wrote; a failure to commit rolls back and throws.
    void commit();
    // Rolls back now instead of at the end of the scope.
    void rollback();

private:
    Conexao &conexao_;
    QString local_;
    bool propria_;
    bool encerrada_ = false;
};

class ParConsulta {
public:
    ParConsulta(Conexao &conexao, QString nome) : conexao_(conexao), nome_(std::move(nome)) {}

    const QString &nome() const { return nome_; }
    Conexao &conexao() const { return conexao_; }

    // A write; returns the number of rows it touched.
    int executar(const QString &sql, const Parametros &parametros = {});
    // A read; the rows are fetched whole before it returns.
    std::vector<Registro> selecionar(const QString &sql, const Parametros &parametros = {});
    // The first row, or an empty record when there is none.
    Registro primeira(const QString &sql, const Parametros &parametros = {});

private:
    Conexao &conexao_;
    QString nome_;
};
