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

// The powers of ten a double holds exactly.
constexpr double PotenciasExatas[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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
    char digitos[24];   // at most 17 significant digits
    int quantos = 0;
    int inteiros = 0;
};

Decimal decompor(double v)
{
    if (!std::isfinite(v))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    Decimal d;
    char buf[64];
    const char *fim = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const char *p = buf;
    if (*p == '-') {
        d.negativo = true;
        ++p;
    }
    for (; p < fim && *p != 'e'; ++p)
        if (*p != '.')
            d.digitos[d.quantos++] = *p;
    ++p; // the exponent: a sign, then its digits
    const bool expoenteNegativo = *p == '-';
    int expoente = 0;
    std::from_chars(p + 1, fim, expoente);
    d.inteiros = (expoenteNegativo ? -expoente : expoente) + 1;
    return d;
}

enum class Empate { LongeDoZero, Par };

// The digits of |d| rounded to `casas` decimals, scaled by 10^casas, without leading zeros
// ("0" for zero).
std::string escalado(const Decimal &d, int casas, Empate empate)
{
    const int manter = d.inteiros + casas; // leading digits kept
    // The i-th digit of |d| with zeros beyond its last one.
    const auto digito = [&d](int i) { return i < d.quantos ? d.digitos[i] : '0'; };
    const auto restoNaoNulo = [&d](int de) {
        for (int i = de; i < d.quantos; ++i)
            if (d.digitos[i] != '0')
                return true;
        return false;
    };
    std::string inteiro;
    char seguinte = '0';                   // the first digit dropped
    bool resto = false;                    // a digit other than 0 after it
    if (manter <= 0) {
        inteiro = "0";
        if (manter == 0) {
            seguinte = d.digitos[0];
            resto = restoNaoNulo(1);
        }
    } else {
        inteiro.reserve(std::size_t(manter) + 1);
        for (int i = 0; i < manter; ++i)
            inteiro += digito(i);
        seguinte = digito(manter);
        resto = restoNaoNulo(manter + 1);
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
    if (nz == std::string::npos)
        return std::string("0");
    inteiro.erase(0, nz);
    return inteiro;
}

// The digits as a double (0 beyond the range of one), and whether they fit.
double lerEscalado(const Escalado &e, int casas, bool *cabe = nullptr)
{
    // Up to 15 digits and 22 decimals both the digits and the power of ten are exact
    // doubles, so their quotient is the double nearest the decimal, as reading it gives.
    if (e.digitos.size() <= 15 && casas >= 0 && casas < int(std::size(PotenciasExatas))) {
        if (cabe)
            *cabe = true;
        long long n = 0;
        for (char c : e.digitos)
            n = n * 10 + (c - '0');
        const double r = double(n) / PotenciasExatas[casas];
        return e.negativo ? -r : r;
    }
    std::string t = e.digitos;
    if (static_cast<int>(t.size()) <= casas)
        t.insert(0, casas + 1 - t.size(), '0');
    t.insert(t.size() - casas, 1, '.');
    double r = 0;
    const auto fim = std::from_chars(t.data(), t.data() + t.size(), r);
    if (cabe)
        *cabe = fim.ec == std::errc();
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

std::optional<double> valorEscalado(const Escalado &e, int casas)
{
    bool cabe = false;
    const double r = lerEscalado(e, casas, &cabe);
    return cabe ? std::optional<double>(r) : std::nullopt;
}

double decimalMeioLongeDoZero(double x, int casas) { return lerEscalado(decimalMeioLongeDoZeroEscalado(x, casas), casas); }

double decimalMeioParaPar(double x, int casas)
{
    const Decimal d = decompor(x);
    if (d.quantos - d.inteiros <= casas)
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
