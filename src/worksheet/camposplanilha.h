/*
 * Gives the worksheet's components typed names and lines those names up in three tables: price
 * rows, dollar rates, and columns of the stored calculation. It is constant data only, so there is
 * no state to share and no start-up order to mind, and inline lets many source files include it.
 * An identifier and its string are written separately, and the compiler checks only the
 * identifier: a typing error inside the quotes still compiles. The tables are built from the
 * constants, so namespace Campo must stay above CamposPlanilha.
 */
#pragma once
// The component names of the worksheet, declared once, and the tables of fields that the
// worksheet, the load, the engine, the save and the history row all walk. Every lookup
// of a worksheet field names its constant here (TFormPrincipal takes a NomeCampo only),
// so a misspelt or renamed component fails to compile.
#include "forms/nomecampo.h"

#include <array>

namespace Campo {
// clang-format off
inline constexpr NomeCampo eIPI_Entrada{"eIPI_Entrada"};
// From here to vDespesas the names run in pairs, an e field followed by its v field. The two are
// separate components: Calculo keeps ePIS_Entrada in "pis" and vPIS_Entrada in "vlr_pis". A wrong
// first letter therefore still compiles and reaches the other field of the pair.
inline constexpr NomeCampo vIPI_Entrada{"vIPI_Entrada"};
inline constexpr NomeCampo eSubstituicao{"eSubstituicao"};
// Calculo ties this field to the column "vlr_financeiro", not to one named after it;
// "substituicao" belongs to eSubstituicao. A search for the field's name in the database columns
// will miss it.
inline constexpr NomeCampo vSubstituicao{"vSubstituicao"};
inline constexpr NomeCampo ePIS_Entrada{"ePIS_Entrada"};
inline constexpr NomeCampo vPIS_Entrada{"vPIS_Entrada"};
inline constexpr NomeCampo eCofins_Entrada{"eCofins_Entrada"};
inline constexpr NomeCampo vCofins_Entrada{"vCofins_Entrada"};
inline constexpr NomeCampo eFrete{"eFrete"};
inline constexpr NomeCampo vFrete{"vFrete"};
inline constexpr NomeCampo eICMS_Entrada{"eICMS_Entrada"};
// Its column in Calculo is "vlr_icme", one letter away from "vlr_icms", which belongs to
// vICMS_Saida. Swapping them would exchange the entry and exit values without any compile error.
inline constexpr NomeCampo vICMS_Entrada{"vICMS_Entrada"};
// Calculo has no row for this field, though it has one for vIPI_Saida. Of the _Saida fields only
// eICMS_Saida, vICMS_Saida and vIPI_Saida are in that table; the columns "ipi", "pis" and "cofins"
// belong to the _Entrada fields.
inline constexpr NomeCampo eIPI_Saida{"eIPI_Saida"};
inline constexpr NomeCampo vIPI_Saida{"vIPI_Saida"};
inline constexpr NomeCampo eICMS_Saida{"eICMS_Saida"};
inline constexpr NomeCampo vICMS_Saida{"vICMS_Saida"};
inline constexpr NomeCampo ePIS_Saida{"ePIS_Saida"};
inline constexpr NomeCampo vPIS_Saida{"vPIS_Saida"};
inline constexpr NomeCampo eCofins_Saida{"eCofins_Saida"};
inline constexpr NomeCampo vCofins_Saida{"vCofins_Saida"};
inline constexpr NomeCampo eIRPJ{"eIRPJ"};
inline constexpr NomeCampo vIRPJ{"vIRPJ"};
inline constexpr NomeCampo eCSLL{"eCSLL"};
inline constexpr NomeCampo vCSLL{"vCSLL"};
inline constexpr NomeCampo ePREVIDENCIA{"ePREVIDENCIA"};
// The pair differs in case as well as in its first letter: ePREVIDENCIA, but vPrevidencia. Code
// that derives one name from the other by changing the prefix would fail here.
inline constexpr NomeCampo vPrevidencia{"vPrevidencia"};
inline constexpr NomeCampo eFGTS{"eFGTS"};
inline constexpr NomeCampo vFGTS{"vFGTS"};
inline constexpr NomeCampo eDespesas{"eDespesas"};
inline constexpr NomeCampo vDespesas{"vDespesas"};
// The digit at the end of a price name is its row in Escada counted from 1, while the array counts
// from 0: VlCalculado3, vlAtual3, vlDunmir3 and vlrFora3 are together in Escada[2].
inline constexpr NomeCampo VlCalculado1{"VlCalculado1"};
inline constexpr NomeCampo vlAtual1{"vlAtual1"};
inline constexpr NomeCampo vlDunmir1{"vlDunmir1"};
inline constexpr NomeCampo vlrFora1{"vlrFora1"};
inline constexpr NomeCampo VlCalculado2{"VlCalculado2"};
inline constexpr NomeCampo vlAtual2{"vlAtual2"};
inline constexpr NomeCampo vlDunmir2{"vlDunmir2"};
inline constexpr NomeCampo vlrFora2{"vlrFora2"};
inline constexpr NomeCampo VlCalculado3{"VlCalculado3"};
inline constexpr NomeCampo vlAtual3{"vlAtual3"};
inline constexpr NomeCampo vlDunmir3{"vlDunmir3"};
inline constexpr NomeCampo vlrFora3{"vlrFora3"};
inline constexpr NomeCampo VlCalculado4{"VlCalculado4"};
inline constexpr NomeCampo vlAtual4{"vlAtual4"};
inline constexpr NomeCampo vlDunmir4{"vlDunmir4"};
inline constexpr NomeCampo vlrFora4{"vlrFora4"};
// Rows 5 and 6 break the pattern of the first four: VlBalcao takes the place of VlCalculado,
// VlAtual and VlDunmir begin with a capital V, and there is no vlrFora. Building a name from a
// prefix and a row number would therefore miss; go through Escada.
inline constexpr NomeCampo VlBalcao5{"VlBalcao5"};
inline constexpr NomeCampo VlAtual5{"VlAtual5"};
inline constexpr NomeCampo VlDunmir5{"VlDunmir5"};
inline constexpr NomeCampo VlBalcao6{"VlBalcao6"};
inline constexpr NomeCampo VlAtual6{"VlAtual6"};
inline constexpr NomeCampo VlDunmir6{"VlDunmir6"};
// A rate and its date differ only by the Dt after the e. Dolares holds the four pairs, so code
// that needs both should take them from one row there rather than match the names itself.
inline constexpr NomeCampo eDolarNegociado{"eDolarNegociado"};
inline constexpr NomeCampo eDtDolarNegociado{"eDtDolarNegociado"};
inline constexpr NomeCampo eDolarCalculado{"eDolarCalculado"};
inline constexpr NomeCampo eDtDolarCalculado{"eDtDolarCalculado"};
inline constexpr NomeCampo eDolarPago{"eDolarPago"};
inline constexpr NomeCampo eDtDolarPago{"eDtDolarPago"};
inline constexpr NomeCampo eDolarRecalculado{"eDolarRecalculado"};
inline constexpr NomeCampo eDtDolarRecalculado{"eDtDolarRecalculado"};
// Five blocks start here, from cb50000 to cb90000, and they are not alike. The first has three
// eQde fields, the second one, the third four, the fourth one and the last none, so a loop over
// the blocks cannot assume a fixed number of them.
inline constexpr NomeCampo cb50000{"cb50000"};
inline constexpr NomeCampo Label84{"Label84"};
inline constexpr NomeCampo eVlr50{"eVlr50"};
inline constexpr NomeCampo eQde501{"eQde501"};
inline constexpr NomeCampo eQde502{"eQde502"};
inline constexpr NomeCampo eQde503{"eQde503"};
inline constexpr NomeCampo cb60000{"cb60000"};
inline constexpr NomeCampo Label90{"Label90"};
inline constexpr NomeCampo eVlr60{"eVlr60"};
// The suffix is 60 followed by 2: the second eVlr field of the cb60000 block, the only block with
// two. The first one, eVlr60, carries no digit of its own.
inline constexpr NomeCampo eVlr602{"eVlr602"};
inline constexpr NomeCampo eQde60{"eQde60"};
inline constexpr NomeCampo cb70000{"cb70000"};
inline constexpr NomeCampo Label106{"Label106"};
inline constexpr NomeCampo eVlr70{"eVlr70"};
inline constexpr NomeCampo eQde701{"eQde701"};
inline constexpr NomeCampo eQde702{"eQde702"};
inline constexpr NomeCampo eQde703{"eQde703"};
inline constexpr NomeCampo eQde704{"eQde704"};
inline constexpr NomeCampo cb80000{"cb80000"};
inline constexpr NomeCampo Label118{"Label118"};
inline constexpr NomeCampo eVlr80{"eVlr80"};
inline constexpr NomeCampo eQde80{"eQde80"};
inline constexpr NomeCampo cb90000{"cb90000"};
inline constexpr NomeCampo Label121{"Label121"};
inline constexpr NomeCampo eVlr90{"eVlr90"};
// The label numbers are names, not positions: Label37 is followed by Label53 and then Label45, and
// numbers are missing in between. Do not count through them; name the constant wanted.
inline constexpr NomeCampo Label32{"Label32"};
inline constexpr NomeCampo Label33{"Label33"};
inline constexpr NomeCampo Label34{"Label34"};
inline constexpr NomeCampo Label35{"Label35"};
inline constexpr NomeCampo Label36{"Label36"};
inline constexpr NomeCampo Label37{"Label37"};
inline constexpr NomeCampo Label53{"Label53"};
inline constexpr NomeCampo Label45{"Label45"};
inline constexpr NomeCampo Label49{"Label49"};
inline constexpr NomeCampo Label55{"Label55"};
inline constexpr NomeCampo Label73{"Label73"};
inline constexpr NomeCampo Label74{"Label74"};
inline constexpr NomeCampo Label75{"Label75"};
inline constexpr NomeCampo Label77{"Label77"};
inline constexpr NomeCampo Label78{"Label78"};
inline constexpr NomeCampo Label80{"Label80"};
inline constexpr NomeCampo Label83{"Label83"};
inline constexpr NomeCampo Label46{"Label46"};
inline constexpr NomeCampo Label50{"Label50"};
inline constexpr NomeCampo Label54{"Label54"};
inline constexpr NomeCampo Label28{"Label28"};
inline constexpr NomeCampo Label38{"Label38"};
inline constexpr NomeCampo Label39{"Label39"};
inline constexpr NomeCampo Label40{"Label40"};
inline constexpr NomeCampo Label41{"Label41"};
inline constexpr NomeCampo Label42{"Label42"};
inline constexpr NomeCampo Label43{"Label43"};
inline constexpr NomeCampo Label47{"Label47"};
inline constexpr NomeCampo Label51{"Label51"};
inline constexpr NomeCampo Label52{"Label52"};
inline constexpr NomeCampo Label4{"Label4"};
inline constexpr NomeCampo Label5{"Label5"};
inline constexpr NomeCampo Label10{"Label10"};
inline constexpr NomeCampo Label16{"Label16"};
inline constexpr NomeCampo Label18{"Label18"};
inline constexpr NomeCampo Label20{"Label20"};
inline constexpr NomeCampo Label24{"Label24"};
inline constexpr NomeCampo Label12{"Label12"};
inline constexpr NomeCampo Label13{"Label13"};
inline constexpr NomeCampo Label17{"Label17"};
inline constexpr NomeCampo Label15{"Label15"};
// Written with a capital L, unlike lblCodigo or lblTituloChegada. The wrong case in the identifier
// stops the build, but in the string it would not.
inline constexpr NomeCampo LblUltimaChegada{"LblUltimaChegada"};
inline constexpr NomeCampo Label44{"Label44"};
inline constexpr NomeCampo Label48{"Label48"};
inline constexpr NomeCampo Label56{"Label56"};
inline constexpr NomeCampo Label58{"Label58"};
inline constexpr NomeCampo AdvPanel1{"AdvPanel1"};
inline constexpr NomeCampo FCaption{"FCaption"};
inline constexpr NomeCampo eLojas{"eLojas"};
inline constexpr NomeCampo eCodigo{"eCodigo"};
inline constexpr NomeCampo lblCodigo{"lblCodigo"};
inline constexpr NomeCampo lblProduto{"lblProduto"};
inline constexpr NomeCampo eBikeUsada{"eBikeUsada"};
inline constexpr NomeCampo lblItens{"lblItens"};
inline constexpr NomeCampo eProgressBar{"eProgressBar"};
inline constexpr NomeCampo Grupo{"Grupo"};
inline constexpr NomeCampo eData{"eData"};
inline constexpr NomeCampo eDataEntrada{"eDataEntrada"};
inline constexpr NomeCampo eNF{"eNF"};
inline constexpr NomeCampo ePedido{"ePedido"};
inline constexpr NomeCampo eValorFabrica{"eValorFabrica"};
inline constexpr NomeCampo eCAT{"eCAT"};
inline constexpr NomeCampo eCusto{"eCusto"};
// A "vlr_" column does not always mean a v field: this one is kept in "vlr_filial".
inline constexpr NomeCampo eFilial{"eFilial"};
inline constexpr NomeCampo eLucro{"eLucro"};
inline constexpr NomeCampo lblTituloAtual{"lblTituloAtual"};
inline constexpr NomeCampo lblTituloDunmir{"lblTituloDunmir"};
inline constexpr NomeCampo lblTituloFora{"lblTituloFora"};
inline constexpr NomeCampo eDifBalcao1{"eDifBalcao1"};
inline constexpr NomeCampo eDifBalcao2{"eDifBalcao2"};
inline constexpr NomeCampo LabelLucroDunmir{"LabelLucroDunmir"};
inline constexpr NomeCampo chFora{"chFora"};
inline constexpr NomeCampo eQuantMaxima{"eQuantMaxima"};
inline constexpr NomeCampo eDolar{"eDolar"};
// This rate and eDolarEntradaCalculado are not in Dolares, so a walk over that table does not
// reach them.
inline constexpr NomeCampo eDolarEntrada{"eDolarEntrada"};
inline constexpr NomeCampo eDolarEntradaCalculado{"eDolarEntradaCalculado"};
inline constexpr NomeCampo Label57{"Label57"};
inline constexpr NomeCampo Label30{"Label30"};
inline constexpr NomeCampo Label61{"Label61"};
inline constexpr NomeCampo eAutomatico{"eAutomatico"};
inline constexpr NomeCampo ePromoComissao{"ePromoComissao"};
inline constexpr NomeCampo ePromoNumerica{"ePromoNumerica"};
inline constexpr NomeCampo btFlags{"btFlags"};
inline constexpr NomeCampo chCalculado{"chCalculado"};
inline constexpr NomeCampo chPrecoPadrao{"chPrecoPadrao"};
inline constexpr NomeCampo ePrecoMinimo{"ePrecoMinimo"};
inline constexpr NomeCampo eRodape{"eRodape"};
inline constexpr NomeCampo eSTPago{"eSTPago"};
inline constexpr NomeCampo eIcmsPago{"eIcmsPago"};
inline constexpr NomeCampo btCalcular{"btCalcular"};
inline constexpr NomeCampo btGravar{"btGravar"};
inline constexpr NomeCampo btRepetir{"btRepetir"};
inline constexpr NomeCampo Button5{"Button5"};
inline constexpr NomeCampo Button7{"Button7"};
inline constexpr NomeCampo btComposicao{"btComposicao"};
inline constexpr NomeCampo btHistorico{"btHistorico"};
inline constexpr NomeCampo Button1{"Button1"};
inline constexpr NomeCampo Button2{"Button2"};
inline constexpr NomeCampo lblTituloRodape{"lblTituloRodape"};
inline constexpr NomeCampo cTotal{"cTotal"};
inline constexpr NomeCampo lblTituloChegada{"lblTituloChegada"};
inline constexpr NomeCampo lblTituloEstoqueAnterior{"lblTituloEstoqueAnterior"};
inline constexpr NomeCampo lblTituloQuantChegada{"lblTituloQuantChegada"};
inline constexpr NomeCampo lblTituloEstoque{"lblTituloEstoque"};
inline constexpr NomeCampo lblTituloChegadasAnteriores{"lblTituloChegadasAnteriores"};
inline constexpr NomeCampo Label8{"Label8"};
// A batch run's progress line and its "Parar".
inline constexpr NomeCampo lblAndamentoLote{"lblAndamentoLote"};
inline constexpr NomeCampo btPararLote{"btPararLote"};
inline constexpr NomeCampo panEmbalagem{"panEmbalagem"};
inline constexpr NomeCampo eEmbalagem{"eEmbalagem"};
inline constexpr NomeCampo eEstoqueMinimo{"eEstoqueMinimo"};
inline constexpr NomeCampo eEstoqueMaximo{"eEstoqueMaximo"};
inline constexpr NomeCampo btGravarEmbalagem{"btGravarEmbalagem"};
inline constexpr NomeCampo btSairEmbalagem{"btSairEmbalagem"};
inline constexpr NomeCampo Panel2{"Panel2"};
inline constexpr NomeCampo Button8{"Button8"};
inline constexpr NomeCampo Panel1{"Panel1"};
inline constexpr NomeCampo panCompras{"panCompras"};
// clang-format on
} // namespace Campo

namespace CamposPlanilha {

// The price ladder: price field, its caption, current price of the store, head-store price,
// out-of-state price (none for the counter prices).
struct LinhaPreco {
    // Rows of Escada are filled by position, and four of the five members share one type, so two
    // names in the wrong order still compile. The order of the rows counts too: PrecosPrazo stands
    // for the first four, so a new instalment price goes before the counter prices and raises that
    // constant.
    NomeCampo calculado;
    // Points to a string literal, which lives as long as the program and is never freed. "Balcão
    // I" has a letter outside ASCII, so the text must be decoded with the right encoding.
    const char *rotulo;
    NomeCampo atual;
    NomeCampo matriz;
    // The last two rows hold a default-made NomeCampo, which names no component. Code that walks
    // this member must leave those rows out, for instance by stopping at PrecosPrazo.
    NomeCampo fora;
};

// clang-format off
inline constexpr std::array<LinhaPreco, 6> Escada{{
    {Campo::VlCalculado1, "A Vista",       Campo::vlAtual1, Campo::vlDunmir1, Campo::vlrFora1},
    {Campo::VlCalculado2, "30 dias",       Campo::vlAtual2, Campo::vlDunmir2, Campo::vlrFora2},
    {Campo::VlCalculado3, "30 60 dias",    Campo::vlAtual3, Campo::vlDunmir3, Campo::vlrFora3},
    {Campo::VlCalculado4, "30 60 90 dias", Campo::vlAtual4, Campo::vlDunmir4, Campo::vlrFora4},
    {Campo::VlBalcao5,    "Balcão I",      Campo::VlAtual5, Campo::VlDunmir5, NomeCampo{}},
    {Campo::VlBalcao6,    "Balcão I I",    Campo::VlAtual6, Campo::VlDunmir6, NomeCampo{}},
}};
// clang-format on
// The prices of a product: one per ladder row (P1 .. of a save, Dunmir1 .. of the row).
inline constexpr int NumeroPrecos = static_cast<int>(Escada.size());
// The four instalment prices (the ladder without the counter prices).
inline constexpr int PrecosPrazo = 4;

// The dollar rates of the group eDolar: rate, its date picker, caption, and the columns of
// Calculo and of the history row that hold them.
struct LinhaDolar {
    // taxa and data have the same type, as do the three strings after them, so the compiler will
    // not notice a swap within a row.
    NomeCampo taxa;
    NomeCampo data;
    const char *rotulo;
    // The column names repeat the ending of the field: eDolarPago goes with "dola_pago" and
    // eDtDolarPago with "dola_dt_pago". Keep the four entries in step when a rate is added.
    const char *colunaTaxa;
    const char *colunaData;
};

// clang-format off
inline constexpr std::array<LinhaDolar, 4> Dolares{{
    {Campo::eDolarNegociado,   Campo::eDtDolarNegociado,   "Negociado",   "dola_negociado",   "dola_dt_negociado"},
    {Campo::eDolarCalculado,   Campo::eDtDolarCalculado,   "Calculado",   "dola_calculado",   "dola_dt_calculado"},
    {Campo::eDolarPago,        Campo::eDtDolarPago,        "Pago",        "dola_pago",        "dola_dt_pago"},
    {Campo::eDolarRecalculado, Campo::eDtDolarRecalculado, "Recalculado", "dola_recalculado", "dola_dt_recalculado"},
}};
// clang-format on

// The values of the last calculation that go back into the worksheet: a column of Calculo
// and its field. The history row writes these columns from the same fields (a test holds
// the two together).
struct CampoCalculo {
    // The array's size of 20 is written by hand. A row too many fails to compile, but a row too
    // few leaves a last entry with a null coluna, so change the size together with the rows.
    const char *coluna;
    // Both e and v fields appear here, so what is put back includes amounts as well as the entries
    // they stand beside. A field without a row, such as eFGTS, is not covered by this table even
    // when its partner vFGTS is.
    NomeCampo campo;
};

// clang-format off
inline constexpr std::array<CampoCalculo, 20> Calculo{{
    {"nota_fiscal", Campo::eNF},            {"pedido", Campo::ePedido},              {"ipi", Campo::eIPI_Entrada},
    {"substituicao", Campo::eSubstituicao}, {"pis", Campo::ePIS_Entrada},            {"cofins", Campo::eCofins_Entrada},
    {"frete", Campo::eFrete},               {"icm_entrada", Campo::eICMS_Entrada},   {"valor_fabrica", Campo::eValorFabrica},
    {"vlr_filial", Campo::eFilial},         {"icm_saida", Campo::eICMS_Saida},       {"vlr_financeiro", Campo::vSubstituicao},
    {"vlr_pis", Campo::vPIS_Entrada},       {"vlr_cofins", Campo::vCofins_Entrada},  {"vlr_ipi", Campo::vIPI_Entrada},
    {"vlr_frete", Campo::vFrete},           {"vlr_icme", Campo::vICMS_Entrada},      {"vlr_icms", Campo::vICMS_Saida},
    {"vlr_ipi_saida", Campo::vIPI_Saida},   {"vlr_fgts", Campo::vFGTS},
}};
// clang-format on

} // namespace CamposPlanilha
