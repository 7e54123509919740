// Loading a product into the worksheet through the focus, as the user does it: a code in
// eCodigo, Enter, and the load on entering eData. The store databases are embedded copies;
// the subsystems above the worksheet are stand-ins that record their calls.
#include "stores/janelateste.h"
#include "worksheet/camposplanilha.h"
#include "forms/formatonumero.h"
#include "pricing/eventoscalculo.h"
#include "summary/areapromocao.h"
#include "worksheet/carregamentoproduto.h"
#include "worksheet/selecaoloja.h"

#include <QtTest>

namespace {

// DUNMIR has to stay first: precosDaMatriz selects it by item index 0 rather than by name. The
// other stores can be in any order, because janela() chooses them by name.
const QStringList LojasTeste{QStringLiteral("DUNMIR"), QStringLiteral("FERVANTO"), QStringLiteral("MIRTO"),
                             QStringLiteral("BERVINAG")};

// What the stand-ins of the upper layers saw.
struct Chamadas {
    // Counters of the replaced actions. Tests compare them exactly or against a value read
    // beforehand, since setting up the window and entering the code field can already have raised
    // them.
    int calcular = 0, margemBalcao = 0, rodape = 0, limparRodape = 0;
    // One pair of price and cost for each margin request, in call order, so a test sees both the
    // arguments and the number of calls.
    QList<QPair<double, double>> margem;
};

} // namespace

// Each test builds its own window with janela(), writes rows through a second connection from
// abrirLoja(), loads a code and then checks the fields, the focus, the dialogs and the errors. The
// second connection lives in an inner block, so it goes out of scope before the load reads the
// rows. The worksheet, the store selection and the promotion area are the real ones; the
// calculation, the counter margin, the footer refresh and the margin formula are replaced by
// recorders.
class TstCarregamentoProduto : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row.
    // Renaming one without the other separates the test from its rows, and QFETCH then has nothing
    // to fetch.
    void codigoInvalidoNaoConsulta_data();
    void codigoInvalidoNaoConsulta();
    void codigoInexistente_data();
    void codigoInexistente();
    void semLojaEscolhida();
    void teclasDoCodigo();
    void produtoSemCalculo_data();
    void produtoSemCalculo();
    void produtoComCalculo_data();
    void produtoComCalculo();
    void ultimoUsuario();
    void atributosPeloNome_data();
    void atributosPeloNome();
    void catPorLoja_data();
    void catPorLoja();
    void foraDoEstadoNaBervinag_data();
    void foraDoEstadoNaBervinag();
    void codigosVinculadosDaFamilia_data();
    void codigosVinculadosDaFamilia();
    void precosDaMatriz_data();
    void precosDaMatriz();
    void avisoDeOrigem_data();
    void avisoDeOrigem();
    void restricaoDePromocao_data();
    void restricaoDePromocao();
    void fimDaCargaChamaOsSubsistemas();
    void produtoImportado();
    void datasDoDolarCarregadas();
    void cargaQueFalha_data();
    void cargaQueFalha();
    void novoCodigoLimpaPlanilha();

private:
    // A window on the test stores, activated, with the store chosen by the user.
    std::unique_ptr<JanelaTeste> janela(const QString &loja = QStringLiteral("FERVANTO"),
                                        const QString &usuario = QStringLiteral("ANA"))
    {
        auto j = std::make_unique<JanelaTeste>(LojasTeste);
        TFormPrincipal &f = *j->f;
        // The user is set before f.ativar() below. A test that writes a permission afterwards has
        // to activate the window again, as restricaoDePromocao and fimDaCargaChamaOsSubsistemas
        // do.
        f.UsuarioSessao = usuario;
        SelecaoLoja::instalar(f);
        CarregamentoProduto::instalar(f);
        AreaPromocao::instalar(f);
        chamadas_ = Chamadas();
        // The recorders are assigned after the three install calls. In the reverse order an
        // install could put its own action over a recorder, and the counts would stay at zero.
        f.acoes.Calcular = [this] { ++chamadas_.calcular; };
        f.acoes.CalcularMargemBalcao = [this] { ++chamadas_.margemBalcao; };
        f.acoes.AtualizarRodape = [this] { ++chamadas_.rodape; };
        // The installed action is moved out first because the next statement overwrites its slot.
        // The recorder counts the call and then passes it on, so the footer is still cleared for
        // real while teclasDoCodigo counts the clearings.
        auto limpar = std::move(f.acoes.LimparRodape);
        f.acoes.LimparRodape = [this, limpar] {
            ++chamadas_.limparRodape;
            TFormPrincipal::chamar(limpar);
        };
        // The fixed result makes the target field recognisable: fimDaCargaChamaOsSubsistemas
        // expects exactly 42,50 in eLucro, whatever price and cost were passed in.
        f.acoes.CalcularMargem = [this](double preco, double custo) {
            chamadas_.margem << qMakePair(preco, custo);
            return 42.5;
        };
        // With the footer box off, a load does not ask for a footer refresh. The test that counts
        // refreshes ticks the box itself.
        f.caixa(Campo::eRodape).setChecked(false);
        f.ativar();
        j->escolherLoja(loja);
        // Dialogs raised while the window was activated and the store chosen are dropped here, so
        // the exact comparisons in the tests see only what comes later.
        j->dialogos.limpar();
        return j;
    }
    static QString texto(TFormPrincipal &f, const char *campo) { return f.edit(QLatin1String(campo)).texto(); }
    // QVERIFY2 returns from this helper and not from its caller. After a failure the test is
    // marked as failed, but the calling test still runs its remaining checks.
    static void semErros(const JanelaTeste &j) { QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n'))); }

    // A member and not a local of janela(), because the recorders capture this and write here long
    // after janela() has returned. janela() resets it, so counts do not leak from one data row
    // into the next.
    Chamadas chamadas_;
};

void TstCarregamentoProduto::codigoInvalidoNaoConsulta_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::newRow("zero") << "0";
    QTest::newRow("vazio") << "";
    QTest::newRow("zeros") << "000";
}

// A code that is empty or zero must be dropped silently: no statement, no dialog, and the focus
// stays where it was. That differs from a well-formed code without a product, which
// codigoInexistente expects to beep and to report.
void TstCarregamentoProduto::codigoInvalidoNaoConsulta()
{
    QFETCH(QString, codigo);
    auto j = janela();
    TFormPrincipal &f = *j->f;
    // Any statement would now fail and reach the error handler.
    f.AIBZEK.desconectar();
    // The connection is already down here, so the clearing that runs on entering the field is
    // covered by the check as well as the Enter that follows.
    f.setFocus(f.edit(Campo::eCodigo));
    f.edit(Campo::eCodigo).setTexto(codigo);
    f.teclar(Qt::Key_Return);
    semErros(*j);
    QCOMPARE(f.foco(), &f.edit(Campo::eCodigo));
    QVERIFY(j->dialogos.registros().empty());
}

void TstCarregamentoProduto::codigoInexistente_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::newRow("sem produto") << "1234567";
    // 1000001 + 2^32: beyond the INTEGER column, never cut down to a product's code.
    QTest::newRow("além do INTEGER") << "4295967297";
    // Twenty digits, more than even an unsigned 64-bit integer can hold (about 1.8 × 10^19), so
    // the text cannot be converted at all. It must end in the same message as a missing product,
    // not in a conversion error.
    QTest::newRow("além de 64 bits") << "99999999999999999999";
}

void TstCarregamentoProduto::codigoInexistente()
{
    QFETCH(QString, codigo);
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        // This row does two jobs. It gives the first load a header to show, and it is the product
        // that 4295967297 would hit if the code were cut to 32 bits, so the second load would then
        // find it instead of reporting a missing code.
        BancosTeste::inserirProduto(db, 1000001, 1000001);
    }
    // A product loaded before: its header goes with the worksheet.
    const NomeCampo cabecalho[] = {Campo::lblCodigo, Campo::lblProduto, Campo::lblItens, Campo::Label15};
    j->carregar(QStringLiteral("1000001"));
    for (NomeCampo r : cabecalho)
        QVERIFY2(!f.rotulo(r).caption().trimmed().isEmpty(), r);
    // Whatever the successful first load showed is dropped, so the list compared below belongs to
    // the failed lookup alone.
    j->dialogos.limpar();
    j->carregar(codigo);
    semErros(*j);
    QCOMPARE(j->dialogos.textos(), QStringList{"Código não encontrado"});
    for (NomeCampo r : cabecalho)
        QCOMPARE(f.rotulo(r).caption(), QString());
    QCOMPARE(j->dialogos.registros().front().tipo, QStringLiteral("bip"));
    QCOMPARE(f.foco(), &f.edit(Campo::eCodigo));
    // The cleared selling prices rest at 0,01 and not at zero. Code that divides by a price, such
    // as a margin, therefore never meets a zero while the worksheet is empty.
    for (const char *c : {Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4, Campo::VlBalcao5, Campo::VlBalcao6})
        QCOMPARE(texto(f, c), QStringLiteral("0,01"));
    // The head store was read on the way: the connection is back on the chosen store.
    QCOMPARE(j->bancoConectado(), JanelaTeste::canonico(j->banco(QStringLiteral("FERVANTO"))));
}

void TstCarregamentoProduto::semLojaEscolhida()
{
    auto j = janela();
    TFormPrincipal &f = *j->f;
    // Index -1 means no selection. The load has to stop at this check before it looks for the
    // product, which is why the single expected dialog is about the store and not about the code.
    f.lista(Campo::eLojas).setItemIndex(-1);
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    QCOMPARE(j->dialogos.textos(), QStringList{"Escolha uma loja"});
    QCOMPARE(j->dialogos.registros().front().tipo, QStringLiteral("erro"));
    QCOMPARE(f.foco(), &f.lista(Campo::eLojas));
}

// Follows one code field through typing, Backspace, Escape, leaving and Enter. The steps build on
// each other: the text left by one is the starting point of the next, so their order cannot be
// changed freely.
void TstCarregamentoProduto::teclasDoCodigo()
{
    auto j = janela();
    TFormPrincipal &f = *j->f;
    EditTexto &codigo = f.edit(Campo::eCodigo);
    f.setFocus(codigo);
    // The letter, the point, the hyphen and the space are swallowed and the digits pass, so nine
    // typed characters leave the five digits 12345.
    f.digitar(QStringLiteral("12a.3-4 5"));
    QCOMPARE(codigo.texto(), QStringLiteral("12345"));
    f.teclar(Qt::Key_Backspace);
    QCOMPARE(codigo.texto(), QStringLiteral("1234"));
    // Escape selects the whole text instead of leaving the field. The next digit therefore
    // replaces 1234, giving 9 and not 12349.
    f.teclar(Qt::Key_Escape);
    QVERIFY(codigo.tudoSelecionado());
    f.digitar(QStringLiteral("9"));
    QCOMPARE(codigo.texto(), QStringLiteral("9"));
    QCOMPARE(f.foco(), &codigo);

    // Leaving a valid code clears the footer; leaving "0" does not.
    int antes = chamadas_.limparRodape;
    f.setFocus(f.num(Campo::eNF));
    // The comparison is with the earlier count plus one, because the footer has already been
    // cleared while the window was set up and the field entered.
    QCOMPARE(chamadas_.limparRodape, antes + 1);
    f.setFocus(codigo); // clears again, as every new code does
    codigo.setTexto(QStringLiteral("0"));
    // The baseline is read again after re-entering the field, since that entry clears the footer
    // too. Read any earlier, it would make the departure with "0" look like a clearing.
    antes = chamadas_.limparRodape;
    f.setFocus(f.num(Campo::eNF));
    QCOMPARE(chamadas_.limparRodape, antes);

    // Enter moves on to eData, whose entry loads the code.
    f.setFocus(codigo);
    f.digitar(QStringLiteral("9"));
    j->dialogos.limpar();
    // This test inserts no product, so the "not found" message is the proof that moving to eData
    // really started the load.
    f.teclar(Qt::Key_Return);
    QCOMPARE(j->dialogos.textos(), QStringList{"Código não encontrado"});
    semErros(*j);
}

void TstCarregamentoProduto::produtoSemCalculo_data()
{
    QTest::addColumn<bool>("lote");
    QTest::addColumn<QString>("icms");
    QTest::newRow("carga interativa") << false << "6,00";
    QTest::newRow("carga do lote") << true << "0,00";
}

// A product without a Calculo row gets defaults instead of stored rates. The entry ICMS default
// depends on the mode: 6,00 in an interactive load, 0,00 in a batch. The marks label stays hidden
// and the paid-ST box disabled, the opposite of what produtoComCalculo finds when the row exists.
void TstCarregamentoProduto::produtoSemCalculo()
{
    QFETCH(bool, lote);
    QFETCH(QString, icms);
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001, {{"Dunmir1", 25.9}});
    }
    // An old date is planted first. Without it, finding today's date after the load would not show
    // that the load wrote it.
    f.data(Campo::eDataEntrada).setData(QDate(2001, 1, 1));
    if (lote)
        f.sessao.iniciarLote();
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    QCOMPARE(texto(f, Campo::eICMS_Entrada), icms);
    QCOMPARE(f.data(Campo::eDataEntrada).data(), QDate::currentDate());
    QVERIFY(!f.rotulo(Campo::Label30).visible());
    QVERIFY(!f.caixa(Campo::eSTPago).enabled());
    QCOMPARE(texto(f, Campo::VlCalculado1), QStringLiteral("25,90"));
    // The batch reads neither who calculated last nor the head store's prices.
    QCOMPARE(f.rotulo(Campo::LabelLucroDunmir).caption().isEmpty(), lote);
    QCOMPARE(f.foco(), &f.data(Campo::eData));
}

void TstCarregamentoProduto::produtoComCalculo_data()
{
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<double>("vlrFilial");
    QTest::addColumn<QString>("marcas");
    QTest::addColumn<QString>("filial");
    QTest::newRow("novo e lote, filial do cálculo") << "S" << "S" << 8.25 << "NOVO CÁLCULO - CÁLCULO EM LOTE"
                                                    << "8,25";
    // Vlr_Filial is 0 in this row, so the branch cost falls back to Custo_Filial of the product:
    // 7.5, shown as 7,50. In the other rows the value of the calculation is above zero and wins,
    // for example 8.25 over 7.5.
    QTest::newRow("só novo, filial do produto") << "S" << "N" << 0.0 << "NOVO CÁLCULO" << "7,50";
    QTest::newRow("só lote") << "" << "S" << 3.0 << "CÁLCULO EM LOTE" << "3,00";
    // "N" and an empty text both count as not marked. The label stays visible with an empty
    // caption; it is hidden only when there is no calculation, as produtoSemCalculo checks.
    QTest::newRow("sem marcas") << "N" << "" << 3.0 << "" << "3,00";
}

void TstCarregamentoProduto::produtoComCalculo()
{
    QFETCH(QString, novo);
    QFETCH(QString, lote);
    QFETCH(double, vlrFilial);
    QFETCH(QString, marcas);
    QFETCH(QString, filial);
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001,
                                    {{"Dunmir1", 200.0}, {"Despesa", 17.0}, {"Custo_Filial", 7.5}});
        // Most values differ from each other, so a column that lands in the wrong field shows up.
        // Some targets do not follow the column name: Vlr_Financeiro, 6.1234, is expected in
        // vSubstituicao.
        BancosTeste::inserir(db, QStringLiteral("Calculo"),
                             {{"Codigo", 1000001}, {"Novo_Calculo", novo}, {"Calculo_Lote", lote},
                              {"Nota_Fiscal", 1234.56}, {"Pedido", 1000.0}, {"IPI", 10.0}, {"Substituicao", 5.0},
                              {"Pis", 1.65}, {"Cofins", 7.6}, {"Frete", 2.0}, {"ICM_Entrada", 12.0},
                              {"Valor_Fabrica", 99.125}, {"Vlr_Filial", vlrFilial}, {"ICM_Saida", 18.0},
                              {"Vlr_Financeiro", 6.1234}, {"Vlr_IPI", 123.456}, {"Vlr_FGTS", 0.5},
                              {"ST_Pago", "S"}, {"ICMS_Pago", QVariant()}});
    }
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    Rotulo &l30 = f.rotulo(Campo::Label30);
    QVERIFY(l30.visible());
    QCOMPARE(l30.caption(), marcas);
    // The number of decimals belongs to the field: two here with a thousands point, three in
    // eValorFabrica, four in the fields whose names begin with v. The texts are compared as shown,
    // so a change of format fails here too.
    QCOMPARE(texto(f, Campo::eNF), QStringLiteral("1.234,56"));
    QCOMPARE(texto(f, Campo::eIPI_Entrada), QStringLiteral("10,00"));
    QCOMPARE(texto(f, Campo::eICMS_Entrada), QStringLiteral("12,00"));
    QCOMPARE(texto(f, Campo::eValorFabrica), QStringLiteral("99,125"));
    QCOMPARE(texto(f, Campo::vSubstituicao), QStringLiteral("6,1234"));
    QCOMPARE(texto(f, Campo::vIPI_Entrada), QStringLiteral("123,4560"));
    QCOMPARE(texto(f, Campo::eFilial), filial);
    // The branch cost that was chosen also goes back into the loaded product. After the fallback
    // the record and the screen must agree, so the expected text is parsed and compared with the
    // stored number.
    QCOMPARE(f.produto.Custo_Filial, FormatoNumero::ler(filial));
    QVERIFY(f.caixa(Campo::eSTPago).checked());
    QVERIFY(!f.caixa(Campo::eIcmsPago).checked()); // a missing mark reads "N"
    QVERIFY(f.caixa(Campo::eSTPago).enabled() && f.caixa(Campo::eIcmsPago).enabled());
    QCOMPARE(texto(f, Campo::vDespesas), QStringLiteral("34,0000")); // 200,00 × 17 / 100
    // Filling the fields must not count as an edit by the user; otherwise every freshly loaded
    // product would already look changed.
    QVERIFY(!f.sessao.calculoAlterado());
}

void TstCarregamentoProduto::ultimoUsuario()
{
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001);
        BancosTeste::inserirProduto(db, 1000002, 1000002);
        BancosTeste::inserir(db, QStringLiteral("log_calculo"),
                             {{"codigo", 1000001}, {"usuario", "JOSE"}, {"data_hora", QDateTime({2024, 1, 2}, {10, 0})}});
        BancosTeste::inserir(db, QStringLiteral("log_calculo"),
                             {{"codigo", 1000001}, {"usuario", "MARIA"},
                              {"data_hora", QDateTime({2024, 3, 4}, {15, 16, 17})}});
        // This entry is newer than both entries of product 1000001 but belongs to another product.
        // If the query took the latest entry without filtering by code, the label would name
        // OUTRO.
        BancosTeste::inserir(db, QStringLiteral("log_calculo"),
                             {{"codigo", 1000002}, {"usuario", "OUTRO"}, {"data_hora", QDateTime({2025, 1, 1}, {0, 0})}});
    }
    j->carregar(QStringLiteral("1000001"));
    QCOMPARE(f.rotulo(Campo::Label57).caption(), QStringLiteral("Último Cálculo: MARIA em 04/03/2024 15:16:17"));
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000003, 1000003);
    }
    j->carregar(QStringLiteral("1000003"));
    // Without a log entry the label is still written, with the name and the date left blank. This
    // also shows that MARIA from the previous product is not carried over.
    QCOMPARE(f.rotulo(Campo::Label57).caption(), QStringLiteral("Último Cálculo:  em "));
    semErros(*j);
}

void TstCarregamentoProduto::atributosPeloNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("fabricante");
    QTest::addColumn<int>("classe");
    // usada, lubrificante, elétrica, bicicleta, tinta, pneu, câmara, pneu ou câmara
    QTest::addColumn<QString>("marcas");
    // The match is on the beginning of the name, not on a whole word, so PNEUMATICO counts as
    // PNEU. The last mark, for either tyre or tube, is set together with the tyre mark.
    QTest::newRow("pneumático é pneu") << "PNEUMATICO 2.75-18" << "MARCA" << 1 << "-----X-X";
    QTest::newRow("câmara") << "CAMARA DE AR 18" << "MARCA" << 1 << "------XX";
    QTest::newRow("pneu no meio não conta") << "PROTETOR DE PNEU" << "MARCA" << 1 << "--------";
    QTest::newRow("minúsculas não contam") << "pneu oleo tinta" << "MARCA" << 1 << "--------";
    QTest::newRow("graxa") << "GRAXA BRANCA" << "MARCA" << 1 << "-X------";
    // The manufacturer is searched as well as the name: RETENTOR alone says nothing, but OLEO
    // inside OLEOFLEX sets the lubricant mark.
    QTest::newRow("óleo no fabricante") << "RETENTOR" << "OLEOFLEX" << 1 << "-X------";
    QTest::newRow("bicicleta elétrica") << "BICICLETA ELETRICA ARO 26" << "MARCA" << 1 << "--XX----";
    QTest::newRow("kit de montagem") << "KIT MONTAGEM" << "MARCA" << 1 << "---X----";
    QTest::newRow("tinta") << "TINTA SPRAY" << "MARCA" << 1 << "----X---";
    // The used mark comes from class 1016 and not from the text. The name still sets the bicycle
    // mark, so both appear.
    QTest::newRow("bicicleta usada") << "BICICLETA ARO 26" << "MARCA" << 1016 << "X--X----";
}

void TstCarregamentoProduto::atributosPeloNome()
{
    QFETCH(QString, nome);
    QFETCH(QString, fabricante);
    QFETCH(int, classe);
    QFETCH(QString, marcas);
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 2000001, 2000001,
                                    {{"Nome", nome}, {"Fabricante", fabricante}, {"Classe_id", classe}});
    }
    j->carregar(QStringLiteral("2000001"));
    semErros(*j);
    const AtributosProduto &a = f.atributos;
    // The eight flags are joined in the same order as the marks column of the data, so a failure
    // shows the whole pattern at once. A new flag has to be added at the same position in both
    // places.
    const QString obtido = QString() + (a.FlagBicicletaUsada ? 'X' : '-') + (a.FlagLubrificante ? 'X' : '-')
                           + (a.FlagBicicletaEletrica ? 'X' : '-') + (a.FlagBicicleta ? 'X' : '-')
                           + (a.FlagTinta ? 'X' : '-') + (a.FlagPneu ? 'X' : '-') + (a.FlagCamara ? 'X' : '-')
                           + (a.FlagPneuCamara ? 'X' : '-');
    QCOMPARE(obtido, marcas);
    QCOMPARE(f.rotulo(Campo::eBikeUsada).caption(),
             classe == 1016 ? QStringLiteral("- BICICLETA USADA -") : QString());
    QCOMPARE(f.rotulo(Campo::lblProduto).caption(), nome + ' ' + fabricante);
}

void TstCarregamentoProduto::catPorLoja_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QVariant>("cat");
    // The column takes its name from the constant, while QFETCH below looks the column up by the
    // variable name eCAT. The two match only as long as the constant holds exactly that text.
    QTest::addColumn<QString>(Campo::eCAT);
    QTest::addColumn<double>("catCarregado");
    QTest::newRow("MIRTO mantém 80") << "MIRTO" << QVariant(80.0) << "80,00" << 80.0;
    QTest::newRow("outra loja mostra 100") << "FERVANTO" << QVariant(80.0) << "100,00" << 80.0;
    QTest::newRow("sem CAT é 100") << "MIRTO" << QVariant() << "100,00" << 100.0;
    QTest::newRow("CAT 0 é 100") << "MIRTO" << QVariant(0.0) << "100,00" << 100.0;
}

// Separates the CAT on the screen from the one kept in the product. In FERVANTO a stored 80 is
// shown as 100,00 but stays 80 in f.produto.Cat; in MIRTO both are 80. A missing or zero CAT
// becomes 100 in both places.
void TstCarregamentoProduto::catPorLoja()
{
    QFETCH(QString, loja);
    QFETCH(QVariant, cat);
    QFETCH(QString, eCAT);
    QFETCH(double, catCarregado);
    auto j = janela(loja);
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(loja);
        // Line "B" and a plain name: no origin hints in any store.
        BancosTeste::inserirProduto(db, 1000001, 1000001, {{"Cat", cat}, {"Filo", "B"}});
    }
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    QCOMPARE(texto(f, Campo::eCAT), eCAT);
    QCOMPARE(f.produto.Cat, catCarregado);
}

void TstCarregamentoProduto::foraDoEstadoNaBervinag_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("editavel");
    QTest::newRow("BERVINAG, produto normal") << "BERVINAG" << 1000001 << true;
    QTest::newRow("BERVINAG, produto da 50000") << "BERVINAG" << 5000001 << false;
    QTest::newRow("outra loja, produto normal") << "FERVANTO" << 1000001 << false;
}

// The out-of-state prices are shown in each case but can be edited only if two conditions hold:
// the store is BERVINAG and the code is the normal product. The three rows cover both conditions
// true and each one failing alone.
void TstCarregamentoProduto::foraDoEstadoNaBervinag()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(bool, editavel);
    auto j = janela(loja);
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(loja);
        BancosTeste::inserirProduto(db, 1000001, 1000001, {{"Filo", "B"}});
        BancosTeste::inserirProduto(db, 5000001, 1000001);
        // The update has no where clause, so both products get the same four prices and the
        // expected texts do not depend on which code is loaded.
        BancosTeste::executar(db, QStringLiteral("update Produtos set Pradolino1 = 11, Pradolino2 = 12,"
                                                 " Pradolino3 = 13, Pradolino4 = 14.5"));
    }
    j->carregar(QString::number(codigo));
    semErros(*j);
    const char *const fora[] = {Campo::vlrFora1, Campo::vlrFora2, Campo::vlrFora3, Campo::vlrFora4};
    const QStringList valores{"11,00", "12,00", "13,00", "14,50"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(texto(f, fora[i]), valores[i]);
        // Read-only and tab stop must move together. A locked field that kept its tab stop would
        // hold up the Enter key on the way to chFora, which the check after the loop looks at.
        QCOMPARE(f.num(QLatin1String(fora[i])).readOnly(), !editavel);
        QCOMPARE(f.num(QLatin1String(fora[i])).tabStop(), editavel);
    }
    // Opened for editing, they follow the ladder in the tab order.
    f.setFocus(f.num(Campo::VlBalcao6));
    f.teclar(Qt::Key_Return);
    QCOMPARE(f.foco()->nome(), editavel ? Campo::vlrFora1 : Campo::chFora);
}

void TstCarregamentoProduto::codigosVinculadosDaFamilia_data()
{
    QTest::addColumn<int>("codigo");
    QTest::newRow("o produto normal") << 1000001;
    QTest::newRow("um membro da família") << 7000011;
}

// A family is the set of products sharing one reference code. Loading any member must find the
// same five linked codes, so the test runs once from the normal product and once from a member.
void TstCarregamentoProduto::codigosVinculadosDaFamilia()
{
    QFETCH(int, codigo);
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        for (int c : {1000001, 5000011, 6000011, 7000011, 8000011, 9000011})
            BancosTeste::inserirProduto(db, c, 1000001, {{"Filo", "B"}});
        BancosTeste::inserirProduto(db, 1000002, 1000002); // another family
        // Another code in the 5000000 range, but with reference 1000002. It would appear in cod50
        // if the linked codes were searched by range without the reference.
        BancosTeste::inserirProduto(db, 5000022, 1000002);
    }
    j->carregar(QString::number(codigo));
    semErros(*j);
    // A reference and not a copy, so the last comparison of this test reads what the second load
    // left in the product.
    const ProdutoCarregado &p = f.produto;
    QCOMPARE(p.Codigo, codigo);
    QCOMPARE(p.Codigo_Referencia, 1000001);
    QCOMPARE((QStringList{p.cod50, p.cod60, p.cod70, p.cod80, p.cod90}),
             (QStringList{"5000011", "6000011", "7000011", "8000011", "9000011"}));
    // The header shows the reference code even when a member such as 7000011 was typed, whereas
    // p.Codigo keeps the typed code. The trailing space is part of the caption.
    QCOMPARE(f.rotulo(Campo::lblCodigo).caption(), QStringLiteral("1000001 "));
    QCOMPARE(f.rotulo(Campo::Label84).caption(), QStringLiteral("5000011"));
    QCOMPARE(f.rotulo(Campo::Label121).caption(), QStringLiteral("9000011"));

    // The next product has no family: no linked codes are carried over.
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 3000003, 3000003, {{"Filo", "B"}});
    }
    j->carregar(QStringLiteral("3000003"));
    QCOMPARE((QStringList{p.cod50, p.cod60, p.cod70, p.cod80, p.cod90}), QStringList(5, QString()));
}

void TstCarregamentoProduto::precosDaMatriz_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<bool>("calculadoNaMatriz");
    QTest::addColumn<QString>("lucro");
    QTest::addColumn<QString>("bancoFinal");
    QTest::newRow("outra loja, calculado") << "FERVANTO" << true << "Lucro Dunmir: 1.234,50" << "FERVANTO";
    QTest::newRow("outra loja, sem cálculo") << "FERVANTO" << false << "Produtos não calculado na Dunmir"
                                             << "FERVANTO";
    // DUNMIR shown but the connection still on the session database: the read stays there.
    QTest::newRow("DUNMIR sem troca de loja") << "" << true << "Lucro Dunmir: 1.234,50" << "DUNMIR";
}

// Reading the head store means changing the connection in the middle of a load. The test checks
// the six DUNMIR prices and the profit text, then which database is connected at the end and which
// one the product itself came from.
void TstCarregamentoProduto::precosDaMatriz()
{
    QFETCH(QString, loja);
    QFETCH(bool, calculadoNaMatriz);
    QFETCH(QString, lucro);
    QFETCH(QString, bancoFinal);
    auto j = janela(loja.isEmpty() ? QStringLiteral("FERVANTO") : loja);
    TFormPrincipal &f = *j->f;
    if (loja.isEmpty()) {
        // As CallProc leaves it: DUNMIR shown, the session database connected.
        f.lista(Campo::eLojas).setItemIndex(0);
        f.AIBZEK.desconectar();
        // The database is exchanged while disconnected and then connected again. The store list
        // now says DUNMIR while the connection points elsewhere, and the load has to notice the
        // difference.
        f.AIBZEK.setLocal(j->sessao);
        f.AIBZEK.conectar();
    }
    {
        BancoTeste matriz = j->abrirLoja(QStringLiteral("DUNMIR"));
        BancosTeste::inserirProduto(matriz, 1000001, 1000001,
                                    {{"Dunmir1", 10.0}, {"Dunmir2", 20.0}, {"Dunmir3", 30.0}, {"Dunmir4", 40.0},
                                     {"Dunmir5", 50.0}, {"Dunmir6", 60.5}, {"Filo", "B"}});
        // The calculation row decides, not the product row: without it the six DUNMIR prices must
        // read 0,00 although Produtos holds 10 to 60.5.
        if (calculadoNaMatriz)
            BancosTeste::inserir(matriz, QStringLiteral("Calculo"), {{"Codigo", 1000001}, {"Lucro", 1234.5}});
        BancoTeste loja2 = j->abrirLoja(QStringLiteral("FERVANTO"));
        // The same code has price 99 here and 10 in DUNMIR, so vlAtual1 tells which database
        // supplied the product.
        BancosTeste::inserirProduto(loja2, 1000001, 1000001, {{"Dunmir1", 99.0}, {"Filo", "B"}});
    }
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    QCOMPARE(f.rotulo(Campo::LabelLucroDunmir).caption(), lucro);
    const QStringList esperados = calculadoNaMatriz ? QStringList{"10,00", "20,00", "30,00", "40,00", "50,00", "60,50"}
                                                    : QStringList(6, QStringLiteral("0,00"));
    const char *const matriz[] = {Campo::vlDunmir1, Campo::vlDunmir2, Campo::vlDunmir3, Campo::vlDunmir4, Campo::VlDunmir5, Campo::VlDunmir6};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(texto(f, matriz[i]), esperados[i]);
    QCOMPARE(j->bancoConectado(), JanelaTeste::canonico(j->banco(bancoFinal)));
    // The product itself comes from the database the load ends on.
    QCOMPARE(texto(f, Campo::vlAtual1), bancoFinal == QLatin1String("DUNMIR") ? QStringLiteral("10,00") : QStringLiteral("99,00"));
}

void TstCarregamentoProduto::avisoDeOrigem_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("filo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("textos");
    const QString cabeca = QStringLiteral("ORIGEM DO PRODUTO\r\r");
    // Adds the common heading and converts from UTF-8, which the accented letters need. The lines
    // inside a message are separated by a bare carriage return, and the comparison is exact down
    // to the double spaces.
    const auto aviso = [&](const char *linhas) { return cabeca + QString::fromUtf8(linhas); };
    QTest::newRow("DUNMIR, outra linha")
        << "DUNMIR" << "O" << "PARAFUSO"
        << QStringList{aviso("Dentro UF - 1,00%\rCrédito 4/7/0 -  3,50%\rCrédito 12 -  3,00%\rImp.Direta - 3,50%\r"
                             "Imp.Nacional -  3,50%")};
    // Two conditions apply to this product, and each one shows its own message. They differ only
    // in the last rate, 28,67% against 28,88%, and their order is part of the expectation.
    QTest::newRow("DUNMIR, câmara da linha M: dois avisos")
        << "DUNMIR" << "M" << "CAMARA 18"
        << QStringList{aviso("Dentro UF - 0,00%\rN/NE - 18,73%\rS/SE - 24,94%\rImp.Direta - 0,00%\r"
                             "Imp.Nacional - 28,67%"),
                       aviso("Dentro UF - 0,00%\rN/NE - 18,73%\rS/SE - 24,94%\rImp.Direta - 0,00%\r"
                             "Imp.Nacional - 28,88%")};
    QTest::newRow("DUNMIR, lubrificante da linha M")
        << "DUNMIR" << "M" << "OLEO 2T" << QStringList{aviso("Dentro UF - 0,00%\rN/NE - 35,41%\rS/SE - 35,41%")};
    QTest::newRow("BERVINAG, lubrificante de outra linha")
        << "BERVINAG" << "O" << "OLEO 2T"
        << QStringList{aviso("Dentro UF - 0,00%\rN/NE - 35,41%\rS/SE - 35,41%"),
                       aviso("Dentro UF - 0,00%\rN/NE -  2,00%\rS/SE -  3,00%\rImp.Direta - 2,50%\r"
                             "Imp.Nacional -  3,00%")};
    QTest::newRow("BERVINAG, carro de mão da linha M")
        << "BERVINAG" << "M" << "CARRO MAO"
        << QStringList{aviso("Dentro UF - 0,00%\rN/NE -  2,00%\rS/SE -  3,00%\rImp.Direta - 2,50%\r"
                             "Imp.Nacional -  3,00%"),
                       aviso("Dentro UF - 0,00%\rN/NE - 9,22%\rS/SE - 9,74%\rImp.Direta - 2,50%\r"
                             "Imp.Nacional - 10,06%")};
    QTest::newRow("MIRTO, pneu da linha M")
        << "MIRTO" << "M" << "PNEU 90/90"
        << QStringList{aviso("Dentro UF - 0,00%\rN/NE - 19,60%\rS/SE - 26,26%\rImp.Direta - 0,00%\r"
                             "Imp.Nacional - 30,03%")};
    QTest::newRow("MIRTO, outra linha") << "MIRTO" << "O" << "PARAFUSO" << QStringList{};
    QTest::newRow("FERVANTO não avisa") << "FERVANTO" << "M" << "PNEU 90/90" << QStringList{};
}

void TstCarregamentoProduto::avisoDeOrigem()
{
    QFETCH(QString, loja);
    QFETCH(QString, filo);
    QFETCH(QString, nome);
    QFETCH(QStringList, textos);
    auto j = janela(loja);
    {
        BancoTeste db = j->abrirLoja(loja);
        // The manufacturer is a neutral "X" because its text also feeds the product flags. A maker
        // containing OLEO would turn any row into a lubricant and change the expected messages.
        BancosTeste::inserirProduto(db, 1000001, 1000001, {{"Filo", filo}, {"Nome", nome}, {"Fabricante", "X"}});
    }
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    QCOMPARE(j->dialogos.textos(), textos);
    for (const RegistroDialogo &r : j->dialogos.registros())
        QCOMPARE(r.tipo, QStringLiteral("informação"));

    // A batch load shows none of them.
    j->dialogos.limpar();
    // The same product is loaded again in the same window with only the batch mode added, so the
    // silence can come from nothing else.
    j->f->sessao.iniciarLote();
    j->carregar(QStringLiteral("1000001"));
    QVERIFY(j->dialogos.registros().empty());
}

void TstCarregamentoProduto::restricaoDePromocao_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<int>("promocao");
    QTest::addColumn<bool>("liberado");
    QTest::newRow("ANA, promoção restrita") << "ANA" << 20 << false;
    QTest::newRow("JOSE tem o direito") << "JOSE" << 20 << true;
    QTest::newRow("ANA, promoção livre") << "ANA" << 30 << true;
}

void TstCarregamentoProduto::restricaoDePromocao()
{
    QFETCH(QString, usuario);
    QFETCH(int, promocao);
    QFETCH(bool, liberado);
    auto j = janela(QStringLiteral("FERVANTO"), usuario);
    TFormPrincipal &f = *j->f;
    // The right lists the restricted promotions and the users exempt from them. Promotion 20 is in
    // the list, so ANA is locked out and JOSE is not; promotion 30 is not in the list, so ANA may
    // edit.
    j->direito(3, QStringLiteral("PERMISSAO_CALCULO_PROMOCOES"), QStringLiteral("CODIGOS: [10;20], USUARIOS: JOSE"));
    f.ativar();
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001, {{"Filo", "B"}});
        BancosTeste::inserir(db, QStringLiteral("n_promocao"),
                             {{"produto", 1000001}, {"flag1", 7}, {"flag2", promocao}, {"flag_abc", "B"}});
    }
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    QCOMPARE(texto(f, Campo::ePromoNumerica), QString::number(promocao));
    QCOMPARE(texto(f, Campo::ePromoComissao), QStringLiteral("7"));
    QCOMPARE(f.produto.Flag2Lembrado, promocao);
    QCOMPARE(f.produto.FlagAbc, QStringLiteral("B"));
    // The lock covers the six selling prices as well as the two promotion fields. The values are
    // still loaded and shown, as the checks above confirm; only editing is withheld.
    for (const char *c : {Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4, Campo::VlBalcao5, Campo::VlBalcao6,
                          Campo::ePromoNumerica, Campo::ePromoComissao})
        QCOMPARE(f.num(QLatin1String(c)).enabled(), liberado);
}

void TstCarregamentoProduto::fimDaCargaChamaOsSubsistemas()
{
    auto j = janela();
    TFormPrincipal &f = *j->f;
    j->direito(1, QStringLiteral("PERMISSAO_CALCULO"), QStringLiteral("ANA"));
    f.ativar();
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001,
                                    {{"Filo", "B"}, {"Dunmir1", 120.0}, {"Custo_Saida", 80.0}, {"Calc_Auto", "NAO"},
                                     {"Estoque_Atual", 1234567.0}, {"Quant1", 4}});
    }
    f.caixa(Campo::eRodape).setChecked(true);
    // The set-up, the second activation and the footer box may already have called the actions.
    // Resetting here makes the exact counts of one below belong to the load alone.
    chamadas_ = Chamadas();
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    QCOMPARE(chamadas_.calcular, 1);
    QCOMPARE(chamadas_.margemBalcao, 1);
    QCOMPARE(chamadas_.rodape, 1);
    QVERIFY(f.caixa(QStringLiteral("cFervanto")).checked());
    // One request with Dunmir1 as the price and Custo_Saida as the cost: 120 and 80. The list
    // comparison would also catch a second request.
    QCOMPARE(chamadas_.margem, (QList<QPair<double, double>>{{120.0, 80.0}}));
    QCOMPARE(texto(f, Campo::eLucro), QStringLiteral("42,50"));
    QVERIFY(f.botao(Campo::btGravar).enabled());
    QVERIFY(f.botao(Campo::Button5).enabled());
    QCOMPARE(f.lista(Campo::eAutomatico).texto(), QStringLiteral("NAO"));
    // The same stock appears twice in different forms: grouped as 1.234.567 in this label and
    // plain as 1234567 in the item line below.
    QCOMPARE(f.rotulo(Campo::Label15).caption(), QStringLiteral("1.234.567"));
    QCOMPARE(texto(f, Campo::eQuantMaxima), QStringLiteral("4"));
    QCOMPARE(f.rotulo(Campo::lblItens).caption(),
             QStringLiteral("ESTOQUE: 1234567  -  EMBALAGEM: 1  -  COR:   -  FILO: B  -  TIPO:   -  ORIGEM: 0  -  "
                            "CST ICMS: 00  -  CST PIS/COFINS: 01  "));
    QVERIFY(f.sessao.promocaoArmada());
    QVERIFY(!f.sessao.calculoAlterado());
    QCOMPARE(f.foco(), &f.data(Campo::eData));

    // Without "Exibir calculado" the load neither calculates nor offers the save.
    f.caixa(Campo::chCalculado).setChecked(false);
    f.caixa(Campo::eRodape).setChecked(false);
    chamadas_ = Chamadas();
    j->carregar(QStringLiteral("1000001"));
    QCOMPARE(chamadas_.calcular, 0);
    QCOMPARE(chamadas_.rodape, 0);
    // Saving depends on "Exibir calculado" as well as on the right, which ANA still has here.
    // Button5 depends on neither change and stays enabled.
    QVERIFY(!f.botao(Campo::btGravar).enabled());
    QVERIFY(f.botao(Campo::Button5).enabled());
}

void TstCarregamentoProduto::produtoImportado()
{
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001,
                                    {{"Filo", "B"}, {"Origem_Produto", 1}, {"Dolar_Entrada", 5.3}});
        // The calculated rate has no date on purpose, so its picker must fall back to today while
        // the negotiated and paid dates come from the row.
        BancosTeste::inserir(db, QStringLiteral("Calculo"),
                             {{"Codigo", 1000001}, {"dola_negociado", 5.1}, {"dola_pago", 5.25},
                              {"dola_dt_negociado", QDateTime({2024, 5, 6}, {0, 0})},
                              {"dola_dt_pago", QDateTime({2024, 6, 7}, {0, 0})}});
    }
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    QVERIFY(f.painel(Campo::eDolar).visible());
    QVERIFY(f.num(Campo::eDolarEntrada).enabled());
    QCOMPARE(texto(f, Campo::eDolarEntrada), QStringLiteral("5,30"));
    QCOMPARE(texto(f, Campo::eDolarNegociado), QStringLiteral("5,10"));
    QCOMPARE(texto(f, Campo::eDolarPago), QStringLiteral("5,25"));
    QCOMPARE(f.data(Campo::eDtDolarNegociado).data(), QDate(2024, 5, 6));
    QCOMPARE(f.data(Campo::eDtDolarPago).data(), QDate(2024, 6, 7));
    QCOMPARE(f.data(Campo::eDtDolarCalculado).data(), QDate::currentDate()); // no date stored
    EditNumero &custo = f.num(Campo::eCusto);
    // The cost of an imported product can be edited but is left out of the tab order, so the user
    // reaches it by clicking and Enter passes it by. The grey colour goes with that state.
    QVERIFY(!custo.readOnly() && !custo.tabStop());
    QCOMPARE(custo.cor(), Cor::CinzaClaro);
    QCOMPARE(f.atributos.ProdutoOrigem, 1);

    // A national product hides the group again and keeps the entry rates locked.
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000002, 1000002, {{"Filo", "B"}});
    }
    j->carregar(QStringLiteral("1000002"));
    QVERIFY(!f.painel(Campo::eDolar).visible());
    QVERIFY(!f.num(Campo::eDolarEntrada).enabled());
}

// Loading writes the rates and the dates one after the other, and changing a rate by hand is meant
// to stamp its date with today. The test makes sure that the writes of the load do not count as
// such a change.
void TstCarregamentoProduto::datasDoDolarCarregadas()
{
    auto j = janela();
    TFormPrincipal &f = *j->f;
    // janela() does not install the pricing handlers. They are needed here because the test
    // follows how a rate and its date react when the focus enters and leaves them.
    EventosCalculo::instalar(f);
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001, {{"Filo", "B"}, {"Origem_Produto", 1}});
        const QDateTime dia({2026, 11, 6}, {0, 0});
        BancosTeste::inserir(db, QStringLiteral("Calculo"),
                             {{"Codigo", 1000001}, {"dola_negociado", 5.1}, {"dola_calculado", 5.15},
                              {"dola_pago", 5.2}, {"dola_recalculado", 5.3}, {"dola_dt_negociado", dia},
                              {"dola_dt_calculado", dia}, {"dola_dt_pago", dia}, {"dola_dt_recalculado", dia}});
    }
    j->carregar(QStringLiteral("1000001"));
    semErros(*j);
    // A click into a picker without touching its rate keeps the loaded date.
    for (const char *d : {Campo::eDtDolarNegociado, Campo::eDtDolarCalculado, Campo::eDtDolarPago, Campo::eDtDolarRecalculado}) {
        f.setFocus(f.data(QLatin1String(d)));
        QCOMPARE(f.data(QLatin1String(d)).data(), QDate(2026, 11, 6));
    }
    // A changed rate moves its own date only.
    f.setFocus(f.num(Campo::eDolarPago));
    f.num(Campo::eDolarPago).setValor(5.25);
    // Leaving the rate after the change from 5.2 to 5.25 brings in today's date for the paid rate.
    // The following step to another picker then shows that its neighbour keeps 6 November.
    f.setFocus(f.data(Campo::eDtDolarPago));
    f.setFocus(f.data(Campo::eDtDolarNegociado));
    QCOMPARE(f.data(Campo::eDtDolarPago).data(), QDate::currentDate());
    QCOMPARE(f.data(Campo::eDtDolarNegociado).data(), QDate(2026, 11, 6));
    semErros(*j);
}

void TstCarregamentoProduto::cargaQueFalha_data()
{
    QTest::addColumn<QString>("sabotagem");
    QTest::addColumn<QString>("erro");
    QTest::newRow("estoque 1e308") << "update Produtos set Estoque_Atual = 1e308"
                                   << "'1e+308' is not a valid integer value";
    // 2147483648 is one more than the largest signed 32-bit integer, 2147483647, so this is the
    // smallest whole stock that must be refused instead of wrapping to a negative number.
    QTest::newRow("estoque 2^31") << "update Produtos set Estoque_Atual = 2147483648"
                                  << "'2147483648' is not a valid integer value";
    QTest::newRow("despesa -1e308") << "update Produtos set despesa = -1e308"
                                    << "'-1e+308' is not a valid integer value";
    // Removes a table that an interactive load reads for the last calculation. This covers a
    // failing statement, while the other rows cover a value that cannot be converted.
    QTest::newRow("sem log_calculo") << "drop table log_calculo" << "LOG_CALCULO";
}

// A load that fails reports once, hides the status panel, and keeps nothing of the row.
void TstCarregamentoProduto::cargaQueFalha()
{
    QFETCH(QString, sabotagem);
    QFETCH(QString, erro);
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001, {{"Filo", "B"}, {"Dunmir1", 99.9}});
        // The change comes after the insert, because an update on an empty table would alter
        // nothing and the load would succeed.
        BancosTeste::executar(db, sabotagem);
    }
    j->carregar(QStringLiteral("1000001"));
    QCOMPARE(j->erros.size(), 1);
    QVERIFY2(j->erros.front().contains(erro, Qt::CaseInsensitive), qPrintable(j->erros.front()));
    QVERIFY(!f.painel(Campo::Panel1).visible());
    QVERIFY(f.produto.Codigo != 1000001);
    QCOMPARE(f.rotulo(Campo::lblItens).caption(), QString());
    // The row holds 99.9, so 0,00 here means that nothing of the product reached the screen before
    // the failure, or that it was taken back.
    QCOMPARE(texto(f, Campo::vlAtual1), QStringLiteral("0,00"));
    QCOMPARE(texto(f, Campo::eDespesas), QStringLiteral("0,00"));
}

// Loads a product that fills many parts of the window, dirties the state that a load does not
// touch, and then enters the code field. That single focus change has to bring everything back to
// empty except the chosen store.
void TstCarregamentoProduto::novoCodigoLimpaPlanilha()
{
    auto j = janela();
    TFormPrincipal &f = *j->f;
    {
        BancoTeste db = j->abrirLoja(QStringLiteral("FERVANTO"));
        BancosTeste::inserirProduto(db, 1000001, 1000001,
                                    {{"Filo", "B"}, {"Dunmir1", 50.0}, {"Dunmir5", 60.0}, {"Calc_Auto", "SIM"}});
        BancosTeste::inserir(db, QStringLiteral("Calculo"), {{"Codigo", 1000001}, {"ST_Pago", "S"}, {"ICM_Saida", 18.0}});
        BancosTeste::inserir(db, QStringLiteral("n_promocao"), {{"produto", 1000001}, {"flag3", 5}});
    }
    j->carregar(QStringLiteral("1000001"));
    QVERIFY(f.caixa(Campo::eSTPago).checked());
    // The array starts at zero, so flag3 of the promotion row is Flag[2].
    QCOMPARE(f.produto.Flag[2], 5);
    QVERIFY(f.caixa(Campo::cb50000).enabled()); // "SIM" opens the promotion area

    // The paid-ST mark must not be written while the code entry clears it.
    QList<bool> habilitadaAoClicar;
    // The handler records whether the box was enabled at the moment of the click. Comparing with a
    // list of a single false proves two things: the clearing clicked exactly once, and the box was
    // already disabled by then.
    f.caixa(Campo::eSTPago).onClick = [&] {
        habilitadaAoClicar << f.caixa(Campo::eSTPago).enabled();
    };
    f.parIPI = {3, 4};
    f.sessao.guardarIcmsSaida(12);
    f.sessao.marcarAlteracao();
    f.painel(Campo::panCompras).setVisible(true);
    f.setFocus(f.edit(Campo::eCodigo));

    semErros(*j);
    QCOMPARE(habilitadaAoClicar, QList<bool>{false});
    QVERIFY(!f.caixa(Campo::eSTPago).checked());
    for (const char *c : {Campo::VlCalculado1, Campo::VlBalcao5})
        QCOMPARE(texto(f, c), QStringLiteral("0,01"));
    // These fields show zero with different numbers of decimals, 0,00 or 0,0000, so the text is
    // parsed and compared as a number.
    for (const char *c : {Campo::vlAtual1, Campo::eICMS_Saida, Campo::eCusto, Campo::vDespesas})
        QVERIFY2(FormatoNumero::ler(texto(f, c)) == 0, c);
    QVERIFY(f.num(Campo::vlrFora1).readOnly());
    QVERIFY(!f.num(Campo::eICMS_Saida).readOnly());
    QCOMPARE(f.produto.Flag[2], 0);
    QCOMPARE(f.parIPI.ValorAoSair, 0.0);
    QCOMPARE(f.sessao.icmsSaidaDigitado(), 0.0);
    QVERIFY(!f.sessao.calculoAlterado());
    QCOMPARE(f.lista(Campo::eAutomatico).itemIndex(), -1);
    QVERIFY(f.rotulo(Campo::Label57).caption().isEmpty());
    QVERIFY(!f.caixa(Campo::cb50000).enabled());
    QVERIFY(!f.botao(Campo::btGravar).enabled());
    QVERIFY(!f.painel(Campo::Panel1).visible());
    // The general view closes and the focus goes on to the entry date.
    QVERIFY(!f.painel(Campo::panCompras).visible());
    QCOMPARE(f.foco(), &f.data(Campo::eDataEntrada));
    // The chosen store is not part of the worksheet and must survive the clearing; otherwise the
    // next code would end in the request to choose a store.
    QCOMPARE(f.LojaSelecionada, QStringLiteral("FERVANTO"));
}

// Starts a QCoreApplication only. The form and its controls must therefore work without a GUI
// application, which lets these tests run on a machine without a display.
QTEST_GUILESS_MAIN(TstCarregamentoProduto)
#include "tst_carregamentoproduto.moc"
