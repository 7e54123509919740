/*
 * Builds the Calculo row of one saved item and hands it to EscritaHistorico. Values already
 * settled by the save (prices, cost, code, user, batch origin) are named here and passed to
 * LinhaPlanilha::ler with the column list of LinhaHistorico. The margin and the expense rate are
 * worked out on the spot from the item's prices, cost and table, so the row agrees with the item.
 */
#include "persist/gravadorhistorico.h"
#include "persist/gravadorproduto.h"
#include "persist/itemgravado.h"
#include "persist/linhahistorico.h"
#include "persist/linhaplanilha.h"
#include "persist/textobanco.h"
#include "pricing/calculadora.h"
#include "worksheet/formprincipal.h"

#include <QDateTime>

void GravadorHistorico::GravarHistorico(const ItemGravado &item)
{
    // A row that is not written has nothing to read either.
    if (item.codigo == 0)
        return;
    const auto &p = item.precos.p;
    const double custo = item.precos.custo;
    // The item's table decides the rate, so a linked code written under "70000" gets that table's
    // rate. This overload also locks the expenses field on the worksheet.
    const double despesa = GravadorProduto(f_).PercentualDespesa(item.tabela);
    const bool doLote = f_.sessao.itemLote();
    const QString lote = doLote ? QStringLiteral("S") : QStringLiteral("");
    const QString arquivo = doLote ? textoNaoNulo(f_.sessao.planilhaLote()) : QStringLiteral("");

    // Codigo is the item's own code, which in a promotion block is the linked one, while
    // Codigo_Referencia comes from the loaded product. Data carries midnight; the time of day goes
    // to Hora.
    EscritaHistorico(f_.Qry_Geral)
        .Gravar(LinhaPlanilha::ler(f_, LinhaHistorico::colunas(),
                                   {{QStringLiteral("Codigo_Referencia"), f_.produto.Codigo_Referencia},
                                    {QStringLiteral("Data"), QDateTime(QDate::currentDate(), QTime(0, 0))},
                                    {QStringLiteral("Hora"), QTime::currentTime()},
                                    {QStringLiteral("Usuario"), f_.UsuarioSessao},
                                    {QStringLiteral("Despesa"), despesa},
                                    {QStringLiteral("Custo_Saida"), custo},
                                    {QStringLiteral("Lucro"), Calculadora::CalcularMargem(p[0], custo)},
                                    {QStringLiteral("Vlr_AVista"), p[0]},
                                    {QStringLiteral("Vlr_30dd"), p[1]},
                                    {QStringLiteral("Vlr_3060dd"), p[2]},
                                    {QStringLiteral("Vlr_306090dd"), p[3]},
                                    {QStringLiteral("Vlr_BALCAO1"), p[4]},
                                    {QStringLiteral("Vlr_BALCAO2"), p[5]},
                                    {QStringLiteral("Codigo"), item.codigo},
                                    {QStringLiteral("calculo_lote"), lote},
                                    {QStringLiteral("arquivo"), arquivo}}));
}
