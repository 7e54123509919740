// The Qt view of a form model: one named widget per control, the model's changes shown
// in the widgets, and what the user does on the widgets going through the model (keys,
// focus, clicks, choices), with the handlers' errors reaching the error handler.
#include "forms/andamento.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"
#include "ui/vistaform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {

// A small form with one control of each kind, the usual key handling of a number field
// ("." types ",", Enter goes on) and a log of the handlers that ran.
struct Bancada {
    // The order of the members matters: app takes dialogos, form takes app, and each control below
    // is a reference to what form.criar() made. The handlers write to log and erros.
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Form form{app, QStringLiteral("FormTeste")};
    QStringList log;
    QStringList erros;

    // Created before the controls that name it as parent; those created without a parent sit
    // directly on the form. The order of creation is also the default tab order.
    Painel &painel = form.criar<Painel>(QStringLiteral("pnDados"));
    // The number after the name is the count of decimals: 2 here turns "12,5" into "12,50", and 4
    // in vValor shows 1.23456 as "1,2346".
    EditNumero &taxa = form.criar<EditNumero>(QStringLiteral("eTaxa"), 2, false, &painel);
    EditTexto &nome = form.criar<EditTexto>(QStringLiteral("eNome"), &painel);
    EditNumero &valor = form.criar<EditNumero>(QStringLiteral("vValor"), 4, true, &painel);
    CaixaMarcacao &ativo = form.criar<CaixaMarcacao>(QStringLiteral("chAtivo"), &painel);
    BotaoOpcao &opA = form.criar<BotaoOpcao>(QStringLiteral("opA"), &painel);
    BotaoOpcao &opB = form.criar<BotaoOpcao>(QStringLiteral("opB"), &painel);
    ListaSuspensa &lista = form.criar<ListaSuspensa>(QStringLiteral("eLista"));
    SeletorData &data = form.criar<SeletorData>(QStringLiteral("eData"));
    Rotulo &info = form.criar<Rotulo>(QStringLiteral("lblInfo"));
    Botao &ok = form.criar<Botao>(QStringLiteral("btOk"));
    BarraProgresso &barra = form.criar<BarraProgresso>(QStringLiteral("eBarra"));
    // Holds no controls, so the view shows its caption in a label inside it instead of as a group
    // title.
    Painel &status = form.criar<Painel>(QStringLiteral("Panel1"));

    Bancada()
    {
        form.setTamanho(420, 300);
        form.setCaption(QStringLiteral("Teste"));
        painel.setBounds(8, 8, 400, 150);
        painel.setCaption(QStringLiteral(" Dados "));
        // The bounds of a control on the panel count from the panel's corner, not from the form's.
        taxa.setBounds(8, 36, 70, 22);
        taxa.setCaption(QStringLiteral("Taxa"));
        nome.setBounds(86, 36, 120, 22);
        nome.setCaption(QStringLiteral("Nome"));
        valor.setBounds(214, 36, 100, 22);
        valor.setReadOnly(true);
        // Takes vValor out of the tab order, so Enter or Tab from eNome goes past it.
        valor.setTabStop(false);
        ativo.setBounds(8, 70, 100, 18);
        ativo.setCaption(QStringLiteral("Ativo"));
        opA.setBounds(8, 96, 60, 18);
        opA.setCaption(QStringLiteral("A"));
        opB.setBounds(76, 96, 60, 18);
        opB.setCaption(QStringLiteral("B"));
        lista.setBounds(8, 186, 100, 22);
        lista.setCaption(QStringLiteral("Lista"));
        lista.setItens({QStringLiteral("SIM"), QStringLiteral("NAO")});
        // The first index and the first date are set before onChange is installed further down, so
        // the fixture starts with no change in the log.
        lista.setItemIndex(0);
        data.setBounds(116, 186, 100, 22);
        data.setCaption(QStringLiteral("Data"));
        data.setData(QDate(2024, 3, 5));
        info.setBounds(8, 220, 200, 16);
        info.setCaption(QStringLiteral("informação"));
        ok.setBounds(300, 260, 100, 28);
        ok.setCaption(QStringLiteral("OK"));
        ok.resultadoModal = ResultadoModal::Ok;
        barra.setBounds(8, 270, 200, 16);
        status.setBounds(220, 220, 190, 30);
        status.setCaption(QStringLiteral("Aguarde"));

        for (EditNumero *e : {&taxa, &valor}) {
            // The handler gets the key by reference and may rewrite it: what it leaves in
            // caractere is what the model types.
            e->onKeyPress = [](Tecla &t) {
                if (t.caractere == QLatin1Char('.'))
                    t.caractere = QLatin1Char(',');
            };
        }
        taxa.onKeyDown = [this](Tecla &t) {
            // Marking the key as consumed tells the model that Enter has been dealt with once the
            // focus has moved.
            if (t.codigo == Qt::Key_Return) {
                form.focarProximo();
                t.consumida = true;
            }
        };
        for (Controle *c : form.controles()) {
            // The control pointer is captured by value, so each handler keeps its own control
            // after the loop goes on. Tests that assign onEnter or onExit later replace this
            // logging.
            c->onEnter = [this, c] { log << QStringLiteral("entra ") + c->nome(); };
            c->onExit = [this, c] { log << QStringLiteral("sai ") + c->nome(); };
        }
        ativo.onClick = [this] { log << QStringLiteral("clique chAtivo"); };
        opB.onClick = [this] { log << QStringLiteral("clique opB"); };
        info.onClick = [this] { log << QStringLiteral("clique lblInfo"); };
        // Only a choice made by the user gets here; setItemIndex() from code does not run it. The
        // date's onChange below differs: setData() from code runs it too.
        lista.onChange = [this] { log << QStringLiteral("muda eLista ") + lista.texto(); };
        data.onChange = [this] { log << QStringLiteral("muda eData ") + data.data().toString(Qt::ISODate); };
        // An exception thrown by a handler ends up here as its text, so a test can count how many
        // times it was reported.
        app.setTratadorErros([this](const std::exception &e) { erros << QString::fromUtf8(e.what()); });
    }
};

} // namespace

class TstVistaForm : public QObject {
    Q_OBJECT

private:
    // The view observes the form inside b, so it must be created after it and destroyed before it.
    // Members are destroyed in reverse order, which keeps this true if cleanup() does not run.
    std::unique_ptr<Bancada> b;
    std::unique_ptr<VistaForm> vista;

    template <class W>
    W *w(const QString &nome) const
    {
        // A missing widget or one of another class stops the program, so callers can use the
        // result without checking for null.
        auto *widget = qobject_cast<W *>(vista->widget(nome));
        if (!widget)
            qFatal("no widget %s", qPrintable(nome));
        return widget;
    }

    // Shows the form, gives the focus to a control the way a program does and forgets the
    // handlers that ran so far.
    void mostrarComFoco(Controle &c)
    {
        // Focus only shows in QApplication::focusWidget() once the window is active, hence the
        // wait before setFocus().
        vista->show();
        QVERIFY(QTest::qWaitForWindowActive(vista.get()));
        b->form.setFocus(c);
        QCOMPARE(QApplication::focusWidget(), vista->widget(c));
        // Cleared last, because giving the focus runs the control's onEnter.
        b->log.clear();
    }

private slots:
    void init()
    {
        b = std::make_unique<Bancada>();
        vista = std::make_unique<VistaForm>(b->form);
    }
    void cleanup()
    {
        // The view goes first and must take itself off the form as its observer; the check has to
        // come while the form still exists.
        vista.reset();
        QVERIFY(b->form.observador() == nullptr);
        b.reset();
    }

    void cadaControleTemSeuWidget_data();
    void cadaControleTemSeuWidget();
    void rotuloDoCampoFicaAcima();
    void mudancaNoModeloApareceNoWidget();
    void corDoWindowsViraCorDoQt();
    void digitarPassaPeloModelo_data();
    void digitarPassaPeloModelo();
    void selecaoDoModeloDecideOQueATeclaSubstitui();
    void enterMoveOFocoPeloHandler();
    void tabSegueAOrdemDoModelo();
    void focoPeloCodigoMoveOWidget();
    void previewVeCadaTeclaUmaVez_data();
    void previewVeCadaTeclaUmaVez();
    void cliqueMoveOFocoComSaidaEEntrada();
    void modeloRecusaOFocoDoClique();
    void cliqueNaCaixaRodaOnClickUmaVez();
    void cliqueNoRotuloENaOpcao();
    void escolhaNaListaEDataVaoAoModelo();
    void erroDoHandlerChegaAoTratador_data();
    void erroDoHandlerChegaAoTratador();
    void capturaSalvaAImagem();
    void trabalhoLongoSoAceitaParar();
    void desabilitadoComoOEstiloMostra();
};

void TstVistaForm::cadaControleTemSeuWidget_data()
{
    // The class is the exact name from the widget's meta-object, and "pai" is the object name of
    // its parent widget; the view itself carries the form's name, FormTeste.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("pai");
    QTest::newRow("painel") << "pnDados" << "QGroupBox" << "FormTeste";
    QTest::newRow("número") << "eTaxa" << "QLineEdit" << "pnDados";
    QTest::newRow("texto") << "eNome" << "QLineEdit" << "pnDados";
    QTest::newRow("caixa") << "chAtivo" << "QCheckBox" << "pnDados";
    QTest::newRow("opção") << "opA" << "QRadioButton" << "pnDados";
    QTest::newRow("lista") << "eLista" << "QComboBox" << "FormTeste";
    QTest::newRow("data") << "eData" << "QDateEdit" << "FormTeste";
    QTest::newRow("rótulo") << "lblInfo" << "QLabel" << "FormTeste";
    QTest::newRow("botão") << "btOk" << "QPushButton" << "FormTeste";
    QTest::newRow("progresso") << "eBarra" << "QProgressBar" << "FormTeste";
}

void TstVistaForm::cadaControleTemSeuWidget()
{
    QFETCH(QString, nome);
    QFETCH(QString, classe);
    QFETCH(QString, pai);
    auto *widget = vista->findChild<QWidget *>(nome);
    QVERIFY(widget);
    QCOMPARE(widget->metaObject()->className(), classe);
    QCOMPARE(widget->parentWidget()->objectName(), pai);
    const Controle &c = *b->form.controle(nome);
    // Position is relative to the parent widget, as in the model, so no conversion is needed for
    // controls on the panel.
    QCOMPARE(widget->pos(), QPoint(c.left(), c.top()));
    QCOMPARE(widget->height(), c.height());
}

void TstVistaForm::rotuloDoCampoFicaAcima()
{
    QLabel *r = vista->rotuloDe(b->taxa);
    QVERIFY(r);
    QCOMPARE(r->text(), QStringLiteral("Taxa"));
    QCOMPARE(r->parentWidget(), vista->widget(QStringLiteral("pnDados")));
    QCOMPARE(r->geometry().left(), b->taxa.left());
    // The label has to fit in the 15 pixels above the field: eTaxa has its top at 36, so the label
    // starts at 21 or lower and ends before 36.
    QVERIFY(r->geometry().bottom() < b->taxa.top());
    QVERIFY(r->geometry().top() >= b->taxa.top() - 15);
    // No caption, no label; the number fields read right to left.
    QVERIFY(vista->rotuloDe(b->valor)->isHidden());
    // alignment() also carries vertical flags; the mask leaves only the horizontal part to
    // compare.
    QCOMPARE(w<QLineEdit>(QStringLiteral("vValor"))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(w<QLineEdit>(QStringLiteral("eNome"))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // A panel with controls shows a title; an empty one its caption inside.
    QCOMPARE(w<QGroupBox>(QStringLiteral("pnDados"))->title(), QStringLiteral(" Dados "));
    QCOMPARE(vista->findChild<QLabel *>(QStringLiteral("texto:Panel1"))->text(), QStringLiteral("Aguarde"));
}

void TstVistaForm::mudancaNoModeloApareceNoWidget()
{
    b->valor.setValor(1.23456);
    QCOMPARE(w<QLineEdit>(QStringLiteral("vValor"))->text(), QStringLiteral("1,2346"));
    QVERIFY(w<QLineEdit>(QStringLiteral("vValor"))->isReadOnly());
    b->valor.setReadOnly(false);
    QVERIFY(!w<QLineEdit>(QStringLiteral("vValor"))->isReadOnly());

    b->nome.setEnabled(false);
    QVERIFY(!w<QLineEdit>(QStringLiteral("eNome"))->isEnabled());
    b->nome.setVisible(false);
    QVERIFY(w<QLineEdit>(QStringLiteral("eNome"))->isHidden());
    QVERIFY(vista->rotuloDe(b->nome)->isHidden());
    b->nome.setVisible(true);
    QVERIFY(!w<QLineEdit>(QStringLiteral("eNome"))->isHidden());
    QVERIFY(!vista->rotuloDe(b->nome)->isHidden());

    b->ativo.setChecked(true);
    QVERIFY(w<QCheckBox>(QStringLiteral("chAtivo"))->isChecked());
    b->opB.setChecked(true);
    b->opA.setChecked(true);
    QVERIFY(w<QRadioButton>(QStringLiteral("opA"))->isChecked());
    QVERIFY(!w<QRadioButton>(QStringLiteral("opB"))->isChecked());

    b->lista.setItens({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    b->lista.setItemIndex(2);
    QCOMPARE(w<QComboBox>(QStringLiteral("eLista"))->count(), 3);
    QCOMPARE(w<QComboBox>(QStringLiteral("eLista"))->currentText(), QStringLiteral("Z"));
    b->data.setData(QDate(2023, 12, 31));
    QCOMPARE(w<QDateEdit>(QStringLiteral("eData"))->text(), QStringLiteral("31/12/2023"));
    b->barra.setFaixa(0, 10);
    b->barra.setPosicao(4);
    QCOMPARE(w<QProgressBar>(QStringLiteral("eBarra"))->value(), 4);
    QCOMPARE(w<QProgressBar>(QStringLiteral("eBarra"))->maximum(), 10);

    b->info.setCaption(QStringLiteral("Último Cálculo: ANA"));
    QCOMPARE(w<QLabel>(QStringLiteral("lblInfo"))->text(), QStringLiteral("Último Cálculo: ANA"));
    // A caption longer than a screen shows (an outcome per item of 20 000) is shown cut;
    // the model keeps it whole.
    const QString longo = QStringLiteral("1010101: DESFEITO; ").repeated(20000);
    b->info.setCaption(longo);
    QCOMPARE(w<QLabel>(QStringLiteral("lblInfo"))->text().size(), 2001);
    QVERIFY(w<QLabel>(QStringLiteral("lblInfo"))->text().startsWith(QStringLiteral("1010101: DESFEITO; 1010101")));
    QCOMPARE(b->info.caption(), longo);
    b->info.setCaption(QStringLiteral("Último Cálculo: ANA"));
    b->ok.setCaption(QStringLiteral("&Fechar"));
    QCOMPARE(w<QPushButton>(QStringLiteral("btOk"))->text(), QStringLiteral("&Fechar"));
    b->status.setCaption(QStringLiteral("Gravando"));
    QCOMPARE(vista->findChild<QLabel *>(QStringLiteral("texto:Panel1"))->text(), QStringLiteral("Gravando"));
    b->info.setHint(QStringLiteral("dica"));
    b->info.setLeft(30);
    QCOMPARE(w<QLabel>(QStringLiteral("lblInfo"))->toolTip(), QStringLiteral("dica"));
    QCOMPARE(w<QLabel>(QStringLiteral("lblInfo"))->x(), 30);

    // Hiding a panel hides what it holds.
    b->painel.setVisible(false);
    QVERIFY(!w<QLineEdit>(QStringLiteral("eTaxa"))->isVisibleTo(vista.get()));
    // Only the model's own handlers ran: none of the mirroring came back as the user's doing.
    QCOMPARE(b->log, QStringList({"clique chAtivo", "clique opB", "muda eData 2023-12-31"}));
}

void TstVistaForm::corDoWindowsViraCorDoQt()
{
    b->nome.setCor(Cor::Vermelho); // 0x0000FF: red in Windows byte order
    b->nome.setCorFonte(Cor::Azul);
    b->info.setCor(Cor::CinzaClaro);
    const QPalette p = w<QLineEdit>(QStringLiteral("eNome"))->palette();
    // An edit paints its background with Base and its letters with Text, while the label below
    // uses Window and must fill its own background.
    QCOMPARE(p.color(QPalette::Active, QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(p.color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));
    const QLabel *l = w<QLabel>(QStringLiteral("lblInfo"));
    // The three bytes are equal, so this check would pass in either byte order; the red and blue
    // ones above are those that prove the swap.
    QCOMPARE(l->palette().color(QPalette::Window), QColor(0xDD, 0xDD, 0xDD));
    QVERIFY(l->autoFillBackground());
    // In the form's own colour a label lets its panel show through.
    b->info.setCor(Cor::FundoForm);
    QVERIFY(!l->autoFillBackground());
}

void TstVistaForm::digitarPassaPeloModelo_data()
{
    // "digitado" is the text while the field still has the focus, "aoSair" the text after it has
    // left.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("aoSair");
    // The key handler turns "." into ",", giving "12,5"; leaving the field fills up the decimals
    // to "12,50".
    QTest::newRow("ponto vira vírgula") << "eTaxa" << "12.5" << "12,5" << "12,50";
    QTest::newRow("letras caem fora") << "eTaxa" << "1a2" << "12" << "12,00";
    // The limit of decimals is not applied while typing: the third one is accepted and rounded
    // away only on leaving.
    QTest::newRow("arredonda ao sair") << "eTaxa" << "3,456" << "3,456" << "3,46";
    // The second comma is dropped, but the digit after it still goes in.
    QTest::newRow("só uma vírgula") << "eTaxa" << "1,2,3" << "1,23" << "1,23";
    QTest::newRow("texto livre") << "eNome" << "Óleo 2T" << "Óleo 2T" << "Óleo 2T";
}

void TstVistaForm::digitarPassaPeloModelo()
{
    QFETCH(QString, campo);
    QFETCH(QString, teclas);
    QFETCH(QString, digitado);
    QFETCH(QString, aoSair);
    EditTexto &e = b->form.obter<EditTexto>(campo);
    mostrarComFoco(e);
    auto *le = w<QLineEdit>(campo);
    QTest::keyClicks(le, teclas);
    QCOMPARE(e.texto(), digitado);
    QCOMPARE(le->text(), digitado);
    // Deletes the last character and types it again, so that editing keys are checked as well:
    // "12,5" becomes "12," and then "12,5" once more.
    QTest::keyClick(le, Qt::Key_Backspace);
    QCOMPARE(e.texto(), digitado.chopped(1));
    QTest::keyClicks(le, digitado.right(1));
    // Moving the focus away is what formats the number, so the final text can only be compared
    // after this.
    b->form.setFocus(b->ativo);
    QCOMPARE(e.texto(), aoSair);
    QCOMPARE(le->text(), aoSair);
}

void TstVistaForm::selecaoDoModeloDecideOQueATeclaSubstitui()
{
    // Set before the focus arrives, because the selection is made on entering.
    b->taxa.setValor(45);
    mostrarComFoco(b->taxa);
    auto *le = w<QLineEdit>(QStringLiteral("eTaxa"));
    // Entering selects everything: the widget shows it and the first key replaces it.
    QVERIFY(b->taxa.tudoSelecionado());
    QCOMPARE(le->selectedText(), QStringLiteral("45,00"));
    QTest::keyClick(le, Qt::Key_7);
    QCOMPARE(b->taxa.texto(), QStringLiteral("7"));
    QVERIFY(!le->hasSelectedText());
    // A click on the field that has the focus puts the caret at the end: keys append.
    b->taxa.selecionarTudo();
    QCOMPARE(le->selectedText(), QStringLiteral("7"));
    // The field already has the focus here. A click that brings the focus is different: it keeps
    // the whole text selected.
    QTest::mouseClick(le, Qt::LeftButton);
    QVERIFY(!le->hasSelectedText());
    QTest::keyClick(le, Qt::Key_8);
    QCOMPARE(b->taxa.texto(), QStringLiteral("78"));
    // Ctrl+A selects through the model.
    QTest::keyClick(le, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(b->taxa.tudoSelecionado());
    QCOMPARE(le->selectedText(), QStringLiteral("78"));
}

void TstVistaForm::enterMoveOFocoPeloHandler()
{
    mostrarComFoco(b->taxa);
    // The fixture's onKeyDown calls focarProximo(), which goes to eNome, the next field in the tab
    // order.
    QTest::keyClick(w<QLineEdit>(QStringLiteral("eTaxa")), Qt::Key_Return);
    QCOMPARE(b->form.foco(), &b->nome);
    QCOMPARE(QApplication::focusWidget(), vista->widget(b->nome));
    QCOMPARE(b->log, QStringList({"sai eTaxa", "entra eNome"}));
    // The field that got the focus shows its text selected, as the model marked it.
    b->nome.setTexto(QStringLiteral("abc"));
    // eNome already has the focus at this point; going back to eTaxa and pressing Enter again
    // makes it be entered anew with its text in place.
    b->form.setFocus(b->taxa);
    QTest::keyClick(w<QLineEdit>(QStringLiteral("eTaxa")), Qt::Key_Return);
    QCOMPARE(w<QLineEdit>(QStringLiteral("eNome"))->selectedText(), QStringLiteral("abc"));
}

void TstVistaForm::tabSegueAOrdemDoModelo()
{
    // vValor is out of the tab order, eNome is disabled: Tab from eTaxa lands on chAtivo.
    b->nome.setEnabled(false);
    mostrarComFoco(b->taxa);
    QTest::keyClick(w<QLineEdit>(QStringLiteral("eTaxa")), Qt::Key_Tab);
    QCOMPARE(b->form.foco(), &b->ativo);
    QCOMPARE(QApplication::focusWidget(), vista->widget(b->ativo));
    // Qt delivers Shift+Tab as Key_Backtab, so the test sends that code and not Key_Tab.
    QTest::keyClick(w<QCheckBox>(QStringLiteral("chAtivo")), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(b->form.foco(), &b->taxa);
    QCOMPARE(QApplication::focusWidget(), vista->widget(b->taxa));
    QCOMPARE(b->log, QStringList({"sai eTaxa", "entra chAtivo", "sai chAtivo", "entra eTaxa"}));
    // A form's own order wins over the order of creation.
    b->form.definirOrdemTab({&b->taxa, &b->ok, &b->ativo});
    // Creation order would go to chAtivo again; the order just set puts btOk right after eTaxa.
    QTest::keyClick(w<QLineEdit>(QStringLiteral("eTaxa")), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), vista->widget(b->ok));
}

void TstVistaForm::focoPeloCodigoMoveOWidget()
{
    mostrarComFoco(b->taxa);
    b->form.setFocus(b->lista);
    QCOMPARE(QApplication::focusWidget(), vista->widget(b->lista));
    // The focused field going away leaves the model without focus, and the widgets too.
    b->lista.setVisible(false);
    QCOMPARE(b->form.foco(), nullptr);
    // The focus falls back to the view itself, not to another field, so no control is entered
    // without the model knowing.
    QCOMPARE(QApplication::focusWidget(), vista.get());
    // Keys still reach the form's keyboard preview.
    QStringList teclas;
    b->form.onKeyDown = [&](Tecla &t) { teclas << QString::number(t.codigo, 16); };
    QTest::keyClick(vista.get(), Qt::Key_F5);
    QCOMPARE(teclas, QStringList({QString::number(Qt::Key_F5, 16)}));
}

void TstVistaForm::previewVeCadaTeclaUmaVez_data()
{
    QTest::addColumn<QString>("campo");
    QTest::newRow("número") << "eTaxa";
    QTest::newRow("caixa") << "chAtivo";
    QTest::newRow("lista") << "eLista";
    QTest::newRow("data") << "eData";
    QTest::newRow("botão") << "btOk";
}

void TstVistaForm::previewVeCadaTeclaUmaVez()
{
    // Keys the widget itself has no use for are handed to its parents by Qt; the form's
    // keyboard preview still sees each key once, before the field's own handler.
    QFETCH(QString, campo);
    Controle &c = *b->form.controle(campo);
    QStringList teclas;
    b->form.onKeyDown = [&](Tecla &t) { teclas << QStringLiteral("form %1").arg(t.codigo, 0, 16); };
    // Replaces the handler from the fixture, so for eTaxa the Enter handling is gone in this test.
    c.onKeyDown = [&](Tecla &t) { teclas << QStringLiteral("campo %1").arg(t.codigo, 0, 16); };
    mostrarComFoco(c);
    QTest::keyClick(vista->widget(c), Qt::Key_F5);
    QTest::keyClick(vista->widget(c), Qt::Key_Escape);
    // 1000034 and 1000000 are F5 and Escape in hexadecimal. A key handed up to a parent widget and
    // counted again would add a second "form" entry.
    QCOMPARE(teclas, QStringList({"form 1000034", "campo 1000034", "form 1000000", "campo 1000000"}));
}

void TstVistaForm::cliqueMoveOFocoComSaidaEEntrada()
{
    mostrarComFoco(b->taxa);
    QTest::keyClicks(w<QLineEdit>(QStringLiteral("eTaxa")), "5");
    QTest::mouseClick(w<QLineEdit>(QStringLiteral("eNome")), Qt::LeftButton);
    QCOMPARE(b->form.foco(), &b->nome);
    QCOMPARE(b->log, QStringList({"sai eTaxa", "entra eNome"}));
    // The exit caused by the click formats the typed "5", just as an exit from code does.
    QCOMPARE(w<QLineEdit>(QStringLiteral("eTaxa"))->text(), QStringLiteral("5,00"));
    // The click that brought the focus keeps the model's selection.
    QVERIFY(b->nome.tudoSelecionado());
}

void TstVistaForm::modeloRecusaOFocoDoClique()
{
    // An exit handler that keeps the focus on its field: the click elsewhere does not move it.
    b->taxa.onExit = [this] {
        b->log << QStringLiteral("sai eTaxa");
        b->form.setFocus(b->taxa);
    };
    mostrarComFoco(b->taxa);
    QTest::mouseClick(w<QLineEdit>(QStringLiteral("eNome")), Qt::LeftButton);
    QCOMPARE(b->form.foco(), &b->taxa);
    QCOMPARE(QApplication::focusWidget(), vista->widget(b->taxa));
    // Keys sent to the refused widget are not typed into it.
    QTest::keyClicks(w<QLineEdit>(QStringLiteral("eNome")), "x");
    QCOMPARE(b->nome.texto(), QString());
}

void TstVistaForm::cliqueNaCaixaRodaOnClickUmaVez()
{
    mostrarComFoco(b->taxa);
    auto *cx = w<QCheckBox>(QStringLiteral("chAtivo"));
    QTest::mouseClick(cx, Qt::LeftButton);
    // The focus moves before the click is handled: the old field's exit, with its formatting,
    // comes before the box's onClick.
    QCOMPARE(b->log, QStringList({"sai eTaxa", "entra chAtivo", "clique chAtivo"}));
    QVERIFY(b->ativo.checked());
    QVERIFY(cx->isChecked());
    // The space bar clicks it too, once.
    b->log.clear();
    // The box was checked by the mouse, so this one unchecks it.
    QTest::keyClick(cx, Qt::Key_Space);
    QCOMPARE(b->log, QStringList({"clique chAtivo"}));
    QVERIFY(!b->ativo.checked());
    QVERIFY(!cx->isChecked());
    // A handler that undoes the click wins over the widget.
    b->ativo.onClick = [this] { b->ativo.setChecked(false); };
    // The box starts unchecked and the click checks it; the handler unchecks it in the model, and
    // the widget must follow instead of keeping its own state.
    QTest::mouseClick(cx, Qt::LeftButton);
    QVERIFY(!b->ativo.checked());
    QVERIFY(!cx->isChecked());
}

void TstVistaForm::cliqueNoRotuloENaOpcao()
{
    mostrarComFoco(b->taxa);
    QTest::mouseClick(w<QLabel>(QStringLiteral("lblInfo")), Qt::LeftButton);
    QCOMPARE(b->log, QStringList({"clique lblInfo"}));
    QCOMPARE(b->form.foco(), &b->taxa); // a label takes no focus
    b->log.clear();
    // A radio button: the model checks it and unchecks its sibling.
    b->opA.setChecked(true);
    QTest::mouseClick(w<QRadioButton>(QStringLiteral("opB")), Qt::LeftButton);
    QVERIFY(b->opB.checked());
    QVERIFY(!w<QRadioButton>(QStringLiteral("opA"))->isChecked());
    QVERIFY(w<QRadioButton>(QStringLiteral("opB"))->isChecked());
    // The filter drops the focus entries and keeps the clicks.
    QCOMPARE(b->log.filter(QStringLiteral("clique")), QStringList({"clique opB"}));
    // Clicking the checked one again leaves it checked (and clicks it).
    QTest::mouseClick(w<QRadioButton>(QStringLiteral("opB")), Qt::LeftButton);
    QVERIFY(w<QRadioButton>(QStringLiteral("opB"))->isChecked());
    // The log was not cleared in between, so the count takes in the first click as well.
    QCOMPARE(b->log.filter(QStringLiteral("clique")).size(), 2);
}

void TstVistaForm::escolhaNaListaEDataVaoAoModelo()
{
    // The wheel over a list without the focus leaves it alone.
    mostrarComFoco(b->taxa);
    auto *combo = w<QComboBox>(QStringLiteral("eLista"));
    // One notch downwards; a combo box that accepted it would move from SIM at 0 to NAO at 1.
    QWheelEvent roda(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &roda);
    QCOMPARE(b->lista.itemIndex(), 0);
    QCOMPARE(combo->currentIndex(), 0);

    b->form.setFocus(b->lista);
    // Giving the focus logged an exit and an entry; they are dropped so that only the choice
    // remains.
    b->log.clear();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(b->lista.itemIndex(), 1);
    QCOMPARE(b->log, QStringList({"muda eLista NAO"}));

    b->log.clear();
    b->form.setFocus(b->data);
    b->log.clear();
    w<QDateEdit>(QStringLiteral("eData"))->setDate(QDate(2024, 4, 1)); // as the calendar does
    QCOMPARE(b->data.data(), QDate(2024, 4, 1));
    QCOMPARE(b->log, QStringList({"muda eData 2024-04-01"}));
    // The model's own writes are not echoed back as the user's.
    b->log.clear();
    b->data.setData(QDate(2024, 5, 2));
    b->lista.setItemIndex(0);
    // setData() runs onChange once by itself, so an echo from the widget would show up as a second
    // entry. The list's index set from code adds nothing.
    QCOMPARE(b->log, QStringList({"muda eData 2024-05-02"}));
}

void TstVistaForm::erroDoHandlerChegaAoTratador_data()
{
    QTest::addColumn<QString>("via");
    QTest::newRow("clique") << "clique";
    QTest::newRow("tecla") << "tecla";
    QTest::newRow("foco") << "foco";
}

void TstVistaForm::erroDoHandlerChegaAoTratador()
{
    QFETCH(QString, via);
    const auto falhar = [] { throw std::runtime_error("falhou"); };
    b->ok.onClick = falhar;
    // onKeyPress receives the key, so it cannot share the lambda without arguments used by the
    // other two.
    b->taxa.onKeyPress = [](Tecla &) { throw std::runtime_error("falhou"); };
    b->nome.onEnter = falhar;
    // Entering eTaxa sets off none of the three failing handlers, so the list of errors is still
    // empty when the chosen action starts.
    mostrarComFoco(b->taxa);
    if (via == QLatin1String("clique"))
        QTest::mouseClick(w<QPushButton>(QStringLiteral("btOk")), Qt::LeftButton);
    else if (via == QLatin1String("tecla"))
        QTest::keyClicks(w<QLineEdit>(QStringLiteral("eTaxa")), "1");
    else
        QTest::mouseClick(w<QLineEdit>(QStringLiteral("eNome")), Qt::LeftButton);
    // One action must give one report: the view has to catch the exception before it reaches Qt's
    // event loop, and not pass it on twice.
    QCOMPARE(b->erros, QStringList({"falhou"}));
}

void TstVistaForm::capturaSalvaAImagem()
{
    // Removed with the picture in it when the test returns.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("form.png"));
    vista->show();
    QVERIFY(vista->capturar(arquivo));
    const QImage imagem(arquivo);
    // On a scaled screen the picture has more pixels than the form: at a ratio of 2 it is 840 by
    // 600, and dividing gives back the 420 by 300 set in the fixture.
    QCOMPARE(imagem.size() / imagem.devicePixelRatio(), QSize(420, 300));
}

void TstVistaForm::trabalhoLongoSoAceitaParar()
{
    mostrarComFoco(b->nome);
    auto *nome = w<QLineEdit>(QStringLiteral("eNome"));
    auto *info = w<QLabel>(QStringLiteral("lblInfo"));
    bool parou = false;
    {
        // btOk stands for the operation's "Parar".
        Andamento a(b->ok, {&b->form});
        // Until its first update the windows show what they showed: an operation shorter
        // than that paints once, at its end.
        b->info.setCaption(QStringLiteral("item 1"));
        QCoreApplication::processEvents();
        QVERIFY(nome->isEnabled());
        QCOMPARE(info->text(), QStringLiteral("informação"));
        a.mostrar();
        // Everything else shows disabled, the model's own state untouched.
        QVERIFY(!nome->isEnabled() && !w<QCheckBox>(QStringLiteral("chAtivo"))->isEnabled());
        QVERIFY(w<QPushButton>(QStringLiteral("btOk"))->isEnabled());
        QVERIFY(b->nome.enabled());
        QCOMPARE(info->text(), QStringLiteral("item 1"));
        // What arrives while the operation works is dropped, not kept for afterwards.
        QCoreApplication::postEvent(nome, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(w<QCheckBox>(QStringLiteral("chAtivo")),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        // A model change shows at the next update, and not at a paint the work asks for.
        b->info.setCaption(QStringLiteral("item 2"));
        b->form.processarMensagens();
        QCOMPARE(info->text(), QStringLiteral("item 1"));
        a.mostrar();
        QCOMPARE(info->text(), QStringLiteral("item 2"));
        QVERIFY(!a.parado());
        // An update of the progress alone leaves the rest as the last whole update showed it.
        b->info.setCaption(QStringLiteral("meio carregado"));
        b->barra.setPosicao(7);
        a.mostrar({&b->barra});
        QCOMPARE(w<QProgressBar>(QStringLiteral("eBarra"))->value(), 7);
        QCOMPARE(info->text(), QStringLiteral("item 2"));
        // Esc anywhere is "Parar".
        QCoreApplication::postEvent(nome, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        a.mostrar();
        parou = a.parado();
        QCoreApplication::postEvent(nome, new QKeyEvent(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")));
    }
    QVERIFY(parou);
    QCoreApplication::processEvents();
    QCOMPARE(b->nome.texto(), QString());
    QVERIFY(!b->ativo.checked());
    QVERIFY(!b->log.contains(QStringLiteral("clique chAtivo")));
    QVERIFY(nome->isEnabled());
    QCOMPARE(info->text(), QStringLiteral("meio carregado"));
    // The click on the button itself is taken.
    {
        Andamento a(b->ok, {&b->form});
        a.mostrar();
        QTest::mouseClick(w<QPushButton>(QStringLiteral("btOk")), Qt::LeftButton);
        a.mostrar();
        QVERIFY(a.parado());
    }
    // A control the model disables during the work stays disabled when its panel comes back.
    {
        Andamento a(b->ok, {&b->form});
        a.mostrar();
        b->ativo.setEnabled(false);
    }
    QVERIFY(w<QGroupBox>(QStringLiteral("pnDados"))->isEnabled());
    QVERIFY(!w<QCheckBox>(QStringLiteral("chAtivo"))->isEnabled());
    QVERIFY(nome->isEnabled());
}

namespace {

// The darkest colour a widget is painted with, inside its frame.
int maisEscuro(QWidget *w)
{
    const QImage imagem = w->grab().toImage();
    int r = 255;
    for (int y = 4; y < imagem.height() - 4; ++y)
        for (int x = 4; x < imagem.width() - 4; ++x)
            r = std::min(r, qGray(imagem.pixel(x, y)));
    return r;
}

} // namespace

void TstVistaForm::desabilitadoComoOEstiloMostra()
{
    // Buttons and boxes disabled look it, in the style's light grey, whether the model or a
    // long operation disables them; a disabled field's value stays readable, darker.
    b->nome.setTexto(QStringLiteral("1010101"));
    vista->show();
    QVERIFY(QTest::qWaitForWindowExposed(vista.get()));
    auto *botao = w<QPushButton>(QStringLiteral("btOk"));
    auto *caixa = w<QCheckBox>(QStringLiteral("chAtivo"));
    auto *campo = w<QLineEdit>(QStringLiteral("eNome"));
    QVERIFY(maisEscuro(botao) < 64 && maisEscuro(caixa) < 64 && maisEscuro(campo) < 64);
    const auto conferir = [&](bool comBotao) {
        if (comBotao)
            QVERIFY2(maisEscuro(botao) > 160, qPrintable(QString::number(maisEscuro(botao))));
        QVERIFY2(maisEscuro(caixa) > 160, qPrintable(QString::number(maisEscuro(caixa))));
        QVERIFY2(maisEscuro(campo) < 128, qPrintable(QString::number(maisEscuro(campo))));
    };
    b->ok.setEnabled(false);
    b->ativo.setEnabled(false);
    b->nome.setEnabled(false);
    conferir(true);
    b->ok.setEnabled(true);
    b->ativo.setEnabled(true);
    b->nome.setEnabled(true);
    // btOk stands for the operation's "Parar", the one control left enabled.
    Andamento a(b->ok, {&b->form});
    a.mostrar();
    conferir(false);
    QVERIFY(maisEscuro(botao) < 64);
}

QTEST_MAIN(TstVistaForm)
#include "tst_vistaform.moc"
