// construir_demo <destination folder> [templates folder]
// Writes the demo chain (thirteen store databases, the support database, dbconfig.ini) into
// the folder and prints one line per file written.
#include "construtordemo.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream saida(stdout), erro(stderr);
    if (args.isEmpty() || args.size() > 2 || args.first().startsWith(QLatin1Char('-'))) {
        erro << "uso: construir_demo <pasta de destino> [pasta dos modelos]\n"
                "  Sem a pasta dos modelos, usa CALCULOS_TEMPLATES_DIR ou " CALCULOS_TEMPLATES_DIR "\n";
        return 2;
    }
    QString modelos = args.value(1);
    if (modelos.isEmpty())
        modelos = qEnvironmentVariable("CALCULOS_TEMPLATES_DIR", QStringLiteral(CALCULOS_TEMPLATES_DIR));

    demo::ConstrutorDemo construtor(args.first(), modelos);
    int status = 0;
    try {
        construtor.construir();
    } catch (const std::exception &e) {
        erro << "construir_demo: " << QString::fromUtf8(e.what()) << '\n';
        status = 1;
    }
    // Also after a failure: the databases written before it are complete.
    for (const QString &linha : construtor.relatorio())
        saida << linha << '\n';
    return status;
}
