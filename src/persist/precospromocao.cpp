/*
 * Derives six promotion prices from the worksheet's calculated prices, computes the output cost of
 * one of them and checks prices against the product's minimums. Most ladders climb step by step,
 * each price passed through snap with an earlier price as its floor. DerivarPrecosPromocao joins
 * prices and cost, while PrecosDaTabela gives the prices alone. The object keeps precoX_ between
 * calls, so the 60000 price has to be computed before the 70000 ones for its floor to apply.
 */
#include "persist/precospromocao.h"
#include "worksheet/camposplanilha.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "persist/gravadorproduto.h"
#include "pricing/calculadora.h"
#include "pricing/planilha.h"
#include "stores/faixascodigo.h"
#include "worksheet/formprincipal.h"

namespace {

// Table factors of the 50000 ladder by product group, and the counter factor k by store.
struct FatoresGrupo {
    // These are divisors, so a smaller factor gives a higher price. With P2 at 100, the second
    // group gives 102.56 for P3 and 105.26 for P4 before snapping.
    double a, b, c;
};
constexpr FatoresGrupo FatoresGrupo1{0.99, 0.985, 0.98};
constexpr FatoresGrupo FatoresGrupo2{0.97, 0.975, 0.95};
constexpr double KLojaBike = 1.13;
constexpr double KOutrasLojas = 1.08;

} // namespace

double PrecosPromocao::v(NomeCampo campo) const { return f_.num(campo).valor(); }

double PrecosPromocao::snap(double valor, double piso) const
{
    return Calculadora(f_).AjustarPrecoPadrao(valor, piso);
}

// The 50000 to 80000 prices start 7% below the cash price.
double PrecosPromocao::precoBase() const
{
    const double v1 = v(Campo::VlCalculado1);
    return v1 - v1 * 0.07;
}

double PrecosPromocao::PrecoUnico60000()
{
    // A cash price of 100 gives a base of 93 and 92.07 here before snapping. Each call computes
    // the price again and replaces the stored floor.
    precoX_ = snap(precoBase() * 0.99, 0);
    return *precoX_;
}

std::array<double, 6> PrecosPromocao::PrecosDaTabela(const QString &tabela)
{
    const double v1 = v(Campo::VlCalculado1);
    const double base = precoBase();
    const FatoresGrupo g = f_.atributos.grupo1() ? FatoresGrupo1 : FatoresGrupo2;
    const double k = f_.FlagLojaBike ? KLojaBike : KOutrasLojas;

    // The zeros remain when the table text matches no branch.
    std::array<double, 6> p{};
    if (tabela == QLatin1String("50000")) {
        p[0] = snap(base - base * 0.03, 0);
        p[1] = snap(p[0] / g.a, p[0]);
        p[2] = snap(p[1] / g.b, p[1]);
        p[3] = snap(p[1] / g.c, p[2]); // from P2, with P3 as its floor
        p[4] = snap(p[3] * 1.03, p[3]);
        p[5] = snap(p[3] * k, p[3]);
    } else if (tabela == QLatin1String("60000")) {
        p.fill(PrecoUnico60000());
    } else if (tabela == QLatin1String("70000")) {
        // Without an earlier 60000 calculation on this object the floor is 0.
        p[0] = snap(base, precoX_.value_or(0));
        p[1] = snap(p[0] * 1.01, p[0]);
        p[2] = snap(p[1] * 1.01, p[1]);
        p[3] = snap(p[2] * 1.01, p[2]);
        p[4] = snap(p[3] * 1.03, p[3]);
        p[5] = snap(p[3] * k, p[4]); // floor P5, where 50000 takes P4
    } else if (tabela == QLatin1String("80000")) {
        // Not snapped.
        p[0] = base - base * 0.03;
        // With a cash price of 100, P1 is 90.21 and P2 91.1121. P5 repeats P4, and P6 is 10% above
        // P4 whatever the store.
        p[1] = p[0] * 1.01;
        p[2] = p[1] * 1.01;
        p[3] = p[2] * 1.01;
        p[4] = p[3];
        p[5] = p[3] * 1.1;
    } else if (tabela == QLatin1String("90000")) {
        // This table takes the six worksheet prices themselves instead of the reduced base; each
        // snapped price is the floor of the next, so the order of these lines matters.
        p[0] = snap(v1, 0);
        p[1] = snap(v(Campo::VlCalculado2), p[0]);
        p[2] = snap(v(Campo::VlCalculado3), p[1]);
        p[3] = snap(v(Campo::VlCalculado4), p[2]);
        p[4] = snap(v(Campo::VlBalcao5), p[3]);
        p[5] = snap(v(Campo::VlBalcao6), p[4]);
    }
    return p;
}

PrecosDerivados PrecosPromocao::DerivarPrecosPromocao(const QString &tabela)
{
    PrecosDerivados r;
    r.p = PrecosDaTabela(tabela);
    // Only the five promotion tables have rules; anything else derives nothing.
    const FaixaCodigo *t = FaixasCodigo::porTabela(tabela);
    // An unknown text gives null and the regular table is recognised by address; both return
    // before CustoPromocao could divide by a zero price.
    if (!t || t == &FaixasCodigo::Normal)
        return r;
    // The 80000 cost goes by P2; every other table's by P1.
    r.custo = CustoPromocao(tabela, tabela == QLatin1String("80000") ? r.p[1] : r.p[0]);
    return r;
}

double PrecosPromocao::CustoPromocao(const QString &tabela, double preco)
{
    // The factor scales the taxes. It stays 1 from CAT 100 up; below that it is 0.5 when ePedido
    // equals eNF, otherwise eNF times 1.4 over the price. An eNF of 50 at a price of 100 gives
    // 0.7.
    double fator = 1;
    if (v(Campo::eCAT) < 100) {
        fator = v(Campo::ePedido) == v(Campo::eNF) ? 0.5 : Planilha::dividir(v(Campo::eNF) * 1.4, preco);
    }

    const double ipiSaida = v(Campo::vIPI_Saida);
    // The IPI field already holds an amount, so only the factor applies, not the price.
    const double ipi = ipiSaida > 0 ? ipiSaida * fator : 0;

    double icms = 0;
    if (v(Campo::eICMS_Saida) > 0) {
        const double t = preco * v(Campo::eICMS_Saida) * 0.01;
        // At price 100, rate 18 and factor 0.5 this is 9 less the entry amount. The result may go
        // below zero and then lowers the cost.
        icms = t > 0 ? t * fator - v(Campo::vICMS_Entrada) : t;
    }
    double pis = 0;
    if (v(Campo::ePIS_Saida) > 0) {
        pis = preco * v(Campo::ePIS_Saida) * 0.01 * fator;
        if (v(Campo::vPIS_Entrada) > 0)
            pis -= v(Campo::vPIS_Entrada);
    }
    double cofins = 0;
    if (v(Campo::eCofins_Saida) > 0) {
        cofins = preco * v(Campo::eCofins_Saida) * 0.01 * fator;
        if (v(Campo::vCofins_Entrada) > 0)
            cofins -= v(Campo::vCofins_Entrada);
    }
    const double irpj = v(Campo::eIRPJ) > 0 ? preco * v(Campo::eIRPJ) * 0.01 * fator : 0;
    const double csll = v(Campo::eCSLL) > 0 ? preco * v(Campo::eCSLL) * 0.01 * fator : 0;
    const double d = GravadorProduto(f_).PercentualDespesa(tabela);
    // The expense depends on the table's percentage and the price only; the CAT factor does not
    // touch it.
    const double despesa = d > 0 ? d * preco * 0.01 : d;
    const double previdencia = v(Campo::ePREVIDENCIA) > 0 ? preco * v(Campo::ePREVIDENCIA) * 0.01 * fator : 0;

    return v(Campo::eValorFabrica) + despesa + previdencia + irpj + csll + ipi + icms + pis + cofins;
}

bool PrecosPromocao::ConferirPrecoMinimo(const QString &nome, double p1, double p2, double p3, double p4)
{
    if (!f_.caixa(Campo::ePrecoMinimo).checked())
        return true;
    const double m1 = f_.produto.Preco_Minimo;
    double m2 = f_.produto.Preco_Minimo2;
    if (m1 == 0 && m2 == 0)
        return true;
    // A missing second minimum takes the first, so minimums of 10 and 0 hold all four prices to
    // 10. In the opposite case P1 is compared with 0.
    if (m2 == 0)
        m2 = m1;

    const struct {
        double preco, minimo;
    } comparacoes[] = {{p1, m1}, {p2, m2}, {p3, m2}, {p4, m2}};
    for (int i = 0; i < 4; ++i) {
        const auto &c = comparacoes[i];
        // A price equal to its minimum passes. The first failure ends the check, so one message at
        // most is shown.
        if (c.preco < c.minimo) {
            f_.dialogs().mensagem(TipoMensagem::Simples,
                                  QStringLiteral("O preço %1 da tabela ").arg(i + 1) + nome
                                      + QStringLiteral(" não pode ser menor que o preço mínimo: ")
                                      + FormatoNumero::formatar(c.preco, 2, true) + QStringLiteral(" < ")
                                      + FormatoNumero::formatar(c.minimo, 2, true));
            return false;
        }
    }
    return true;
}
