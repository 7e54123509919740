#include "common/arredondamento.h"
#include "common/erros.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace Arredondamento {

namespace {

// The steps and scales of the binary rules as literals: 0.01 is the double the rules have
// always divided by, not 10 to the power -2 as computed.
constexpr double Passos[] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
constexpr double Escalas[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

std::size_t casasBinarias(int casas)
{
    if (casas < 0 || casas >= int(std::size(Passos)))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    return std::size_t(casas);
}

// Shortest round-trip decimal text of a finite double: digits without sign, and how many
// of them stand before the point (may be <= 0 or beyond the digits).
struct Decimal {
    bool negativo = false;
    std::string digitos;
    int inteiros = 0;
};

Decimal decompor(double v)
{
    if (!std::isfinite(v))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    Decimal d;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    if (s[0] == '-') {
        d.negativo = true;
        s.erase(0, 1);
    }
    const auto e = s.find('e');
    const int expoente = std::stoi(s.substr(e + 1));
    std::string mantissa = s.substr(0, e);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    d.digitos = mantissa;
    d.inteiros = expoente + 1;
    return d;
}

enum class Empate { LongeDoZero, Par };

// The digits of |d| rounded to `casas` decimals, scaled by 10^casas, without leading zeros
// ("0" for zero).
std::string escalado(const Decimal &d, int casas, Empate empate)
{
    const int manter = d.inteiros + casas; // leading digits kept
    std::string inteiro = "0";
    char seguinte = '0';                   // the first digit dropped
    bool resto = false;                    // a digit other than 0 after it
    if (manter == 0) {
        seguinte = d.digitos[0];
        resto = d.digitos.find_first_not_of('0', 1) != std::string::npos;
    } else if (manter > 0) {
        std::string base = d.digitos;
        if (static_cast<int>(base.size()) < manter)
            base.append(manter - base.size(), '0');
        inteiro = base.substr(0, manter);
        if (static_cast<int>(base.size()) > manter) {
            seguinte = base[manter];
            resto = base.find_first_not_of('0', manter + 1) != std::string::npos;
        }
    }
    const bool sobe = seguinte != '5' ? seguinte > '5'
                                      : empate == Empate::LongeDoZero || resto || (inteiro.back() - '0') % 2 == 1;
    if (sobe) {
        int i = static_cast<int>(inteiro.size()) - 1;
        while (i >= 0 && inteiro[i] == '9')
            inteiro[i--] = '0';
        if (i < 0)
            inteiro.insert(inteiro.begin(), '1');
        else
            ++inteiro[i];
    }
    const auto nz = inteiro.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : inteiro.substr(nz);
}

double lerEscalado(const Escalado &e, int casas)
{
    std::string t = e.digitos;
    if (static_cast<int>(t.size()) <= casas)
        t.insert(0, casas + 1 - t.size(), '0');
    t.insert(t.size() - casas, 1, '.');
    double r = 0;
    std::from_chars(t.data(), t.data() + t.size(), r);
    return e.negativo ? -r : r;
}

Escalado arredondado(double x, int casas, Empate empate)
{
    const Decimal d = decompor(x);
    Escalado e;
    e.digitos = escalado(d, casas, empate);
    e.negativo = d.negativo && e.digitos != "0";
    return e;
}

} // namespace

Escalado decimalMeioLongeDoZeroEscalado(double x, int casas) { return arredondado(x, casas, Empate::LongeDoZero); }

double decimalMeioLongeDoZero(double x, int casas) { return lerEscalado(decimalMeioLongeDoZeroEscalado(x, casas), casas); }

double decimalMeioParaPar(double x, int casas)
{
    const Decimal d = decompor(x);
    if (static_cast<int>(d.digitos.size()) - d.inteiros <= casas)
        return x; // already what the person sees at that many decimals
    return lerEscalado(arredondado(x, casas, Empate::Par), casas);
}

double binarioMeioParaPar(double x, int casas)
{
    const double passo = Passos[casasBinarias(casas)];
    return std::nearbyint(x / passo) * passo;
}

double binarioMeioAcima(double x, int casas)
{
    const double escala = Escalas[casasBinarias(casas)];
    return std::trunc(x * escala + 0.5) / escala;
}

} // namespace Arredondamento
