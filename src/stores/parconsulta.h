#pragma once
// One of the worksheet's query objects with its transaction. Every statement runs in a
// transaction of its own: start, execute with every value bound, commit. A statement the
// database refuses is rolled back at once, so nothing is left open for the next one, and
// the failure is thrown as EDatabaseError.
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class Conexao;

using Parametros = std::vector<std::pair<QString, QVariant>>;

class ParConsulta {
public:
    ParConsulta(Conexao &conexao, QString nome) : conexao_(conexao), nome_(std::move(nome)) {}

    const QString &nome() const { return nome_; }

    // A write; returns the number of rows it touched.
    int executar(const QString &sql, const Parametros &parametros = {});
    // A read in a fresh transaction; the rows are fetched whole before it commits.
    std::vector<QSqlRecord> selecionar(const QString &sql, const Parametros &parametros = {});
    // The first row, or an empty record when there is none.
    QSqlRecord primeira(const QString &sql, const Parametros &parametros = {});

private:
    Conexao &conexao_;
    QString nome_;
};
