// A test program that aborts leaves no database copies behind: the copies' folder goes
// with an uncaught exception and with a fatal signal, and the program still dies of it.
#include "bancosteste.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <stdexcept>

class TstBancosTeste : public QObject {
    Q_OBJECT

private slots:
    void copiasSaoRemovidasAoAbortar_data();
    void copiasSaoRemovidasAoAbortar();
};

void TstBancosTeste::copiasSaoRemovidasAoAbortar_data()
{
    QTest::addColumn<QString>("modo");
    QTest::newRow("exceção não tratada") << "excecao";
    QTest::newRow("abort") << "abort";
    QTest::newRow("acesso inválido") << "segv";
}

void TstBancosTeste::copiasSaoRemovidasAoAbortar()
{
    QFETCH(QString, modo);
    QProcess filho;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("CALCULOS_TESTE_ABORTAR"), modo);
    // Under AddressSanitizer the fatal signals stay the program's own, so the child dies
    // of them as it would in an ordinary build.
    const QString asan = amb.value(QStringLiteral("ASAN_OPTIONS"));
    amb.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("handle_segv=0:handle_abort=0"));
    filho.setProcessEnvironment(amb);
    filho.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(filho.waitForFinished(60000));
    const QString copia = QString::fromLocal8Bit(filho.readAllStandardOutput()).trimmed();
    QVERIFY2(copia.endsWith(QLatin1String(".fdb")), qPrintable(copia));
    QVERIFY(filho.exitStatus() == QProcess::CrashExit);
    QVERIFY2(!QFileInfo::exists(copia), qPrintable(copia));
    QVERIFY2(!QFileInfo::exists(QFileInfo(copia).path()), qPrintable(QFileInfo(copia).path()));
}

int main(int argc, char *argv[])
{
    const QByteArray modo = qgetenv("CALCULOS_TESTE_ABORTAR");
    if (!modo.isEmpty()) {
        std::printf("%s\n", qPrintable(BancosTeste::novaLoja()));
        std::fflush(stdout);
        if (modo == "excecao")
            throw std::runtime_error("falha não tratada");
        if (modo == "abort")
            std::abort();
        std::raise(SIGSEGV);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TstBancosTeste t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bancosteste.moc"
