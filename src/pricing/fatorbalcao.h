#pragma once
// The counter-price factor of the bicycle stores, by price: the ladder takes it for the
// snapped cash price, the batch's base prices for the base price. One table for both.
#include <array>

namespace FatorBalcao {

struct Faixa {
    double ate; // upper bound, excluded; the band starts where the one before it ends (0 first)
    double fator;
};

// clang-format off
inline constexpr std::array<Faixa, 10> Faixas{{
    {1, 2}, {5, 1.5}, {10, 1.3}, {18, 1.2}, {25, 1.13}, {35, 1.1},
    {55, 1.05}, {70, 1.03}, {80, 1.02}, {90, 1.01},
}};
// clang-format on
// From the last upper bound on.
inline constexpr double AcimaDasFaixas = 1;

// The factor of a price. The two users disagree below 0, so the caller says what a
// negative price gets (the ladder 0, the base prices 1).
constexpr double fator(double preco, double seNegativo)
{
    if (preco < 0)
        return seNegativo;
    for (const Faixa &f : Faixas)
        if (preco < f.ate)
            return f.fator;
    return AcimaDasFaixas;
}

} // namespace FatorBalcao
