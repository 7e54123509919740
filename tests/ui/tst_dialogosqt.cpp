// The Qt dialogs: message boxes with one OK button, Yes/No questions with their default,
// the hourglass, file filters, and modal forms ended by their buttons or their closing;
// titles that are the module's, Qt's own texts in Portuguese, the default button.
#include "forms/aplicacao.h"
#include "forms/form.h"
#include "ui/dialogosqt.h"
#include "ui/vistaform.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// Runs `acao` on the modal window once the dialog's own loop is running.
void quandoAbrir(std::function<void(QWidget *)> acao)
{
    // The dialog calls block, so this must be called before them: the zero timer waits until an
    // event loop runs, which is then the dialog's own. `acao` is copied into the timer because
    // this function has returned by that time; what it captures by reference must live until the
    // blocking call ends.
    QTimer::singleShot(0, [acao] {
        QWidget *modal = QApplication::activeModalWidget();
        // A failed check returns from the lambda it stands in, not from the test function, so the
        // test goes on after the dialog call.
        QVERIFY(modal);
        acao(modal);
        // A failed check leaves the dialog open: close it so the test ends.
        if (QTest::currentTestFailed())
            if (QWidget *aberto = QApplication::activeModalWidget())
                aberto->close();
    });
}

// The model side of a modal run, with a log that shows the order of its events. Members are built
// in the order declared: the application needs the dialogs, the form needs the application, and
// the buttons are created in the form. The handlers capture `this`, so an instance has to stay
// where it was built.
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
        // The two buttons end the run in different ways: btOk carries a modal result of its own,
        // while btSair has none set here and closes the form from its handler, which executarModal
        // reports as Cancelar.
        ok.resultadoModal = ResultadoModal::Ok;
        sair.setBounds(120, 60, 100, 28);
        sair.setCaption(QStringLiteral("Sair"));
        sair.onClick = [this] { form.fechar(); };
        form.onShow = [this] { log << QStringLiteral("mostra"); };
        form.onActivate = [this] { log << QStringLiteral("ativa"); };
        form.onClose = [this] { log << QStringLiteral("fecha"); };
        ok.onClick = [this] { log << QStringLiteral("clique btOk"); };
        dialogos.aposModal = [this] { log << QStringLiteral("depois"); };
    }
};

} // namespace

// QtTest runs the private slots in the order declared and calls each one ending in _data first, to
// fill the rows of its namesake. The order counts here: instalarTraducoes() acts on the whole
// application, so the tests declared before textosDoQtEmPortugues run before this class asks for
// the translations.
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
    void titulosDoModulo();
    void textosDoQtEmPortugues();
    void botaoPadraoEJanelaQueCresce();
};

void TstDialogosQt::executarModal_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QStringList>("log");
    // A run ended by a button's modal result does not log "fecha"; closing the window, or the form
    // closing itself, does. In each row "depois" comes last, once the run is over.
    QTest::newRow("botão OK") << "ok" << ResultadoModal::Ok
                              << QStringList({"mostra", "ativa", "clique btOk", "depois"});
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
        // The action is read by its two ends: "esc+ok" first sends Esc and checks that the dialog
        // is still there, then takes the same click as "ok". The final else serves "fechar".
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
    QCOMPARE(m.dialogos.executarModal(m.form), resultado);
    QCOMPARE(m.log, log);
    // The run must leave nothing behind: the form is hidden again, no view still observes it and
    // no modal window remains.
    QVERIFY(!m.form.visible());
    QVERIFY(m.form.observador() == nullptr);
    QVERIFY(!QApplication::activeModalWidget());
}

void TstDialogosQt::resultadoDecididoAoMostrarNaoBloqueia()
{
    // A form that decides while it is being shown ends the run without waiting for the user.
    FormModal m;
    // No quandoAbrir here, so nobody would close the dialog: had the run waited for the user, this
    // call would not return. The handler replaces the logging one of FormModal.
    m.form.onShow = [&] { m.form.setResultadoModal(ResultadoModal::Ok); };
    QCOMPARE(m.dialogos.executarModal(m.form), ResultadoModal::Ok);
    FormModal n;
    // Hiding the form while it is being activated sets no result, and the run ends as Cancelar.
    n.form.onActivate = [&] { n.form.ocultar(); };
    QCOMPARE(n.dialogos.executarModal(n.form), ResultadoModal::Cancelar);
    QVERIFY(!QApplication::activeModalWidget());
}

void TstDialogosQt::mensagemTemUmBotaoOK_data()
{
    // The enums travel as int, a type QtTest can store and print without further registration, and
    // are cast back where they are used.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("icone");
    QTest::newRow("informação") << int(TipoMensagem::Informacao) << int(QMessageBox::Information);
    QTest::newRow("erro") << int(TipoMensagem::Erro) << int(QMessageBox::Critical);
    QTest::newRow("simples") << int(TipoMensagem::Simples) << int(QMessageBox::NoIcon);
}

void TstDialogosQt::mensagemTemUmBotaoOK()
{
    QFETCH(int, tipo);
    QFETCH(int, icone);
    DialogosQt d;
    // Shows that the callback ran. If mensagem() returned without opening a box, the checks inside
    // the callback would be skipped and the test would pass without them.
    bool visto = false;
    quandoAbrir([&](QWidget *w) {
        auto *caixa = qobject_cast<QMessageBox *>(w);
        QVERIFY(caixa);
        visto = true;
        QCOMPARE(int(caixa->icon()), icone);
        // The tags in the text must reach the user as typed; with Qt's automatic format the
        // message would be taken for rich text and lose them.
        QCOMPARE(caixa->text(), QString::fromUtf8("Produto <b>não</b> encontrado"));
        QCOMPARE(caixa->textFormat(), Qt::PlainText);
        QCOMPARE(caixa->windowTitle(), QStringLiteral("Aviso"));
        QCOMPARE(caixa->buttons().size(), 1);
        QCOMPARE(caixa->standardButton(caixa->buttons().first()), QMessageBox::Ok);
        // This click ends the box's loop and lets mensagem() return.
        caixa->buttons().first()->click();
    });
    d.mensagem(TipoMensagem(tipo), QString::fromUtf8("Produto <b>não</b> encontrado"), QStringLiteral("Aviso"));
    QVERIFY(visto);
}

void TstDialogosQt::perguntaSimNao_data()
{
    QTest::addColumn<bool>("padraoNao");
    QTest::addColumn<bool>("resposta");
    // `resposta` is true for Sim. With padraoNao false, Enter presses Sim and pergunta() returns
    // true; with padraoNao true it presses Não and returns false.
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
    d.cursorEspera(true);
    // Qt keeps override cursors on a stack, so a second push would need a second restore. One
    // cursorEspera(false) being enough below proves that the repeated call pushed nothing.
    d.cursorEspera(true);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    d.cursorEspera(false);
    QVERIFY(!QApplication::overrideCursor());
    // Switching off what is already off must do no harm either.
    d.cursorEspera(false);
    QVERIFY(!QApplication::overrideCursor());
}

void TstDialogosQt::filtroDeArquivos_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("qt");
    // The input alternates description and masks, separated by "|". Each pair becomes "description
    // (masks)", with ";" between masks turned into a space, and pairs are joined by ";;". Text
    // without a "|" comes back as it is, the empty one included.
    QTest::newRow("um") << "Planilhas|*.xlsx" << "Planilhas (*.xlsx)";
    QTest::newRow("várias máscaras") << "Excel|*.xls;*.xlsx" << "Excel (*.xls *.xlsx)";
    QTest::newRow("dois filtros") << "Excel|*.xlsx|Todos|*.*" << "Excel (*.xlsx);;Todos (*.*)";
    QTest::newRow("já no Qt") << "Excel (*.xlsx)" << "Excel (*.xlsx)";
    QTest::newRow("vazio") << "" << "";
}

void TstDialogosQt::filtroDeArquivos()
{
    QFETCH(QString, filtro);
    QFETCH(QString, qt);
    QCOMPARE(DialogosQt::filtroQt(filtro), qt);
}

void TstDialogosQt::titulosDoModulo()
{
    // A message, a question and a form without a caption of their own carry the module's.
    const QString modulo = QString::fromUtf8("Cálculos de Produtos");
    DialogosQt d;
    QStringList titulos;
    // close() can end all three dialogs: Qt lets a message box be closed when it has a single
    // button or one No button to stand for the escape.
    const auto anotarEFechar = [&](QWidget *w) {
        titulos << w->windowTitle();
        w->close();
    };
    quandoAbrir(anotarEFechar);
    d.mensagem(TipoMensagem::Erro, QStringLiteral("Falhou"));
    quandoAbrir(anotarEFechar);
    d.pergunta(QStringLiteral("Continuar?"), QString());
    FormModal m;
    m.form.setCaption(QString());
    quandoAbrir(anotarEFechar);
    m.dialogos.executarModal(m.form);
    // One title per dialog, in the order opened; a callback that did not run would leave the list
    // short.
    QCOMPARE(titulos, QStringList({modulo, modulo, modulo}));
}

void TstDialogosQt::textosDoQtEmPortugues()
{
    QVERIFY(DialogosQt::instalarTraducoes());
    QVERIFY(DialogosQt::instalarTraducoes()); // once is enough
    // Built after the translations are in and not shown: the button's text can be read without
    // running the box.
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(caixa.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));

    // The file dialog: its own title, its labels and buttons in Portuguese.
    DialogosQt d;
    QStringList textos;
    QString titulo;
    // The labels and buttons are read as child widgets, which Qt's own file dialog has and a
    // platform's native one would not.
    quandoAbrir([&](QWidget *w) {
        auto *dialogo = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialogo);
        titulo = dialogo->windowTitle();
        for (const QLabel *l : dialogo->findChildren<QLabel *>())
            textos << l->text();
        for (const QAbstractButton *b : dialogo->findChild<QDialogButtonBox *>()->buttons())
            textos << b->text();
        // CALCULOS_CAPTURA_ARQUIVO: where to keep a picture of the dialog.
        if (const QString arquivo = qEnvironmentVariable("CALCULOS_CAPTURA_ARQUIVO"); !arquivo.isEmpty()) {
            // The wait runs the event loop, so that the new size is laid out and painted before
            // the picture is taken.
            dialogo->resize(760, 460);
            QTest::qWait(200);
            QVERIFY(dialogo->grab().save(arquivo));
        }
        // Rejecting the dialog stands for the user giving up, which abrirArquivoEm must return as
        // an empty path.
        dialogo->reject();
    });
    const QString escolhido = d.abrirArquivoEm(QStringLiteral("Abrir"), QStringLiteral("Planilhas (*.xlsx *.xls)"),
                                               QDir::tempPath(), QStringLiteral("xlsx"));
    QVERIFY(escolhido.isEmpty());
    QCOMPARE(titulo, QStringLiteral("Abrir"));
    QVERIFY2(textos.contains(QStringLiteral("Cancelar")), qPrintable(textos.join(QLatin1Char('|'))));
    // The comparison is with whole texts, so the "&" of the shortcut in "File &name:" has to be
    // there for an untranslated label to be found.
    for (const char *ingles : {"Look in:", "File &name:", "Cancel", "Files of type:"})
        QVERIFY2(!textos.contains(QLatin1String(ingles)), ingles);
}

void TstDialogosQt::botaoPadraoEJanelaQueCresce()
{
    FormModal m;
    EditTexto &campo = m.form.criar<EditTexto>(QStringLiteral("eCampo"));
    campo.setBounds(10, 20, 100, 22);
    // Both properties are set before executarModal shows the form, and are checked on the window
    // it builds.
    m.ok.padrao = true;
    m.form.redimensionavel = true;
    quandoAbrir([&](QWidget *dialogo) {
        auto *ok = dialogo->findChild<QPushButton *>(QStringLiteral("btOk"));
        QVERIFY(ok->isDefault());
        QVERIFY(dialogo->windowFlags() & Qt::WindowMaximizeButtonHint);
        dialogo->resize(600, 400);
        // A window system may apply a resize later, so the check is retried while events are
        // processed.
        QTRY_COMPARE(dialogo->size(), QSize(600, 400));
        m.form.setFocus(campo);
        auto *edit = dialogo->findChild<QLineEdit *>(QStringLiteral("eCampo"));
        // Enter is the field's; Ctrl+Enter presses the default button.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(dialogo->isVisible());
        // The run ends through this key alone: nothing after it closes the dialog, and the Ok
        // below comes from btOk having been pressed.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    });
    QCOMPARE(m.dialogos.executarModal(m.form), ResultadoModal::Ok);
    QVERIFY(m.log.contains(QStringLiteral("clique btOk")));
}

// Supplies a main with the QApplication that widgets need. The class is declared in a .cpp, so its
// moc output is included after it.
QTEST_MAIN(TstDialogosQt)
#include "tst_dialogosqt.moc"
