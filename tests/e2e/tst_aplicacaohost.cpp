// The host's own safeguards: an exception in the host's code that Qt calls ends as the
// host's message without unwinding Qt's event delivery, and the next events are delivered
// as usual; the session password leaves the environment as soon as it is read, and the
// process cannot be dumped.
#include "aplicacaohost.h"
#include "segredohost.h"

#include <QFile>
#include <QProcess>
#include <QWidget>
#include <QtTest>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

// The variable CTest puts into the test's starting environment (see tests/e2e/CMakeLists.txt).
const char *const VariavelSenha = "CALCULOS_TESTE_SENHA";
const QByteArray SenhaTeste = "s3nha-de-teste-9d2f";

class CampoQueFalha : public QWidget {
public:
    int teclas = 0;

protected:
    void keyPressEvent(QKeyEvent *ev) override
    {
        static_cast<AplicacaoHost *>(qApp)->protegido([&] {
            ++teclas;
            if (ev->key() == Qt::Key_F5)
                throw std::runtime_error("lock conflict; reconnection failed");
        });
    }
};

} // namespace

class TstAplicacaoHost : public QObject {
    Q_OBJECT

private slots:
    void erroViraMensagemDoHost();
    void senhaSaiDoAmbiente();
    void processoSemDespejo();
};

void TstAplicacaoHost::erroViraMensagemDoHost()
{
    auto *app = static_cast<AplicacaoHost *>(qApp);
    CampoQueFalha campo;
    QTest::keyClick(&campo, Qt::Key_F5);
    QCOMPARE(app->ultimoErro(), QStringLiteral("lock conflict; reconnection failed"));
    QTest::keyClick(&campo, Qt::Key_A);
    QCOMPARE(campo.teclas, 2);
}

void TstAplicacaoHost::senhaSaiDoAmbiente()
{
    if (qgetenv(VariavelSenha) != SenhaTeste)
        QSKIP("run by CTest, which sets CALCULOS_TESTE_SENHA");
    QCOMPARE(QByteArray::fromStdString(SegredoHost::lerEApagarVariavel(VariavelSenha)), SenhaTeste);
    QVERIFY(!qEnvironmentVariableIsSet(VariavelSenha));
    // A process started afterwards does not inherit it.
    QProcess filho;
    filho.start(QStringLiteral("/usr/bin/env"), {});
    QVERIFY(filho.waitForFinished());
    const QByteArray ambienteFilho = filho.readAllStandardOutput();
    QVERIFY(ambienteFilho.contains("PATH="));
    QVERIFY(!ambienteFilho.contains(VariavelSenha));
    QVERIFY(!ambienteFilho.contains(SenhaTeste));
    // Nor does the process's own starting environment still show it.
    QFile ambiente(QStringLiteral("/proc/self/environ"));
    QVERIFY(ambiente.open(QIODevice::ReadOnly));
    QVERIFY(!ambiente.readAll().contains(SenhaTeste));
    QCOMPARE(SegredoHost::lerEApagarVariavel(VariavelSenha), std::string());
}

void TstAplicacaoHost::processoSemDespejo()
{
    QVERIFY(SegredoHost::protegerProcesso());
    QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

int main(int argc, char **argv)
{
    AplicacaoHost app(argc, argv);
    app.semJanela = true;
    TstAplicacaoHost t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_aplicacaohost.moc"
