// The Qt dialogs: message boxes with one OK button, Yes/No questions with their default,
// the hourglass, file filters, and modal forms ended by their buttons or their closing.
#include "forms/aplicacao.h"
#include "forms/form.h"
#include "ui/dialogosqt.h"
#include "ui/vistaform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// Runs `acao` on the modal window once the dialog's own loop is running.
void quandoAbrir(std::function<void(QWidget *)> acao)
{
    // The zero timer only queues the action, so this must be called before the call that blocks;
    // the timer then fires inside the dialog's nested event loop, when the modal window exists.
    QTimer::singleShot(0, [acao] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        acao(modal);
        // A failed check leaves the dialog open: close it so the test ends.
        if (QTest::currentTestFailed())
            if (QWidget *aberto = QApplication::activeModalWidget())
                aberto->close();
    });
}

// A form with two buttons that end it in different ways, and a log that records the order in which
// its handlers and the after-modal hook run. The members build on one another: app takes dialogos,
// form takes app, and the buttons are created by form, so the declaration order must stay.
struct FormModal {
    DialogosQt dialogos;
    Aplicacao app{dialogos};
    Form form{app, QStringLiteral("FormFlags")};
    Botao &ok = form.criar<Botao>(QStringLiteral("btOk"));
    Botao &sair = form.criar<Botao>(QStringLiteral("btSair"));
    QStringList log;

    FormModal()
    {
        form.setTamanho(240, 100);
        form.setCaption(QStringLiteral("Flags"));
        ok.setBounds(10, 60, 100, 28);
        ok.setCaption(QStringLiteral("OK"));
        // This button ends the run through its modal result alone; its click handler only logs.
        ok.resultadoModal = ResultadoModal::Ok;
        sair.setBounds(120, 60, 100, 28);
        sair.setCaption(QStringLiteral("Sair"));
        // This one closes the form from code, so the run ends with Cancelar, as when the window is
        // closed.
        sair.onClick = [this] { form.fechar(); };
        form.onShow = [this] { log << QStringLiteral("mostra"); };
        form.onActivate = [this] { log << QStringLiteral("ativa"); };
        form.onClose = [this] { log << QStringLiteral("fecha"); };
        ok.onClick = [this] { log << QStringLiteral("clique btOk"); };
        dialogos.aposModal = [this] { log << QStringLiteral("depois"); };
    }
};

} // namespace

// Each test queues its user action with quandoAbrir() first and then makes the blocking call,
// whose return value and side effects it checks.
class TstDialogosQt : public QObject {
    Q_OBJECT

private slots:
    void executarModal_data();
    void executarModal();
    void resultadoDecididoAoMostrarNaoBloqueia();
    void mensagemTemUmBotaoOK_data();
    void mensagemTemUmBotaoOK();
    void perguntaSimNao_data();
    void perguntaSimNao();
    void ampulhetaLigaUmaVez();
    void filtroDeArquivos_data();
    void filtroDeArquivos();
};

void TstDialogosQt::executarModal_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QStringList>("log");
    // An end by modal result does not run onClose, so "fecha" is absent here and present in the
    // two closing rows.
    QTest::newRow("botão OK") << "ok" << ResultadoModal::Ok
                              << QStringList({"mostra", "ativa", "clique btOk", "depois"});
    // The log equals that of the plain OK row, which shows that Esc ran no handler.
    QTest::newRow("Esc não fecha") << "esc+ok" << ResultadoModal::Ok
                                   << QStringList({"mostra", "ativa", "clique btOk", "depois"});
    QTest::newRow("fechar a janela") << "fechar" << ResultadoModal::Cancelar
                                     << QStringList({"mostra", "ativa", "fecha", "depois"});
    QTest::newRow("o form se fecha") << "sair" << ResultadoModal::Cancelar
                                     << QStringList({"mostra", "ativa", "fecha", "depois"});
}

void TstDialogosQt::executarModal()
{
    QFETCH(QString, acao);
    QFETCH(int, resultado);
    QFETCH(QStringList, log);
    FormModal m;
    quandoAbrir([&](QWidget *dialogo) {
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Flags"));
        // The action name is read from both ends: "esc+ok" presses Esc and then clicks OK, while
        // "ok" only clicks.
        if (acao.startsWith(QLatin1String("esc"))) {
            QTest::keyClick(dialogo->findChild<QPushButton *>(QStringLiteral("btOk")), Qt::Key_Escape);
            QVERIFY(dialogo->isVisible());
        }
        if (acao.endsWith(QLatin1String("ok")))
            QTest::mouseClick(dialogo->findChild<QPushButton *>(QStringLiteral("btOk")), Qt::LeftButton);
        else if (acao == QLatin1String("sair"))
            QTest::mouseClick(dialogo->findChild<QPushButton *>(QStringLiteral("btSair")), Qt::LeftButton);
        else
            dialogo->close();
    });
    // Blocks until the queued action has ended the dialog, so the log is complete when it is
    // compared.
    QCOMPARE(m.dialogos.executarModal(m.form), resultado);
    QCOMPARE(m.log, log);
    QVERIFY(!m.form.visible());
    // The form model outlives the dialog's window, so no observer may stay registered on it.
    QVERIFY(m.form.observador() == nullptr);
    QVERIFY(!QApplication::activeModalWidget());
}

void TstDialogosQt::resultadoDecididoAoMostrarNaoBloqueia()
{
    // A form that decides while it is being shown ends the run without waiting for the user.
    FormModal m;
    // Replaces the logging handler. No action is queued in this test: if the run waited for the
    // user, it would hang here.
    m.form.onShow = [&] { m.form.setResultadoModal(ResultadoModal::Ok); };
    QCOMPARE(m.dialogos.executarModal(m.form), ResultadoModal::Ok);
    FormModal n;
    // Hiding the form sets no result, so the run answers Cancelar.
    n.form.onActivate = [&] { n.form.ocultar(); };
    QCOMPARE(n.dialogos.executarModal(n.form), ResultadoModal::Cancelar);
    QVERIFY(!QApplication::activeModalWidget());
}

void TstDialogosQt::mensagemTemUmBotaoOK_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("icone");
    // Both enums travel through the table as int; the test casts the type back for the call.
    QTest::newRow("informação") << int(TipoMensagem::Informacao) << int(QMessageBox::Information);
    QTest::newRow("erro") << int(TipoMensagem::Erro) << int(QMessageBox::Critical);
    QTest::newRow("simples") << int(TipoMensagem::Simples) << int(QMessageBox::NoIcon);
}

void TstDialogosQt::mensagemTemUmBotaoOK()
{
    QFETCH(int, tipo);
    QFETCH(int, icone);
    DialogosQt d;
    // Without this flag the test would also pass if mensagem() returned without opening a box.
    bool visto = false;
    quandoAbrir([&](QWidget *w) {
        auto *caixa = qobject_cast<QMessageBox *>(w);
        QVERIFY(caixa);
        visto = true;
        QCOMPARE(int(caixa->icon()), icone);
        QCOMPARE(caixa->text(), QString::fromUtf8("Produto <b>não</b> encontrado"));
        // The message contains <b> on purpose: as plain text the tags stay visible, where
        // automatic detection could turn them into bold type.
        QCOMPARE(caixa->textFormat(), Qt::PlainText);
        QCOMPARE(caixa->windowTitle(), QStringLiteral("Aviso"));
        QCOMPARE(caixa->buttons().size(), 1);
        QCOMPARE(caixa->standardButton(caixa->buttons().first()), QMessageBox::Ok);
        caixa->buttons().first()->click();
    });
    d.mensagem(TipoMensagem(tipo), QString::fromUtf8("Produto <b>não</b> encontrado"), QStringLiteral("Aviso"));
    QVERIFY(visto);
}

void TstDialogosQt::perguntaSimNao_data()
{
    QTest::addColumn<bool>("padraoNao");
    QTest::addColumn<bool>("resposta");
    // The argument says whether No is the default, so the answer to Enter is its opposite: false
    // gives Sim, which is true.
    QTest::newRow("padrão Sim") << false << true;
    QTest::newRow("padrão Não") << true << false;
}

void TstDialogosQt::perguntaSimNao()
{
    QFETCH(bool, padraoNao);
    QFETCH(bool, resposta);
    DialogosQt d;
    quandoAbrir([&](QWidget *w) {
        auto *caixa = qobject_cast<QMessageBox *>(w);
        QVERIFY(caixa);
        QCOMPARE(caixa->windowTitle(), QString::fromUtf8("Confirmação"));
        QCOMPARE(caixa->buttons().size(), 2);
        QCOMPARE(caixa->button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
        QCOMPARE(caixa->button(QMessageBox::No)->text(), QString::fromUtf8("&Não"));
        // Enter takes the default answer.
        QTest::keyClick(caixa, Qt::Key_Return);
    });
    QCOMPARE(d.pergunta(QStringLiteral("Gravar?"), QString::fromUtf8("Confirmação"), padraoNao), resposta);
}

void TstDialogosQt::ampulhetaLigaUmaVez()
{
    DialogosQt d;
    // Qt keeps override cursors on a stack. Two pushes would leave the hourglass on after a single
    // restore, so the second call must add nothing.
    d.cursorEspera(true);
    d.cursorEspera(true);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    d.cursorEspera(false);
    QVERIFY(!QApplication::overrideCursor());
    // Switching off when it is already off must change nothing either.
    d.cursorEspera(false);
    QVERIFY(!QApplication::overrideCursor());
}

void TstDialogosQt::filtroDeArquivos_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("qt");
    // The input alternates description and masks, separated by "|". Each pair becomes "description
    // (masks)", with ";" between masks turned into a space and ";;" put between pairs.
    QTest::newRow("um") << "Planilhas|*.xlsx" << "Planilhas (*.xlsx)";
    QTest::newRow("várias máscaras") << "Excel|*.xls;*.xlsx" << "Excel (*.xls *.xlsx)";
    QTest::newRow("dois filtros") << "Excel|*.xlsx|Todos|*.*" << "Excel (*.xlsx);;Todos (*.*)";
    // Text without a "|" passes through unchanged, and so does an empty one.
    QTest::newRow("já no Qt") << "Excel (*.xlsx)" << "Excel (*.xlsx)";
    QTest::newRow("vazio") << "" << "";
}

void TstDialogosQt::filtroDeArquivos()
{
    QFETCH(QString, filtro);
    QFETCH(QString, qt);
    QCOMPARE(DialogosQt::filtroQt(filtro), qt);
}

// Supplies main() with the QApplication that the widgets need.
QTEST_MAIN(TstDialogosQt)
#include "tst_dialogosqt.moc"
