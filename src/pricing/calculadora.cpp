#include "pricing/calculadora.h"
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

namespace {

// --- Purchase side -----------------------------------------------------------

void ipiEntrada(Planilha &p, const ParSobrescrita &par)
{
    const auto &a = p.produto();
    p.desbloquear("eIPI_Entrada");
    p.w("vIPI_Entrada", 0);
    if (a.FlagBicicletaUsada
        || (a.FlagLubrificante && (p.loja("LUÇENTRA") || p.loja("BERVINAG") || p.loja("MIRTO")))) {
        p.bloquear("eIPI_Entrada");
        p.w("eIPI_Entrada", 0);
    }
    if (par.digitado())
        p.w("eIPI_Entrada", par.ValorAoSair);
    if (p.v("eIPI_Entrada") > 0)
        p.w("vIPI_Entrada", p.v("eIPI_Entrada") / 100 * p.v("eNF"));
}

void substituicao(Planilha &p, const ParSobrescrita &par)
{
    const auto &a = p.produto();
    if (a.FlagBicicletaUsada)
        p.w("eSubstituicao", 0);
    if (p.loja("PX-ARDEN") && p.legendaContem("BICICLETA") && !a.FlagBicicletaEletrica)
        p.w("eSubstituicao", 0);
    if (par.digitado())
        p.w("eSubstituicao", par.ValorAoSair);
    if (p.v("eSubstituicao") > 0)
        p.w("vSubstituicao", p.v("eSubstituicao") / 100 * p.v("eNF"));
    else
        p.w("vSubstituicao", 0);
}

void pisCofinsEntrada(Planilha &p)
{
    p.w("vPIS_Entrada", 0);
    p.w("vCofins_Entrada", 0);
    if (p.produto().FlagBicicletaUsada) {
        p.w("ePIS_Entrada", 0);
        p.w("eCofins_Entrada", 0);
    }
    const double base = p.v("eNF") + p.v("vIPI_Entrada") + p.v("vSubstituicao");
    if (p.v("ePIS_Entrada") > 0)
        p.w("vPIS_Entrada", p.v("ePIS_Entrada") / 100 * base);
    if (p.v("eCofins_Entrada") > 0)
        p.w("vCofins_Entrada", base * (p.v("eCofins_Entrada") / 100));
}

void frete(Planilha &p)
{
    if (p.produto().FlagBicicletaUsada)
        p.w("eFrete", 0);
    // The freight base is the order value, not the invoice value.
    try {
        const double base = p.v("ePedido") + p.v("vSubstituicao") + p.v("vIPI_Entrada");
        p.w("vFrete", p.v("eFrete") / 100 * base);
    } catch (const ErroModulo &) {
        p.w("vFrete", 0);
    }
}

void icmsEntrada(Planilha &p, const ParSobrescrita &par)
{
    const auto &a = p.produto();
    p.w("vICMS_Entrada", 0);
    if (p.loja("DUNMIR") && a.ProdutoFilo != QLatin1String("M") && !a.FlagLubrificante && p.v("eICMS_Entrada") > 0)
        p.w("eICMS_Entrada", 3.5);
    if (p.loja("BERVINAG") && a.FlagLubrificante)
        p.w("eICMS_Entrada", 0);
    if (a.FlagBicicletaUsada || p.v("eSubstituicao") != 0)
        p.w("eICMS_Entrada", 0);
    if (par.digitado())
        p.w("eICMS_Entrada", par.ValorAoSair);
    const double base = p.v("eNF") + p.v("vIPI_Entrada");
    if (p.v("eICMS_Entrada") > 0)
        p.w("vICMS_Entrada", p.v("eICMS_Entrada") / 100 * base);
}

void valorFabrica(Planilha &p, VarianteCusto variante)
{
    const bool comPisCofins =
        variante == VarianteCusto::C || (variante == VarianteCusto::B && p.produto().ProdutoOrigem == 1);
    // Summed left to right in this order.
    double soma = p.v("ePedido") + p.v("vIPI_Entrada") + p.v("vICMS_Entrada");
    if (comPisCofins)
        soma = soma + p.v("vPIS_Entrada") + p.v("vCofins_Entrada");
    soma = soma + p.v("vSubstituicao") + p.v("vFrete");
    p.w("eValorFabrica", soma);
}

// --- Sale side ---------------------------------------------------------------

void cat(Planilha &p)
{
    const auto &a = p.produto();
    p.bloquear("eCAT");
    p.w("eCAT", 100);
    if (p.loja("MIRTO"))
        p.w("eCAT", 50);
    if (p.loja("TARMELO")) {
        p.w("eCAT", 50);
        if (p.legendaContem("VIPAL") && a.ProdutoFilo == QLatin1String("M") && (a.FlagCamara || a.FlagPneu))
            p.w("eCAT", 100);
    }
}

void ipiSaida(Planilha &p)
{
    const auto &a = p.produto();
    p.bloquear("eIPI_Saida");
    p.w("eIPI_Saida", 0);
    p.w("vIPI_Saida", 0);
    if (p.loja("MIRTO") && a.ProdutoOrigem == 1) {
        const double x = a.IpiSaidaProduto / 2;
        p.w("eIPI_Saida", x);
        // x itself, not the rounded field; the IPI paid on the purchase is credited.
        if (x > 0)
            p.w("vIPI_Saida", p.v("VlCalculado1") * (x / 100) - p.v("vIPI_Entrada"));
    }
}

void pisCofinsSaida(Planilha &p, const Formula &f)
{
    const auto &a = p.produto();
    const bool travar = f.trava == TravaPisCofins::Ambos || (f.trava == TravaPisCofins::SoPneuCamara && a.FlagPneuCamara);
    if (travar) {
        p.bloquear("ePIS_Saida");
        p.bloquear("eCofins_Saida");
    }
    p.w("vPIS_Saida", 0);
    p.w("vCofins_Saida", 0);
    p.w("ePIS_Saida", f.pis);
    p.w("eCofins_Saida", f.cofins);
    bool zera = false;
    switch (f.zera) {
    case ZeraPisCofins::Sempre: zera = true; break;
    case ZeraPisCofins::Nunca: break;
    case ZeraPisCofins::PneuCamaraOuUsada: zera = a.FlagPneuCamara || a.FlagBicicletaUsada; break;
    case ZeraPisCofins::PneuCamaraLubrificanteOuUsada:
        zera = a.FlagPneuCamara || a.FlagLubrificante || a.FlagBicicletaUsada;
        break;
    }
    if (zera) {
        p.w("ePIS_Saida", 0);
        p.w("eCofins_Saida", 0);
    }
    // The purchase values are credited; a value may come out negative.
    if (p.v("ePIS_Saida") > 0)
        p.w("vPIS_Saida", p.v("VlCalculado1") / 100 * p.v("ePIS_Saida") - p.v("vPIS_Entrada"));
    if (p.v("eCofins_Saida") > 0)
        p.w("vCofins_Saida", p.v("VlCalculado1") / 100 * p.v("eCofins_Saida") - p.v("vCofins_Entrada"));
}

// IRPJ and CSLL: rate by store, 0 for a used bicycle, on the CAT share of the price.
void impostoRenda(Planilha &p, const char *taxa, const char *valor, double taxaLoja)
{
    p.bloquear(taxa);
    p.w(valor, 0);
    p.w(taxa, taxaLoja);
    if (p.produto().FlagBicicletaUsada)
        p.w(taxa, 0);
    p.w(valor, p.v("eCAT") * p.v("VlCalculado1") * 0.01 * p.v(taxa) * 0.01);
}

// Expense rates by code band: lower-rate category, general category, tubes.
struct FaixaDespesa {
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
    p.bloquear("eDespesas");
    p.w("vDespesas", 0);
    const bool menor = a.FlagPneu || p.legendaComeca("OLEO") || p.legendaComeca("BICICLETA");
    for (const FaixaDespesa &f : FaixasDespesa) {
        if (!f.faixa.contem(p.codigo()) || p.codigo() == SemTaxaDespesa)
            continue;
        double taxa = menor ? f.menor : f.geral;
        if (&f.faixa == &FaixasCodigo::Normal && a.FlagBicicletaUsada)
            taxa = 5;
        if (a.FlagCamara)
            taxa = f.camara;
        p.w("eDespesas", taxa);
        break;
    }
    // Outside every range the loaded expense rate stays.
    if (p.v("eDespesas") > 0)
        p.w("vDespesas", p.v("eDespesas") / 100 * p.v("VlCalculado1"));
}

void previdencia(Planilha &p)
{
    p.bloquear("ePREVIDENCIA");
    p.w("vPrevidencia", 0);
    p.w("ePREVIDENCIA", p.TaxaPrevidencia);
    if (p.produto().FlagBicicletaUsada)
        p.w("ePREVIDENCIA", 0);
    if (p.v("ePREVIDENCIA") > 0)
        p.w("vPrevidencia", p.v("ePREVIDENCIA") / 100 * p.v("VlCalculado1"));
}

void fgts(Planilha &p)
{
    p.w("eFGTS", p.TaxaFGTS);
    p.w("vFGTS", 0);
    p.w("vFGTS", p.v("eCAT") * p.v("VlCalculado1") * 0.01 * p.v("eFGTS") * 0.01);
}

void reducaoCat(Planilha &p)
{
    if (p.v("eCAT") >= 100)
        return;
    const double f = p.v("eCAT") / 100;
    // IRPJ and CSLL already carry the factor; they carry it twice after this.
    for (const char *campo : {"vIPI_Saida", "vPIS_Saida", "vCofins_Saida", "vCSLL", "vIRPJ", "vPrevidencia"})
        if (p.v(campo) > 0)
            p.w(campo, p.v(campo) * f);
}

void custo(Planilha &p)
{
    p.bloquear("eCusto");
    double soma = p.v("eValorFabrica");
    for (const char *campo : {"vDespesas", "vPrevidencia", "vIRPJ", "vCSLL", "vIPI_Saida", "vICMS_Saida",
                              "vPIS_Saida", "vCofins_Saida", "vFGTS"})
        soma = soma + p.v(campo);
    p.w("eCusto", soma);
}

void filial(Planilha &p)
{
    const auto &a = p.produto();
    p.bloquear("eFilial");
    double icms = p.v("vICMS_Saida");
    if (p.loja("BERVINAG") && a.ProdutoFilo == QLatin1String("M") && a.ProdutoOrigem == 1)
        icms = 0;
    const double f = a.ProdutoOrigem == 1 ? 0.075 : 0.05;
    double encargos = p.v("vIPI_Saida") + p.v("vPIS_Saida") + p.v("vCofins_Saida");
    encargos = encargos + icms + p.v("vPrevidencia") + p.v("vCSLL") + p.v("vFGTS") + p.v("vIRPJ");
    // The operating expenses do not enter the branch value.
    p.w("eFilial", p.v("eValorFabrica") + (p.v("VlCalculado1") * f + encargos) / 2);
}

void lucro(Planilha &p)
{
    p.bloquear("eLucro");
    // No guard for a zero price here: the run ends at the division.
    const double margem = Margem::sobrePreco(p.v("VlCalculado1"), p.v("eCusto"), Margem::Arredondar);
    p.w("eLucro", margem);
    EditNumero &campo = p.form().num(QStringLiteral("eLucro"));
    const double mostrado = p.v("eLucro");
    campo.setCorFonte(mostrado < 0 ? Cor::Vermelho : mostrado > 0 ? Cor::Azul : Cor::Preto);
}

// The ladder gives a negative snapped cash price no counter factor.
constexpr double FatorBalcaoNegativo = 0;

// Ladder divisors: d1 for the 30-day price, d2 for 30/60 days, d3 for 30/60/90 days.
struct Divisores {
    double d1, d2, d3;
};
// By code band, for product group 1 and group 2; the 90000 band has no upper end here.
// The 60000 band has no divisors (all six prices equal the cash price); codes below
// 1000000 have no ladder.
struct FaixaPrazos {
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
    const FaixaCodigo *faixa = FaixasCodigo::faixaDesde(codigo);
    for (const FaixaPrazos &f : FaixasPrazos)
        if (&f.faixa == faixa)
            return &f;
    return nullptr;
}

} // namespace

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
    try {
        if (!FormatoNumero::inteiroPositivo(form_.edit(QStringLiteral("eCodigo")).texto()))
            return;
        Planilha p(form_);
        const Loja *loja = Lojas::porNome(p.loja());
        const Formula *formula = loja ? Formulas::porId(loja->formula) : nullptr;
        if (!formula) {
            form_.dialogs().mensagem(TipoMensagem::Simples,
                                     QStringLiteral("Não foi definido cálculos para essa loja.... \rFavor entrar em contato com TI"));
            return;
        }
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

void Calculadora::executar(Planilha &p, const Formula &f)
{
    ipiEntrada(p, form_.parIPI);
    substituicao(p, form_.parST);
    pisCofinsEntrada(p);
    frete(p);
    icmsEntrada(p, form_.parICMS);
    valorFabrica(p, f.variante);
    cat(p);
    ipiSaida(p);
    f.icmsSaida(p);
    pisCofinsSaida(p, f);
    impostoRenda(p, "eIRPJ", "vIRPJ", p.TaxaIRPJ);
    impostoRenda(p, "eCSLL", "vCSLL", p.TaxaCSLL);
    despesas(p);
    previdencia(p);
    fgts(p);
    reducaoCat(p);
    custo(p);
    filial(p);
    lucro(p);
}

double Calculadora::CalcularMargem(double preco, double custo)
{
    if (preco == 0)
        return 0;
    return Margem::sobrePreco(preco, custo, Margem::Arredondar);
}

double Calculadora::AjustarPrecoPadrao(double preco, double piso) const
{
    const std::vector<double> &lista = form_.ListaPrecosPadrao;
    if (!form_.caixa(QStringLiteral("chPrecoPadrao")).checked() || lista.empty())
        return preco;
    if (!(preco > lista.front()) || preco >= lista.back())
        return preco;
    const double t = preco < piso ? piso : preco;
    // A floor above the whole list leaves nothing to snap up to: the price stays at the
    // floor rather than falling back below it.
    if (t > lista.back())
        return t;
    // B: largest standard price not above t (t > the smallest here); A: smallest not below t.
    const double a = *std::lower_bound(lista.begin(), lista.end(), t);
    const double b = *(std::upper_bound(lista.begin(), lista.end(), t) - 1);
    double r = (t - b < a - t) ? b : a;
    if (piso != 0 && r == piso) {
        if (r != a) {
            r = a;
        } else {
            const auto proximo = std::upper_bound(lista.begin(), lista.end(), a);
            r = proximo != lista.end() ? *proximo : a;
        }
    }
    return r;
}

void Calculadora::CalcularPrazos()
{
    Planilha p(form_);
    const auto snap = [this](double v, double piso) { return AjustarPrecoPadrao(v, piso); };
    const int codigo = p.codigo();
    const bool g1 = form_.atributos.grupo1();
    const double p0 = snap(p.v("VlCalculado1"), 0);

    if (FaixasCodigo::T60000.contem(codigo)) {
        for (const char *campo : {"VlCalculado1", "VlCalculado2", "VlCalculado3", "VlCalculado4", "VlBalcao5", "VlBalcao6"})
            p.w(campo, p0);
        return;
    }
    if (const FaixaPrazos *faixa = faixaPrazos(codigo)) {
        const Divisores &d = g1 ? faixa->grupo1 : faixa->grupo2;
        p.w("VlCalculado1", p0);
        p.w("VlCalculado2", snap(Planilha::dividir(p.v("VlCalculado1"), d.d1), p0));
        p.w("VlCalculado3", snap(Planilha::dividir(p.v("VlCalculado2"), d.d2), p.v("VlCalculado2")));
        // The 30/60/90 price comes from the 30-day price, not from the 30/60 one.
        p.w("VlCalculado4", snap(Planilha::dividir(p.v("VlCalculado2"), d.d3), p.v("VlCalculado3")));
    }
    p.w("VlBalcao5", snap(p.v("VlCalculado4") * 1.03, p.v("VlCalculado4")));
    p.w("VlBalcao6", snap(p.v("VlCalculado4") * 1.08, p.v("VlBalcao5")));
    if (form_.FlagLojaBike) {
        const double fator = FatorBalcao::fator(p0, FatorBalcaoNegativo);
        if (g1) {
            p.w("VlBalcao5", snap(p0 * fator, p.v("VlCalculado4")));
            p.w("VlBalcao6", snap(p.v("VlCalculado4") * 1.13, p.v("VlBalcao5")));
        } else {
            p.w("VlBalcao5", snap(p0 * fator, 0));
            p.w("VlBalcao6", snap(p.v("VlBalcao5") * 1.13, p.v("VlBalcao5")));
        }
    }
}

void Calculadora::CalcularMargemBalcao()
{
    Planilha p(form_);
    p.w("eDifBalcao1", (1 - Planilha::dividir(p.v("eCusto"), p.v("VlBalcao5"))) * 100);
    p.w("eDifBalcao2", (1 - Planilha::dividir(p.v("eCusto"), p.v("VlBalcao6"))) * 100);
}

void Calculadora::DerivarBalcao6()
{
    Planilha p(form_);
    p.w("VlBalcao6", p.v("VlBalcao5") * (form_.FlagLojaBike ? 1.1 : 1.05));
}

void Calculadora::DerivarPrecosFora()
{
    Planilha p(form_);
    const double v = p.v("vlrFora2");
    p.w("vlrFora1", v - v * 4.5 / 100);
    p.w("vlrFora3", v * 2.5 / 100 + v);
    p.w("vlrFora4", v * 5 / 100 + v);
}

void Calculadora::ExibirPrecosFamilia()
{
    const bool fora = form_.caixa(QStringLiteral("chFora")).checked();
    // The reference code of the loaded product; before any load there is none to match.
    const int referencia =
        FormatoNumero::paraInteiroOu(form_.rotulo(QStringLiteral("lblCodigo")).caption().trimmed(), 0);
    PrecosFamilia leitura(form_.Qry_Geral);
    Planilha p(form_);
    for (const PrecoFamilia &membro : fora ? leitura.ForaDoEstado(referencia) : leitura.Regulares(referencia)) {
        // Each promotion panel shows its member's code and first price (60000: two prices);
        // the 90000 panel takes every code above its band too.
        const FaixaCodigo *faixa = FaixasCodigo::faixaDesde(membro.codigo);
        for (const PainelPromocao &painel : TFormPrincipal::paineisPromocao()) {
            if (!faixa || qstrcmp(painel.tabela, faixa->tabela) != 0)
                continue;
            form_.rotulo(QLatin1String(painel.rotulo)).setCaption(QString::number(membro.codigo));
            p.w(painel.valores[0], membro.preco1);
            if (painel.valores.size() > 1)
                p.w(painel.valores[1], membro.preco2);
            break;
        }
    }
}
