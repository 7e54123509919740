#pragma once
// Rounding rules that the rules of the module name by themselves. A field write has its
// own rule (halves away from zero on the decimal a person sees, FormatoNumero); these are
// the others, passed explicitly where a rule asks for one of them.
#include <cmath>

namespace Arredondamento {

using Regra = double (*)(double);

// To the cent, halves to the even cent: x / 0.01 to the nearest integer, ties to the even
// one, times 0.01.
inline double meioParaPar2(double x) { return std::nearbyint(x / 0.01) * 0.01; }

// To four decimals, halves up: the integer part of x × 10000 + 0.5, over 10000.
inline double meioAcima4(double x) { return std::trunc(x * 10000 + 0.5) / 10000; }

} // namespace Arredondamento
