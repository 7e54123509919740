#pragma once
// Runs the built stand-in host as a separate process, off-screen, the way the end-to-end
// tests drive it. The password never goes on the command line: it travels in an
// environment variable (--senha-env) or through standard input (--senha-stdin).
#include <QMap>
#include <QString>
#include <QStringList>

struct ExecucaoHost {
    int codigo = -1;       // exit code; -1 when the host crashed or did not end
    QString saida, erros;  // standard output and standard error
    QString tudo() const { return saida + erros; }
};

ExecucaoHost executarHost(const QString &host, QStringList argumentos, const QString &senha,
                          bool pelaEntrada = false, int esperaMs = 120000);

// Copies the built host and plug-in into `pasta`, where the module then reads dbconfig.ini
// and writes its log. Returns the copy of the host, or an empty text when a copy failed.
QString copiarHost(const QString &pasta, const QString &host, const QString &plugin);

// Builds the demo chain in `pasta` with the demo builder on the test templates. Returns
// what went wrong, or an empty text.
QString construirCadeiaDemo(const QString &pasta, const QString &construtor);

// The ground of every session test in `pasta`: the demo chain built there, the host and
// plug-in copied beside it (the copy of the host goes to `hostCopiado`), and the batch's
// list folder under it (CALCULOS_PASTA_LISTA). Returns what went wrong, or an empty text.
QString prepararSessaoDemo(const QString &pasta, const QString &construtor, const QString &host,
                           const QString &plugin, QString &hostCopiado);
#ifdef CALCULOS_CONSTRUIR_DEMO
// The same with this test program's own builder, host and plug-in (tests declared DEMO).
inline QString prepararSessaoDemo(const QString &pasta, QString &hostCopiado)
{
    return prepararSessaoDemo(pasta, QStringLiteral(CALCULOS_CONSTRUIR_DEMO), QStringLiteral(CALCULOS_HOST),
                              QStringLiteral(CALCULOS_PLUGIN), hostCopiado);
}
#endif

// Runs a session script on the demo chain built in `pasta`: the head store's database as
// the session database, user DEMO, no widgets; the script goes to roteiro.txt there.
ExecucaoHost executarRoteiroDemo(const QString &host, const QString &pasta, const QString &roteiro,
                                 int esperaMs = 120000);

// What each part of a session printed, by the part's title: an "## title" line the script
// echoes starts a part; lines before the first title are kept under an empty title.
QMap<QString, QStringList> secoesDaSaida(const QString &saida);
