#pragma once
// What every benchmark shares: where it runs (the tests' server or in-process), the median
// and spread of its repetitions, the clock, and the floor: the statements the module sent,
// replayed bare through Firebird's own client interface.
#include "stores/firebird.h"

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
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

// The line of one measurement: medians, their ratio, anything the benchmark adds, then the
// spread of each side (lowest and highest repetition):
//   <operation> (<mode>): module <m> <unit>, floor <p> <unit>, ratio <r>[<extra>], spread module <min>-<max>, floor <min>-<max>
inline void imprimir(const QString &operacao, const char *modo, const std::vector<double> &modulo,
                     const std::vector<double> &piso, const char *unidade = "ms", int casas = 2,
                     const QString &extra = QString())
{
    const double m = mediana(modulo), p = mediana(piso);
    const auto [mMin, mMax] = std::minmax_element(modulo.begin(), modulo.end());
    const auto [pMin, pMax] = std::minmax_element(piso.begin(), piso.end());
    std::printf("%s (%s): module %.*f %s, floor %.*f %s, ratio %.2f%s, spread module %.*f-%.*f, floor %.*f-%.*f\n",
                qPrintable(operacao), modo, casas, m, unidade, casas, p, unidade, m / p, qPrintable(extra), casas, *mMin,
                casas, *mMax, casas, *pMin, casas, *pMax);
    std::fflush(stdout);
}

// A statement as the connection's observer saw it: where it ran, its text and values.
struct Instrucao {
    QString local, sql;
    Parametros parametros;
};

// The floor: recorded statements replayed bare through Firebird's own client interface, on
// attachments opened before the measurement (one per location), each text prepared once
// per attachment, one transaction per location for each replayed operation or item (read
// only when all it runs there are reads), every row fetched and kept until the end.
class Piso {
public:
    explicit Piso(const Modo &m) : modo_(m) {}

    void executar(const std::vector<Instrucao> &operacao)
    {
        std::map<QString, bool> escreve;
        for (const Instrucao &i : operacao)
            escreve[i.local] |= !i.sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
        std::vector<std::vector<Registro>> linhas;
        for (const auto &[local, escrita] : escreve)
            anexo(local).iniciar(escrita ? AnexoFirebird::Modo::Escrita : AnexoFirebird::Modo::Leitura);
        for (const Instrucao &i : operacao) {
            AnexoFirebird &a = anexo(i.local);
            if (i.sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                linhas.push_back(a.selecionar(i.sql, i.parametros));
            else
                a.executar(i.sql, i.parametros);
        }
        for (const auto &[local, escrita] : escreve)
            anexo(local).confirmar();
    }

    // The same for an operation that only reads and reads its locations side by side:
    // every location's statements on a thread of its own, on its own attachment, in their
    // order.
    void executarPorLocal(const std::vector<Instrucao> &operacao)
    {
        std::map<QString, std::vector<Instrucao>> porLocal;
        for (const Instrucao &i : operacao)
            porLocal[i.local].push_back(i);
        std::vector<std::thread> linhas;
        for (const auto &[local, instrucoes] : porLocal)
            linhas.emplace_back([&a = anexo(local), &instrucoes = instrucoes] { lerEm(a, instrucoes); });
        for (std::thread &t : linhas)
            t.join();
    }

private:
    static void lerEm(AnexoFirebird &a, const std::vector<Instrucao> &instrucoes)
    {
        std::vector<std::vector<Registro>> linhas;
        a.iniciar(AnexoFirebird::Modo::Leitura);
        for (const Instrucao &i : instrucoes)
            linhas.push_back(a.selecionar(i.sql, i.parametros));
        a.confirmar();
    }

    AnexoFirebird &anexo(const QString &local)
    {
        std::unique_ptr<AnexoFirebird> &a = anexos_[local];
        if (!a)
            a = std::make_unique<AnexoFirebird>(local, modo_.usuario, modo_.senha);
        return *a;
    }

    Modo modo_;
    std::map<QString, std::unique_ptr<AnexoFirebird>> anexos_;
};

} // namespace Medicao
