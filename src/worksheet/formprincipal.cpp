/*
 * Builds the product pricing worksheet in code, wires its events and answers its keys, focus exits
 * and clicks. The tables at the top describe rates, promotion panels, footer columns and store
 * sections once; layout, key wiring and the name lists given to callers loop over them, so a row
 * added there reaches each of these. Controls are found by name, so they must exist before
 * anything is wired or set. Handlers hold no pricing rules: they keep the edit state in sessao and
 * call the functions in acoes for calculating, saving and the batch run. Moving the focus is
 * itself an action here, since entering eCodigo clears the worksheet and entering eData loads a
 * product.
 */
#include "worksheet/formprincipal.h"
#include "worksheet/camposplanilha.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "stores/faixascodigo.h"
#include "forms/montador.h"
#include "stores/lojas.h"
#include "summary/graderodape.h"

#include <QtCore/qnamespace.h>
#include <atomic>

namespace {

// The captions in the tables and builders hold accented letters, so their bytes are decoded
// explicitly as UTF-8 instead of relying on a default conversion.
QString u(const char *texto) { return QString::fromUtf8(texto); }

// Every window gets a database connection of its own name.
QString novoNomeConexao()
{
    // Counts up for the life of the process and is never reset: the first window gets AIBZEK_1,
    // the next AIBZEK_2, even if the first is closed by then. Being atomic, it gives two threads
    // different numbers.
    static std::atomic<int> contador{0};
    return QStringLiteral("AIBZEK_%1").arg(++contador);
}

// Purchase and sale tables: rate field, its label, value field (empty: none).
struct LinhaTaxa {
    NomeCampo taxa;
    const char *rotulo;
    NomeCampo valor;
    // Read by the sale loop of criarComponentes only; setting it on a purchase row changes
    // nothing.
    bool foraTab;       // rate filled by the store formula, out of the tab order
    // Has a default so that rows can leave it out. Like foraTab, it counts for sale rows only,
    // where it becomes the read-only argument of the rate field.
    bool somenteLeitura = false; // rate every calculation overwrites: filled by the system only
};

// Row order is both the order on screen and, since creation order is tab order, the order in which
// the fields are walked.
const LinhaTaxa TaxasCompra[] = {
    {Campo::eIPI_Entrada, "IPI", Campo::vIPI_Entrada, false},
    {Campo::eSubstituicao, "ST", Campo::vSubstituicao, false},
    {Campo::ePIS_Entrada, "PIS", Campo::vPIS_Entrada, false},
    {Campo::eCofins_Entrada, "Cofins", Campo::vCofins_Entrada, false},
    {Campo::eFrete, "Frete", Campo::vFrete, false},
    {Campo::eICMS_Entrada, "ICMS", Campo::vICMS_Entrada, false},
};

// Nine rows, 38 apart from y 104, put the last one at 408. A tenth would start at 446 and run into
// the promotion fields at 458, so adding a rate means moving that row down as well.
const LinhaTaxa TaxasVenda[] = {
    {Campo::eIPI_Saida, "IPI", Campo::vIPI_Saida, false},
    {Campo::eICMS_Saida, "ICMS", Campo::vICMS_Saida, false},
    {Campo::ePIS_Saida, "PIS", Campo::vPIS_Saida, false},
    {Campo::eCofins_Saida, "Cofins", Campo::vCofins_Saida, false},
    {Campo::eIRPJ, "IRPJ", Campo::vIRPJ, true},
    {Campo::eCSLL, "CSLL", Campo::vCSLL, true},
    {Campo::ePREVIDENCIA, "Previdência", Campo::vPrevidencia, false},
    {Campo::eFGTS, "FGTS", Campo::vFGTS, false, true},
    {Campo::eDespesas, "Despesas", Campo::vDespesas, false},
};

using CamposPlanilha::Dolares;
using CamposPlanilha::LinhaDolar;
using CamposPlanilha::LinhaPreco;
// A reference to the ladder of CamposPlanilha, not a copy, so the layout and the key wiring follow
// any change made there. A row may have an empty `fora`, which has to be tested before it is used
// as a name.
const auto &Precos = CamposPlanilha::Escada;

// One panel of the promotion area per promotion table.
// clang-format off
const std::array<PainelPromocao, 5> Promocoes{{
    {"50000", FaixasCodigo::T50000.de, Campo::cb50000, "50.000", Campo::Label84,  {Campo::eVlr50},            {Campo::eQde501, Campo::eQde502, Campo::eQde503}},
    {"60000", FaixasCodigo::T60000.de, Campo::cb60000, "60.000", Campo::Label90,  {Campo::eVlr60, Campo::eVlr602}, {Campo::eQde60}},
    {"70000", FaixasCodigo::T70000.de, Campo::cb70000, "70.000", Campo::Label106, {Campo::eVlr70},            {Campo::eQde701, Campo::eQde702, Campo::eQde703, Campo::eQde704}},
    {"80000", FaixasCodigo::T80000.de, Campo::cb80000, "80.000", Campo::Label118, {Campo::eVlr80},            {Campo::eQde80}},
    {"90000", FaixasCodigo::T90000.de, Campo::cb90000, "90.000", Campo::Label121, {Campo::eVlr90},            {}},
}};
// clang-format on

// The footer's grid (its rows and cells: GradeRodape): column headers and widths.
const char *const CabecalhosRodape[GradeRodape::Colunas] = {"Normal", "50 000", "60 000", "70 000", "80 000",
                                          "À VISTA", "Total", "Vendas", "Lucro", "%"};
// Widths match CabecalhosRodape by position. With the gap of 4 between columns, a grid starting at
// x 100 ends at 832, clear of the arrivals block at 900; the footer and the general view both
// depend on that.
const int LargurasRodape[GradeRodape::Colunas] = {64, 64, 64, 64, 64, 64, 64, 96, 96, 56};

// The cells that celulasChegada() hands out, in this order: the latest arrival's four values, its
// text line, then the two pairs under "Chegadas anteriores".
const NomeCampo ChegadasRodape[] = {Campo::Label12, Campo::Label13, Campo::Label17, Campo::Label15, Campo::LblUltimaChegada,
                                      Campo::Label44, Campo::Label48, Campo::Label56, Campo::Label58};

// The prefix, not the store's name, goes into the component names, and the two can differ, as in
// gBervina. Prefixes must stay distinct, because they alone keep the five copies of each component
// apart.
const std::array<SecaoGeral, 5> SecoesGerais{{
    {Lojas::Dunmir.nome, "gDunmir"},
    {Lojas::Lucentra.nome, "gLucentra"},
    {Lojas::Fervanto.nome, "gFervanto"},
    {Lojas::Bervinag.nome, "gBervina"},
    {Lojas::Mirto.nome, "gMirto"},
}};

// Keyboard shortcuts (Alt+letter) of the worksheet's buttons; the view marks the letter in
// the caption.
struct AtalhoBotao {
    NomeCampo botao;
    char letra;
};
// Letters must not repeat, since one Alt+letter can press one button only. Each occurs in its
// button's caption so that it can be marked there: "Rodapé Geral" takes D, as R and G belong to
// Repetir and Gravar.
const AtalhoBotao AtalhosBotoes[] = {
    {Campo::btCalcular, 'C'}, {Campo::btGravar, 'G'}, {Campo::btRepetir, 'R'},
    {Campo::Button5, 'A'},    {Campo::Button7, 'D'},  {Campo::btFlags, 'L'},
    {Campo::btComposicao, 'P'}, {Campo::btHistorico, 'H'},
};

} // namespace

// Members are initialised in the order the class declares them, not in the order written here, so
// AIBZEK must stay declared ahead of the three queries built on it. The argument `ambiente` is
// moved from: the body and the methods it calls have to use ambiente_.
TFormPrincipal::TFormPrincipal(Aplicacao &app, AmbientePrincipal ambiente)
    : Form(app, QStringLiteral("FormPrincipal")),
      AIBZEK(novoNomeConexao()),
      Qry_Geral(AIBZEK, QStringLiteral("Qry_Geral")),
      qryGeral(AIBZEK, QStringLiteral("qryGeral")),
      qry_Geral2(AIBZEK, QStringLiteral("qry_Geral2")),
      ambiente_(std::move(ambiente))
{
    // The three calls depend on each other in this order. ligarEventos looks fields up by name and
    // walks controles(), so a control created after it would get no handler; FormCreate then sets
    // the starting state of controls that are already wired.
    criarComponentes();
    ligarEventos();
    FormCreate();
}

TFormPrincipal::~TFormPrincipal() = default;

Dialogs &TFormPrincipal::dialogs() const { return aplicacao().dialogs(); }

// The order of creation is the tab order: the worksheet is walked as its tables read.
void TFormPrincipal::criarComponentes()
{
    // A null parent places a panel directly in the window. Other controls name their panel and use
    // coordinates relative to it, so moving a panel moves its contents.
    Montador m(*this);
    setTamanho(1360, 900);

    // Header bar: store, product code, product caption, information line.
    Painel &cab = m.painel(Campo::AdvPanel1, nullptr, 0, 0, 1360, 80);
    m.rotulo(Campo::FCaption, &cab, 8, 2, 600, {}, 16).setCorFonte(Cor::Azul);
    m.lista(Campo::eLojas, &cab, 8, 36, 150, Lojas::nomes());
    EditTexto &codigo = m.texto(Campo::eCodigo, &cab, 168, 36, 90, u("Código"));
    codigo.setTexto(QStringLiteral("0"));
    m.rotulo(Campo::lblCodigo, &cab, 268, 38, 70, {}, 18).setCorFonte(Cor::Azul);
    m.rotulo(Campo::lblProduto, &cab, 340, 38, 560, {}, 18).setCorFonte(Cor::Azul);
    m.rotulo(Campo::eBikeUsada, &cab, 910, 38, 180, {}, 18).setCorFonte(Cor::Vermelho);
    m.rotulo(Campo::lblItens, &cab, 8, 62, 1100, {}, 14);
    auto &barra = criar<BarraProgresso>(Campo::eProgressBar, &cab);
    barra.setBounds(1100, 38, 250, 18);
    barra.setVisible(false);

    // The worksheet. CallProc centres it horizontally.
    Painel &g = m.painel(Campo::Grupo, nullptr, 5, 82, 1350, 814);

    // Dates and purchase block.
    m.data(Campo::eData, &g, 8, 20, 100, u("Data Atual"));
    m.data(Campo::eDataEntrada, &g, 116, 20, 100, u("Data Entrada"));
    m.numero(Campo::eNF, 2, true, &g, 8, 62, 100, u("&Nota Fiscal"));
    m.numero(Campo::ePedido, 2, true, &g, 116, 62, 100, u("Pedido"));
    int y = 104;
    // The six rows run from y 104 to 294 and leave y at 332, where eValorFabrica goes. A seventh
    // rate would push that field to 370, on top of eCusto and eFilial.
    for (const LinhaTaxa &l : TaxasCompra) {
        m.numero(l.taxa, 2, false, &g, 8, y, 72, u(l.rotulo));
        m.numero(l.valor, 4, true, &g, 86, y, 96, {}, true);
        y += 38;
    }
    m.numero(Campo::eValorFabrica, 3, true, &g, 8, y, 174, u("Valor de Fábrica"), true);

    // Sale side.
    m.numero(Campo::eCAT, 2, false, &g, 230, 62, 72, u("CAT"));
    y = 104;
    for (const LinhaTaxa &l : TaxasVenda) {
        EditNumero &t = m.numero(l.taxa, 2, false, &g, 230, y, 72, u(l.rotulo), l.somenteLeitura);
        // IRPJ and CSLL are skipped by the keyboard walk but are not created read-only, unlike
        // eFGTS, which stays in the tab order and takes no typing.
        if (l.foraTab)
            t.setTabStop(false);
        m.numero(l.valor, 4, true, &g, 308, y, 96, {}, true);
        y += 38;
    }

    // Results.
    m.numero(Campo::eCusto, 2, true, &g, 8, 370, 100, u("Custo de Saída"), true);
    // The one field of the results that is not created read-only: its value can be typed in.
    m.numero(Campo::eFilial, 2, true, &g, 116, 370, 100, u("Valor Filial"));
    m.numero(Campo::eLucro, 2, true, &g, 8, 412, 100, u("Lucro"), true);

    // Prices: ladder, current prices of the store, head-store prices, out-of-state prices.
    const int xPreco = 430, xAtual = 526, xMatriz = 622, xFora = 718, xMargem = 814, larguraPreco = 90;
    m.rotulo(Campo::lblTituloAtual, &g, xAtual, 4, larguraPreco, u("Atual"));
    m.rotulo(Campo::lblTituloDunmir, &g, xMatriz, 4, larguraPreco, u("Dunmir"));
    m.rotulo(Campo::lblTituloFora, &g, xFora, 4, larguraPreco, u("Fora do Estado"));
    y = 20;
    for (const LinhaPreco &l : Precos) {
        // The value a new product starts from: it keeps the counter margins' divisions
        // away from zero before the first product is loaded.
        m.numero(l.calculado, 2, true, &g, xPreco, y, larguraPreco, u(l.rotulo)).setValor(0.01);
        y += 38;
    }
    // A second pass instead of one loop for all columns: creation order is tab order, so the whole
    // calculated column is walked from top to bottom before the read-only columns beside it.
    y = 20;
    for (const LinhaPreco &l : Precos) {
        m.numero(l.atual, 2, true, &g, xAtual, y, larguraPreco, {}, true);
        m.numero(l.matriz, 2, true, &g, xMatriz, y, larguraPreco, {}, true);
        // A row without an out-of-state price leaves a gap in this column. y still advances, so
        // the later rows stay level with their captions.
        if (l.fora)
            m.numero(l.fora, 2, true, &g, xFora, y, larguraPreco, {}, true);
        y += 38;
    }
    // Placed by row index: 20 + 4 * 38 = 172 is the fifth ladder row and 20 + 5 * 38 = 210 the
    // sixth. Inserting a ladder row above them calls for new factors here, or the margins end up
    // beside the wrong prices.
    m.numero(Campo::eDifBalcao1, 2, true, &g, xMargem, 20 + 4 * 38, 80, u("%. Lucro B1"), true);
    m.numero(Campo::eDifBalcao2, 2, true, &g, xMargem, 20 + 5 * 38, 80, u("% Lucro B2:"), true);
    // y 248 is 20 + 6 * 38, the place of a seventh ladder row; this label and chFora beside it
    // would have to move if the ladder grew that long.
    m.rotulo(Campo::LabelLucroDunmir, &g, xAtual, 248, 190);
    m.caixa(Campo::chFora, &g, xFora, 247, 220, u("Exibir valores para fora do Estado"));
    m.numero(Campo::eQuantMaxima, 0, false, &g, xPreco, 290, 140, u("Qde. Máxima de Venda"));

    // Dollar rates (imported products only).
    Painel &dolar = m.painel(Campo::eDolar, &g, 940, 6, 250, 190, u(" Cotações ($) "));
    dolar.setVisible(false);
    y = 36;
    for (const LinhaDolar &l : Dolares) {
        m.numero(l.taxa, 2, true, &dolar, 8, y, 100, u(l.rotulo));
        m.data(l.data, &dolar, 116, y, 110);
        y += 38;
    }
    // This field and the next sit on the worksheet itself, not in the eDolar panel, so hiding that
    // panel does not hide them; they start disabled instead.
    m.numero(Campo::eDolarEntrada, 2, true, &g, 940, 218, 100, u("Dolar Entrada")).setEnabled(false);
    m.numero(Campo::eDolarEntradaCalculado, 2, true, &g, 1048, 218, 140, u("Dolar Entrada Calculado")).setEnabled(false);

    // Notes of the load.
    m.rotulo(Campo::Label57, &g, xPreco + 150, 276, 360);
    m.rotulo(Campo::Label30, &g, xPreco + 150, 296, 200).setCorFonte(Cor::Vermelho);
    m.rotulo(Campo::Label61, &g, xPreco + 354, 296, 156);

    // Promotions and flags.
    m.lista(Campo::eAutomatico, &g, 8, 458, 130, {QStringLiteral("SIM"), QStringLiteral("NAO")}, u("Entrar nas Promoções"));
    m.numero(Campo::ePromoComissao, 0, false, &g, 146, 458, 80, u("Prom. Comiss."));
    m.numero(Campo::ePromoNumerica, 0, false, &g, 234, 458, 80, u("Prom. Numér."));
    m.botao(Campo::btFlags, &g, 322, 455, 80, u("Flags"));
    int x = xPreco;
    // Panels are 150 apart, which just holds the widest ones: two prices of 74 (60000) or four
    // quantities of 37 (70000) both take 148. A third price or a fifth quantity would overlap the
    // next panel.
    for (const PainelPromocao &p : Promocoes) {
        m.caixa(p.caixa, &g, x, 348, 70, u(p.caption));
        m.rotulo(p.rotulo, &g, x + 74, 349, 70, QStringLiteral("0000000"));
        int xv = x;
        for (const char *v : p.valores) {
            m.numero(v, 2, true, &g, xv, 384, 70, u("Preço"), true);
            xv += 74;
        }
        int xq = x;
        int n = 1;
        // Numbering restarts in each panel, so 70000 shows Qde 1 to Qde 4. The 90000 panel has no
        // quantities and the loop simply does not run.
        for (const char *q : p.quantidades) {
            m.numero(q, 0, false, &g, xq, 426, 34, QStringLiteral("Qde %1").arg(n++));
            xq += 37;
        }
        x += 150;
    }

    // Switches.
    const int xChave = 1200;
    // The final `true` makes the box start checked. That is why btCalcular is created hidden
    // below, and why SairCampoPreco recalculates from the start without the button.
    m.caixa(Campo::chCalculado, &g, xChave, 20, 140, u("Exibir calculado"), true);
    m.caixa(Campo::chPrecoPadrao, &g, xChave, 42, 140, u("Preço Padrão"), true);
    m.caixa(Campo::ePrecoMinimo, &g, xChave, 64, 140, u("Preço Mínimo"), true);
    m.caixa(Campo::eRodape, &g, xChave, 86, 140, u("Exibir rodapé"), true);
    m.caixa(Campo::eSTPago, &g, xChave, 108, 100, u("ST já pago")).setEnabled(false);
    CaixaMarcacao &icmsPago = m.caixa(Campo::eIcmsPago, &g, xChave + 104, 108, 20, {});
    icmsPago.setHint(u("ICMS já pago"));
    icmsPago.setEnabled(false);

    // Buttons.
    Botao &calcular = m.botao(Campo::btCalcular, &g, 940, 250, 100, u("Calcular"));
    calcular.setVisible(false); // shown only while chCalculado is unchecked
    calcular.setEnabled(false);
    m.botao(Campo::btGravar, &g, 1048, 250, 100, u("Gravar (F5)")).setEnabled(false);
    Botao &repetir = m.botao(Campo::btRepetir, &g, 1156, 250, 100, u("Repetir (F6)"));
    repetir.setHint(u("Repetir cálculo"));
    repetir.setEnabled(false);
    m.botao(Campo::Button5, &g, 1048, 284, 100, u("Automático")).setEnabled(false);
    m.botao(Campo::Button7, &g, 1156, 284, 100, u("Rodapé Geral")).setEnabled(false);
    m.botao(Campo::btComposicao, &g, 1048, 318, 100, u("Composição (F7)"));
    m.botao(Campo::btHistorico, &g, 1156, 318, 100, u("Histórico (F8)"));
    m.botao(Campo::Button1, &g, 1264, 250, 80, u("Histórico de")).setVisible(false);
    m.botao(Campo::Button2, &g, 1264, 284, 80, u("Historico")).setVisible(false);

    // Store summary footer: store radio buttons, sales grid, arrivals.
    m.rotulo(Campo::lblTituloRodape, &g, 8, 500, 200, u("Rodapé"));
    x = 8;
    // x leaves this loop just past the last store's button, so cTotal follows directly however
    // many stores the table has.
    for (const Loja &l : Lojas::Tabela) {
        m.opcao(l.radio, &g, x, 520, 92, Lojas::nome(l));
        x += 94;
    }
    m.opcao(Campo::cTotal, &g, x, 520, 100, u("TOTAL GERAL"));

    const int xGrade = 100, yGrade = 548;
    // The step reads the width of the column just placed before c moves on. With the two parts
    // swapped it would use the next column's width and, after the last column, read past the end
    // of the array. The columns start at 100, 168, 236 and so on, with "Vendas" at 576.
    for (int c = 0, xc = xGrade; c < GradeRodape::Colunas; xc += LargurasRodape[c] + 4, ++c)
        m.rotulo(QStringLiteral("lblCabRodape%1").arg(c + 1), &g, xc, yGrade, LargurasRodape[c],
                 u(CabecalhosRodape[c]));
    for (int r = 0; r < GradeRodape::Linhas; ++r) {
        const GradeRodape::Linha &linha = GradeRodape::linha(r);
        const int yr = yGrade + 20 + r * 20;
        m.rotulo(QStringLiteral("lblLinhaRodape%1").arg(r + 1), &g, 8, yr, 90, u(linha.titulo));
        // A null cell name means the row has nothing in that column: no label is made, but xc
        // still advances, so the later cells stay under their headers.
        for (int c = 0, xc = xGrade; c < GradeRodape::Colunas; xc += LargurasRodape[c] + 4, ++c)
            if (const char *nome = linha.celulas[std::size_t(c)])
                m.rotulo(nome, &g, xc, yr, LargurasRodape[c], QStringLiteral("0")).setCor(Cor::Branco);
    }

    // criarSecoesGerais repeats this block with offsets of its own. A value cell added here also
    // needs a label there and an entry in ChegadasRodape.
    const int xCheg = 900, yCheg = 548;
    m.rotulo(Campo::lblTituloChegada, &g, xCheg, yCheg, 120, u("Última chegada"));
    m.rotulo(Campo::Label12, &g, xCheg + 124, yCheg, 80).setCor(Cor::Branco);
    m.rotulo(Campo::lblTituloEstoqueAnterior, &g, xCheg, yCheg + 20, 120, u("Estoque anterior"));
    m.rotulo(Campo::Label13, &g, xCheg + 124, yCheg + 20, 80).setCor(Cor::Branco);
    m.rotulo(Campo::lblTituloQuantChegada, &g, xCheg, yCheg + 40, 120, u("Quantidade"));
    m.rotulo(Campo::Label17, &g, xCheg + 124, yCheg + 40, 80).setCor(Cor::Branco);
    m.rotulo(Campo::lblTituloEstoque, &g, xCheg, yCheg + 60, 120, u("Estoque atual"));
    m.rotulo(Campo::Label15, &g, xCheg + 124, yCheg + 60, 80).setCor(Cor::Branco);
    m.rotulo(Campo::LblUltimaChegada, &g, xCheg, yCheg + 82, 440).setCorFonte(Cor::Azul);
    m.rotulo(Campo::lblTituloChegadasAnteriores, &g, xCheg + 212, yCheg, 120, u("Chegadas anteriores"));
    m.rotulo(Campo::Label44, &g, xCheg + 212, yCheg + 20, 80).setCor(Cor::Branco);
    m.rotulo(Campo::Label48, &g, xCheg + 296, yCheg + 20, 60).setCor(Cor::Branco);
    m.rotulo(Campo::Label56, &g, xCheg + 212, yCheg + 40, 80).setCor(Cor::Branco);
    m.rotulo(Campo::Label58, &g, xCheg + 296, yCheg + 40, 60).setCor(Cor::Branco);

    m.rotulo(Campo::Label8, &g, 8, 660, 700);
    // A batch run's "Item N de M" and its "Parar", shown while it runs.
    m.rotulo(Campo::lblAndamentoLote, &g, 716, 660, 460).setVisible(false);
    m.botao(Campo::btPararLote, &g, 1184, 656, 80, QStringLiteral("Parar"), 24).setVisible(false);

    // Hidden panels.
    Painel &emb = m.painel(Campo::panEmbalagem, &g, 1090, 690, 250, 100);
    emb.setVisible(false);
    m.numero(Campo::eEmbalagem, 0, false, &emb, 8, 20, 70, u("Embalagem"));
    m.numero(Campo::eEstoqueMinimo, 0, false, &emb, 86, 20, 70, u("Estoque Mínimo"));
    m.numero(Campo::eEstoqueMaximo, 0, false, &emb, 164, 20, 70, u("Estoque Máximo"));
    m.botao(Campo::btGravarEmbalagem, &emb, 8, 60, 100, u("Gravar"));
    m.botao(Campo::btSairEmbalagem, &emb, 116, 60, 100, u("Sair"));

    Painel &p2 = m.painel(Campo::Panel2, &g, 8, 700, 200, 60);
    p2.setVisible(false);
    m.botao(Campo::Button8, &p2, 50, 16, 100, u("&Fechar"));

    // Window-level panels: the status banner and the general view of the summary.
    Painel &status = m.painel(Campo::Panel1, nullptr, 5, 82, 700, 28, u("Valores para fora do Estado (UF)"));
    status.setCor(Cor::Branco);
    status.setCorFonte(Cor::Azul);
    status.setVisible(false);
    Painel &compras = m.painel(Campo::panCompras, nullptr, 7, 2, 1340, 880);
    compras.setVisible(false);
    compras.setCor(Cor::CinzaClaro); // opaque: it lies over the worksheet
    criarSecoesGerais(compras);
}

// The general view: one section per store, laid out like the footer: the grid, the
// arrivals, and the promotion area's sibling codes with their prices and quantities.
void TFormPrincipal::criarSecoesGerais(Painel &compras)
{
    Montador m(*this);
    // The distance from one section to the next; each panel is 4 shorter, which leaves the gap.
    // The fifth section starts at 4 + 4 * 174 = 700 and ends at 870, just inside the 880 of
    // panCompras, so taller sections need a taller panel.
    const int altura = 174;
    int ySecao = 4;
    for (const SecaoGeral &s : SecoesGerais) {
        // Prefixing keeps a section's copies distinct from the footer's originals, which use the
        // same component names without a prefix, and from those of the other sections.
        const auto nome = [&s](const char *componente) { return nomeNaSecao(s, u(componente)); };
        Painel &sec = m.painel(u(s.prefixo), &compras, 4, ySecao, 1330, altura - 4);
        m.rotulo(nome("lblTitulo"), &sec, 8, 2, 200, u(s.loja)).setCorFonte(Cor::Azul);
        const int xGrade = 100;
        for (int c = 0, xc = xGrade; c < GradeRodape::Colunas; xc += LargurasRodape[c] + 4, ++c)
            m.rotulo(nome("lblCab") + QString::number(c + 1), &sec, xc, 20, LargurasRodape[c], u(CabecalhosRodape[c]));
        for (int r = 0; r < GradeRodape::Linhas; ++r) {
            const GradeRodape::Linha &linha = GradeRodape::linha(r);
            const int yr = 36 + r * 18;
            m.rotulo(nome("lblLinha") + QString::number(r + 1), &sec, 8, yr, 90, u(linha.titulo));
            for (int c = 0, xc = xGrade; c < GradeRodape::Colunas; xc += LargurasRodape[c] + 4, ++c)
                if (NomeCampo celula = linha.celulas[std::size_t(c)])
                    m.rotulo(nome(celula), &sec, xc, yr, LargurasRodape[c], QStringLiteral("0")).setCor(Cor::Branco);
        }
        // Arrivals, as in the footer.
        const int xCheg = 900;
        const char *const titulos[] = {"Última chegada", "Estoque anterior", "Quantidade", "Estoque atual"};
        // Paired with titulos by position: celulas[2], Label17, is the value beside "Quantidade".
        // The numbers in the names do not follow the order on screen, so change both arrays
        // together, and the fixed bound of 4 below with them.
        const NomeCampo celulas[] = {Campo::Label12, Campo::Label13, Campo::Label17, Campo::Label15};
        for (int i = 0; i < 4; ++i) {
            // One base name serves all four captions, so the row number is appended to keep them
            // apart.
            m.rotulo(nome(Campo::lblTituloChegada) + QString::number(i + 1), &sec, xCheg, 20 + i * 18, 120, u(titulos[i]));
            m.rotulo(nome(celulas[i]), &sec, xCheg + 124, 20 + i * 18, 80).setCor(Cor::Branco);
        }
        m.rotulo(nome(Campo::LblUltimaChegada), &sec, xCheg, 94, 420).setCorFonte(Cor::Azul);
        m.rotulo(nome(Campo::lblTituloChegadasAnteriores), &sec, xCheg + 212, 2, 120, u("Chegadas anteriores"));
        m.rotulo(nome(Campo::Label44), &sec, xCheg + 212, 20, 80).setCor(Cor::Branco);
        m.rotulo(nome(Campo::Label48), &sec, xCheg + 296, 20, 60).setCor(Cor::Branco);
        m.rotulo(nome(Campo::Label56), &sec, xCheg + 212, 38, 80).setCor(Cor::Branco);
        m.rotulo(nome(Campo::Label58), &sec, xCheg + 296, 38, 60).setCor(Cor::Branco);
        // The promotion area: code (a click loads it, as its primary label does), prices, quantities.
        int x = 8;
        // Five panels 176 apart from x 8 end at 888, just left of the arrivals at 900.
        for (const PainelPromocao &p : Promocoes) {
            m.rotulo(nome("lblTabela") + u(p.tabela), &sec, x, 114, 44, u(p.caption));
            Rotulo &codigo = m.rotulo(nome(p.rotulo), &sec, x + 46, 114, 70);
            codigo.setCorFonte(Cor::Azul);
            // The link is made with the name of the primary label, not with the text shown here;
            // see vincularRotuloCodigo for when the code is read.
            vincularRotuloCodigo(codigo, p.rotulo);
            int xv = x;
            for (NomeCampo v : p.valores) {
                m.rotulo(nome(v), &sec, xv, 132, 70).setCor(Cor::Branco);
                xv += 74;
            }
            int xq = x;
            for (NomeCampo q : p.quantidades) {
                m.rotulo(nome(q), &sec, xq, 150, 34).setCor(Cor::Branco);
                xq += 37;
            }
            x += 176;
        }
        ySecao += altura;
    }
}

// The order of the assignments counts. The numeric fields get their key handler first; the later
// loop over controles() gives lists and date pickers the plain Enter handling only if they have
// none yet, so eData and eDataEntrada keep TeclaCampoNumerico.
void TFormPrincipal::ligarEventos()
{
    onClose = [this] { FormClose(); };
    onKeyDown = [this](Tecla &t) { FormKeyDown(t); };

    // The fields that share the numeric key handling.
    std::vector<NomeCampo> camposNumericos{Campo::eData, Campo::eDataEntrada, Campo::eNF,
                                           Campo::ePedido};
    const auto mais = [&camposNumericos](std::initializer_list<NomeCampo> nomes) {
        camposNumericos.insert(camposNumericos.end(), nomes);
    };
    for (const LinhaTaxa &l : TaxasCompra)
        mais({l.taxa, l.valor});
    mais({Campo::eValorFabrica, Campo::eCAT});
    for (const LinhaTaxa &l : TaxasVenda)
        mais({l.taxa, l.valor});
    mais({Campo::eCusto, Campo::eFilial, Campo::eLucro});
    for (const LinhaPreco &l : Precos) {
        mais({l.calculado, l.atual, l.matriz});
        // An empty name has no control behind it, so it must not reach the lookup below.
        if (l.fora)
            mais({l.fora});
    }
    mais({Campo::eDifBalcao1, Campo::eDifBalcao2, Campo::eQuantMaxima});
    for (const LinhaDolar &l : Dolares)
        mais({l.taxa});
    mais({Campo::eDolarEntrada, Campo::eDolarEntradaCalculado});
    for (const PainelPromocao &p : Promocoes)
        for (NomeCampo v : p.valores)
            mais({v});
    // Looked up with controle() and not num(), because the list mixes number fields with the two
    // date pickers.
    for (NomeCampo n : std::as_const(camposNumericos))
        controle(n)->onKeyPress = [this](Tecla &t) { TeclaCampoNumerico(t); };
    // The packaging fields share the navigation keys but go straight to NavegarTecla: typing in
    // them does not refresh the save and repeat buttons.
    for (NomeCampo n : {Campo::eEmbalagem, Campo::eEstoqueMinimo, Campo::eEstoqueMaximo})
        num(n).onKeyPress = [this](Tecla &t) { NavegarTecla(t); };
    // Enter on a check box, a list or a date picker of its own moves on as in the fields,
    // so the keyboard alone reaches every field; the space bar still toggles the box.
    for (Controle *c : controles())
        if (c->tipo() == TipoControle::Caixa
            || ((c->tipo() == TipoControle::Lista || c->tipo() == TipoControle::Data) && !c->onKeyPress))
            c->onKeyPress = [this](Tecla &t) {
                if (t.caractere.unicode() == 13) {
                    t.consumida = true;
                    focarProximo(true);
                }
            };

    // Leaving the date or a current / head-store price counts as a change.
    std::vector<NomeCampo> camposSaidaPreco{Campo::eData};
    for (const LinhaPreco &l : Precos)
        camposSaidaPreco.insert(camposSaidaPreco.end(), {l.atual, l.matriz});
    for (NomeCampo n : std::as_const(camposSaidaPreco))
        controle(n)->onExit = [this] { SairCampoPreco(); };

    // Leaving the code field counts as the next action that takes down a lasting status message.
    edit(Campo::eCodigo).onExit = [this] { EncerrarStatus(); };
    for (const AtalhoBotao &a : AtalhosBotoes)
        botao(a.botao).atalho = QLatin1Char(a.letra);

    // Here each label is its own primary, so a click uses the code it shows. The general view
    // links its copies to these same labels.
    for (NomeCampo n : rotulosCodigoVinculado())
        vincularRotuloCodigo(rotulo(n), n);
    rotulo(Campo::lblCodigo).onClick = [this] { CodigoDoRotulo(); };
    rotulo(Campo::lblProduto).onClick = [this] { CodigoDoRotulo(); };

    // The lambdas read acoes when the event fires, not now, so the actions can be assigned or
    // replaced after the window is built.
    botao(Campo::btCalcular).onClick = [this] { chamar(acoes.Calcular); };
    // Unlike F5, the button calls GravarCalculo without asking sessao.calculoAlterado() first.
    botao(Campo::btGravar).onClick = [this] {
        // An interactive save carries no batch marks into the history row.
        sessao.gravacaoInterativa();
        // Has to come before the save: it completes the field still being typed in, so that its
        // value is part of what is saved.
        concluirEdicao();
        chamar(acoes.GravarCalculo);
    };
    botao(Campo::Button5).onClick = [this] { chamar(acoes.ExecutarLote); };
    botao(Campo::Button7).onKeyDown = [this](Tecla &t) {
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
        // tested. Either one moves on to eData, whose enter handler loads the product of the code
        // in eCodigo.
        if (t.codigo == Qt::Key_Return || t.codigo == Qt::Key_Enter) {
            t.consumida = true;
            setFocus(data(Campo::eData));
        }
    };
    // Entering eCodigo clears the worksheet for a new code, so toggling the footer also leaves the
    // product on screen.
    caixa(Campo::eRodape).onClick = [this] { setFocus(edit(Campo::eCodigo)); };

    botao(Campo::btSairEmbalagem).onClick = [this] {
        painel(Campo::panEmbalagem).setVisible(false);
        // Without this the focus would be left on a button inside the panel that was just hidden.
        setFocus(num(Campo::VlCalculado2));
    };
    botao(Campo::Button2).onClick = [this] {
        Painel &p = painel(Campo::Panel2);
        // The panel is built at x 8 but shown at 32. The focus then goes to its close button, so
        // the keyboard alone can dismiss it.
        p.setLeft(32);
        p.setVisible(true);
        setFocus(botao(Campo::Button8));
    };
    botao(Campo::Button8).onClick = [this] { painel(Campo::Panel2).setVisible(false); };
}

// Sets the state of a window with no product loaded: empty product labels and a locked promotion
// area.
void TFormPrincipal::FormCreate()
{
    // Without a handler errors go on to the caller, rather than being swallowed.
    if (ambiente_.registrarErro)
        aplicacao().setTratadorErros([this](const std::exception &e) { ambiente_.registrarErro(*this, e); });
    for (NomeCampo n : {Campo::lblProduto, Campo::lblItens, Campo::lblCodigo})
        rotulo(n).setCaption(QString());
    EditTexto &codigo = edit(Campo::eCodigo);
    codigo.alinhadoDireita = true;
    // alinhadoDireita is a plain member, and assigning it tells nobody; the change has to be
    // announced separately.
    notificar(codigo);
    DesabilitarAreaPromocao();
}

void TFormPrincipal::FormClose()
{
    AIBZEK.desconectar();
    // The session password was kept for reconnecting only; it goes with the window.
    AIBZEK.apagarParametros();
}

// Handles the window-wide keys. A lasting status message is ended before the key acts, not after,
// so that a new message put up by the action itself is not taken down at once.
void TFormPrincipal::FormKeyDown(Tecla &t)
{
    EncerrarStatus();
    switch (t.codigo) {
    case Qt::Key_Escape:
        // Entering eCodigo runs PrepararCodigo, so Escape amounts to starting a new product.
        setFocus(edit(Campo::eCodigo));
        break;
    case Qt::Key_F5:
        // Done ahead of the tests below, so the batch mark is dropped even when the key ends up
        // saving nothing.
        sessao.desmarcarItemLote();
        if (direitos.PermissaoCalculo && botao(Campo::btGravar).visible()) {
            // The field being typed in is completed first (ladder, snap, calculation), so the
            // prices saved are the ones the worksheet then shows, and belong together.
            concluirEdicao();
            // Asked only after concluirEdicao, because completing the field can itself change the
            // calculation. Asked earlier, a change still being typed could be missed.
            if (sessao.calculoAlterado())
                chamar(acoes.GravarCalculo);
        }
        break;
    case Qt::Key_F6:
        // btRepetir has no action bound: F6 does nothing, with or without the right.
        break;
    case Qt::Key_F7:
    case Qt::Key_F8:
        // The composition and the history of the price: what their buttons do.
        concluirEdicao();
        // Takes the button's onClick at the moment of the key press, so key and button run the
        // same handler, whichever one is attached.
        chamar(botao(t.codigo == Qt::Key_F7 ? Campo::btComposicao : Campo::btHistorico).onClick);
        break;
    default:
        break;
    }
}

// Does not mark the message as temporary: EncerrarStatus leaves it up, and whoever shows it has to
// hide the panel, unless an earlier MostrarStatusAteProximaAcao is still pending.
void TFormPrincipal::MostrarStatus(const QString &texto)
{
    Painel &p = painel(Campo::Panel1);
    p.setVisible(true);
    p.setLeft(5);
    p.setCaption(texto);
    // Painted at once, without processing the window's pending events.
    pintarAgora(p);
}

// For messages that nobody will hide later: the flag lets the next key, or leaving eCodigo, take
// the banner down through EncerrarStatus.
void TFormPrincipal::MostrarStatusAteProximaAcao(const QString &texto)
{
    MostrarStatus(texto);
    statusAteProximaAcao_ = true;
}

void TFormPrincipal::EncerrarStatus()
{
    // Without this test, any key pressed during a longer operation would hide a status that its
    // owner still wants shown.
    if (!statusAteProximaAcao_)
        return;
    statusAteProximaAcao_ = false;
    painel(Campo::Panel1).setVisible(false);
}

// Sets nothing on the buttons itself; it only announces them, so that their state is looked at
// again.
void TFormPrincipal::AtualizarBotoes()
{
    for (NomeCampo n : {Campo::btGravar, Campo::Button5, Campo::btRepetir})
        notificar(botao(n));
}

void TFormPrincipal::TeclaCampoNumerico(Tecla &t)
{
    AtualizarBotoes();
    NavegarTecla(t);
}

// Rewrites or consumes the key before the field gets it. Any key not tested here passes through
// unchanged.
void TFormPrincipal::NavegarTecla(Tecla &t)
{
    if (t.caractere == QLatin1Char('.')) {
        // The comma is the decimal sign, so a point is turned into one. The key is not consumed
        // and goes on to the field: typing 12.5 enters 12,5.
        t.caractere = QLatin1Char(',');
    } else if (t.caractere.unicode() == 13) {
        t.consumida = true;
        focarProximo(true);
    } else if (t.caractere.unicode() == 8) {
        // Backspace walks back through the worksheet instead of deleting.
        t.consumida = true;
        focarProximo(false);
    }
}

// Compares no old and new value, so merely walking through such a field marks the calculation as
// altered. The mark is set before Calcular runs. With chCalculado unchecked nothing is
// recalculated until btCalcular is pressed.
void TFormPrincipal::SairCampoPreco()
{
    AtualizarBotoes();
    sessao.marcarAlteracao();
    if (caixa(Campo::chCalculado).checked())
        chamar(acoes.Calcular);
}

// Only fills in the code and moves to eCodigo; the product is loaded later, when the focus goes on
// to eData. The caption is read before the focus moves, because entering eCodigo clears the
// worksheet.
void TFormPrincipal::UsarCodigoVinculado(NomeCampo rotuloPrincipal)
{
    EditTexto &codigo = edit(Campo::eCodigo);
    codigo.setTexto(rotulo(rotuloPrincipal).caption());
    setFocus(codigo);
}

void TFormPrincipal::vincularRotuloCodigo(Controle &gemeo, NomeCampo rotuloPrincipal)
{
    rotulo(rotuloPrincipal); // an unknown primary label is a wiring mistake: fail now, not on a click
    // Captures the label's name, not its caption: the code is looked up at the click, so the link
    // stays right when another product changes the label.
    gemeo.onClick = [this, rotuloPrincipal] { UsarCodigoVinculado(rotuloPrincipal); };
}

// For callers that have the label's name only as text. It is matched against the fixed list of
// linked labels, and the list's own NomeCampo is what gets bound.
void TFormPrincipal::vincularRotuloCodigo(Controle &gemeo, const QString &rotuloPrincipal)
{
    for (NomeCampo n : rotulosCodigoVinculado())
        if (n.texto() == rotuloPrincipal)
            return vincularRotuloCodigo(gemeo, n);
    obterPorTexto<Rotulo>(rotuloPrincipal); // no such label: std::logic_error
    // Reached when the label exists but is not one of the promotion panels' code labels. In either
    // failure nothing has been bound.
    throw std::logic_error(("not a linked-code label: " + rotuloPrincipal).toStdString());
}

// Puts the shown product's code back into eCodigo. Both the code label and the product name lead
// here, and both use the caption of lblCodigo.
void TFormPrincipal::CodigoDoRotulo()
{
    QString digitos;
    // Keeps the digits 0 to 9 and drops any separators, so a caption such as 12.345 gives 12345.
    // The explicit range leaves out the other Unicode digits that QChar::isDigit would accept. An
    // empty caption empties the field.
    for (QChar c : rotulo(Campo::lblCodigo).caption())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    EditTexto &codigo = edit(Campo::eCodigo);
    codigo.setTexto(digitos);
    setFocus(codigo);
    // With everything selected, the next digit typed replaces the code instead of being added to
    // it.
    codigo.selecionarTudo();
}

// Locks the promotion area as a whole. The session is disarmed first, so that any handler run by
// unchecking the boxes already finds the promotion off. The captions and numbers stay as they are.
void TFormPrincipal::DesabilitarAreaPromocao()
{
    sessao.desarmarPromocao();
    for (NomeCampo n : caixasPromocao()) {
        caixa(n).setChecked(false);
        caixa(n).setEnabled(false);
    }
    for (NomeCampo n : rotulosCodigoVinculado())
        rotulo(n).setEnabled(false);
    for (NomeCampo n : camposAreaPromocao())
        num(n).setEnabled(false);
}

const std::array<PainelPromocao, 5> &TFormPrincipal::paineisPromocao() { return Promocoes; }


// Built once, on the first call, and kept until the program ends, so callers may hold the
// reference. The name lists below work the same way.
const std::vector<NomeCampo> &TFormPrincipal::celulasChegada()
{
    static const std::vector<NomeCampo> l(std::begin(ChegadasRodape), std::end(ChegadasRodape));
    return l;
}

const std::array<SecaoGeral, 5> &TFormPrincipal::secoesGerais() { return SecoesGerais; }

// Gives the name of a component's copy in a section: gDunmir and Label12 make gDunmir_Label12. The
// view is built with this function, so code that fills it should form its names here too.
QString TFormPrincipal::nomeNaSecao(const SecaoGeral &s, const QString &componente)
{
    return u(s.prefixo) + QLatin1Char('_') + componente;
}

// One box per panel in the order of Promocoes, so index i here, in rotulosCodigoVinculado() and in
// paineisPromocao() means the same promotion table.
const std::vector<NomeCampo> &TFormPrincipal::caixasPromocao()
{
    static const std::vector<NomeCampo> l = [] {
        std::vector<NomeCampo> r;
        for (const PainelPromocao &p : Promocoes)
            r.push_back(p.caixa);
        return r;
    }();
    return l;
}

const std::vector<NomeCampo> &TFormPrincipal::rotulosCodigoVinculado()
{
    static const std::vector<NomeCampo> l = [] {
        std::vector<NomeCampo> r;
        for (const PainelPromocao &p : Promocoes)
            r.push_back(p.rotulo);
        return r;
    }();
    return l;
}

// A flat list of 15 fields: 6 prices and 9 quantities. Panels hold different numbers of fields, so
// an index here does not identify a panel.
const std::vector<NomeCampo> &TFormPrincipal::camposAreaPromocao()
{
    static const std::vector<NomeCampo> l = [] {
        std::vector<NomeCampo> r;
        for (const PainelPromocao &p : Promocoes) {
            // Prices come before quantities within each panel, so the list starts eVlr50, eQde501,
            // eQde502, eQde503, eVlr60, eVlr602, eQde60.
            r.insert(r.end(), p.valores.begin(), p.valores.end());
            r.insert(r.end(), p.quantidades.begin(), p.quantidades.end());
        }
        return r;
    }();
    return l;
}
