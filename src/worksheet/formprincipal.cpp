#include "worksheet/formprincipal.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "stores/faixascodigo.h"
#include "forms/montador.h"
#include "stores/lojas.h"

#include <QtCore/qnamespace.h>
#include <atomic>

namespace {

QString u(const char *texto) { return QString::fromUtf8(texto); }

// Every window gets a database connection of its own name.
QString novoNomeConexao()
{
    static std::atomic<int> contador{0};
    return QStringLiteral("AIBZEK_%1").arg(++contador);
}

// Purchase and sale tables: rate field, its label, value field (empty: none).
struct LinhaTaxa {
    const char *taxa;
    const char *rotulo;
    const char *valor;
    bool foraTab;       // rate filled by the store formula, out of the tab order
    bool somenteLeitura = false; // rate every calculation overwrites: filled by the system only
};

const LinhaTaxa TaxasCompra[] = {
    {"eIPI_Entrada", "IPI", "vIPI_Entrada", false},
    {"eSubstituicao", "ST", "vSubstituicao", false},
    {"ePIS_Entrada", "PIS", "vPIS_Entrada", false},
    {"eCofins_Entrada", "Cofins", "vCofins_Entrada", false},
    {"eFrete", "Frete", "vFrete", false},
    {"eICMS_Entrada", "ICMS", "vICMS_Entrada", false},
};

const LinhaTaxa TaxasVenda[] = {
    {"eIPI_Saida", "IPI", "vIPI_Saida", false},
    {"eICMS_Saida", "ICMS", "vICMS_Saida", false},
    {"ePIS_Saida", "PIS", "vPIS_Saida", false},
    {"eCofins_Saida", "Cofins", "vCofins_Saida", false},
    {"eIRPJ", "IRPJ", "vIRPJ", true},
    {"eCSLL", "CSLL", "vCSLL", true},
    {"ePREVIDENCIA", "Previdência", "vPrevidencia", false},
    {"eFGTS", "FGTS", "vFGTS", false, true},
    {"eDespesas", "Despesas", "vDespesas", false},
};

// The price ladder: price field, its label, current price, head-store price, out-of-state price.
struct LinhaPreco {
    const char *calculado;
    const char *rotulo;
    const char *atual;
    const char *matriz;
    const char *fora;
};

const LinhaPreco Precos[] = {
    {"VlCalculado1", "A Vista", "vlAtual1", "vlDunmir1", "vlrFora1"},
    {"VlCalculado2", "30 dias", "vlAtual2", "vlDunmir2", "vlrFora2"},
    {"VlCalculado3", "30 60 dias", "vlAtual3", "vlDunmir3", "vlrFora3"},
    {"VlCalculado4", "30 60 90 dias", "vlAtual4", "vlDunmir4", "vlrFora4"},
    {"VlBalcao5", "Balcão I", "VlAtual5", "VlDunmir5", nullptr},
    {"VlBalcao6", "Balcão I I", "VlAtual6", "VlDunmir6", nullptr},
};

// Dollar rates of the group eDolar, each with its date picker.
struct LinhaDolar {
    const char *taxa;
    const char *rotulo;
    const char *data;
};

const LinhaDolar Dolares[] = {
    {"eDolarNegociado", "Negociado", "eDtDolarNegociado"},
    {"eDolarCalculado", "Calculado", "eDtDolarCalculado"},
    {"eDolarPago", "Pago", "eDtDolarPago"},
    {"eDolarRecalculado", "Recalculado", "eDtDolarRecalculado"},
};

// One panel of the promotion area per promotion table.
// clang-format off
const std::array<PainelPromocao, 5> Promocoes{{
    {"50000", FaixasCodigo::T50000.de, "cb50000", "50.000", "Label84",  {"eVlr50"},            {"eQde501", "eQde502", "eQde503"}},
    {"60000", FaixasCodigo::T60000.de, "cb60000", "60.000", "Label90",  {"eVlr60", "eVlr602"}, {"eQde60"}},
    {"70000", FaixasCodigo::T70000.de, "cb70000", "70.000", "Label106", {"eVlr70"},            {"eQde701", "eQde702", "eQde703", "eQde704"}},
    {"80000", FaixasCodigo::T80000.de, "cb80000", "80.000", "Label118", {"eVlr80"},            {"eQde80"}},
    {"90000", FaixasCodigo::T90000.de, "cb90000", "90.000", "Label121", {"eVlr90"},            {}},
}};
// clang-format on

// Cells of the footer's sales grid, by row (30, 90, 366 days, transfers) and column
// (Normal, 50 000, 60 000, 70 000, 80 000, À VISTA, Total, sales, profit, %).
const TFormPrincipal::GradeRodape CelulasGrade{{
    {"Label32", "Label33", "Label34", "Label35", "Label36", "Label37", "Label53", "Label45", "Label49", "Label55"},
    {"Label73", "Label74", "Label75", "Label77", "Label78", "Label80", "Label83", "Label46", "Label50", "Label54"},
    {"Label28", "Label38", "Label39", "Label40", "Label41", "Label42", "Label43", "Label47", "Label51", "Label52"},
    {"Label4", "Label5", "Label10", "Label16", "Label18", "Label20", "Label24", nullptr, nullptr, nullptr},
}};

// The footer's grid: column headers, row titles and column widths.
const char *const CabecalhosRodape[10] = {"Normal", "50 000", "60 000", "70 000", "80 000",
                                          "À VISTA", "Total", "Vendas", "Lucro", "%"};
const char *const LinhasRodape[4] = {"30 dias", "90 dias", "366 dias", "Transferências"};
const int LargurasRodape[10] = {64, 64, 64, 64, 64, 64, 64, 96, 96, 56};

const char *const ChegadasRodape[] = {"Label12", "Label13", "Label17", "Label15", "LblUltimaChegada",
                                      "Label44", "Label48", "Label56", "Label58"};

const std::array<SecaoGeral, 5> SecoesGerais{{
    {"DUNMIR", "gDunmir"},
    {"LUÇENTRA", "gLucentra"},
    {"FERVANTO", "gFervanto"},
    {"BERVINAG", "gBervina"},
    {"MIRTO", "gMirto"},
}};

} // namespace

TFormPrincipal::TFormPrincipal(Aplicacao &app, AmbientePrincipal ambiente)
    : Form(app, QStringLiteral("FormPrincipal")),
      AIBZEK(novoNomeConexao()),
      Qry_Geral(AIBZEK, QStringLiteral("Qry_Geral")),
      qryGeral(AIBZEK, QStringLiteral("qryGeral")),
      qry_Geral2(AIBZEK, QStringLiteral("qry_Geral2")),
      ambiente_(std::move(ambiente))
{
    criarComponentes();
    ligarEventos();
    FormCreate();
}

TFormPrincipal::~TFormPrincipal() = default;

Dialogs &TFormPrincipal::dialogs() const { return aplicacao().dialogs(); }

// The order of creation is the tab order: the worksheet is walked as its tables read.
void TFormPrincipal::criarComponentes()
{
    Montador m(*this);
    setTamanho(1360, 900);

    // Header bar: store, product code, product caption, information line.
    Painel &cab = m.painel("AdvPanel1", nullptr, 0, 0, 1360, 80);
    m.rotulo("FCaption", &cab, 8, 2, 600, {}, 16).setCorFonte(Cor::Azul);
    m.lista("eLojas", &cab, 8, 36, 150, Lojas::nomes());
    EditTexto &codigo = m.texto("eCodigo", &cab, 168, 36, 90, u("Código"));
    codigo.setTexto(QStringLiteral("0"));
    m.rotulo("lblCodigo", &cab, 268, 38, 70, {}, 18).setCorFonte(Cor::Azul);
    m.rotulo("lblProduto", &cab, 340, 38, 560, {}, 18).setCorFonte(Cor::Azul);
    m.rotulo("eBikeUsada", &cab, 910, 38, 180, {}, 18).setCorFonte(Cor::Vermelho);
    m.rotulo("lblItens", &cab, 8, 62, 1100, {}, 14);
    auto &barra = criar<BarraProgresso>(QStringLiteral("eProgressBar"), &cab);
    barra.setBounds(1100, 38, 250, 18);
    barra.setVisible(false);

    // The worksheet. CallProc centres it horizontally.
    Painel &g = m.painel("Grupo", nullptr, 5, 82, 1350, 814);

    // Dates and purchase block.
    m.data("eData", &g, 8, 20, 100, u("Data Atual"));
    m.data("eDataEntrada", &g, 116, 20, 100, u("Data Entrada"));
    m.numero("eNF", 2, true, &g, 8, 62, 100, u("&Nota Fiscal"));
    m.numero("ePedido", 2, true, &g, 116, 62, 100, u("Pedido"));
    int y = 104;
    for (const LinhaTaxa &l : TaxasCompra) {
        m.numero(l.taxa, 2, false, &g, 8, y, 72, u(l.rotulo));
        m.numero(l.valor, 4, true, &g, 86, y, 96, {}, true);
        y += 38;
    }
    m.numero("eValorFabrica", 3, true, &g, 8, y, 174, u("Valor de Fábrica"), true);

    // Sale side.
    m.numero("eCAT", 2, false, &g, 230, 62, 72, u("CAT"));
    y = 104;
    for (const LinhaTaxa &l : TaxasVenda) {
        EditNumero &t = m.numero(l.taxa, 2, false, &g, 230, y, 72, u(l.rotulo), l.somenteLeitura);
        if (l.foraTab)
            t.setTabStop(false);
        m.numero(l.valor, 4, true, &g, 308, y, 96, {}, true);
        y += 38;
    }

    // Results.
    m.numero("eCusto", 2, true, &g, 8, 370, 100, u("Custo de Saída"), true);
    m.numero("eFilial", 2, true, &g, 116, 370, 100, u("Valor Filial"));
    m.numero("eLucro", 2, true, &g, 8, 412, 100, u("Lucro"), true);

    // Prices: ladder, current prices of the store, head-store prices, out-of-state prices.
    const int xPreco = 430, xAtual = 526, xMatriz = 622, xFora = 718, xMargem = 814, larguraPreco = 90;
    m.rotulo("lblTituloAtual", &g, xAtual, 4, larguraPreco, u("Atual"));
    m.rotulo("lblTituloDunmir", &g, xMatriz, 4, larguraPreco, u("Dunmir"));
    m.rotulo("lblTituloFora", &g, xFora, 4, larguraPreco, u("Fora do Estado"));
    y = 20;
    for (const LinhaPreco &l : Precos) {
        // The value a new product starts from: it keeps the counter margins' divisions
        // away from zero before the first product is loaded.
        m.numero(l.calculado, 2, true, &g, xPreco, y, larguraPreco, u(l.rotulo)).setValor(0.01);
        y += 38;
    }
    y = 20;
    for (const LinhaPreco &l : Precos) {
        m.numero(l.atual, 2, true, &g, xAtual, y, larguraPreco, {}, true);
        m.numero(l.matriz, 2, true, &g, xMatriz, y, larguraPreco, {}, true);
        if (l.fora)
            m.numero(l.fora, 2, true, &g, xFora, y, larguraPreco, {}, true);
        y += 38;
    }
    m.numero("eDifBalcao1", 2, true, &g, xMargem, 20 + 4 * 38, 80, u("%. Lucro B1"), true);
    m.numero("eDifBalcao2", 2, true, &g, xMargem, 20 + 5 * 38, 80, u("% Lucro B2:"), true);
    m.rotulo("LabelLucroDunmir", &g, xAtual, 248, 190);
    m.caixa("chFora", &g, xFora, 247, 220, u("Exibir valores para fora do Estado"));
    m.numero("eQuantMaxima", 0, false, &g, xPreco, 290, 140, u("Qde. Máxima de Venda"));

    // Dollar rates (imported products only).
    Painel &dolar = m.painel("eDolar", &g, 940, 6, 250, 190, u(" Cotações ($) "));
    dolar.setVisible(false);
    y = 36;
    for (const LinhaDolar &l : Dolares) {
        m.numero(l.taxa, 2, true, &dolar, 8, y, 100, u(l.rotulo));
        m.data(l.data, &dolar, 116, y, 110);
        y += 38;
    }
    m.numero("eDolarEntrada", 2, true, &g, 940, 218, 100, u("Dolar Entrada")).setEnabled(false);
    m.numero("eDolarEntradaCalculado", 2, true, &g, 1048, 218, 140, u("Dolar Entrada Calculado")).setEnabled(false);

    // Notes of the load.
    m.rotulo("Label57", &g, xPreco + 150, 276, 360);
    m.rotulo("Label30", &g, xPreco + 150, 296, 200).setCorFonte(Cor::Vermelho);
    m.rotulo("Label61", &g, xPreco + 354, 296, 156);

    // Promotions and flags.
    m.lista("eAutomatico", &g, 8, 458, 130, {QStringLiteral("SIM"), QStringLiteral("NAO")}, u("Entrar nas Promoções"));
    m.numero("ePromoComissao", 0, false, &g, 146, 458, 80, u("Prom. Comiss."));
    m.numero("ePromoNumerica", 0, false, &g, 234, 458, 80, u("Prom. Numér."));
    m.botao("btFlags", &g, 322, 455, 80, u("Flags"));
    int x = xPreco;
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
        for (const char *q : p.quantidades) {
            m.numero(q, 0, false, &g, xq, 426, 34, QStringLiteral("Qde %1").arg(n++));
            xq += 37;
        }
        x += 150;
    }

    // Switches.
    const int xChave = 1200;
    m.caixa("chCalculado", &g, xChave, 20, 140, u("Exibir calculado"), true);
    m.caixa("chPrecoPadrao", &g, xChave, 42, 140, u("Preço Padrão"), true);
    m.caixa("ePrecoMinimo", &g, xChave, 64, 140, u("Preço Mínimo"), true);
    m.caixa("eRodape", &g, xChave, 86, 140, u("Exibir rodapé"), true);
    m.caixa("eSTPago", &g, xChave, 108, 100, u("ST já pago")).setEnabled(false);
    CaixaMarcacao &icmsPago = m.caixa("eIcmsPago", &g, xChave + 104, 108, 20, {});
    icmsPago.setHint(u("ICMS já pago"));
    icmsPago.setEnabled(false);

    // Buttons.
    Botao &calcular = m.botao("btCalcular", &g, 940, 250, 100, u("Calcular"));
    calcular.setVisible(false); // shown only while chCalculado is unchecked
    calcular.setEnabled(false);
    m.botao("btGravar", &g, 1048, 250, 100, u("Gravar (F5)")).setEnabled(false);
    Botao &repetir = m.botao("btRepetir", &g, 1156, 250, 100, u("Repetir (F6)"));
    repetir.setHint(u("Repetir cálculo"));
    repetir.setEnabled(false);
    m.botao("Button5", &g, 1048, 284, 100, u("Automático")).setEnabled(false);
    m.botao("Button7", &g, 1156, 284, 100, u("Rodapé Geral")).setEnabled(false);
    m.botao("Button1", &g, 1264, 250, 80, u("Histórico de")).setVisible(false);
    m.botao("Button2", &g, 1264, 284, 80, u("Historico")).setVisible(false);

    // Store summary footer: store radio buttons, sales grid, arrivals.
    m.rotulo("lblTituloRodape", &g, 8, 500, 200, u("Rodapé"));
    x = 8;
    for (const Loja &l : Lojas::Tabela) {
        m.opcao(l.radio, &g, x, 520, 92, Lojas::nome(l));
        x += 94;
    }
    m.opcao("cTotal", &g, x, 520, 100, u("TOTAL GERAL"));

    const int xGrade = 100, yGrade = 548;
    for (int c = 0, xc = xGrade; c < 10; xc += LargurasRodape[c] + 4, ++c)
        m.rotulo(QStringLiteral("lblCabRodape%1").arg(c + 1), &g, xc, yGrade, LargurasRodape[c],
                 u(CabecalhosRodape[c]));
    for (int r = 0; r < 4; ++r) {
        const int yr = yGrade + 20 + r * 20;
        m.rotulo(QStringLiteral("lblLinhaRodape%1").arg(r + 1), &g, 8, yr, 90, u(LinhasRodape[r]));
        for (int c = 0, xc = xGrade; c < 10; xc += LargurasRodape[c] + 4, ++c)
            if (const char *nome = CelulasGrade[r][c])
                m.rotulo(nome, &g, xc, yr, LargurasRodape[c], QStringLiteral("0")).setCor(Cor::Branco);
    }

    const int xCheg = 900, yCheg = 548;
    m.rotulo("lblTituloChegada", &g, xCheg, yCheg, 120, u("Última chegada"));
    m.rotulo("Label12", &g, xCheg + 124, yCheg, 80).setCor(Cor::Branco);
    m.rotulo("lblTituloEstoqueAnterior", &g, xCheg, yCheg + 20, 120, u("Estoque anterior"));
    m.rotulo("Label13", &g, xCheg + 124, yCheg + 20, 80).setCor(Cor::Branco);
    m.rotulo("lblTituloQuantChegada", &g, xCheg, yCheg + 40, 120, u("Quantidade"));
    m.rotulo("Label17", &g, xCheg + 124, yCheg + 40, 80).setCor(Cor::Branco);
    m.rotulo("lblTituloEstoque", &g, xCheg, yCheg + 60, 120, u("Estoque atual"));
    m.rotulo("Label15", &g, xCheg + 124, yCheg + 60, 80).setCor(Cor::Branco);
    m.rotulo("LblUltimaChegada", &g, xCheg, yCheg + 82, 440).setCorFonte(Cor::Azul);
    m.rotulo("lblTituloChegadasAnteriores", &g, xCheg + 212, yCheg, 120, u("Chegadas anteriores"));
    m.rotulo("Label44", &g, xCheg + 212, yCheg + 20, 80).setCor(Cor::Branco);
    m.rotulo("Label48", &g, xCheg + 296, yCheg + 20, 60).setCor(Cor::Branco);
    m.rotulo("Label56", &g, xCheg + 212, yCheg + 40, 80).setCor(Cor::Branco);
    m.rotulo("Label58", &g, xCheg + 296, yCheg + 40, 60).setCor(Cor::Branco);

    m.rotulo("Label8", &g, 8, 660, 700);

    // Hidden panels.
    Painel &emb = m.painel("panEmbalagem", &g, 1090, 690, 250, 100);
    emb.setVisible(false);
    m.numero("eEmbalagem", 0, false, &emb, 8, 20, 70, u("Embalagem"));
    m.numero("eEstoqueMinimo", 0, false, &emb, 86, 20, 70, u("Estoque Mínimo"));
    m.numero("eEstoqueMaximo", 0, false, &emb, 164, 20, 70, u("Estoque Máximo"));
    m.botao("btGravarEmbalagem", &emb, 8, 60, 100, u("Gravar"));
    m.botao("btSairEmbalagem", &emb, 116, 60, 100, u("Sair"));

    Painel &p2 = m.painel("Panel2", &g, 8, 700, 200, 60);
    p2.setVisible(false);
    m.botao("Button8", &p2, 50, 16, 100, u("&Fechar"));

    // Window-level panels: the status banner and the general view of the summary.
    Painel &status = m.painel("Panel1", nullptr, 5, 82, 700, 28, u("Valores para fora do Estado (UF)"));
    status.setCor(Cor::Branco);
    status.setCorFonte(Cor::Azul);
    status.setVisible(false);
    Painel &compras = m.painel("panCompras", nullptr, 7, 2, 1340, 880);
    compras.setVisible(false);
    compras.setCor(Cor::CinzaClaro); // opaque: it lies over the worksheet
    criarSecoesGerais(compras);
}

// The general view: one section per store, laid out like the footer: the grid, the
// arrivals, and the promotion area's sibling codes with their prices and quantities.
void TFormPrincipal::criarSecoesGerais(Painel &compras)
{
    Montador m(*this);
    const int altura = 174;
    int ySecao = 4;
    for (const SecaoGeral &s : SecoesGerais) {
        const auto nome = [&s](const char *componente) { return nomeNaSecao(s, u(componente)); };
        Painel &sec = m.painel(u(s.prefixo), &compras, 4, ySecao, 1330, altura - 4);
        m.rotulo(nome("lblTitulo"), &sec, 8, 2, 200, u(s.loja)).setCorFonte(Cor::Azul);
        const int xGrade = 100;
        for (int c = 0, xc = xGrade; c < 10; xc += LargurasRodape[c] + 4, ++c)
            m.rotulo(nome("lblCab") + QString::number(c + 1), &sec, xc, 20, LargurasRodape[c], u(CabecalhosRodape[c]));
        for (int r = 0; r < 4; ++r) {
            const int yr = 36 + r * 18;
            m.rotulo(nome("lblLinha") + QString::number(r + 1), &sec, 8, yr, 90, u(LinhasRodape[r]));
            for (int c = 0, xc = xGrade; c < 10; xc += LargurasRodape[c] + 4, ++c)
                if (const char *celula = CelulasGrade[r][c])
                    m.rotulo(nome(celula), &sec, xc, yr, LargurasRodape[c], QStringLiteral("0")).setCor(Cor::Branco);
        }
        // Arrivals, as in the footer.
        const int xCheg = 900;
        const char *const titulos[] = {"Última chegada", "Estoque anterior", "Quantidade", "Estoque atual"};
        const char *const celulas[] = {"Label12", "Label13", "Label17", "Label15"};
        for (int i = 0; i < 4; ++i) {
            m.rotulo(nome("lblTituloChegada") + QString::number(i + 1), &sec, xCheg, 20 + i * 18, 120, u(titulos[i]));
            m.rotulo(nome(celulas[i]), &sec, xCheg + 124, 20 + i * 18, 80).setCor(Cor::Branco);
        }
        m.rotulo(nome("LblUltimaChegada"), &sec, xCheg, 94, 420).setCorFonte(Cor::Azul);
        m.rotulo(nome("lblTituloChegadasAnteriores"), &sec, xCheg + 212, 2, 120, u("Chegadas anteriores"));
        m.rotulo(nome("Label44"), &sec, xCheg + 212, 20, 80).setCor(Cor::Branco);
        m.rotulo(nome("Label48"), &sec, xCheg + 296, 20, 60).setCor(Cor::Branco);
        m.rotulo(nome("Label56"), &sec, xCheg + 212, 38, 80).setCor(Cor::Branco);
        m.rotulo(nome("Label58"), &sec, xCheg + 296, 38, 60).setCor(Cor::Branco);
        // The promotion area: code (a click loads it, as its primary label does), prices, quantities.
        int x = 8;
        for (const PainelPromocao &p : Promocoes) {
            m.rotulo(nome("lblTabela") + u(p.tabela), &sec, x, 114, 44, u(p.caption));
            Rotulo &codigo = m.rotulo(nome(p.rotulo), &sec, x + 46, 114, 70);
            codigo.setCorFonte(Cor::Azul);
            vincularRotuloCodigo(codigo, u(p.rotulo));
            int xv = x;
            for (const char *v : p.valores) {
                m.rotulo(nome(v), &sec, xv, 132, 70).setCor(Cor::Branco);
                xv += 74;
            }
            int xq = x;
            for (const char *q : p.quantidades) {
                m.rotulo(nome(q), &sec, xq, 150, 34).setCor(Cor::Branco);
                xq += 37;
            }
            x += 176;
        }
        ySecao += altura;
    }
}

void TFormPrincipal::ligarEventos()
{
    onClose = [this] { FormClose(); };
    onKeyDown = [this](Tecla &t) { FormKeyDown(t); };

    // The fields that share the numeric key handling.
    QStringList camposNumericos{QStringLiteral("eData"), QStringLiteral("eDataEntrada"), QStringLiteral("eNF"),
                                QStringLiteral("ePedido")};
    for (const LinhaTaxa &l : TaxasCompra)
        camposNumericos << u(l.taxa) << u(l.valor);
    camposNumericos << QStringLiteral("eValorFabrica") << QStringLiteral("eCAT");
    for (const LinhaTaxa &l : TaxasVenda)
        camposNumericos << u(l.taxa) << u(l.valor);
    camposNumericos << QStringLiteral("eCusto") << QStringLiteral("eFilial") << QStringLiteral("eLucro");
    for (const LinhaPreco &l : Precos) {
        camposNumericos << u(l.calculado) << u(l.atual) << u(l.matriz);
        if (l.fora)
            camposNumericos << u(l.fora);
    }
    camposNumericos << QStringLiteral("eDifBalcao1") << QStringLiteral("eDifBalcao2")
                    << QStringLiteral("eQuantMaxima");
    for (const LinhaDolar &l : Dolares)
        camposNumericos << u(l.taxa);
    camposNumericos << QStringLiteral("eDolarEntrada") << QStringLiteral("eDolarEntradaCalculado");
    for (const PainelPromocao &p : Promocoes)
        for (const char *v : p.valores)
            camposNumericos << u(v);
    for (const QString &n : std::as_const(camposNumericos))
        controle(n)->onKeyPress = [this](Tecla &t) { TeclaCampoNumerico(t); };
    for (const char *n : {"eEmbalagem", "eEstoqueMinimo", "eEstoqueMaximo"})
        num(u(n)).onKeyPress = [this](Tecla &t) { NavegarTecla(t); };
    // Enter on a check box moves on as in the fields, so the keyboard alone reaches every
    // field; the space bar still toggles the box.
    for (Controle *c : controles())
        if (c->tipo() == TipoControle::Caixa)
            c->onKeyPress = [this](Tecla &t) {
                if (t.caractere.unicode() == 13) {
                    t.consumida = true;
                    focarProximo(true);
                }
            };

    // Leaving the date or a current / head-store price counts as a change.
    QStringList camposSaidaPreco{QStringLiteral("eData")};
    for (const LinhaPreco &l : Precos)
        camposSaidaPreco << u(l.atual) << u(l.matriz);
    for (const QString &n : std::as_const(camposSaidaPreco))
        controle(n)->onExit = [this] { SairCampoPreco(); };

    for (const QString &n : rotulosCodigoVinculado())
        vincularRotuloCodigo(rotulo(n), n);
    rotulo(QStringLiteral("lblCodigo")).onClick = [this] { CodigoDoRotulo(); };
    rotulo(QStringLiteral("lblProduto")).onClick = [this] { CodigoDoRotulo(); };

    botao(QStringLiteral("btCalcular")).onClick = [this] { chamar(acoes.Calcular); };
    botao(QStringLiteral("btGravar")).onClick = [this] {
        // An interactive save carries no batch marks into the history row.
        ItemLote = false;
        PlanilhaLote.clear();
        concluirEdicao();
        chamar(acoes.GravarCalculo);
    };
    botao(QStringLiteral("Button5")).onClick = [this] { chamar(acoes.ExecutarLote); };
    botao(QStringLiteral("Button7")).onKeyDown = [this](Tecla &t) {
        if (t.codigo == Qt::Key_Return || t.codigo == Qt::Key_Enter) {
            t.consumida = true;
            setFocus(data(QStringLiteral("eData")));
        }
    };
    caixa(QStringLiteral("eRodape")).onClick = [this] { setFocus(edit(QStringLiteral("eCodigo"))); };

    botao(QStringLiteral("btSairEmbalagem")).onClick = [this] {
        painel(QStringLiteral("panEmbalagem")).setVisible(false);
        setFocus(num(QStringLiteral("VlCalculado2")));
    };
    botao(QStringLiteral("Button2")).onClick = [this] {
        Painel &p = painel(QStringLiteral("Panel2"));
        p.setLeft(32);
        p.setVisible(true);
        setFocus(botao(QStringLiteral("Button8")));
    };
    botao(QStringLiteral("Button8")).onClick = [this] { painel(QStringLiteral("Panel2")).setVisible(false); };
}

void TFormPrincipal::FormCreate()
{
    // Without a handler errors go on to the caller, rather than being swallowed.
    if (ambiente_.registrarErro)
        aplicacao().setTratadorErros([this](const std::exception &e) { ambiente_.registrarErro(*this, e); });
    for (const char *n : {"lblProduto", "lblItens", "lblCodigo"})
        rotulo(u(n)).setCaption(QString());
    EditTexto &codigo = edit(QStringLiteral("eCodigo"));
    codigo.alinhadoDireita = true;
    notificar(codigo);
    DesabilitarAreaPromocao();
}

void TFormPrincipal::FormClose()
{
    AIBZEK.desconectar();
    // The session password was kept for reconnecting only; it goes with the window.
    AIBZEK.apagarParametros();
}

void TFormPrincipal::FormKeyDown(Tecla &t)
{
    switch (t.codigo) {
    case Qt::Key_Escape:
        setFocus(edit(QStringLiteral("eCodigo")));
        break;
    case Qt::Key_F5:
        ItemLote = false;
        if (direitos.PermissaoCalculo && botao(QStringLiteral("btGravar")).visible()) {
            // The field being typed in is completed first (ladder, snap, calculation), so the
            // prices saved are the ones the worksheet then shows, and belong together.
            concluirEdicao();
            if (CalculoAlterado)
                chamar(acoes.GravarCalculo);
        }
        break;
    case Qt::Key_F6:
        // btRepetir has no action bound: F6 does nothing, with or without the right.
        break;
    default:
        break;
    }
}

void TFormPrincipal::MostrarStatus(const QString &texto)
{
    Painel &p = painel(QStringLiteral("Panel1"));
    p.setVisible(true);
    p.setLeft(5);
    p.setCaption(texto);
    // The panel alone is painted: the fields a load or a save is writing wait for its end.
    pintarAgora(p);
}

void TFormPrincipal::AtualizarBotoes()
{
    for (const char *n : {"btGravar", "Button5", "btRepetir"})
        notificar(botao(u(n)));
}

void TFormPrincipal::TeclaCampoNumerico(Tecla &t)
{
    AtualizarBotoes();
    NavegarTecla(t);
}

void TFormPrincipal::NavegarTecla(Tecla &t)
{
    if (t.caractere == QLatin1Char('.')) {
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

void TFormPrincipal::SairCampoPreco()
{
    AtualizarBotoes();
    CalculoAlterado = true;
    if (caixa(QStringLiteral("chCalculado")).checked())
        chamar(acoes.Calcular);
}

void TFormPrincipal::UsarCodigoVinculado(const QString &rotuloPrincipal)
{
    EditTexto &codigo = edit(QStringLiteral("eCodigo"));
    codigo.setTexto(rotulo(rotuloPrincipal).caption());
    setFocus(codigo);
}

void TFormPrincipal::vincularRotuloCodigo(Controle &gemeo, const QString &rotuloPrincipal)
{
    rotulo(rotuloPrincipal); // an unknown primary label is a wiring mistake: fail now, not on a click
    gemeo.onClick = [this, rotuloPrincipal] { UsarCodigoVinculado(rotuloPrincipal); };
}

void TFormPrincipal::CodigoDoRotulo()
{
    QString digitos;
    for (QChar c : rotulo(QStringLiteral("lblCodigo")).caption())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    EditTexto &codigo = edit(QStringLiteral("eCodigo"));
    codigo.setTexto(digitos);
    setFocus(codigo);
    codigo.selecionarTudo();
}

void TFormPrincipal::DesabilitarAreaPromocao()
{
    PromocaoArmada = false;
    for (const QString &n : caixasPromocao()) {
        caixa(n).setChecked(false);
        caixa(n).setEnabled(false);
    }
    for (const QString &n : rotulosCodigoVinculado())
        rotulo(n).setEnabled(false);
    for (const QString &n : camposAreaPromocao())
        num(n).setEnabled(false);
}

const std::array<PainelPromocao, 5> &TFormPrincipal::paineisPromocao() { return Promocoes; }

const TFormPrincipal::GradeRodape &TFormPrincipal::gradeRodape() { return CelulasGrade; }

const QStringList &TFormPrincipal::celulasChegada()
{
    static const QStringList l = [] {
        QStringList r;
        for (const char *c : ChegadasRodape)
            r << u(c);
        return r;
    }();
    return l;
}

const std::array<SecaoGeral, 5> &TFormPrincipal::secoesGerais() { return SecoesGerais; }

QString TFormPrincipal::nomeNaSecao(const SecaoGeral &s, const QString &componente)
{
    return u(s.prefixo) + QLatin1Char('_') + componente;
}

const QStringList &TFormPrincipal::caixasPromocao()
{
    static const QStringList l = [] {
        QStringList r;
        for (const PainelPromocao &p : Promocoes)
            r << u(p.caixa);
        return r;
    }();
    return l;
}

const QStringList &TFormPrincipal::rotulosCodigoVinculado()
{
    static const QStringList l = [] {
        QStringList r;
        for (const PainelPromocao &p : Promocoes)
            r << u(p.rotulo);
        return r;
    }();
    return l;
}

const QStringList &TFormPrincipal::camposAreaPromocao()
{
    static const QStringList l = [] {
        QStringList r;
        for (const PainelPromocao &p : Promocoes) {
            for (const char *v : p.valores)
                r << u(v);
            for (const char *q : p.quantidades)
                r << u(q);
        }
        return r;
    }();
    return l;
}
