/*
 * Updates a product's row from a saved item, choosing its commission and expense rates from two
 * fixed tables keyed by code band. GravarProduto finds the band of the item's code, asks for both
 * rates and passes them with the item's prices and quantities to LinhaPlanilha::ler, whose result
 * EscritaProduto writes. The expense rule also stands alone as a static overload that takes the
 * product's attributes instead of the worksheet. PropagarCat is a separate write that touches only
 * the CAT.
 */
#include "persist/gravadorproduto.h"
#include "worksheet/camposplanilha.h"
#include "persist/itemgravado.h"
#include "persist/linhaplanilha.h"
#include "persist/linhaproduto.h"
#include "pricing/planilha.h"
#include "stores/faixascodigo.h"
#include "worksheet/formprincipal.h"

namespace {

// Commission by code band: tyres and bicycles, any other product, and tubes (which win
// over the other two).
struct FaixaComissao {
    // Held by reference because the lookups match bands by address; a copied FaixaCodigo would
    // never be found.
    const FaixaCodigo &faixa;
    double pneuBicicleta, outro, camara;
};

const FaixaComissao Comissoes[] = {
    {FaixasCodigo::Normal, 3, 5, 3},
    {FaixasCodigo::T50000, 0.5, 1, 0.5},
    {FaixasCodigo::T60000, 1, 3, 1},
    {FaixasCodigo::T70000, 1, 3, 2},
    {FaixasCodigo::T80000, 3, 5, 2},
    {FaixasCodigo::T90000, 3, 5, 2},
};

// Expense rate by price table: ordinary product, and group 1 (tyres, tubes, lubricants,
// bicycles). A used bicycle outside group 1 pays UsadaBicicleta in every table.
struct DespesaTabela {
    const FaixaCodigo &faixa;
    double outro, grupo1;
};

const DespesaTabela Despesas[] = {
    {FaixasCodigo::Normal, 17, 15},
    {FaixasCodigo::T50000, 13, 10},
    {FaixasCodigo::T60000, 14, 12},
    {FaixasCodigo::T70000, 15, 13},
    {FaixasCodigo::T80000, 16, 13},
    {FaixasCodigo::T90000, 17, 14},
};
constexpr double DespesaPadrao = 17;
constexpr double DespesaBicicletaUsada = 10;

} // namespace

double GravadorProduto::CalcularComissao(int codigo, const QString &nome, const QString &classe)
{
    // Below the first band counts as regular, above the last as the last band (9999999 is
    // a 90000 code like the rest of its band).
    const FaixaCodigo *daFaixa = FaixasCodigo::faixaDesde(codigo);
    // Starting from the regular row covers a lookup that matches nothing below.
    const FaixaComissao *faixa = &Comissoes[0];
    for (const FaixaComissao &c : Comissoes)
        if (&c.faixa == daFaixa)
            faixa = &c;
    // Tested first, so a name with both CAMARA and PNEU takes the tube rate: in the 70000 band 2,
    // not 1.
    if (nome.contains(QLatin1String("CAMARA")))
        return faixa->camara;
    // The name alone is not enough: BICICLETA without PNEU, in a class holding neither BICICLETA
    // nor KIT, falls through to the last rate, 5 instead of 3 in the regular band.
    const bool bicicleta = nome.contains(QLatin1String("BICICLETA"))
                           && (classe.contains(QLatin1String("BICICLETA")) || classe.contains(QLatin1String("KIT")));
    if (nome.contains(QLatin1String("PNEU")) || bicicleta)
        return faixa->pneuBicicleta;
    return faixa->outro;
}

double GravadorProduto::PercentualDespesa(const QString &tabela)
{
    Planilha::bloquear(f_.num(Campo::eDespesas));
    return PercentualDespesa(tabela, f_.atributos);
}

double GravadorProduto::PercentualDespesa(const QString &tabela, const AtributosProduto &atributos)
{
    const FaixaCodigo *faixa = FaixasCodigo::porTabela(tabela);
    const DespesaTabela *linha = nullptr;
    for (const DespesaTabela &d : Despesas)
        if (&d.faixa == faixa)
            linha = &d;
    // Later rules override earlier ones, so the order matters. For "80000" an ordinary product
    // gets 16, a used bicycle 10, and a used bicycle in group 1 gets 13. An unknown table starts
    // at 17 and cannot reach a group 1 rate.
    double valor = linha ? linha->outro : DespesaPadrao;
    if (atributos.FlagBicicletaUsada)
        valor = DespesaBicicletaUsada;
    if (linha && atributos.grupo1())
        valor = linha->grupo1;
    return valor;
}

void GravadorProduto::GravarProduto(const ItemGravado &item)
{
    // A code outside the bands takes the NORMAL expense rate, while the commission looks its band
    // up separately with faixaDesde.
    const FaixaCodigo *faixa = FaixasCodigo::faixaDe(item.codigo);
    if (!faixa)
        faixa = &FaixasCodigo::Normal;
    const double comissao = CalcularComissao(item.codigo, f_.produto.Nome, f_.produto.Classe);
    const double despesa = PercentualDespesa(faixa->codigoTabela());
    const auto &p = item.precos.p;
    const auto &q = item.quant;
    EscritaProduto(f_.Qry_Geral)
        .Atualizar(LinhaPlanilha::ler(f_, LinhaProduto::colunas(),
                                      {{QStringLiteral("Dunmir1"), p[0]},
                                       {QStringLiteral("Dunmir2"), p[1]},
                                       {QStringLiteral("Dunmir3"), p[2]},
                                       {QStringLiteral("Dunmir4"), p[3]},
                                       {QStringLiteral("Dunmir5"), p[4]},
                                       {QStringLiteral("Dunmir6"), p[5]},
                                       {QStringLiteral("Custo_Saida"), item.precos.custo},
                                       {QStringLiteral("Despesa"), despesa},
                                       {QStringLiteral("Quant1"), q[0]},
                                       {QStringLiteral("Quant2"), q[1]},
                                       {QStringLiteral("Quant3"), q[2]},
                                       {QStringLiteral("Quant4"), q[3]},
                                       {QStringLiteral("Comissao"), comissao},
                                       {QStringLiteral("Codigo"), item.codigo}}));
}

void GravadorProduto::PropagarCat(int codigoReferencia, double cat)
{
    // A code that is not regular ends here, before any write.
    if (!FaixasCodigo::regular(codigoReferencia))
        return;
    if (cat == 0)
        cat = 100;
    EscritaProduto(f_.Qry_Geral).AtualizarCat(codigoReferencia, cat);
}
