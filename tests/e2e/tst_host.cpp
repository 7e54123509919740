// End to end: the built host loads the built plug-in from a folder of its own (with its
// dbconfig.ini), calls CallProc on an embedded store database and runs a script. The
// output shows the module as listed, the host's SetLibOpen called back, the window as the
// script prints it; the password shows up nowhere.
#include "bancosteste.h"

#include "hostteste.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST and CALCULOS_PLUGIN must name the built host and plug-in"
#endif

// Runs the host as a separate process once per data row and judges it by exit code, printed text
// and the files left behind. initTestCase fills one temporary folder with the programs and
// dbconfig.ini, and the rows then reuse it, so the script, the capture and ZEKError.log sit at the
// same paths for each. A row asks BancosTeste for its own session database, while the databases
// named in dbconfig.ini stay the same for the whole run.
class TstHost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sessaoRoteirizada_data();
    void sessaoRoteirizada();

private:
    QTemporaryDir pasta_;
    // Set by initTestCase; when that fails, Qt Test runs no row, so an empty path never reaches
    // executarHost.
    QString host_;
};

void TstHost::initTestCase()
{
    QVERIFY(pasta_.isValid());
    // The module reads dbconfig.ini and writes its log beside the host executable.
    host_ = copiarHost(pasta_.path(), QStringLiteral(CALCULOS_HOST), QStringLiteral(CALCULOS_PLUGIN));
    QVERIFY(!host_.isEmpty());
    // The local file closes on return, which flushes the text before a host process reads it.
    QFile ini(pasta_.filePath(QStringLiteral("dbconfig.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[DB]\r\nSUPORTE=%1\r\nDUNMIR=%2\r\n")
                  .arg(BancosTeste::novoSuporte(), BancosTeste::novaLoja(true))
                  .toUtf8());
}

void TstHost::sessaoRoteirizada_data()
{
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<bool>("servidor");
    QTest::addColumn<QString>("janela");
    // True hands the password over on standard input, false in the environment.
    QTest::addColumn<bool>("pelaEntrada");

    QTest::newRow("sem janela") << QStringList{QStringLiteral("--sem-janela")} << false
                                << QStringLiteral("janela = Cálculos e2e [visível]\neLojas = DUNMIR\nfoco = eCodigo\n")
                                << false;
    QTest::newRow("senha pela entrada padrão")
        << QStringList{QStringLiteral("--sem-janela")} << false
        << QStringLiteral("janela = Cálculos e2e [visível]\neLojas = DUNMIR\nfoco = eCodigo\n") << true;
    // Here tela.png is only a marker, which the test swaps for the full path in the temporary
    // folder.
    QTest::newRow("com janela e captura") << QStringList{QStringLiteral("--captura"), QStringLiteral("tela.png")}
                                          << false
                                          << QStringLiteral("janela = Cálculos e2e [visível]\neLojas = DUNMIR\nfoco = eCodigo\n")
                                          << false;
    // The generated password is not the server user's, so the login is refused and the window
    // stays hidden.
    QTest::newRow("senha errada no servidor") << QStringList{QStringLiteral("--sem-janela")} << true
                                              << QStringLiteral("janela = Cálculos e2e [oculta]\n") << true;
}

void TstHost::sessaoRoteirizada()
{
    QFETCH(QStringList, opcoes);
    QFETCH(bool, servidor);
    QFETCH(QString, janela);
    QFETCH(bool, pelaEntrada);

    QString banco = BancosTeste::novaLoja(true);
    QString usuario = QStringLiteral("ANA");
    // The millisecond count makes the text distinctive, so a match in the output or log is no
    // coincidence.
    const QString senha = QStringLiteral("Senha-E2E-%1").arg(QDateTime::currentMSecsSinceEpoch());
    if (servidor) {
        // Skips this row only; the embedded rows still count.
        if (!BancosTeste::servidorDisponivel())
            QSKIP("FIREBIRD_TEST_HOST/USER/PASSWORD not set (scripts/testar.sh starts the server)");
        // Firebird's remote form is host:path, as in localhost:/tmp/loja.fdb.
        banco = qEnvironmentVariable("FIREBIRD_TEST_HOST") + QLatin1Char(':') + banco;
        usuario = qEnvironmentVariable("FIREBIRD_TEST_USER");
    }
    const QString roteiro = pasta_.filePath(QStringLiteral("sessao.txt"));
    {
        // The inner scope closes the script before the host opens it.
        QFile f(roteiro);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("# abertura\nmostrar janela eLojas\nfoco?\ndialogos\n");
    }
    const QString captura = pasta_.filePath(QStringLiteral("tela.png"));
    // Without this, an image from an earlier run could pass the size check below.
    QFile::remove(captura);
    for (QString &o : opcoes)
        if (o == QLatin1String("tela.png"))
            o = captura;

    // The password travels in the environment (--senha-env) or through standard input.
    const ExecucaoHost r =
        executarHost(host_,
                     QStringList{QStringLiteral("--banco"), banco, QStringLiteral("--usuario"), usuario,
                                 QStringLiteral("--titulo"), QStringLiteral("Cálculos e2e"),
                                 QStringLiteral("--valor-host"), QStringLiteral("7"), QStringLiteral("--roteiro"), roteiro}
                         + opcoes,
                     senha, pelaEntrada);
    const QString tudo = r.tudo();
    // A refused login must also end with code 0, since the module reports it in a dialog.
    QVERIFY2(r.codigo == 0, qPrintable(tudo));
    QVERIFY2(r.saida.startsWith(QStringLiteral("Módulo: Cálculos de Produtos — Categoria: Cálculos\nSetLibOpen(7)\n")),
             qPrintable(r.saida));
    QVERIFY2(r.saida.contains(janela), qPrintable(r.saida));
    if (servidor) {
        // The server's refusal, in the module's information dialog.
        QVERIFY2(r.saida.contains(QRegularExpression(QStringLiteral("\ninformação: .*password"))), qPrintable(r.saida));
    } else {
        QVERIFY2(r.saida.contains(QStringLiteral("\ndialogos: nenhum\n")), qPrintable(r.saida));
    }
    if (opcoes.contains(captura)) {
        const QImage imagem(captura);
        QVERIFY2(!imagem.isNull() && imagem.width() > 400 && imagem.height() > 300, qPrintable(tudo));
    }

    QVERIFY(!tudo.contains(senha));
    // A missing log passes, as a session without errors may write none.
    QFile log(pasta_.filePath(QStringLiteral("ZEKError.log")));
    if (log.open(QIODevice::ReadOnly))
        QVERIFY(!log.readAll().contains(senha.toUtf8()));
}

QTEST_GUILESS_MAIN(TstHost)
#include "tst_host.moc"
