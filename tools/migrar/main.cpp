// migrar_banco [--tipo loja|matriz|suporte] [--scripts <pasta>] [--ate <n>] [--criar] [--loja NOME] <banco>
// Applies the pending schema migrations to a store or support database and prints what it
// did. With --criar it builds a new database file instead (an existing file is refused).
// With --loja it then writes which store the database is (NOME as the store registry
// spells it; an unknown name is refused before anything is done).
// Exit status: 0 done, 1 a migration failed, 2 wrong usage, 3 refused (newer database,
// tables of another kind of database, existing file for --criar, unknown store, a store
// identity in a database without migration 003).
// The connection takes ISC_USER and ISC_PASSWORD from the environment (SYSDBA in-process
// without them); isql is ISQL or isql-fb.
#include "migrador.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#ifndef CALCULOS_MIGRACOES_DIR
#error "CALCULOS_MIGRACOES_DIR must name the folder of the migration scripts"
#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream saida(stdout), erro(stderr);
    const auto uso = [&erro] {
        erro << "uso: migrar_banco [--tipo loja|matriz|suporte] [--scripts <pasta>] [--ate <n>] [--criar] [--loja NOME] <banco>\n";
        return 2;
    };

    Migrador::Opcoes opcoes;
    opcoes.pastaScripts = QStringLiteral(CALCULOS_MIGRACOES_DIR);
    opcoes.isql = qEnvironmentVariable("ISQL", QStringLiteral("isql-fb"));
    TipoBanco tipo = TipoBanco::Loja;
    bool criar = false;
    QString loja;
    int ate = INT_MAX;
    QString banco;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto valor = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--tipo")) {
            if (!Migrador::lerTipo(valor(), tipo))
                return uso();
        } else if (a == QLatin1String("--scripts")) {
            opcoes.pastaScripts = valor();
        } else if (a == QLatin1String("--ate")) {
            bool ok = false;
            ate = valor().toInt(&ok);
            if (!ok || ate < 1)
                return uso();
        } else if (a == QLatin1String("--criar")) {
            criar = true;
        } else if (a == QLatin1String("--loja")) {
            loja = valor();
            if (loja.isEmpty())
                return uso();
        } else if (a.startsWith(QLatin1Char('-')) || !banco.isEmpty()) {
            return uso();
        } else {
            banco = a;
        }
    }
    if (banco.isEmpty())
        return uso();

    try {
        Migrador m(opcoes, tipo);
        m.reportar = [&saida](const QString &linha) { saida << linha << '\n' << Qt::flush; };
        // A name the registry does not know is refused before the database is touched.
        if (!loja.isEmpty())
            Migrador::conferirLoja(loja);
        if (criar)
            m.criar(banco, ate);
        else
            m.migrar(banco, ate);
        if (!loja.isEmpty())
            m.definirLoja(banco, loja);
    } catch (const RecusaMigracao &e) {
        erro << "migrar_banco: " << QString::fromUtf8(e.what()) << '\n';
        return 3;
    } catch (const FalhaMigracao &e) {
        erro << "migrar_banco: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
