// Scripted sessions on a small form: what each command does to the form, what it prints,
// and that a failing line reports itself and lets the script go on.
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "forms/form.h"
#include "plugin/roteiro.h"

#include <QtTest>

namespace {

// A store selector whose choice shows in a label, a text and a number field, a locked
// field, a check box, a hidden panel, and buttons that open each kind of dialog.
class FormTeste : public Form {
public:
    // The order in which the controls are created matters to the script rows, since Tab moves
    // through them in that order.
    explicit FormTeste(Aplicacao &app) : Form(app, QStringLiteral("FormTeste"))
    {
        setCaption(QStringLiteral("Teste"));
        auto &lojas = criar<ListaSuspensa>(QStringLiteral("eLojas"));
        lojas.setItens({QStringLiteral("DUNMIR"), QStringLiteral("LUÇENTRA")});
        // The first store is chosen before onChange is attached, so the label stays blank until a
        // script makes a choice.
        lojas.setItemIndex(0);
        auto &escolhida = criar<Rotulo>(QStringLiteral("lblLoja"));
        // The captured names are references to controls of the form, not to locals of the
        // constructor, so the handler can use them after the constructor has returned.
        lojas.onChange = [&] { escolhida.setCaption(QStringLiteral("escolhida ") + lojas.texto()); };
        criar<EditTexto>(QStringLiteral("eCodigo")).setTexto(QStringLiteral("0"));
        // With the third argument true the field gains thousands dots when it is left, as in
        // 1.234,50. The field eCusto, created without it, shows 1234,50.
        criar<EditNumero>(QStringLiteral("VlCalculado1"), 2, true);
        auto &custo = criar<EditNumero>(QStringLiteral("eCusto"), 2);
        custo.setValor(1234.5);
        custo.setReadOnly(true);
        // Tab skips this field, so from VlCalculado1 it must land on chCalculado.
        custo.setTabStop(false);
        auto &calculado = criar<CaixaMarcacao>(QStringLiteral("chCalculado"));
        calculado.setCaption(QStringLiteral("Exibir calculado"));
        auto &painel = criar<Painel>(QStringLiteral("panEmbalagem"));
        // Only the panel is hidden. The field inside it must still be reported as hidden and
        // refuse the focus, which shows that the state of the parent counts.
        painel.setVisible(false);
        criar<EditNumero>(QStringLiteral("eEmbalagem"), 0, false, &painel);

        auto &gravar = criar<Botao>(QStringLiteral("btGravar"));
        gravar.setCaption(QStringLiteral("Gravar (F5)"));
        gravar.onClick = [this] {
            // The second dialog depends on the answer, so a script can tell Yes from No by whether
            // the message follows. Its two CRs test how line breaks are printed.
            if (aplicacao().dialogs().pergunta(QStringLiteral("Gravar?"), QStringLiteral("Confirmação")))
                aplicacao().dialogs().mensagem(TipoMensagem::Informacao, QStringLiteral("Gravado\r\rok"));
        };
        criar<Botao>(QStringLiteral("btImportar")).onClick = [this] {
            // The chosen path is not used; the tests only look at how the request and its answer
            // are recorded.
            aplicacao().dialogs().abrirArquivo(QStringLiteral("Planilha"), QStringLiteral("*.xlsx"));
        };
        criar<Botao>(QStringLiteral("btLote")).onClick = [this] {
            modal.setCaption(QStringLiteral("Lote"));
            aplicacao().dialogs().executarModal(modal);
        };
        criar<Botao>(QStringLiteral("btFalha")).onClick = [] {
            // Nothing is caught here. The last two tests decide where the error ends up, by
            // setting an error handler on the application or not.
            throw EDatabaseError(QStringLiteral("lock conflict"));
        };
        auto &desligado = criar<Botao>(QStringLiteral("btDesligado"));
        desligado.setEnabled(false);
        onKeyDown = [this](Tecla &t) {
            // The form sees the key while a text field has the focus. Keys other than F5 do
            // nothing here, so Esc leaves no dialog.
            if (t.codigo == Qt::Key_F5)
                aplicacao().dialogs().mensagem(TipoMensagem::Informacao, QStringLiteral("F5"));
        };
    }
    // As a member the window outlives each click, and it is initialised before the constructor
    // body attaches the handler that opens it.
    Form modal{aplicacao(), QStringLiteral("FormLote")};
};

} // namespace

class TstRoteiro : public QObject {
    Q_OBJECT

private slots:
    void comandos_data();
    void comandos();
    void falhaSemTratadorViraErroDaLinha();
    void falhaComTratadorVaiAoTratador();
};

void TstRoteiro::comandos_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<QString>("saida");

    // Choosing a store by command behaves like a user's choice: onChange runs and fills the label,
    // and the focus moves to the list.
    QTest::newRow("loja escolhida como pelo usuário")
        << "loja LUÇENTRA\nmostrar eLojas lblLoja\nfoco?"
        << "eLojas = LUÇENTRA\nlblLoja = escolhida LUÇENTRA\nfoco = eLojas\n";
    // While the field has the focus its text stays as typed, 1234,5; only leaving it with Tab
    // rewrites it as 1.234,50.
    QTest::newRow("digitar, sair formata, foco segue a ordem de tabulação")
        << "foco VlCalculado1\ndigitar 1234,5\nmostrar VlCalculado1\ntecla Tab\nmostrar VlCalculado1\nfoco?"
        << "VlCalculado1 = 1234,5\nVlCalculado1 = 1.234,50\nfoco = chCalculado\n";
    // Everything after the command is typed, inner spaces included. Backspace then removes the 3,
    // and the space before it stays at the end of the output.
    QTest::newRow("texto com espaços e Backspace")
        << "foco eCodigo\ndigitar 12 3\ntecla Backspace\nmostrar eCodigo"
        << "eCodigo = 12 \n";
    // States are printed in brackets after the value. The button has no caption, hence the two
    // spaces before its mark, and the form itself goes by the name janela, hidden because nothing
    // has shown it.
    QTest::newRow("marcas de estado")
        << "clicar chCalculado\nmostrar eCusto chCalculado eEmbalagem btDesligado janela"
        << "eCusto = 1234,50 [somente leitura]\nchCalculado = Exibir calculado [marcado]\n"
           "eEmbalagem = 0 [oculto]\nbtDesligado =  [desabilitado]\njanela = Teste [oculta]\n";
    // Printing the dialogs also empties the record, so the second command finds none. Each CR is
    // printed as the two characters \r, which keeps one dialog on one line.
    QTest::newRow("pergunta respondida sim, diálogos lidos uma vez")
        << "responder sim\nclicar btGravar\ndialogos\ndialogos"
        << "pergunta (Confirmação): Gravar? -> Sim\ninformação: Gravado\\r\\rok\ndialogos: nenhum\n";
    // An unanswered question counts as No, so a script does not hang and the message after the
    // question does not appear.
    QTest::newRow("pergunta sem resposta é Não")
        << "clicar btGravar\ndialogos"
        << "pergunta (Confirmação): Gravar? -> Não\n";
    // Answers are used up in the order they were given, one for each dialog: the first click gets
    // No, the second gets Yes and therefore also the message.
    QTest::newRow("respostas na ordem da fila")
        << "responder nao\nresponder sim\nclicar btGravar\nclicar btGravar\ndialogos"
        << "pergunta (Confirmação): Gravar? -> Não\npergunta (Confirmação): Gravar? -> Sim\n"
           "informação: Gravado\\r\\rok\n";
    // The single file answer serves the first click only, so the second open dialog is recorded as
    // cancelled. The modal answer then goes to the window that btLote opens.
    QTest::newRow("arquivo e janela modal")
        << "responder arquivo /tmp/lista.xlsx\nclicar btImportar\nclicar btImportar\n"
           "responder modal ok\nclicar btLote\ndialogos"
        << "abrir (Planilha) -> /tmp/lista.xlsx\nabrir (Planilha) -> (cancelado)\nmodal (Lote): FormLote -> OK\n";
    QTest::newRow("tecla passa pela janela")
        << "foco eCodigo\ntecla F5\ntecla esc\ndialogos"
        << "informação: F5\n";
    QTest::newRow("linhas com erro contam comentários e brancos, e o roteiro continua")
        << "# comentário\n\nfoco naoexiste\nxyz 1\nloja NENHUMA\ntecla F13\nresponder talvez\n"
           "foco eEmbalagem\nfoco\neco fim"
        << "erro na linha 3: componente desconhecido: naoexiste\n"
           "erro na linha 4: comando desconhecido: xyz\n"
           "erro na linha 5: loja desconhecida: NENHUMA\n"
           "erro na linha 6: tecla desconhecida: F13\n"
           "erro na linha 7: resposta desconhecida: talvez (sim, nao, arquivo CAMINHO, modal ok|cancelar)\n"
           "erro na linha 8: eEmbalagem não pode receber o foco\n"
           "erro na linha 9: falta o argumento de foco\n"
           "fim\n";
    // Components are printed one by one as they are found: eCodigo comes out, the unknown name
    // stops the line, and eCusto is not reached.
    QTest::newRow("mostrar para no componente desconhecido")
        << "mostrar eCodigo xx eCusto"
        << "eCodigo = 0\nerro na linha 1: componente desconhecido: xx\n";
}

void TstRoteiro::comandos()
{
    QFETCH(QString, roteiro);
    QFETCH(QString, saida);
    // The order of the declarations matters: the application refers to the dialogs and the form to
    // the application, so each must outlive the one after it.
    DialogosRoteiro dialogos;
    Aplicacao app(dialogos);
    FormTeste form(app);
    form.setFocus(form.controle(QStringLiteral("eCodigo")));
    QCOMPARE(Roteiro(form, dialogos).executar(roteiro), saida);
}

void TstRoteiro::falhaSemTratadorViraErroDaLinha()
{
    // What no handler catches is the host's to report; in a script that is the line's error.
    DialogosRoteiro dialogos;
    Aplicacao app(dialogos);
    FormTeste form(app);
    // The second line checks that the error ended only the line that caused it.
    QCOMPARE(Roteiro(form, dialogos).executar(QStringLiteral("clicar btFalha\nmostrar eCodigo")),
             QStringLiteral("erro na linha 1: lock conflict\neCodigo = 0\n"));
}

void TstRoteiro::falhaComTratadorVaiAoTratador()
{
    DialogosRoteiro dialogos;
    Aplicacao app(dialogos);
    // The handler must be in place before the script runs. It turns the error into a dialog, so
    // the line counts as done and the text appears only when the script asks for the dialogs.
    app.setTratadorErros([&](const std::exception &e) {
        dialogos.mensagem(TipoMensagem::Informacao, QStringLiteral("tratado: ") + mensagemErro(e), QString());
    });
    FormTeste form(app);
    QCOMPARE(Roteiro(form, dialogos).executar(QStringLiteral("clicar btFalha\ndialogos")),
             QStringLiteral("informação: tratado: lock conflict\n"));
}

// The forms are driven by the script alone, with no widgets, so no graphical application is
// needed.
QTEST_GUILESS_MAIN(TstRoteiro)
#include "tst_roteiro.moc"
