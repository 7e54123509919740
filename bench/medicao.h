#pragma once
// What every benchmark shares: where it runs (the tests' server or in-process), the median
// of its repetitions and the clock.
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Medicao {

// Where the databases are opened: through the server ("127.0.0.1:" before the file) or
// in-process (a plain path).
struct Modo {
    const char *nome; // "server" or "embedded", as the printed lines name it
    QString prefixo;
    QString usuario, senha;
    QString local(const QString &arquivo) const { return prefixo + arquivo; }
};

// The server when FIREBIRD_TEST_HOST/USER/PASSWORD name one, then in-process.
inline std::vector<Modo> modos()
{
    std::vector<Modo> r;
    const QString host = qEnvironmentVariable("FIREBIRD_TEST_HOST");
    if (!host.isEmpty() && !qEnvironmentVariableIsEmpty("FIREBIRD_TEST_USER"))
        r.push_back({"server", host + QLatin1Char(':'), qEnvironmentVariable("FIREBIRD_TEST_USER"),
                     qEnvironmentVariable("FIREBIRD_TEST_PASSWORD")});
    else
        std::fprintf(stderr, "Sem FIREBIRD_TEST_HOST/USER/PASSWORD: só as medições sem servidor.\n");
    r.push_back({"embedded", QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    return r;
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Milliseconds the work took.
inline double cronometrar(const std::function<void()> &trabalho)
{
    QElapsedTimer t;
    t.start();
    trabalho();
    return t.nsecsElapsed() / 1e6;
}

// The floor's way of running a statement: prepared once per text in `preparadas` (on `db`,
// in the transaction the caller opened), every value bound, every row fetched and kept.
inline void executarNoPiso(QHash<QString, QSqlQuery> &preparadas, const QSqlDatabase &db, const QString &sql,
                           const std::vector<std::pair<QString, QVariant>> &parametros)
{
    auto it = preparadas.find(sql);
    if (it == preparadas.end()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw std::runtime_error(("piso: " + q.lastError().text() + " " + sql).toStdString());
        it = preparadas.insert(sql, std::move(q));
    }
    QSqlQuery &q = *it;
    for (const auto &[nome, valor] : parametros)
        q.bindValue(nome.startsWith(QLatin1Char(':')) ? nome : QLatin1Char(':') + nome, valor);
    if (!q.exec())
        throw std::runtime_error(("piso: " + q.lastError().text() + " " + sql).toStdString());
    // The rows are kept as the module keeps the rows it reads.
    std::vector<QSqlRecord> linhas;
    while (q.next())
        linhas.push_back(q.record());
    q.finish();
}

} // namespace Medicao
