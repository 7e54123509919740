// The batch window on an embedded store database: adding items by code, "Todos",
// deleting and clearing, every way of closing and the list file it writes, "Abrir",
// column visibility by mapping, and the worksheet's Button5 and Button1.
#include "bancosteste.h"
#include "batch/arquivolista.h"
#include "batch/execucaolote.h"
#include "batch/operacaolote.h"
#include "batch/tfrmlote.h"
#include "common/erros.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "stores/janelateste.h"
#include "planilhaslote.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Lote;

namespace {

// Each test builds its own Janela, so it starts with a fresh store file, an empty list and
// unanswered dialogs. Member order counts: lote is built from app, estado, conexao and pasta, and
// being declared after them it is destroyed before them.
struct Janela {
    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
    Aplicacao app{dialogos};
    Conexao conexao{QStringLiteral("lote_teste")};
    EstadoLote estado;
    std::unique_ptr<TFrmLote> lote;
    QStringList erros;
    // Set by its initializer, so the path is ready when the constructor body opens the database,
    // first directly and then through the window's connection.
    QString loja = BancosTeste::novaLoja();

    Janela()
    {
        // Errors handled by the application end up here as message texts, so a test can ask for
        // none or for an exact one. The lambda keeps this, so a Janela must stay where it was
        // built.
        app.setTratadorErros([this](const std::exception &e) { erros << mensagemErro(e); });
        BancoTeste db = BancosTeste::abrir(loja);
        // Both products share reference 1000001. The three name parts are what the list later
        // shows joined as "PASTILHA DIANTEIRA PRETA", and Dunmir2 is the 50.0 that turns up as
        // Valor.
        BancosTeste::inserirProduto(db, 1000001, 1000001,
                                    {{"Nome", "PASTILHA"}, {"Tipo", "DIANTEIRA"}, {"Cor", "PRETA"}, {"Dunmir2", 50.0}});
        BancosTeste::inserirProduto(db, 5000001, 1000001, {{"Dunmir2", QVariant()}});
        BancosTeste::fechar(db);
        BancosTeste::conectar(conexao, loja);
        // Sends the list folder into the temporary directory, where fechamentos looks for
        // CalcTemp.xml. The variable belongs to the whole process, so each new Janela overwrites
        // the previous one's value.
        qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());
        lote = std::make_unique<TFrmLote>(app, estado, conexao, pasta.path());
        // An item added by code takes this name as its Empresa, which inserirPorCodigo checks.
        lote->LojaLote = QStringLiteral("FERVANTO");
        lote->mostrar();
    }
    TFrmLote &f() { return *lote; }
    // The control is looked up by name and dereferenced at once, so the name must exist in the
    // window. QLatin1String limits it to plain ASCII names.
    void clicar(const char *nome) { f().clicar(*f().controle(QLatin1String(nome))); }
    EditTexto &codigo() { return f().edit(QStringLiteral("eCodigo")); }
    bool entradaVisivel() { return f().controle(QStringLiteral("Panel2"))->visible(); }
    QString qtd() { return f().obter<Rotulo>(QStringLiteral("eQtd")).caption(); }
    bool executar() { return f().botao(QStringLiteral("btCalcular")).enabled(); }
    // Button8 opens the entry and puts the focus on the code, which is why digitar needs no
    // target; the final '\r' is the Enter that submits it. It can be called again while the entry
    // is still open.
    void inserir(const QString &c)
    {
        clicar("Button8");
        f().digitar(c + QLatin1Char('\r'));
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data feeds rows
// to the one it is named after. Since each test makes its own window, the order carries no state
// from one to the next.
class TstFrmLote : public QObject {
    Q_OBJECT

private slots:
    void inserirPorCodigo();
    void codigoNaoEncontrado();
    void escNaEntrada();
    void todos();
    void todosSobFiltro();
    void deletarELimpar();
    void fechamentos_data();
    void fechamentos();
    void abrir();
    void marcasDaPreviaSaemComALista_data();
    void marcasDaPreviaSaemComALista();
    void ocultarColunasPeloMapeamento();
    void opcoesDaExecucao();
    void editarNaGrade();
    void botoesDaPlanilha();
};

void TstFrmLote::inserirPorCodigo()
{
    Janela j;
    QVERIFY(!j.entradaVisivel());
    // The percentage is set before any insertion because an item copies it as it is added: 7 here
    // becomes Perc 7 in both rows.
    j.f().obter<EditNumero>(QStringLiteral("eValor")).setTexto(QStringLiteral("7"));
    j.clicar("Button8");
    QVERIFY(j.entradaVisivel());
    QCOMPARE(j.f().foco(), &j.codigo());
    QCOMPARE(j.codigo().texto(), QStringLiteral("0"));
    // Letters are dropped as they are typed: "1a00x0001" leaves 1000001, a code that exists. Were
    // they kept, the code would not be found.
    j.f().digitar(QStringLiteral("1a00x0001\r"));
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    // Button8 is not clicked again: after an insertion the entry stays open with its text
    // selected, so the next code simply replaces the last.
    j.f().digitar(QStringLiteral("1000001\r")); // the same code twice: two items
    QCOMPARE(j.f().csDados.quantidade(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(j.f().csDados.inteiro(i, Codigo), 1000001);
        QCOMPARE(j.f().csDados.texto(i, Produto), QStringLiteral("PASTILHA DIANTEIRA PRETA"));
        QCOMPARE(j.f().csDados.real(i, Valor), 50.0);
        QCOMPARE(j.f().csDados.inteiro(i, Perc), 7);
        QCOMPARE(j.f().csDados.texto(i, Empresa), QStringLiteral("FERVANTO"));
        QCOMPARE(j.f().csDados.texto(i, ABC), QStringLiteral("-"));
        QCOMPARE(j.f().csDados.texto(i, Obs), QStringLiteral("-"));
        // vazio is asked instead of real, because a numeric read cannot tell an empty price from a
        // stored zero.
        QVERIFY(j.f().csDados.vazio(i, NovoPreco1) && j.f().csDados.vazio(i, CodRef));
    }
    QCOMPARE(j.qtd(), QStringLiteral("Qtd.: 2"));
    QVERIFY(j.executar());
    QVERIFY(j.estado.ListaComPrecos);
    QCOMPARE(j.f().foco(), &j.codigo());
    QVERIFY(j.codigo().tudoSelecionado());
}

// A code that isn't found brings one error dialog, leaves the list as it was and keeps the bad
// text selected for retyping. It is a message to the user, not an exception, so erros stays empty
// to the end.
void TstFrmLote::codigoNaoEncontrado()
{
    Janela j;
    j.inserir(QStringLiteral("1000001"));
    j.inserir(QStringLiteral("4999999"));
    QCOMPARE(j.dialogos.textos(), QStringList{QStringLiteral("Código não encontrado")});
    QCOMPARE(j.dialogos.registros().back().tipo, QStringLiteral("erro"));
    QCOMPARE(j.f().csDados.quantidade(), 1);
    QCOMPARE(j.f().foco(), &j.codigo());
    QVERIFY(j.codigo().tudoSelecionado());
    // A code beyond the INTEGER column (1000001 + 2^32) or beyond any integer is not found either.
    j.inserir(QStringLiteral("4295967297"));
    j.inserir(QStringLiteral("99999999999999999999"));
    // One dialog for each refused code: 4999999 and the two oversized ones.
    QCOMPARE(j.dialogos.textos().size(), 3);
    QCOMPARE(j.dialogos.textos().back(), QStringLiteral("Código não encontrado"));
    QCOMPARE(j.f().csDados.quantidade(), 1);
    QVERIFY(j.erros.isEmpty());
}

// The entry has three ways out: Escape, Button9 and moving the focus to the grid. With nothing
// inserted the run button stays disabled, yet ListaComPrecos is already true, so that flag doesn't
// show that the list has items.
void TstFrmLote::escNaEntrada()
{
    Janela j;
    j.clicar("Button8");
    j.f().teclar(Qt::Key_Escape);
    QVERIFY(!j.entradaVisivel());
    QVERIFY(!j.executar());
    QVERIFY(j.estado.ListaComPrecos);
    // "Fechar (esc)" and entering the grid hide it too.
    j.clicar("Button8");
    j.clicar("Button9");
    QVERIFY(!j.entradaVisivel());
    j.clicar("Button8");
    j.f().setFocus(j.f().DBGrid1());
    QVERIFY(!j.entradaVisivel());
}

// Applies a percentage to the whole list with Button1111. The new price comes from Preco2, so the
// two items differ on purpose: one is given a Preco2 by hand and the other has none.
void TstFrmLote::todos()
{
    Janela j;
    j.inserir(QStringLiteral("1000001"));
    j.inserir(QStringLiteral("5000001")); // added by code: no Preco2
    ListaLote &l = j.f().csDados;
    // CustoSaida and Lucro are filled so that the test can see them emptied: they belong to the
    // old price and no longer hold once a new one is set.
    l.definir(0, Preco2, 50.0);
    l.definir(0, CustoSaida, 30.0);
    l.definir(0, Lucro, 12.0);
    EditNumero &valor = j.f().obter<EditNumero>(QStringLiteral("eValor"));
    valor.setTexto(QStringLiteral("10"));
    j.clicar("Button1111");
    // 50.0 raised by 10 percent is 55.0; the display text uses a decimal comma and two places.
    QCOMPARE(l.real(0, NovoPreco2), 55.0);
    QCOMPARE(l.textoExibicao(0, NovoPreco2), QStringLiteral("55,00"));
    // Without a Preco2 the result is a stored zero and not an empty cell, hence both checks.
    QCOMPARE(l.real(1, NovoPreco2), 0.0);
    QVERIFY(!l.vazio(1, NovoPreco2));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(l.inteiro(i, Perc), 10);
        QVERIFY(l.vazio(i, CustoSaida) && l.vazio(i, Lucro));
    }
    // The list still has two items, but changing the prices this way leaves the run button
    // disabled.
    QVERIFY(!j.executar());
    QCOMPARE(j.f().DBGrid1().linhaAtual(), 0);
    QVERIFY(j.f().DBGrid1().colunaVisivel(4));
    // Zero percent is still applied: NovoPreco2 goes from 55.0 back to 50.0, worked out again from
    // Preco2 and not from the previous result. Column 4, shown for the 10 percent, is hidden
    // again.
    valor.setTexto(QStringLiteral("0"));
    j.clicar("Button1111");
    QVERIFY(!j.f().DBGrid1().colunaVisivel(4));
    QCOMPARE(l.real(0, NovoPreco2), 50.0);
}

void TstFrmLote::todosSobFiltro()
{
    // Under "Lucro Negativo" each item leaves the filter as "Todos" empties its Lucro:
    // every item shown is changed all the same, once.
    Janela j;
    ListaLote &l = j.f().csDados;
    for (int i = 0; i < 4; ++i) {
        j.inserir(QStringLiteral("1000001"));
        // Preco2 runs 10, 20, 30, 40 and only the third item has a positive Lucro, so the filter
        // should show items 0, 1 and 3.
        l.definir(i, Preco2, 10.0 * (i + 1));
        l.definir(i, Lucro, i == 2 ? 5.0 : -1.0);
        l.postar(i);
    }
    j.clicar("btFiltro");
    j.clicar("LucroNegativo1");
    QCOMPARE(l.quantidade(), 3);
    j.f().obter<EditNumero>(QStringLiteral("eValor")).setTexto(QStringLiteral("10"));
    j.clicar("Button1111");
    // quantidade counts what the filter lets through, and it falls to zero as each Lucro is
    // emptied. A loop over live positions would skip items here: when the first one leaves, the
    // second moves into its place.
    QCOMPARE(l.quantidade(), 0);
    j.clicar("btFiltro");
    j.clicar("odos1");
    QList<double> novos;
    // With the filter off the four items are back in insertion order. 10, 20 and 40 became 11, 22
    // and 44, while the third was hidden, got no new price and reads as 0.0.
    for (int i = 0; i < 4; ++i)
        novos << l.real(i, NovoPreco2);
    QCOMPARE(novos, (QList<double>{11.0, 22.0, 0.0, 44.0}));
}

void TstFrmLote::deletarELimpar()
{
    Janela j;
    j.inserir(QStringLiteral("1000001"));
    j.inserir(QStringLiteral("5000001"));
    // Button6 deletes the grid's current row, so the row is chosen first; what remains must be
    // 5000001.
    j.f().DBGrid1().setLinhaAtual(0);
    j.clicar("Button6");
    QCOMPARE(j.f().csDados.quantidade(), 1);
    QCOMPARE(j.f().csDados.inteiro(0, Codigo), 5000001);
    QVERIFY(j.executar());
    j.inserir(QStringLiteral("1000001"));
    // Clears the dialog record so that at(0) below is the question asked by Button2.
    j.dialogos.limpar();
    // Answers are scripted before the click that needs them, because the question is asked and
    // answered inside clicar. "No" must leave both items in place.
    j.dialogos.responderPergunta(false);
    j.clicar("Button2");
    QCOMPARE(j.dialogos.registros().at(0).texto, QStringLiteral("Confirma limpar lista ativa?"));
    QCOMPARE(j.dialogos.registros().at(0).titulo, QStringLiteral("Confirmação"));
    QCOMPARE(j.f().csDados.quantidade(), 2);
    j.dialogos.responderPergunta(true);
    j.clicar("Button2");
    QCOMPARE(j.f().csDados.quantidade(), 0);
    QVERIFY(!j.executar());
    QCOMPARE(j.qtd(), QStringLiteral("Qtd.: 2")); // until the next post
    j.clicar("Button6"); // nothing to delete
    QVERIFY(j.erros.isEmpty());
}

void TstFrmLote::fechamentos_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<bool>("antes");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<bool>("depois");
    // antes and depois are ExecucaoSolicitada around the modal run. "Executar" starts from false
    // to show it being set and "Fechar" from true to show it being cleared; closing the window by
    // its title bar keeps whatever was there, so it is tried with both values.
    QTest::newRow("Executar") << "btCalcular" << false << int(ResultadoModal::Ok) << true;
    QTest::newRow("Fechar") << "btFechar" << true << int(ResultadoModal::Cancelar) << false;
    QTest::newRow("janela fechada") << "" << true << int(ResultadoModal::Cancelar) << true;
    QTest::newRow("janela fechada sem lista") << "" << false << int(ResultadoModal::Cancelar) << false;
}

void TstFrmLote::fechamentos()
{
    QFETCH(QString, como);
    QFETCH(bool, antes);
    QFETCH(int, resultado);
    QFETCH(bool, depois);
    Janela j;
    // The fixture has already shown the window, so it is hidden before executarModal takes it
    // over.
    j.f().ocultar();
    j.estado.ExecucaoSolicitada = antes;
    // The case is recognised by its row name, so renaming that row in fechamentos_data would
    // change what is tested.
    const bool comItem = QTest::currentDataTag() != QLatin1String("janela fechada sem lista");
    // Runs while the window is modal, standing in for the user: it adds the item, then closes. A
    // button sets the window's own result, so Nenhum is returned to leave that one in force, while
    // the title bar path gives Cancelar itself.
    j.dialogos.responderModal([&](Form &f) {
        if (comItem)
            j.inserir(QStringLiteral("1000001"));
        if (como.isEmpty()) {
            f.fechar(); // the title bar's close button
            return ResultadoModal::Cancelar;
        }
        j.clicar(qPrintable(como));
        return ResultadoModal::Nenhum;
    });
    QCOMPARE(j.dialogos.executarModal(j.f()), resultado);
    QCOMPARE(j.estado.ExecucaoSolicitada, depois);
    QVERIFY(!j.f().visible());
    ListaLote lida;
    // Whatever the way of closing, the list must be on disk afterwards and read back equal to the
    // one in the window. This includes the row without items, where the file gives a total of 0.
    ArquivoLista::ler(lida, j.pasta.filePath(QStringLiteral("ListaCalculo/CalcTemp.xml")));
    QCOMPARE(lida.itens(), j.f().csDados.itens());
    QCOMPARE(lida.total(), comItem ? 1 : 0);
}

// Opening a list replaces the current one, a file that isn't a list changes nothing, and a dialog
// with no scripted file counts as cancelled.
void TstFrmLote::abrir()
{
    Janela j;
    ListaLote outra;
    for (int c : {1000001, 5000001, 7000001})
        outra.definir(outra.acrescentar(), Codigo, c);
    // Three decimals, though prices are displayed with two: the file must keep the value itself
    // and not its display text.
    outra.definir(2, NovoPreco1, 12.345);
    const QString arquivo = j.pasta.filePath(QStringLiteral("outra.xml"));
    ArquivoLista::gravar(outra, arquivo);
    // One item is already there, so a count of 3 after opening shows replacement; appending would
    // give 4.
    j.inserir(QStringLiteral("1000001"));
    j.dialogos.responderArquivo(arquivo);
    j.clicar("Button4");
    QCOMPARE(j.f().csDados.itens(), outra.itens());
    QCOMPARE(j.qtd(), QStringLiteral("Qtd.: 3"));

    // A file that is not a list: the error, and the list as it was.
    QFile ruim(j.pasta.filePath(QStringLiteral("ruim.xlsx")));
    QVERIFY(ruim.open(QIODevice::WriteOnly));
    // The first four bytes are those of a zip archive, as in a real xlsx. The space after \x04
    // also ends the escape, since a hex digit there would be read as part of it.
    ruim.write("PK\x03\x04 not a list");
    ruim.close();
    j.dialogos.responderArquivo(ruim.fileName());
    j.clicar("Button4");
    QCOMPARE(j.erros.size(), 1);
    QVERIFY2(j.erros[0].contains(QStringLiteral("não é uma lista de cálculo")), qPrintable(j.erros[0]));
    QCOMPARE(j.f().csDados.itens(), outra.itens());
    // Cancelled: nothing happens.
    j.clicar("Button4");
    QCOMPARE(j.f().csDados.total(), 3);
}

// A preview's list opened again keeps its marks only until the list is replaced or an item
// comes or goes.
void TstFrmLote::marcasDaPreviaSaemComALista_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("ficam");
    QTest::newRow("Limpar Lista") << "Button2" << false;
    // The text after the button name isn't part of a control: the test takes the button from the
    // start of acao and the answer to the question from its end.
    QTest::newRow("Limpar Lista, não confirmado") << "Button2 não" << true;
    QTest::newRow("Inserir Item") << "Button8" << false;
    QTest::newRow("Deletar Item") << "Button6" << false;
    QTest::newRow("Importar Excel") << "Button1" << false;
}

void TstFrmLote::marcasDaPreviaSaemComALista()
{
    QFETCH(QString, acao);
    QFETCH(bool, ficam);
    Janela j;
    ListaLote previa;
    const int l = previa.acrescentar();
    previa.definir(l, Codigo, 1000001);
    previa.definir(l, Empresa, QStringLiteral("FERVANTO"));
    const QString arquivo = j.pasta.filePath(QStringLiteral("previa.xml"));
    // The third argument saves the simulation's parameters with the list, and they come back as
    // parametrosLista on opening. They are computed from the same list that is being saved.
    ArquivoLista::gravar(previa, arquivo, ExecucaoLote::parametrosSimulacao(ExecucaoLote::letrasCalculado(previa), previa));
    j.dialogos.responderArquivo(arquivo);
    j.clicar("Button4");
    // Without this check the rows that expect no marks would pass even if none had ever been
    // loaded.
    QVERIFY(!j.f().parametrosLista.isEmpty());

    if (acao.startsWith(QLatin1String("Button2"))) {
        j.dialogos.responderPergunta(!acao.endsWith(QString::fromUtf8("não")));
        j.clicar("Button2");
    } else if (acao == QLatin1String("Button8")) {
        j.inserir(QStringLiteral("5000001"));
    } else if (acao == QLatin1String("Button6")) {
        j.f().DBGrid1().setLinhaAtual(0);
        j.clicar("Button6");
    } else {
        // The mapping and the sheet must agree: heading in row 1, first sheet, and columns A, B
        // and C for code, company and Preco1, in the order of the cells written below.
        gravarMapeamentoLote(j.pasta.path(), {"LINHA/Cabecalho=1", "ABA/Aba=1", "COLUNA/Codigo=A", "COLUNA/Empresa=B", "NORMAL/Preco1=C"});
        const QString planilha = j.pasta.filePath(QStringLiteral("lista.xlsx"));
        gravarPlanilhaLote(planilha, {{"Código", "Empresa", "P1"}, {1000001, "FERVANTO", 60}});
        // The import goes through a modal window and a file choice; both answers are queued before
        // the click.
        j.dialogos.responderModal(ResultadoModal::Ok);
        j.dialogos.responderArquivo(planilha);
        j.clicar("Button1");
        // The preview had one item and so does the sheet, so a total of 1 means the import
        // replaced the list.
        QCOMPARE(j.f().csDados.total(), 1);
    }
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    QCOMPARE(!j.f().parametrosLista.isEmpty(), ficam);
}

void TstFrmLote::ocultarColunasPeloMapeamento()
{
    Janela j;
    MapeamentoColunas &m = j.f().mapeamento;
    // A column letter in the mapping makes the matching grid column visible. Flag counts from
    // zero, so Flag[1] is Flag2, and the single space in COMPRAS[2] counts as no mapping, so no
    // column appears for it.
    m.Origem = QStringLiteral("C");
    m.Flag[1] = QStringLiteral("F");
    m.COMPRAS[2] = QStringLiteral(" ");
    m.OBS = QStringLiteral("Z");
    // A quantity mapped for just one of the tables is enough to show Quantidade.
    m.Tabelas[Tab70].Quantidade = QStringLiteral("Q");
    Grade &g = j.f().DBGrid1();
    // Joins the visible field names in grid order, so one string comparison covers both which
    // columns show and where they stand.
    const auto visiveis = [&] {
        QStringList r;
        for (int i = 0; i < int(g.colunas().size()); ++i)
            if (g.colunaVisivel(i))
                r << g.colunas()[size_t(i)].campo;
        return r.join(' ');
    };
    j.f().OcultarColunas(false);
    QCOMPARE(visiveis(), QStringLiteral("Codigo CodRef Produto Empresa Origem Flag2 Calculado Quantidade Obs PrecoMinimo2"));
    // The table entry and the argument change together before the second call, so the extra
    // columns, from Perc to PrecoMinimo, are the result of both and not of either alone.
    m.Tabelas[Tab50].EntraTabela = true;
    j.f().OcultarColunas(true);
    QCOMPARE(visiveis(), QStringLiteral("Codigo CodRef Produto Empresa Perc CustoSaida Lucro Origem Flag2 Calculado Tabela "
                                        "Preco1 Preco2 Preco3 Preco4 Preco5 Preco6 NovoPreco1 NovoPreco2 NovoPreco3 "
                                        "NovoPreco4 NovoPreco5 NovoPreco6 Quantidade Obs PrecoMinimo PrecoMinimo2"));
}

void TstFrmLote::opcoesDaExecucao()
{
    Janela j;
    CaixaMarcacao &naoCalcular = j.f().caixa(QStringLiteral("eNaoCalcular"));
    CaixaMarcacao &lucroNegativo = j.f().caixa(QStringLiteral("eLucroNegativo"));
    QVERIFY(!naoCalcular.enabled() && !naoCalcular.checked());
    QVERIFY(lucroNegativo.checked() && lucroNegativo.enabled());
    QVERIFY(!j.f().caixa(QStringLiteral("eTodasEmpresas")).visible());
    for (const char *n : {"eNaoCalcular", "eLucroNegativo", "eSalvarPrecos", "eMaiorValor", "eValorMinimo"})
        QCOMPARE(j.f().caixa(QLatin1String(n)).corFonte(), Cor::Vermelho);
    // The box starts disabled, so the test enables it by hand before clicking.
    naoCalcular.setEnabled(true);
    j.clicar("eNaoCalcular");
    // Checking eNaoCalcular locks eLucroNegativo and unchecking it releases the box again, so the
    // two clicks test both directions.
    QVERIFY(!lucroNegativo.enabled());
    j.clicar("eNaoCalcular");
    QVERIFY(lucroNegativo.enabled());
    CaixaMarcacao &todas = j.f().caixa(QStringLiteral("eTodasEmpresas"));
    // Set without a click and on a box that isn't visible: the column follows the checked state
    // itself, not the mouse.
    todas.setChecked(true);
    QVERIFY(j.f().DBGrid1().colunaVisivel(4));
    todas.setChecked(false);
    QVERIFY(!j.f().DBGrid1().colunaVisivel(4));
}

void TstFrmLote::editarNaGrade()
{
    Janela j;
    j.inserir(QStringLiteral("1000001"));
    Grade &g = j.f().DBGrid1();
    // digitar types into whatever has the focus, so the grid must have it before the current
    // column means anything.
    j.f().setFocus(g);
    g.setColunaAtual(g.coluna(QStringLiteral("NovoPreco1")));
    // The comma is the decimal separator: "12,5" is stored as 12.5 and shown as "12,50".
    j.f().digitar(QStringLiteral("12,5\r"));
    QCOMPARE(j.f().csDados.real(0, NovoPreco1), 12.5);
    QCOMPARE(g.texto(0, g.coluna(QStringLiteral("NovoPreco1"))), QStringLiteral("12,50"));
    // A read-only cell takes no typing; a bad number is refused with a message.
    g.setColunaAtual(g.coluna(QStringLiteral("Produto")));
    j.f().digitar(QStringLiteral("x\r"));
    QCOMPARE(j.f().csDados.texto(0, Produto), QStringLiteral("PASTILHA DIANTEIRA PRETA"));
    g.setColunaAtual(g.coluna(QStringLiteral("NovoPreco2")));
    j.f().digitar(QStringLiteral("abc\r"));
    QCOMPARE(j.erros, QStringList{QStringLiteral("'abc' não é um valor válido para NovoPreco2")});
    // The refused text must leave the cell empty; a stored zero would pass for a price.
    QVERIFY(j.f().csDados.vazio(0, NovoPreco2));
    // Esc drops what was typed.
    j.f().digitar(QStringLiteral("9"));
    // No Enter was typed, so the 9 is still only in the cell's editor, and Escape ends the editing
    // without storing it.
    j.f().teclar(Qt::Key_Escape);
    QVERIFY(!g.editando());
    QVERIFY(j.f().csDados.vazio(0, NovoPreco2));
}

void TstFrmLote::botoesDaPlanilha()
{
    JanelaTeste jt{QStringList{QString::fromUtf8("LUÇENTRA")}};
    TFormPrincipal &f = *jt.f;
    // Connects the batch operation to the main window; it has to come before acoes.ExecutarLote is
    // used below.
    OperacaoLote::instalar(f);
    ListaSuspensa &lojas = f.lista(QStringLiteral("eLojas"));
    for (const char *loja : {"LUÇENTRA", "BERVINAG", "FERVANTO"}) {
        lojas.setItemIndex(lojas.itens().indexOf(QString::fromUtf8(loja)));
        QString lojaLote;
        // Starts at the opposite of the expected value, so the check below fails if the batch
        // window never opens and the callback never runs.
        bool executarHabilitado = true;
        // Queued before ExecutarLote because the window opens and closes inside that call. The
        // lambda writes to locals by reference, which stay alive until the call returns.
        jt.dialogos.responderModal([&](Form &janela) {
            // A cast to a reference throws if some other window was opened, so the wrong form
            // cannot go unnoticed.
            auto &lote = dynamic_cast<TFrmLote &>(janela);
            lojaLote = lote.LojaLote;
            executarHabilitado = lote.botao(QStringLiteral("btCalcular")).enabled();
            lote.clicar(lote.botao(QStringLiteral("btFechar")));
            return ResultadoModal::Nenhum;
        });
        f.acoes.ExecutarLote();
        QCOMPARE(lojaLote, OperacaoLote::nomeLojaLote(QString::fromUtf8(loja)));
        QVERIFY(!executarHabilitado);
    }
    // The loop compares against nomeLojaLote itself, so these lines pin the actual names: Ç
    // becomes C, BERVINAG loses its last letter, and a name that needs no change passes through.
    QCOMPARE(OperacaoLote::nomeLojaLote(QString::fromUtf8("LUÇENTRA")), QStringLiteral("LUCENTRA"));
    QCOMPARE(OperacaoLote::nomeLojaLote(QStringLiteral("BERVINAG")), QStringLiteral("BERVINA"));
    QCOMPARE(OperacaoLote::nomeLojaLote(QStringLiteral("PX-BERVINA")), QStringLiteral("PX-BERVINA"));
    QCOMPARE(f.foco(), f.controle(QStringLiteral("eCodigo")));

    // The notes window: "Ok" and Escape close it; another key does nothing.
    jt.dialogos.limpar();
    QString titulo;
    jt.dialogos.responderModal([&](Form &janela) {
        titulo = janela.caption();
        janela.teclar(Qt::Key_A, QLatin1Char('a'));
        // Had the letter closed the window, -1 would come back in place of the result that Escape
        // gives, which is checked further down as "Cancelar".
        if (janela.resultadoModal() != ResultadoModal::Nenhum)
            return -1;
        janela.teclar(Qt::Key_Escape);
        return ResultadoModal::Nenhum;
    });
    // The button is hidden, so this click must not open the window. If it did, it would use up the
    // queued answer that the direct onClick call below depends on.
    f.clicar(f.botao(QStringLiteral("Button1")));
    QVERIFY(!f.botao(QStringLiteral("Button1")).visible()); // hidden: clicking does nothing
    f.botao(QStringLiteral("Button1")).onClick();
    QCOMPARE(titulo, QStringLiteral("Atualizações do Sistema de Cálculo"));
    QCOMPARE(jt.dialogos.registros().back().resposta, QStringLiteral("Cancelar"));
    jt.dialogos.responderModal([&](Form &janela) {
        // This Button1 is the notes window's own, looked up in janela, not the main window's
        // button of the same name.
        janela.clicar(*janela.controle(QStringLiteral("Button1")));
        return ResultadoModal::Nenhum;
    });
    f.botao(QStringLiteral("Button1")).onClick();
    QCOMPARE(jt.dialogos.registros().back().resposta, QStringLiteral("OK"));
}

// Starts the tests with a QCoreApplication, without Qt's GUI. The .moc is included below because a
// class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TstFrmLote)
#include "tst_frmlote.moc"
