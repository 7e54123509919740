// The worksheet on the screen: every component of the window model has its widget under
// its name, the worksheet's keys work through the widgets, the keyboard alone reaches
// every control, and the window's showing, activation and closing are the form's.
#include "forms/aplicacao.h"
#include "worksheet/camposplanilha.h"
#include "forms/dialogosroteiro.h"
#include "ui/dialogosqt.h"
#include "ui/vistaform.h"
#include "ui/vistaprincipal.h"
#include "worksheet/formprincipal.h"

#include "percursoteclado.h"

#include <QtWidgets>
#include <QtTest>
#include <memory>

namespace {

// Everything one test needs besides the window itself. The order of the members is the order of
// construction and must stay: app takes dialogos, form takes app and the path of pasta, and the
// handler given to form writes into erros. Destruction runs the other way, so form goes before the
// objects it was built on.
struct Janela {
    DialogosQt dialogos;
    Aplicacao app{dialogos};
    QTemporaryDir pasta;
    QStringList erros;
    // Exceptions handed to this callback become text in erros instead of stopping the run, so a
    // test has to compare the list with an empty one to notice them.
    TFormPrincipal form{app, AmbientePrincipal{pasta.path(), [this](TFormPrincipal &, const std::exception &e) {
                                                   erros << QString::fromUtf8(e.what());
                                               }}};
    int ativacoes = 0;
    int fechamentos = 0;

    Janela()
    {
        form.setCaption(QString::fromUtf8("Cálculos de Produtos"));
        // The counter replaces whatever onActivate held, while onClose below is wrapped and keeps
        // its earlier behaviour.
        form.onActivate = [this] { ++ativacoes; };
        // Copied before the assignment, because the new handler calls the old one. An empty
        // std::function throws when called, hence the test inside the lambda.
        auto fechar = form.onClose;
        form.onClose = [this, fechar] {
            ++fechamentos;
            if (fechar)
                fechar();
        };
    }
};

// The class name expected on the screen for a kind of control. It is compared with
// metaObject()->className(), which names the most derived class that has Q_OBJECT, so a widget
// subclass declaring its own Q_OBJECT would no longer match.
const char *classeDe(TipoControle t)
{
    // Without a default, compilers that warn about unhandled enumerators point here when a kind is
    // added.
    switch (t) {
    case TipoControle::Rotulo: return "QLabel";
    case TipoControle::Painel: return "QGroupBox";
    case TipoControle::Texto:
    case TipoControle::Numero: return "QLineEdit";
    case TipoControle::Caixa: return "QCheckBox";
    case TipoControle::Opcao: return "QRadioButton";
    case TipoControle::Lista: return "QComboBox";
    case TipoControle::Data: return "QDateEdit";
    case TipoControle::Botao: return "QPushButton";
    case TipoControle::Progresso: return "QProgressBar";
    case TipoControle::Grade: return "QTableView";
    case TipoControle::Grafico: return "QChartView";
    }
    return "";
}

} // namespace

// The test class. Qt Test calls init and cleanup around each test function and around each row of
// a data-driven one, so no test sees values, focus or counters left by another.
class TstVistaPrincipal : public QObject {
    Q_OBJECT

private:
    // Declared before v, which is built on a reference to j->form; the view must be the first of
    // the two to go.
    std::unique_ptr<Janela> j;
    std::unique_ptr<VistaPrincipal> v;

    void abrir()
    {
        // Shown through the model rather than with v->show(), so that the path from form to window
        // is exercised as well.
        j->form.mostrar();
        QVERIFY(v->isVisible());
        // Runs the event loop until the window is active. Focus checks need this, since
        // QApplication::focusWidget() answers for the active window, and so do the checks on
        // ativacoes.
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
    }
    // What the window manager does when the window above closes.
    void voltarAJanela()
    {
        // Tests call this after a dialog has closed and before they read ativacoes, because the
        // count depends on the window becoming active again.
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
    }
    QWidget *w(const QString &nome) const { return v->vista().widget(nome); }

private slots:
    void init()
    {
        j = std::make_unique<Janela>();
        v = std::make_unique<VistaPrincipal>(j->form);
        // Comes last, as the dialogs can be given the window only once it exists.
        j->dialogos.setJanela(v.get());
    }
    void cleanup()
    {
        // The view is released while the form it refers to is still alive.
        v.reset();
        j.reset();
    }

    void cadaComponenteTemSeuWidget();
    void componentesDaPlanilha_data();
    void componentesDaPlanilha();
    void teclasDaPlanilha_data();
    void teclasDaPlanilha();
    void tecladoAlcancaTudo();
    void atalhosDosBotoes();
    void mostrarAtivarEFechar();
    void ativaDeNovoAoVoltarDeCadaDialogo();
    void captura();
};

void TstVistaPrincipal::cadaComponenteTemSeuWidget()
{
    // Goes from the model to the screen. Asking for exactly one match finds a missing widget as
    // well as two widgets sharing a name.
    for (const Controle *c : j->form.controles()) {
        const QList<QWidget *> achados = v->findChildren<QWidget *>(c->nome());
        QVERIFY2(achados.size() == 1, qPrintable(c->nome()));
        QCOMPARE(achados.first()->metaObject()->className(), classeDe(c->tipo()));
        // The lookup by name used in the other tests must lead to the same object as the search
        // through the children.
        QCOMPARE(achados.first(), w(c->nome()));
    }
    // Index 2 is the third shop; its Ç also shows that accented text reaches the list intact.
    QCOMPARE(qobject_cast<QComboBox *>(w(Campo::eLojas))->itemText(2), QString::fromUtf8("LUÇENTRA"));
    // The mask drops the vertical part: AlignRight | AlignVCenter becomes plain AlignRight.
    QCOMPARE(qobject_cast<QLineEdit *>(w(Campo::eCodigo))->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    // The window is not shown in this test, so isVisible() would be false for all widgets;
    // isHidden() tells the one hidden on its own account.
    QVERIFY(w(Campo::eProgressBar)->isHidden());
    QVERIFY(!w(Campo::eDolarEntrada)->isEnabled());
    QVERIFY(qobject_cast<QLineEdit *>(w(Campo::vFrete))->isReadOnly());
}

// Every component the worksheet is known by, as the other subsystems address it.
void TstVistaPrincipal::componentesDaPlanilha_data()
{
    QTest::addColumn<QString>("nome");
    // A fixed list, independent of the model. The loop over controles() cannot notice a component
    // that has vanished from the model, but a name here without a control fails.
    const char *nomes[] = {
    Campo::FCaption, Campo::AdvPanel1, Campo::Grupo, Campo::eLojas, Campo::eCodigo, Campo::lblCodigo, Campo::lblProduto, Campo::lblItens,
    Campo::eProgressBar, Campo::eData, Campo::eDataEntrada, Campo::eNF, Campo::ePedido, Campo::eIPI_Entrada, Campo::vIPI_Entrada,
    Campo::eSubstituicao, Campo::vSubstituicao, Campo::ePIS_Entrada, Campo::vPIS_Entrada, Campo::eCofins_Entrada, Campo::vCofins_Entrada,
    Campo::eFrete, Campo::vFrete, Campo::eICMS_Entrada, Campo::vICMS_Entrada, Campo::eValorFabrica, Campo::eCAT, Campo::eIPI_Saida, Campo::vIPI_Saida,
    Campo::eICMS_Saida, Campo::vICMS_Saida, Campo::ePIS_Saida, Campo::vPIS_Saida, Campo::eCofins_Saida, Campo::vCofins_Saida, Campo::eIRPJ,
    Campo::vIRPJ, Campo::eCSLL, Campo::vCSLL, Campo::ePREVIDENCIA, Campo::vPrevidencia, Campo::eFGTS, Campo::vFGTS, Campo::eDespesas, Campo::vDespesas,
    Campo::eCusto, Campo::eFilial, Campo::eLucro, Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4,
    Campo::VlBalcao5, Campo::VlBalcao6, Campo::vlAtual1, Campo::vlAtual2, Campo::vlAtual3, Campo::vlAtual4, Campo::VlAtual5, Campo::VlAtual6,
    Campo::vlDunmir1, Campo::vlDunmir2, Campo::vlDunmir3, Campo::vlDunmir4, Campo::VlDunmir5, Campo::VlDunmir6, Campo::eDifBalcao1,
    Campo::eDifBalcao2, Campo::vlrFora1, Campo::vlrFora2, Campo::vlrFora3, Campo::vlrFora4, Campo::eQuantMaxima, Campo::eDolar,
    Campo::eDolarNegociado, Campo::eDtDolarNegociado, Campo::eDolarCalculado, Campo::eDtDolarCalculado, Campo::eDolarPago,
    Campo::eDtDolarPago, Campo::eDolarRecalculado, Campo::eDtDolarRecalculado, Campo::eDolarEntrada, Campo::eDolarEntradaCalculado,
    Campo::ePromoComissao, Campo::ePromoNumerica, Campo::btFlags, Campo::eAutomatico, Campo::cb50000, Campo::cb60000, Campo::cb70000, Campo::cb80000,
    Campo::cb90000, Campo::Label84, Campo::Label90, Campo::Label106, Campo::Label118, Campo::Label121, Campo::eVlr50, Campo::eVlr60, Campo::eVlr602,
    Campo::eVlr70, Campo::eVlr80, Campo::eVlr90, Campo::eQde501, Campo::eQde502, Campo::eQde503, Campo::eQde60, Campo::eQde701, Campo::eQde702, Campo::eQde703,
    Campo::eQde704, Campo::eQde80, Campo::chCalculado, Campo::chPrecoPadrao, Campo::ePrecoMinimo, Campo::chFora, Campo::eRodape, Campo::eSTPago,
    Campo::eIcmsPago, Campo::btCalcular, Campo::btGravar, Campo::btRepetir, Campo::Button5, Campo::Button7, Campo::Button1, Campo::panEmbalagem,
    Campo::eEmbalagem, Campo::eEstoqueMinimo, Campo::eEstoqueMaximo, Campo::Panel2, Campo::Button2, Campo::Button8, Campo::Label57, Campo::Label30,
    Campo::LabelLucroDunmir, Campo::eBikeUsada, Campo::Label15, Campo::Panel1,
    };
    // The row carries the component's name, so a failure says which one is concerned.
    for (const char *n : nomes)
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TstVistaPrincipal::componentesDaPlanilha()
{
    QFETCH(QString, nome);
    const Controle *c = j->form.controle(nome);
    // The model is checked before the widget, so the message tells which side lacks the component;
    // the checks after it dereference both pointers.
    QVERIFY2(c, "missing in the model");
    QWidget *widget = w(nome);
    QVERIFY2(widget, "no widget");
    QCOMPARE(widget->objectName(), nome);
    QCOMPARE(widget->metaObject()->className(), classeDe(c->tipo()));
}

void TstVistaPrincipal::teclasDaPlanilha_data()
{
    // Columns: the field that starts with the focus, the text typed, the key that leaves the
    // field, the text expected afterwards and the field expected to have the focus. In the first
    // row "12.5" ends as "12,50": the point becomes a decimal comma and the second decimal is
    // filled in.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("foco");
    // vFrete is filled by the system and out of the tab order: Enter skips it.
    QTest::newRow("ponto e Enter") << "eFrete" << "12.5" << int(Qt::Key_Return) << "12,50" << "eICMS_Entrada";
    // The empty text sends no keystroke, so Backspace arrives with nothing typed and moves to the
    // previous field instead of deleting.
    QTest::newRow("Backspace volta") << "ePedido" << "" << int(Qt::Key_Backspace) << "0,00" << "eNF";
    // Leaving with Esc still formats the value, "3" to "3,00", and jumps to the code field.
    QTest::newRow("Esc ao código") << "VlCalculado1" << "3" << int(Qt::Key_Escape) << "3,00" << "eCodigo";
}

void TstVistaPrincipal::teclasDaPlanilha()
{
    QFETCH(QString, campo);
    QFETCH(QString, teclas);
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(QString, foco);
    // Opened before the focus is set, because the widget focus compared below exists only in an
    // active window.
    abrir();
    j->form.setFocus(j->form.controle(campo));
    QTest::keyClicks(w(campo), teclas);
    QTest::keyClick(w(campo), Qt::Key(tecla));
    // Text and focus are each compared twice, in the model and in the widget, so that a change
    // that stops halfway between them is caught.
    QCOMPARE(j->form.edit(campo).texto(), texto);
    QCOMPARE(qobject_cast<QLineEdit *>(w(campo))->text(), texto);
    QCOMPARE(j->form.foco()->nome(), foco);
    QCOMPARE(QApplication::focusWidget(), w(foco));
    QCOMPARE(j->erros, QStringList());
}

void TstVistaPrincipal::tecladoAlcancaTudo()
{
    TFormPrincipal &f = j->form;
    // As after a load: the buttons, the dollar rates of an imported product, the marks.
    for (NomeCampo b : {Campo::btGravar, Campo::btRepetir, Campo::Button5, Campo::Button7, Campo::btFlags})
        f.botao(b).setEnabled(true);
    f.painel(Campo::eDolar).setVisible(true);
    for (NomeCampo c : {Campo::eDolarEntrada, Campo::eDolarEntradaCalculado})
        f.num(c).setEnabled(true);
    f.caixa(Campo::eSTPago).setEnabled(true);
    abrir();
    f.setFocus(f.edit(Campo::eCodigo));

    // Tab alone goes round every control that can take the focus, each framed.
    PercursoTeclado p = percorrerComTab(v->vista());
    // Worked out from the model's present state, so it must come after the enabling and showing
    // above.
    QStringList esperados = focaveisAgora(f);
    // Guards against a vacuous pass: if the expected list lost these controls, the comparison
    // below could agree on too little.
    QVERIFY(esperados.contains(QStringLiteral("eAutomatico")) && esperados.contains(QStringLiteral("Button5")));
    // Both lists are sorted because the comparison is about which controls Tab reaches, not in
    // what order. A name found twice on one side would still fail.
    esperados.sort();
    p.alcancados.sort();
    QCOMPARE(p.alcancados, esperados);
    QCOMPARE(p.semMoldura, QStringList());

    // Enter moves on from a list, a check box and a date picker as from the fields.
    for (NomeCampo c : {Campo::eAutomatico, Campo::chCalculado, Campo::eDtDolarNegociado}) {
        f.setFocus(f.controle(c));
        QTest::keyClick(w(c), Qt::Key_Return);
        // The next control is not fixed here; the focus just has to be somewhere else in the form,
        // and on the matching widget.
        QVERIFY2(f.foco() && f.foco() != f.controle(c), c);
        QCOMPARE(QApplication::focusWidget(), w(f.foco()->nome()));
    }
    QCOMPARE(j->erros, QStringList());
}

void TstVistaPrincipal::atalhosDosBotoes()
{
    TFormPrincipal &f = j->form;
    int lotes = 0;
    // The batch is replaced by a counter, so the shortcut can be tested without running it.
    f.acoes.ExecutarLote = [&] { ++lotes; };
    // A disabled button does not answer its shortcut.
    f.botao(Campo::Button5).setEnabled(true);
    abrir();
    // The caption of the model stays; the button on the screen marks its letter.
    QCOMPARE(f.botao(Campo::Button5).caption(), QString::fromUtf8("Automático"));
    QCOMPARE(qobject_cast<QPushButton *>(w(Campo::Button5))->text(), QString::fromUtf8("&Automático"));
    QCOMPARE(qobject_cast<QPushButton *>(w(Campo::Button7))->text(), QString::fromUtf8("Ro&dapé Geral"));
    QCOMPARE(qobject_cast<QPushButton *>(w(Campo::Button8))->text(), QStringLiteral("&Fechar"));
    // Every visible button's letter is its own.
    QStringList letras;
    for (const Controle *c : f.controles())
        if (c->tipo() == TipoControle::Botao && c->visivelDeFato()) {
            const QString texto = qobject_cast<QPushButton *>(w(c->nome()))->text();
            // In "Ro&dapé Geral" the mark is at index 2, so the letter taken is the one at 3, "d",
            // kept as "D" to make the comparison ignore case.
            const int i = texto.indexOf(QLatin1Char('&'));
            QVERIFY2(i >= 0, qPrintable(c->nome()));
            letras << texto.mid(i + 1, 1).toUpper();
        }
    // Two buttons sharing a letter would leave 6 here. The 7 is also the number of buttons visible
    // in this state, so adding or hiding one changes it.
    letras.removeDuplicates();
    QCOMPARE(letras.size(), 7); // btCalcular hides while chCalculado is checked
    // Alt+A from a field runs "Automático".
    f.setFocus(f.num(Campo::VlCalculado1));
    const QString preco = f.num(Campo::VlCalculado1).texto();
    QTest::keyClick(w(Campo::VlCalculado1), Qt::Key_A, Qt::AltModifier);
    // A shortcut presses the button with a short animation and the click follows later, so the
    // count is polled instead of read at once.
    QTRY_COMPARE(lotes, 1);
    QCOMPARE(f.num(Campo::VlCalculado1).texto(), preco); // nothing typed into the field
}

void TstVistaPrincipal::mostrarAtivarEFechar()
{
    QVERIFY(!v->isVisible());
    abrir();
    QCOMPARE(v->windowTitle(), QString::fromUtf8("Cálculos de Produtos"));
    // Maximised, with the frame that lets it be moved and closed.
    QVERIFY(v->windowState() & Qt::WindowMaximized);
    QVERIFY(!(v->windowFlags() & Qt::FramelessWindowHint));
    // One showing must give one activation, not one from the form and another from the window.
    QCOMPARE(j->ativacoes, 1);
    // Closing from the window's side must reach the form: onClose runs once and the form no longer
    // counts as visible.
    QVERIFY(v->close());
    QCOMPARE(j->fechamentos, 1);
    QVERIFY(!j->form.visible());
    // Hidden by the model, the window goes too.
    abrir();
    // Hiding is not closing: the window disappears but onClose does not run, so the count stays at
    // 1.
    j->form.ocultar();
    QVERIFY(!v->isVisible());
    QCOMPARE(j->fechamentos, 1);
}

void TstVistaPrincipal::ativaDeNovoAoVoltarDeCadaDialogo()
{
    abrir();
    QCOMPARE(j->ativacoes, 1);
    // A message box closing activates the form again: dbconfig.ini and the rights are read
    // anew after a notice too.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    // This call blocks in the dialog's own event loop. The zero timer queued just before fires
    // inside that loop, when the dialog is already the active modal widget, and closes it.
    j->dialogos.mensagem(TipoMensagem::Informacao, QStringLiteral("Aviso"));
    voltarAJanela();
    QCOMPARE(j->ativacoes, 2);
    // So does the return from one of the module's modal forms.
    Form flags(j->app, QStringLiteral("FormFlags"));
    flags.setTamanho(200, 80);
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    // Closing the form without a choice counts as Cancelar.
    QCOMPARE(j->dialogos.executarModal(flags), ResultadoModal::Cancelar);
    voltarAJanela();
    QCOMPARE(j->ativacoes, 3);
    // A message the activation handler shows does not start it again when it closes.
    j->form.onActivate = [this] {
        // This handler replaces the counting one from Janela, so it has to count for itself.
        ++j->ativacoes;
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        j->dialogos.mensagem(TipoMensagem::Erro, QStringLiteral("Banco indisponível"));
    };
    // Closes the outer message; the one shown by the handler has its own timer, started when the
    // handler runs.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    j->dialogos.mensagem(TipoMensagem::Informacao, QStringLiteral("Outro aviso"));
    voltarAJanela();
    // Gives a late, unwanted activation time to arrive before the count is read. The expected 4 is
    // the earlier 3 plus one for the outer message; a restart caused by the inner one would make
    // it 5.
    QTest::qWait(50);
    QCOMPARE(j->ativacoes, 4);
}

void TstVistaPrincipal::captura()
{
    // CALCULOS_CAPTURA names a file to keep the picture in (for a look at the layout).
    const QString destino = qEnvironmentVariable("CALCULOS_CAPTURA");
    // Without a chosen file the picture goes into the test's temporary folder and disappears with
    // it.
    const QString arquivo = destino.isEmpty() ? j->pasta.filePath(QStringLiteral("principal.png")) : destino;
    TFormPrincipal &f = j->form;
    f.rotulo(Campo::FCaption).setCaption(QString::fromUtf8("Cálculos de Produtos"));
    f.edit(Campo::eCodigo).setTexto(QStringLiteral("1234567"));
    f.rotulo(Campo::lblCodigo).setCaption(QStringLiteral("1234560 "));
    f.rotulo(Campo::lblProduto).setCaption(QString::fromUtf8("PNEU TRASEIRO 90/90-18 RODAFORTE"));
    f.rotulo(Campo::Label57).setCaption(QString::fromUtf8("Último Cálculo: ANA em 05/03/2024 10:12:00"));
    // Sample figures that agree with each other: 12 per cent of 1234.5 is 148.14.
    f.num(Campo::eNF).setValor(1234.5);
    f.num(Campo::eICMS_Entrada).setValor(12);
    f.num(Campo::vICMS_Entrada).setValor(148.14);
    f.num(Campo::VlCalculado1).setValor(189.9);
    f.num(Campo::vlAtual1).setValor(179.9);
    f.MostrarStatus(QString::fromUtf8("Final de Gravação"));
    f.mostrar();
    // Waits for exposure rather than activation, as a picture needs the window painted, not
    // focused.
    QVERIFY(QTest::qWaitForWindowExposed(v.get()));
    QVERIFY(v->vista().capturar(arquivo));
    const QImage imagem(arquivo);
    // Pixels are divided by the ratio the image carries, so the size is compared in the form's own
    // units.
    QCOMPARE(imagem.size() / imagem.devicePixelRatio(), QSize(f.width(), f.height()));
}

// Supplies main() with a QApplication, which widgets require. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TstVistaPrincipal)
#include "tst_vistaprincipal.moc"
