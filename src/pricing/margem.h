#pragma once
// The margin a price leaves over a cost. The worksheet's margin (the last step of the
// calculation) and CalcularMargem (the load and the history row) are this one rule; they
// differ only in what a zero price does.
#include "common/arredondamento.h"

namespace Margem {

// 100 − cost × 100 / price, in percent of the price, rounded by the rule given. A zero
// price fails (EMathError).
double sobrePreco(double preco, double custo, Arredondamento::Regra arredondar);

// The rounding both margins use: halves to the even hundredth of a percent, on the binary value.
inline constexpr Arredondamento::Regra Arredondar = [](double x) { return Arredondamento::binarioMeioParaPar(x, 2); };

} // namespace Margem
