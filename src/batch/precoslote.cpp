#include "batch/precoslote.h"
#include "common/arredondamento.h"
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

// The price columns of a product row, from 0, each bound by its own name.
QString colunaPreco(size_t i) { return QStringLiteral("Dunmir%1").arg(i + 1); }

QString sqlPrecos()
{
    QString atribuicoes;
    for (size_t i = 0; i < std::tuple_size_v<PrecosProduto>; ++i)
        atribuicoes += (i ? QStringLiteral(", ") : QString()) + colunaPreco(i) + QStringLiteral(" = :") + colunaPreco(i);
    return QStringLiteral("Update Produtos set ") + atribuicoes + QStringLiteral(" where Codigo = :Codigo");
}

} // namespace

double PrecosLote::FatorBike(double base)
{
    // A negative base keeps its price: factor 1.
    return FatorBalcao::fator(base, 1.0);
}

PrecosProduto PrecosLote::PrecosBase(int codigo, double x, bool lojaBike)
{
    PrecosProduto p{};
    p[1] = x;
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

double PrecosLote::CentavoPar(double valor)
{
    // The batch writes its prices as the person sees them, ties to the even cent.
    return Arredondamento::decimalMeioParaPar(valor, 2);
}

void PrecosLote::GravarPrecosLote(int codigo, const PrecosProduto &precos)
{
    Parametros parametros;
    for (size_t i = 0; i < precos.size(); ++i)
        parametros.emplace_back(colunaPreco(i), CentavoPar(precos[i]));
    parametros.emplace_back(QStringLiteral("Codigo"), codigo);
    q_.executar(sqlPrecos(), parametros);
}

bool PrecosLote::DefinirPrecosBase(int codigo, double base)
{
    const PrecosProduto precos = PrecosBase(codigo, base, lojaBike_);
    for (double p : precos)
        if (!(CentavoPar(p) > 0))
            return false;
    GravarPrecosLote(codigo, precos);
    return true;
}

QStringList PrecosLote::comandos() { return {sqlPrecos()}; }
