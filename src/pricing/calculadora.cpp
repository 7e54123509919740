/*
 * Works out the worksheet's prices: the purchase cost, the taxes and expenses on the sale, the
 * resulting cost and margin, and the ladder of term and counter prices. The steps pass values to
 * each other through the fields of one Planilha, so a step sees what earlier ones wrote and their
 * order in executar matters. calcular picks the formula and rates by store, then runs the steps;
 * calcularPrazos builds the ladder from the cash price, snapping to the standard price list when
 * that option is on. Compor runs both as a rehearsal for an observer. An ErroModulo in a formula
 * step other than freight ends the formula there, keeping the fields already written.
 */
#include "pricing/calculadora.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "pricing/eventoscalculo.h"
#include "pricing/fatorbalcao.h"
#include "pricing/formulas.h"
#include "pricing/margem.h"
#include "pricing/planilha.h"
#include "pricing/precosfamilia.h"
#include "stores/faixascodigo.h"
#include "worksheet/formprincipal.h"

#include <algorithm>
#include <vector>

namespace {

// --- Purchase side -----------------------------------------------------------

void ipiEntrada(Planilha &p, const ParSobrescrita &par)
{
    // The field is unlocked first, as an earlier product may have left it locked. Used bicycles,
    // and lubricants in three stores, then lock it at 0.
    const auto &a = p.produto();
    p.desbloquear(Campo::eIPI_Entrada);
    p.w(Campo::vIPI_Entrada, 0);
    if (a.FlagBicicletaUsada
        || (a.FlagLubrificante && (p.loja(Lojas::Lucentra) || p.loja(Lojas::Bervinag) || p.loja(Lojas::Mirto)))) {
        p.bloquear(Campo::eIPI_Entrada);
        p.w(Campo::eIPI_Entrada, 0);
    }
    // A value typed by the user is written last and so wins over the forced zero too.
    if (par.digitado())
        p.w(Campo::eIPI_Entrada, par.ValorAoSair);
    // A rate of 10 on an invoice value of 200 gives 20. With no positive rate the 0 written at the
    // start stands.
    if (p.v(Campo::eIPI_Entrada) > 0)
        p.w(Campo::vIPI_Entrada, p.v(Campo::eIPI_Entrada) / 100 * p.v(Campo::eNF));
    p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::vIPI_Entrada, Campo::eIPI_Entrada, p.v(Campo::eNF));
}

void substituicao(Planilha &p, const ParSobrescrita &par)
{
    // The forced zeros come first and a typed rate after them, so typing overrides both. The
    // result enters the PIS/Cofins and freight bases, and a nonzero rate here also switches off
    // the purchase ICMS.
    const auto &a = p.produto();
    if (a.FlagBicicletaUsada)
        p.w(Campo::eSubstituicao, 0);
    if (p.loja(Lojas::PxArden) && p.legendaContem("BICICLETA") && !a.FlagBicicletaEletrica)
        p.w(Campo::eSubstituicao, 0);
    if (par.digitado())
        p.w(Campo::eSubstituicao, par.ValorAoSair);
    if (p.v(Campo::eSubstituicao) > 0)
        p.w(Campo::vSubstituicao, p.v(Campo::eSubstituicao) / 100 * p.v(Campo::eNF));
    else
        p.w(Campo::vSubstituicao, 0);
    p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::vSubstituicao, Campo::eSubstituicao, p.v(Campo::eNF));
}

void pisCofinsEntrada(Planilha &p)
{
    p.w(Campo::vPIS_Entrada, 0);
    p.w(Campo::vCofins_Entrada, 0);
    if (p.produto().FlagBicicletaUsada) {
        p.w(Campo::ePIS_Entrada, 0);
        p.w(Campo::eCofins_Entrada, 0);
    }
    // The base includes the IPI and substitution values, so both must be worked out before this
    // step. Invoice 100, IPI 10 and substitution 5 give a base of 115, and a PIS rate of 2 gives
    // 2.30.
    const double base = p.v(Campo::eNF) + p.v(Campo::vIPI_Entrada) + p.v(Campo::vSubstituicao);
    if (p.v(Campo::ePIS_Entrada) > 0)
        p.w(Campo::vPIS_Entrada, p.v(Campo::ePIS_Entrada) / 100 * base);
    if (p.v(Campo::eCofins_Entrada) > 0)
        p.w(Campo::vCofins_Entrada, base * (p.v(Campo::eCofins_Entrada) / 100));
    p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::vPIS_Entrada, Campo::ePIS_Entrada, base);
    p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::vCofins_Entrada, Campo::eCofins_Entrada, base);
}

void frete(Planilha &p)
{
    if (p.produto().FlagBicicletaUsada)
        p.w(Campo::eFrete, 0);
    // The freight base is the order value, not the invoice value.
    try {
        const double base = p.v(Campo::ePedido) + p.v(Campo::vSubstituicao) + p.v(Campo::vIPI_Entrada);
        p.w(Campo::vFrete, p.v(Campo::eFrete) / 100 * base);
        p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::vFrete, Campo::eFrete, base);
    } catch (const ErroModulo &) {
        // Unlike in the other steps, an ErroModulo is handled on the spot: the freight becomes 0
        // and the run goes on.
        p.w(Campo::vFrete, 0);
        p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::vFrete, Campo::eFrete);
    }
}

void icmsEntrada(Planilha &p, const ParSobrescrita &par)
{
    // The rate rules run from weakest to strongest, each overwriting the one before: store rules,
    // then the zero for used bicycles or substitution, then the typed rate.
    const auto &a = p.produto();
    p.w(Campo::vICMS_Entrada, 0);
    // The test for a positive rate keeps a product loaded with 0 at 0 instead of raising it to
    // 3.5.
    if (p.loja(Lojas::Dunmir) && a.ProdutoFilo != QLatin1String("M") && !a.FlagLubrificante && p.v(Campo::eICMS_Entrada) > 0)
        p.w(Campo::eICMS_Entrada, 3.5);
    if (p.loja(Lojas::Bervinag) && a.FlagLubrificante)
        p.w(Campo::eICMS_Entrada, 0);
    // Reads the substitution rate, not its value, so substituicao must already have settled that
    // field.
    if (a.FlagBicicletaUsada || p.v(Campo::eSubstituicao) != 0)
        p.w(Campo::eICMS_Entrada, 0);
    if (par.digitado())
        p.w(Campo::eICMS_Entrada, par.ValorAoSair);
    // Substitution is left out of this base, unlike the PIS/Cofins and freight bases.
    const double base = p.v(Campo::eNF) + p.v(Campo::vIPI_Entrada);
    if (p.v(Campo::eICMS_Entrada) > 0)
        p.w(Campo::vICMS_Entrada, p.v(Campo::eICMS_Entrada) / 100 * base);
    p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::vICMS_Entrada, Campo::eICMS_Entrada, base);
}

void valorFabrica(Planilha &p, VarianteCusto variante)
{
    // Variant C adds the purchase PIS and Cofins to the cost, variant B only for origin 1;
    // otherwise they stay out of the sum.
    const bool comPisCofins =
        variante == VarianteCusto::C || (variante == VarianteCusto::B && p.produto().ProdutoOrigem == 1);
    // Summed left to right in this order.
    std::vector<NomeCampo> parcelas{Campo::ePedido, Campo::vIPI_Entrada, Campo::vICMS_Entrada};
    // Inserted between ICMS and substitution. The position matters, because floating-point sums
    // can differ in the last digits when the order changes.
    if (comPisCofins)
        parcelas.insert(parcelas.end(), {Campo::vPIS_Entrada, Campo::vCofins_Entrada});
    parcelas.insert(parcelas.end(), {Campo::vSubstituicao, Campo::vFrete});
    double soma = 0;
    for (NomeCampo campo : parcelas) {
        soma = soma + p.v(campo);
        p.relatar(SecaoCalculo::Compra, PapelPasso::Parcela, campo);
    }
    p.w(Campo::eValorFabrica, soma);
    p.relatar(SecaoCalculo::Compra, PapelPasso::Total, Campo::eValorFabrica);
}

// --- Sale side ---------------------------------------------------------------

void cat(Planilha &p)
{
    // Sets the percentage of the price that impostoRenda and fgts charge on and that reducaoCat
    // applies later, so it must run before them. The base is 100, with 50 in two stores; one of
    // these returns to 100 for tyres and tubes that pass the caption and ProdutoFilo tests.
    const auto &a = p.produto();
    p.bloquear(Campo::eCAT);
    p.w(Campo::eCAT, 100);
    if (p.loja(Lojas::Mirto))
        p.w(Campo::eCAT, 50);
    if (p.loja(Lojas::Tarmelo)) {
        p.w(Campo::eCAT, 50);
        if (p.legendaContem("VIPAL") && a.ProdutoFilo == QLatin1String("M") && (a.FlagCamara || a.FlagPneu))
            p.w(Campo::eCAT, 100);
    }
}

void ipiSaida(Planilha &p)
{
    // The rate is 0 except for origin 1 at one store, which uses half the product's rate. With a
    // product rate of 10, a price of 200 and 4 paid on the purchase, the value is 200 * 0.05 - 4 =
    // 6.
    const auto &a = p.produto();
    p.bloquear(Campo::eIPI_Saida);
    p.w(Campo::eIPI_Saida, 0);
    p.w(Campo::vIPI_Saida, 0);
    if (p.loja(Lojas::Mirto) && a.ProdutoOrigem == 1) {
        const double x = a.IpiSaidaProduto / 2;
        p.w(Campo::eIPI_Saida, x);
        // x itself, not the rounded field; the IPI paid on the purchase is credited.
        if (x > 0)
            p.w(Campo::vIPI_Saida, p.v(Campo::VlCalculado1) * (x / 100) - p.v(Campo::vIPI_Entrada));
    }
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::vIPI_Saida, Campo::eIPI_Saida, p.v(Campo::VlCalculado1));
}

void pisCofinsSaida(Planilha &p, const Formula &f)
{
    // The store's formula decides two things separately: whether the rate fields are locked, and
    // for which products the rates are zeroed.
    const auto &a = p.produto();
    const bool travar = f.trava == TravaPisCofins::Ambos || (f.trava == TravaPisCofins::SoPneuCamara && a.FlagPneuCamara);
    if (travar) {
        p.bloquear(Campo::ePIS_Saida);
        p.bloquear(Campo::eCofins_Saida);
    }
    p.w(Campo::vPIS_Saida, 0);
    p.w(Campo::vCofins_Saida, 0);
    p.w(Campo::ePIS_Saida, f.pis);
    p.w(Campo::eCofins_Saida, f.cofins);
    bool zera = false;
    switch (f.zera) {
    case ZeraPisCofins::Sempre: zera = true; break;
    case ZeraPisCofins::Nunca: break;
    case ZeraPisCofins::PneuCamaraOuUsada: zera = a.FlagPneuCamara || a.FlagBicicletaUsada; break;
    case ZeraPisCofins::PneuCamaraLubrificanteOuUsada:
        zera = a.FlagPneuCamara || a.FlagLubrificante || a.FlagBicicletaUsada;
        break;
    }
    // A zero rate skips both calculations below, so the value stays 0 and does not turn into a
    // negative purchase credit. With a rate of 2, a price of 200 and 1.50 paid on the purchase,
    // PIS comes to 4 - 1.50 = 2.50.
    if (zera) {
        p.w(Campo::ePIS_Saida, 0);
        p.w(Campo::eCofins_Saida, 0);
    }
    // The purchase values are credited; a value may come out negative.
    if (p.v(Campo::ePIS_Saida) > 0)
        p.w(Campo::vPIS_Saida, p.v(Campo::VlCalculado1) / 100 * p.v(Campo::ePIS_Saida) - p.v(Campo::vPIS_Entrada));
    if (p.v(Campo::eCofins_Saida) > 0)
        p.w(Campo::vCofins_Saida, p.v(Campo::VlCalculado1) / 100 * p.v(Campo::eCofins_Saida) - p.v(Campo::vCofins_Entrada));
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::vPIS_Saida, Campo::ePIS_Saida, p.v(Campo::VlCalculado1));
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::vCofins_Saida, Campo::eCofins_Saida, p.v(Campo::VlCalculado1));
}

// IRPJ and CSLL: rate by store, 0 for a used bicycle, on the CAT share of the price.
void impostoRenda(Planilha &p, NomeCampo taxa, NomeCampo valor, double taxaLoja)
{
    p.bloquear(taxa);
    p.w(valor, 0);
    p.w(taxa, taxaLoja);
    if (p.produto().FlagBicicletaUsada)
        p.w(taxa, 0);
    // CAT 50, price 200 and rate 2 give 50 * 200 * 0.01 = 100 as the base and 2 as the tax.
    p.w(valor, p.v(Campo::eCAT) * p.v(Campo::VlCalculado1) * 0.01 * p.v(taxa) * 0.01);
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, valor, taxa, p.v(Campo::eCAT) * p.v(Campo::VlCalculado1) * 0.01);
}

// Expense rates by code band: lower-rate category, general category, tubes.
struct FaixaDespesa {
    // Must refer to the FaixasCodigo constant itself, not a copy, because despesas compares its
    // address.
    const FaixaCodigo &faixa;
    double menor, geral, camara;
};
// clang-format off
const FaixaDespesa FaixasDespesa[] = {
    {FaixasCodigo::Normal, 15, 17, 15},
    {FaixasCodigo::T50000, 10, 13, 10},
    {FaixasCodigo::T60000, 12, 14, 12},
    {FaixasCodigo::T70000, 13, 15, 13},
    {FaixasCodigo::T80000, 13, 15, 13},
    {FaixasCodigo::T90000, 15, 17, 14},
};
// clang-format on
// The last code of the 90000 band has no expense rate: it keeps the loaded one.
constexpr int SemTaxaDespesa = FaixasCodigo::T90000.ate;

void despesas(Planilha &p)
{
    const auto &a = p.produto();
    p.bloquear(Campo::eDespesas);
    p.w(Campo::vDespesas, 0);
    // Tyres and products whose caption starts with one of these words take the lower rate: 10
    // instead of 13 in the 50000 band.
    const bool menor = a.FlagPneu || p.legendaComeca("OLEO") || p.legendaComeca("BICICLETA");
    for (const FaixaDespesa &f : FaixasDespesa) {
        if (!f.faixa.contem(p.codigo()) || p.codigo() == SemTaxaDespesa)
            continue;
        double taxa = menor ? f.menor : f.geral;
        // The 5 for used bicycles holds in the normal band only; in the others they take the
        // ordinary rates.
        if (&f.faixa == &FaixasCodigo::Normal && a.FlagBicicletaUsada)
            taxa = 5;
        // Tested last, so the tube rate replaces whatever was chosen above.
        if (a.FlagCamara)
            taxa = f.camara;
        p.w(Campo::eDespesas, taxa);
        break;
    }
    // Outside every range the loaded expense rate stays.
    if (p.v(Campo::eDespesas) > 0)
        p.w(Campo::vDespesas, p.v(Campo::eDespesas) / 100 * p.v(Campo::VlCalculado1));
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::vDespesas, Campo::eDespesas, p.v(Campo::VlCalculado1));
}

void previdencia(Planilha &p)
{
    p.bloquear(Campo::ePREVIDENCIA);
    p.w(Campo::vPrevidencia, 0);
    // The rate is the store's, copied into the Planilha by calcular. It is charged on the full
    // price here; reducaoCat applies the CAT share afterwards.
    p.w(Campo::ePREVIDENCIA, p.TaxaPrevidencia);
    if (p.produto().FlagBicicletaUsada)
        p.w(Campo::ePREVIDENCIA, 0);
    if (p.v(Campo::ePREVIDENCIA) > 0)
        p.w(Campo::vPrevidencia, p.v(Campo::ePREVIDENCIA) / 100 * p.v(Campo::VlCalculado1));
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::vPrevidencia, Campo::ePREVIDENCIA, p.v(Campo::VlCalculado1));
}

void fgts(Planilha &p)
{
    // The CAT share is already in this value, which is why reducaoCat leaves it out. CAT 50, price
    // 200 and rate 8 give 8. Used bicycles are charged as well.
    p.w(Campo::eFGTS, p.TaxaFGTS);
    p.w(Campo::vFGTS, 0);
    p.w(Campo::vFGTS, p.v(Campo::eCAT) * p.v(Campo::VlCalculado1) * 0.01 * p.v(Campo::eFGTS) * 0.01);
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::vFGTS, Campo::eFGTS, p.v(Campo::eCAT) * p.v(Campo::VlCalculado1) * 0.01);
}

void reducaoCat(Planilha &p)
{
    // Must run after the values it scales and before custo adds them up. Sale ICMS, expenses and
    // FGTS are not scaled.
    if (p.v(Campo::eCAT) >= 100)
        return;
    // At CAT 50 the factor is 0.5: a value of 4 becomes 2, while a negative one, such as a PIS
    // credit of -1, stays as it is.
    const double f = p.v(Campo::eCAT) / 100;
    // IRPJ and CSLL already carry the factor; they carry it twice after this.
    for (NomeCampo campo : {Campo::vIPI_Saida, Campo::vPIS_Saida, Campo::vCofins_Saida, Campo::vCSLL, Campo::vIRPJ, Campo::vPrevidencia})
        if (p.v(campo) > 0) {
            p.w(campo, p.v(campo) * f);
            p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, campo, {}, 0, f);
        }
}

void custo(Planilha &p)
{
    p.bloquear(Campo::eCusto);
    // The cost is the factory value plus the sale charges as reducaoCat left them. A negative
    // charge lowers it.
    double soma = p.v(Campo::eValorFabrica);
    p.relatar(SecaoCalculo::Venda, PapelPasso::Parcela, Campo::eValorFabrica);
    for (NomeCampo campo : {Campo::vDespesas, Campo::vPrevidencia, Campo::vIRPJ, Campo::vCSLL, Campo::vIPI_Saida, Campo::vICMS_Saida,
                              Campo::vPIS_Saida, Campo::vCofins_Saida, Campo::vFGTS}) {
        soma = soma + p.v(campo);
        p.relatar(SecaoCalculo::Venda, PapelPasso::Parcela, campo);
    }
    p.w(Campo::eCusto, soma);
    p.relatar(SecaoCalculo::Venda, PapelPasso::Total, Campo::eCusto);
}

void filial(Planilha &p)
{
    // The branch value is the factory value plus half of a share of the price and the charges. For
    // origin 1, factory value 100, price 200 and charges 25 it is 100 + (15 + 25) / 2 = 120.
    const auto &a = p.produto();
    p.bloquear(Campo::eFilial);
    double icms = p.v(Campo::vICMS_Saida);
    // Only the local copy is cleared; the ICMS field and the cost keep the full value.
    if (p.loja(Lojas::Bervinag) && a.ProdutoFilo == QLatin1String("M") && a.ProdutoOrigem == 1)
        icms = 0;
    const double f = a.ProdutoOrigem == 1 ? 0.075 : 0.05;
    double encargos = p.v(Campo::vIPI_Saida) + p.v(Campo::vPIS_Saida) + p.v(Campo::vCofins_Saida);
    encargos = encargos + icms + p.v(Campo::vPrevidencia) + p.v(Campo::vCSLL) + p.v(Campo::vFGTS) + p.v(Campo::vIRPJ);
    // The operating expenses do not enter the branch value.
    p.w(Campo::eFilial, p.v(Campo::eValorFabrica) + (p.v(Campo::VlCalculado1) * f + encargos) / 2);
}

void lucro(Planilha &p)
{
    p.bloquear(Campo::eLucro);
    // No guard for a zero price here: the run ends at the division.
    const double margem = Margem::sobrePreco(p.v(Campo::VlCalculado1), p.v(Campo::eCusto), Margem::Arredondar);
    p.w(Campo::eLucro, margem);
    // Read back from the field so that the colour follows the number on screen: a tiny loss that
    // the field rounds to zero shows black, not red.
    const double mostrado = p.v(Campo::eLucro);
    p.corFonte(Campo::eLucro, mostrado < 0 ? Cor::Vermelho : mostrado > 0 ? Cor::Azul : Cor::Preto);
    p.relatar(SecaoCalculo::Margem, PapelPasso::Detalhe, Campo::VlCalculado1);
    p.relatar(SecaoCalculo::Margem, PapelPasso::Detalhe, Campo::eCusto);
    p.relatar(SecaoCalculo::Margem, PapelPasso::Total, Campo::eLucro, {}, p.v(Campo::VlCalculado1));
}

// The ladder gives a negative snapped cash price no counter factor.
constexpr double FatorBalcaoNegativo = 0;

// Ladder divisors: d1 for the 30-day price, d2 for 30/60 days, d3 for 30/60/90 days.
struct Divisores {
    // Dividing by a number below 1 raises the price: 100 / 0.97 is about 103.09.
    double d1, d2, d3;
};
// By code band, for product group 1 and group 2; the 90000 band has no upper end here.
// The 60000 band has no divisors (all six prices equal the cash price); codes below
// 1000000 have no ladder.
struct FaixaPrazos {
    // Matched by address in faixaPrazos, so this too must refer to the FaixasCodigo constant.
    const FaixaCodigo &faixa;
    Divisores grupo1, grupo2;
};
// clang-format off
const FaixaPrazos FaixasPrazos[] = {
    {FaixasCodigo::Normal, {0.97, 0.975, 0.95}, {0.97, 0.95,  0.95}},
    {FaixasCodigo::T50000, {0.99, 0.985, 0.98}, {0.97, 0.975, 0.95}},
    {FaixasCodigo::T70000, {0.97, 0.975, 0.95}, {0.97, 0.95,  0.95}},
    {FaixasCodigo::T80000, {0.99, 0.985, 0.98}, {0.97, 0.975, 0.95}},
    {FaixasCodigo::T90000, {0.97, 0.975, 0.95}, {0.97, 0.95,  0.95}},
};
// clang-format on

const FaixaPrazos *faixaPrazos(int codigo)
{
    // A code in no band, or in a band without a row such as 60000, ends in the null below, which
    // calcularPrazos takes as "no divisors".
    const FaixaCodigo *faixa = FaixasCodigo::faixaDesde(codigo);
    for (const FaixaPrazos &f : FaixasPrazos)
        if (&f.faixa == faixa)
            return &f;
    return nullptr;
}

} // namespace

// Each handler builds a Calculadora for a single call, so nothing carries over between runs except
// what is on the form. The handlers keep a reference to the form and are valid only while it
// exists.
void Calculadora::instalar(TFormPrincipal &f)
{
    f.acoes.Calcular = [&f] { Calculadora(f).Calcular(); };
    f.acoes.CalcularPrazos = [&f] { Calculadora(f).CalcularPrazos(); };
    f.acoes.CalcularMargemBalcao = [&f] { Calculadora(f).CalcularMargemBalcao(); };
    f.acoes.CalcularMargem = [](double preco, double custo) { return Calculadora::CalcularMargem(preco, custo); };
    EventosCalculo::instalar(f);
}

void Calculadora::Calcular()
{
    Planilha p(form_);
    calcular(p);
}

// One Planilha serves both parts, so the formula works on the prices the ladder has just written.
// An ErroModulo in the ladder goes on to the caller, while calcular absorbs its own.
void Calculadora::Compor(ObservadorCalculo &observador)
{
    Planilha p(form_);
    p.ensaiar(observador);
    // In the order leaving the cash price runs them: the ladder, then the formula.
    calcularPrazos(p);
    calcular(p);
}

// Checks that there is something to calculate, loads the store's rates and runs its formula. A
// code that is not a positive whole number ends it silently; a store without a formula brings up a
// message.
void Calculadora::calcular(Planilha &p)
{
    try {
        if (!FormatoNumero::inteiroPositivo(form_.edit(Campo::eCodigo).texto()))
            return;
        const Loja *loja = Lojas::porNome(p.loja());
        // An unknown store and a store whose formula id is not found both end as a null formula,
        // so one test covers them.
        const Formula *formula = loja ? Formulas::porId(loja->formula) : nullptr;
        if (!formula) {
            form_.dialogs().mensagem(TipoMensagem::Simples,
                                     QStringLiteral("Não foi definido cálculos para essa loja.... \rFavor entrar em contato com TI"));
            return;
        }
        // The rates must be in the Planilha before executar, since the tax steps read them from
        // there.
        p.TaxaFGTS = loja->taxas.fgts;
        p.TaxaIRPJ = loja->taxas.irpj;
        p.TaxaCSLL = loja->taxas.csll;
        p.TaxaPrevidencia = loja->taxas.previdencia;
        executar(p, *formula);
    } catch (const ErroModulo &) {
        // A failing step (zero price at the margin, an unreadable field) ends the run
        // without a message; the fields written so far keep their new values.
    }
}

// The order is part of the calculation. IPI and substitution come before the bases that include
// them, substitution also before ICMS, and the factory value after all purchase charges. On the
// sale side CAT comes first, reducaoCat after the charges it scales, and the cost before the
// margin.
void Calculadora::executar(Planilha &p, const Formula &f)
{
    p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::eNF);
    p.relatar(SecaoCalculo::Compra, PapelPasso::Detalhe, Campo::ePedido);
    ipiEntrada(p, form_.parIPI);
    substituicao(p, form_.parST);
    pisCofinsEntrada(p);
    frete(p);
    icmsEntrada(p, form_.parICMS);
    valorFabrica(p, f.variante);
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::eValorFabrica);
    cat(p);
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::eCAT, Campo::eCAT);
    ipiSaida(p);
    // The sale ICMS is the step a formula brings as its own function. custo and filial read
    // vICMS_Saida after it, and no other step here writes that field.
    f.icmsSaida(p);
    pisCofinsSaida(p, f);
    impostoRenda(p, Campo::eIRPJ, Campo::vIRPJ, p.TaxaIRPJ);
    impostoRenda(p, Campo::eCSLL, Campo::vCSLL, p.TaxaCSLL);
    despesas(p);
    previdencia(p);
    fgts(p);
    reducaoCat(p);
    custo(p);
    filial(p);
    lucro(p);
}

// A zero price gives a margin of 0 here, whereas in lucro it ends the run. The rounding mode is
// the same in both.
double Calculadora::CalcularMargem(double preco, double custo)
{
    if (preco == 0)
        return 0;
    return Margem::sobrePreco(preco, custo, Margem::Arredondar);
}

// With the option off the price comes back untouched, and the floor is not applied either.
double Calculadora::AjustarPrecoPadrao(double preco, double piso) const
{
    if (!form_.caixa(Campo::chPrecoPadrao).checked())
        return preco;
    return AjustarPrecoPadrao(form_.ListaPrecosPadrao, preco, piso);
}

// Snaps a price to the nearest entry of an ascending list; the binary searches need that order.
// With 10, 12, 15, 20 and no floor (piso 0), 13 becomes 12. With a floor of 12 it becomes 15,
// because landing exactly on the floor moves the price up.
double Calculadora::AjustarPrecoPadrao(const std::vector<double> &lista, double preco, double piso)
{
    if (lista.empty())
        return preco;
    // Prices at or beyond either end of the list are returned as they came, even when they are
    // below the floor. Past this point the price lies strictly inside the list.
    if (!(preco > lista.front()) || preco >= lista.back())
        return preco;
    const double t = preco < piso ? piso : preco;
    // A floor above the whole list leaves nothing to snap up to: the price stays at the
    // floor rather than falling back below it.
    if (t > lista.back())
        return t;
    // B: largest standard price not above t (t > the smallest here); A: smallest not below t.
    const double a = *std::lower_bound(lista.begin(), lista.end(), t);
    // Stepping back one is valid because t is above the first entry. When t is itself a listed
    // price, a and b are both t.
    const double b = *(std::upper_bound(lista.begin(), lista.end(), t) - 1);
    // A tie goes up: 13.50 between 12 and 15 becomes 15.
    double r = (t - b < a - t) ? b : a;
    // Keeps a ladder step from repeating the price below it. If the lower neighbour was chosen,
    // the upper one replaces it; if the upper one is itself the floor, the next entry is taken.
    // Price 11 with floor 12 starts at 12 and ends at 15.
    if (piso != 0 && r == piso) {
        if (r != a) {
            r = a;
        } else {
            const auto proximo = std::upper_bound(lista.begin(), lista.end(), a);
            // At the end of the list there is no higher entry, so the result stays equal to the
            // floor.
            r = proximo != lista.end() ? *proximo : a;
        }
    }
    return r;
}

void Calculadora::CalcularPrazos()
{
    Planilha p(form_);
    calcularPrazos(p);
}

// Each price is written and then read back as the base or floor of the next, so the order of the
// steps is fixed. In the normal band, group 1, without snapping, a cash price of 100 gives about
// 103.09, 105.73 and 108.52, then 111.78 and 117.20 at the counter.
void Calculadora::calcularPrazos(Planilha &p)
{
    const auto snap = [this](double v, double piso) { return AjustarPrecoPadrao(v, piso); };
    // One price: its origin's value times (or divided by) the factor, snapped above the floor.
    const auto degrau = [&](NomeCampo campo, NomeCampo origem, double base, double fator, bool divisor, double piso) {
        const double bruto = divisor ? Planilha::dividir(base, fator) : base * fator;
        p.w(campo, snap(bruto, piso));
        p.relatar(DegrauEscada{campo, origem, base, fator, divisor, bruto, piso});
    };
    using namespace Campo;
    const int codigo = p.codigo();
    const bool g1 = form_.atributos.grupo1();
    const double v1 = p.v(VlCalculado1);
    // Taken from the cash price before the ladder rewrites that field. It serves as the floor of
    // the 30-day price and as the base of the bicycle store's counter price.
    const double p0 = snap(v1, 0);

    // Returns early, so neither the counter percentages nor the bicycle store rule touch this
    // band.
    if (FaixasCodigo::T60000.contem(codigo)) {
        for (const CamposPlanilha::LinhaPreco &l : CamposPlanilha::Escada)
            degrau(l.calculado, VlCalculado1, v1, 1, false, 0);
        return;
    }
    // Without a row the cash and term prices stay as they are, and the counter prices below still
    // build on VlCalculado4.
    if (const FaixaPrazos *faixa = faixaPrazos(codigo)) {
        const Divisores &d = g1 ? faixa->grupo1 : faixa->grupo2;
        degrau(VlCalculado1, {}, v1, 1, false, 0);
        degrau(VlCalculado2, VlCalculado1, p.v(VlCalculado1), d.d1, true, p0);
        degrau(VlCalculado3, VlCalculado2, p.v(VlCalculado2), d.d2, true, p.v(VlCalculado2));
        // The 30/60/90 price comes from the 30-day price, not from the 30/60 one.
        degrau(VlCalculado4, VlCalculado2, p.v(VlCalculado2), d.d3, true, p.v(VlCalculado3));
    }
    // The first counter price has the 30/60/90 price as its floor, and the second has the first.
    // Both are percentages over VlCalculado4, not over each other.
    degrau(VlBalcao5, VlCalculado4, p.v(VlCalculado4), 1.03, false, p.v(VlCalculado4));
    degrau(VlBalcao6, VlCalculado4, p.v(VlCalculado4), 1.08, false, p.v(VlBalcao5));
    // A bicycle store overwrites the two counter prices just written. In group 1 the second still
    // comes from VlCalculado4; otherwise it is 13% over the first, so 200 gives 226 before
    // snapping.
    if (form_.FlagLojaBike) {
        const double fator = FatorBalcao::fator(p0, FatorBalcaoNegativo);
        // The counter factor applies to the snapped cash price.
        if (g1) {
            degrau(VlBalcao5, VlCalculado1, p0, fator, false, p.v(VlCalculado4));
            degrau(VlBalcao6, VlCalculado4, p.v(VlCalculado4), 1.13, false, p.v(VlBalcao5));
        } else {
            // Floor 0 means none: outside group 1 this price may come out below the 30/60/90
            // price.
            degrau(VlBalcao5, VlCalculado1, p0, fator, false, 0);
            degrau(VlBalcao6, VlBalcao5, p.v(VlBalcao5), 1.13, false, p.v(VlBalcao5));
        }
    }
}

void Calculadora::CalcularMargemBalcao()
{
    // Straight on the fields: it runs at every change of the cost and the counter prices,
    // never in a rehearsal.
    const auto v = [this](NomeCampo c) { return form_.num(c).valor(); };
    // The margin is the part of the counter price left after the cost, in percent: cost 80 and
    // price 100 give 20. A price below the cost gives a negative margin.
    form_.num(Campo::eDifBalcao1).setValor((1 - Planilha::dividir(v(Campo::eCusto), v(Campo::VlBalcao5))) * 100);
    form_.num(Campo::eDifBalcao2).setValor((1 - Planilha::dividir(v(Campo::eCusto), v(Campo::VlBalcao6))) * 100);
}

// Refills the second counter price from the first with its own percentages, not those of the
// ladder, and without snapping: 200 gives 220 in a bicycle store and 210 elsewhere.
void Calculadora::DerivarBalcao6()
{
    Planilha p(form_);
    p.w(Campo::VlBalcao6, p.v(Campo::VlBalcao5) * (form_.FlagLojaBike ? 1.1 : 1.05));
}

// vlrFora2 is the price the other three are worked out from: 200 gives 191, 205 and 210.
void Calculadora::DerivarPrecosFora()
{
    Planilha p(form_);
    const double v = p.v(Campo::vlrFora2);
    p.w(Campo::vlrFora1, v - v * 4.5 / 100);
    p.w(Campo::vlrFora3, v * 2.5 / 100 + v);
    p.w(Campo::vlrFora4, v * 5 / 100 + v);
}

// Puts the prices of the loaded product's family into the promotion panels; the check box chooses
// between the out-of-state and the regular prices. Nothing is cleared first, so a panel with no
// matching member keeps what it showed.
void Calculadora::ExibirPrecosFamilia()
{
    const bool fora = form_.caixa(Campo::chFora).checked();
    // The reference code of the loaded product; before any load there is none to match.
    const int referencia =
        FormatoNumero::paraInteiroOu(form_.rotulo(Campo::lblCodigo).caption().trimmed(), 0);
    PrecosFamilia leitura(form_.Qry_Geral);
    Planilha p(form_);
    for (const PrecoFamilia &membro : fora ? leitura.ForaDoEstado(referencia) : leitura.Regulares(referencia)) {
        // Each promotion panel shows its member's code and first price (60000: two prices);
        // the 90000 panel takes every code above its band too.
        const FaixaCodigo *faixa = FaixasCodigo::faixaDesde(membro.codigo);
        // Panel and band are matched by the text of their table name. A code below the bands has
        // none and is not shown, and if two members share a band the later one overwrites the
        // earlier.
        for (const PainelPromocao &painel : TFormPrincipal::paineisPromocao()) {
            if (!faixa || qstrcmp(painel.tabela, faixa->tabela) != 0)
                continue;
            form_.rotulo(painel.rotulo).setCaption(QString::number(membro.codigo));
            p.w(painel.valores[0], membro.preco1);
            // The second price is written only where the panel has a second field, since indexing
            // past the end would be undefined.
            if (painel.valores.size() > 1)
                p.w(painel.valores[1], membro.preco2);
            break;
        }
    }
}
