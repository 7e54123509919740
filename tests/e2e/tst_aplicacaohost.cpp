// The host's own error handling: an exception that escapes an event handler ends as the
// host's message, and the next events are delivered as usual.
#include "aplicacaohost.h"

#include <QWidget>
#include <QtTest>
#include <stdexcept>

namespace {

class CampoQueFalha : public QWidget {
public:
    int teclas = 0;

protected:
    void keyPressEvent(QKeyEvent *ev) override
    {
        ++teclas;
        if (ev->key() == Qt::Key_F5)
            throw std::runtime_error("lock conflict; reconnection failed");
    }
};

} // namespace

class TstAplicacaoHost : public QObject {
    Q_OBJECT

private slots:
    void erroEscapadoViraMensagemDoHost();
};

void TstAplicacaoHost::erroEscapadoViraMensagemDoHost()
{
    auto *app = static_cast<AplicacaoHost *>(qApp);
    CampoQueFalha campo;
    QTest::keyClick(&campo, Qt::Key_F5);
    QCOMPARE(app->ultimoErro(), QStringLiteral("lock conflict; reconnection failed"));
    QTest::keyClick(&campo, Qt::Key_A);
    QCOMPARE(campo.teclas, 2);
}

int main(int argc, char **argv)
{
    AplicacaoHost app(argc, argv);
    app.semJanela = true;
    TstAplicacaoHost t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_aplicacaohost.moc"
