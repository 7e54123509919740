#include "persist/gravadorproduto.h"
#include "persist/tabelapreco.h"
#include "pricing/planilha.h"
#include "worksheet/formprincipal.h"

#include <array>

namespace {

// Commission by code band: tyres and bicycles, any other product, and tubes (which win
// over the other two).
struct FaixaComissao {
    int de, ate;
    double pneuBicicleta, outro, camara;
};

constexpr std::array<FaixaComissao, 5> Comissoes{{
    {0, 4999999, 3, 5, 3},
    {5000000, 5999999, 0.5, 1, 0.5},
    {6000000, 6999999, 1, 3, 1},
    {7000000, 7999999, 1, 3, 2},
    {8000000, 9999998, 3, 5, 2},
}};

// Expense rate by price table: ordinary product, and group 1 (tyres, tubes, lubricants,
// bicycles). A used bicycle outside group 1 pays UsadaBicicleta in every table.
struct DespesaTabela {
    const char *tabela;
    double outro, grupo1;
};

constexpr std::array<DespesaTabela, 6> Despesas{{
    {"NORMAL", 17, 15},
    {"50000", 13, 10},
    {"60000", 14, 12},
    {"70000", 15, 13},
    {"80000", 16, 13},
    {"90000", 17, 14},
}};
constexpr double DespesaPadrao = 17;
constexpr double DespesaBicicletaUsada = 10;

} // namespace

double GravadorProduto::CalcularComissao(int codigo, const QString &nome, const QString &classe)
{
    // Below the first band counts as regular, above the last as the last band (9999999 is
    // a 90000 code like the rest of its band).
    const FaixaComissao *faixa = &Comissoes.front();
    for (const FaixaComissao &c : Comissoes)
        if (codigo >= c.de)
            faixa = &c;
    if (nome.contains(QLatin1String("CAMARA")))
        return faixa->camara;
    const bool bicicleta = nome.contains(QLatin1String("BICICLETA"))
                           && (classe.contains(QLatin1String("BICICLETA")) || classe.contains(QLatin1String("KIT")));
    if (nome.contains(QLatin1String("PNEU")) || bicicleta)
        return faixa->pneuBicicleta;
    return faixa->outro;
}

double GravadorProduto::PercentualDespesa(const QString &tabela)
{
    Planilha::bloquear(f_.num(QStringLiteral("eDespesas")));

    const DespesaTabela *linha = nullptr;
    for (const DespesaTabela &d : Despesas)
        if (tabela == QLatin1String(d.tabela))
            linha = &d;
    double valor = linha ? linha->outro : DespesaPadrao;
    if (f_.atributos.FlagBicicletaUsada)
        valor = DespesaBicicletaUsada;
    if (linha && f_.atributos.grupo1())
        valor = linha->grupo1;
    return valor;
}

void GravadorProduto::GravarProduto(int codigo, int quant1, int quant2, int quant3, int quant4, double p1,
                                    double p2, double p3, double p4, double p5, double p6, double custo)
{
    const auto v = [this](const char *campo) { return f_.num(QLatin1String(campo)).valor(); };
    const TabelaPreco *tabela = TabelasPreco::daFaixa(codigo);
    if (!tabela)
        tabela = &TabelasPreco::Normal;
    const double comissao = CalcularComissao(codigo, f_.produto.Nome, f_.produto.Classe);
    const double despesa = PercentualDespesa(QString::fromLatin1(tabela->codigo));

    const Parametros parametros{
        {QStringLiteral("Dunmir1"), p1},
        {QStringLiteral("Dunmir2"), p2},
        {QStringLiteral("Dunmir3"), p3},
        {QStringLiteral("Dunmir4"), p4},
        {QStringLiteral("Dunmir5"), p5},
        {QStringLiteral("Dunmir6"), p6},
        {QStringLiteral("Pradolino1"), v("vlrFora1")},
        {QStringLiteral("Pradolino2"), v("vlrFora2")},
        {QStringLiteral("Pradolino3"), v("vlrFora3")},
        {QStringLiteral("Pradolino4"), v("vlrFora4")},
        {QStringLiteral("DunmirAnt1"), v("vlAtual1")},
        {QStringLiteral("DunmirAnt2"), v("vlAtual2")},
        {QStringLiteral("DunmirAnt3"), v("vlAtual3")},
        {QStringLiteral("DunmirAnt4"), v("vlAtual4")},
        {QStringLiteral("Cat"), f_.num(QStringLiteral("eCAT")).inteiro()},
        {QStringLiteral("Custo_Filial"), v("eFilial")},
        {QStringLiteral("Custo_Saida"), custo},
        {QStringLiteral("Despesa"), despesa},
        {QStringLiteral("Preco_Fabrica"), v("eValorFabrica")},
        {QStringLiteral("Desconto"), 0.0},
        {QStringLiteral("Quant1"), quant1},
        {QStringLiteral("Quant2"), quant2},
        {QStringLiteral("Quant3"), quant3},
        {QStringLiteral("Quant4"), quant4},
        {QStringLiteral("Comissao"), comissao},
        {QStringLiteral("Dolar_Entrada"), v("eDolarEntrada")},
        {QStringLiteral("Dolar_Entrada_Calculado"), v("eDolarEntradaCalculado")},
    };
    QStringList atribuicoes;
    for (const auto &[coluna, valor] : parametros)
        atribuicoes << coluna + QStringLiteral(" = :") + coluna;
    Parametros todos = parametros;
    todos.emplace_back(QStringLiteral("Codigo"), codigo);
    f_.Qry_Geral.executar(QStringLiteral("Update Produtos Set ") + atribuicoes.join(QStringLiteral(", "))
                              + QStringLiteral(" Where Codigo = :Codigo"),
                          todos);
}

void GravadorProduto::PropagarCat(int codigoReferencia, double cat)
{
    if (!TabelasPreco::regular(codigoReferencia))
        return;
    if (cat == 0)
        cat = 100;
    f_.Qry_Geral.executar(QStringLiteral("Update produtos set cat = :cat where codigo_referencia = :codigo"),
                          {{QStringLiteral("cat"), cat}, {QStringLiteral("codigo"), codigoReferencia}});
}
