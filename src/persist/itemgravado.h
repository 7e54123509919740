#pragma once
// What a save hands to the writers for one product: the target code, its table, the four
// quantity tiers and the prices with the cost.
#include "worksheet/camposplanilha.h"

#include <QString>
#include <array>

struct PrecosDerivados {
    std::array<double, CamposPlanilha::NumeroPrecos> p{}; // P1 ..: the four prices, then the two counter prices
    double custo = 0;
};

struct ItemGravado {
    int codigo = 0;             // the product written (a linked code for a promotion block)
    QString tabela;             // "NORMAL", "50000" .. "90000": the block that writes it
    std::array<int, 4> quant{}; // Quant1 .. Quant4
    PrecosDerivados precos;
};
