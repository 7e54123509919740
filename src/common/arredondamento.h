#pragma once
// Every rounding the module applies to money and percentages, each named by what it does.
// Which kind of value follows which rule, and why, is in docs/architecture.md.
//
// "On the shown decimal": the rule works on the digits of the shortest decimal text that
// reads back as the same double, the number a person sees (2.675 is 2.675 there, though the
// double lies just below it). "On the binary value": the double is scaled and rounded as a
// double, so 1.005, stored as 1.00499999..., is below its tie.
#include <optional>
#include <string>

namespace Arredondamento {

using Regra = double (*)(double);

// Halves away from zero on the shown decimal: 2.675 → 2.68, 1.005 → 1.01, -0.125 → -0.13.
// What every field write does. A value that is not finite fails (EMathError).
double decimalMeioLongeDoZero(double x, int casas);
// The same rounding as the digits of |x| × 10^casas ("268" for 2.675 at two decimals, "0"
// when it rounds to zero) and the sign (never negative for zero): for the texts of fields.
struct Escalado {
    bool negativo = false;
    std::string digitos;
};
Escalado decimalMeioLongeDoZeroEscalado(double x, int casas);
// The double nearest the decimal such digits make at `casas` decimals: what their text
// reads back as. Nothing beyond the range of a double.
std::optional<double> valorEscalado(const Escalado &e, int casas);

// Halves to the even last digit on the shown decimal: 1.005 → 1.00, 1.015 → 1.02,
// 0.125 → 0.12. A value with no more decimals than casas comes back as it is. A value
// that is not finite fails (EMathError).
double decimalMeioParaPar(double x, int casas);

// Halves to even on the binary value: x / 10^-casas to the nearest integer, ties to the
// even one, times 10^-casas (1.015 → 1.01, 2.345 → 2.35).
double binarioMeioParaPar(double x, int casas);
// Halves up on the binary value: the integer part of x × 10^casas + 0.5, over 10^casas
// (1.005 → 1.00, 0.125 → 0.13, -0.125 → -0.12).
double binarioMeioAcima(double x, int casas);

} // namespace Arredondamento
