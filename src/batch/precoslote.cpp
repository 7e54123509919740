/*
 * Derives six prices from one base price, rounds them to cents and writes them to the product. The
 * code's price table selects the rule for prices 1, 3 and 4, and the kind of store decides prices
 * 5 and 6. All six are checked before the update, so a product gets the whole set or none of it.
 */
#include "batch/precoslote.h"
#include "common/erros.h"
#include "pricing/fatorbalcao.h"
#include "stores/faixascodigo.h"
#include "stores/parconsulta.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Prices 1 to 4 from the base price x, by band; p3 is at hand for the steps that build
// price 4 on price 3.
struct RegraBase {
    const char *tabela; // FaixaCodigo::tabela
    double (*p1)(double x);
    double (*p3)(double x);
    double (*p4)(double x, double p3);
};

// clang-format off
const RegraBase Regras[] = {
    {"NORMAL", [](double x) { return x - x * 0.045; }, [](double x) { return x + x * 0.025; },
               [](double x, double) { return x + x * 0.05; }},
    {"50000",  [](double x) { return x * 0.97; },      [](double x) { return x / 0.985; },
               [](double, double p3) { return p3 / 0.985; }},
    {"70000",  [](double x) { return x - x * 0.01; },  [](double x) { return x * 1.01; },
               [](double, double p3) { return p3 * 1.01; }},
};
// clang-format on

const RegraBase *regraDe(int codigo)
{
    // Null when the code is in no range, or in a range whose table has no entry in Regras.
    const FaixaCodigo *t = FaixasCodigo::faixaDe(codigo);
    if (!t)
        return nullptr;
    for (const RegraBase &r : Regras)
        if (qstrcmp(r.tabela, t->tabela) == 0)
            return &r;
    return nullptr;
}

} // namespace

double PrecosLote::FatorBike(double base)
{
    // A negative base keeps its price: factor 1.
    return FatorBalcao::fator(base, 1.0);
}

// Price 2 is the base itself. For base 100 in NORMAL outside a bike store the result is 95.5, 100,
// 102.5, 105, 105 and 110.25. Without a rule, prices 1, 3 and 4 stay 0, and outside a bike store
// so do 5 and 6. Nothing is rounded here.
SeisPrecos PrecosLote::PrecosBase(int codigo, double x, bool lojaBike)
{
    SeisPrecos p{0, x, 0, 0, 0, 0};
    if (const RegraBase *r = regraDe(codigo)) {
        p[0] = r->p1(x);
        p[2] = r->p3(x);
        p[3] = r->p4(x, p[2]);
    }
    if (lojaBike) {
        p[4] = x * FatorBike(x);
        p[5] = p[4] * 1.1;
    } else {
        p[4] = p[3];
        p[5] = p[3] * 1.05;
    }
    return p;
}

// Rounds to cents with halves to the even cent, working on the decimal digits because a value such
// as 1.015 has no exact binary form. 1.015 becomes 1.02, and 1.025 becomes 1.02 too.
double PrecosLote::CentavoPar(double valor)
{
    if (!std::isfinite(valor))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    // Shortest round-trip text in plain notation: "1.015", "-0.125", "110.25".
    char buf[400];
    // Fixed notation can run to over 300 characters for very large or very small values, hence the
    // size of the buffer.
    const auto fim = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed).ptr;
    std::string texto(buf, fim);
    const bool negativo = texto.front() == '-';
    if (negativo)
        texto.erase(0, 1);
    const auto ponto = texto.find('.');
    if (ponto == std::string::npos || texto.size() - ponto - 1 <= 2)
        return valor; // already whole cents as the person sees it

    std::string centavos = texto.substr(0, ponto) + texto.substr(ponto + 1, 2); // scaled by 100
    const char seguinte = texto[ponto + 3];
    const bool restoAlemDaMetade = texto.find_first_not_of('0', ponto + 4) != std::string::npos;
    const bool impar = (centavos.back() - '0') % 2 == 1;
    // A 5 followed by any other nonzero digit is above the half and goes up; an exact half goes up
    // only from an odd cent.
    const bool sobe = seguinte > '5' || (seguinte == '5' && (restoAlemDaMetade || impar));
    if (sobe) {
        // Carries through the nines: 9.996 gives "999", which turns into "000" and gets a leading
        // 1, so the result is 10.00.
        int i = static_cast<int>(centavos.size()) - 1;
        while (i >= 0 && centavos[i] == '9')
            centavos[i--] = '0';
        if (i < 0)
            centavos.insert(centavos.begin(), '1');
        else
            ++centavos[i];
    }
    const std::string decimal = centavos.substr(0, centavos.size() - 2) + '.' + centavos.substr(centavos.size() - 2);
    double r = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), r);
    // A negative value that rounds to nothing, such as -0.001, returns plain 0 instead of negative
    // zero.
    return negativo && r != 0 ? -r : r;
}

// Builds one update that sets Dunmir1 to Dunmir6 through parameters of the same names; the
// unrounded prices are brought to cents here.
void PrecosLote::GravarPrecosLote(int codigo, const SeisPrecos &precos)
{
    Parametros parametros;
    QString atribuicoes;
    for (int i = 0; i < 6; ++i) {
        const QString coluna = QStringLiteral("Dunmir%1").arg(i + 1);
        atribuicoes += (i ? QStringLiteral(", ") : QString()) + coluna + QStringLiteral(" = :") + coluna;
        parametros.emplace_back(coluna, CentavoPar(precos[i]));
    }
    parametros.emplace_back(QStringLiteral("Codigo"), codigo);
    q_.executar(QStringLiteral("Update Produtos set ") + atribuicoes + QStringLiteral(" where Codigo = :Codigo"),
                parametros);
}

bool PrecosLote::DefinirPrecosBase(int codigo, double base)
{
    const SeisPrecos precos = PrecosBase(codigo, base, lojaBike_);
    // Tests the rounded price, since 0.004 is positive but would be stored as 0. A code without a
    // rule has price 1 at 0 and so ends here with false. A price that is not finite throws
    // EMathError, also before anything is written.
    for (double p : precos)
        if (!(CentavoPar(p) > 0))
            return false;
    GravarPrecosLote(codigo, precos);
    return true;
}
