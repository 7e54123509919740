#pragma once
// The store formulas as data: the parts of a formula that are data (purchase-cost variant,
// PIS/COFINS on the sale), keyed by the formula id the store registry (src/stores/lojas.h)
// gives each store with its four store rates. The ICMS rules on the sale are code
// (formulas.cpp), one function per formula.
#include "stores/lojas.h"

class Planilha;

enum class VarianteCusto {
    A, // order + IPI + ICMS + ST + freight
    B, // as C for imported products, otherwise as A
    C, // order + IPI + ICMS + PIS + COFINS + ST + freight
};

// When a formula clears both PIS and COFINS rates on the sale.
enum class ZeraPisCofins { Sempre, Nunca, PneuCamaraOuUsada, PneuCamaraLubrificanteOuUsada };
// Which of the two rate fields the formula locks.
enum class TravaPisCofins { Ambos, Nenhum, SoPneuCamara };

struct Formula {
    const char *nome;
    VarianteCusto variante;
    void (*icmsSaida)(Planilha &); // ICMS on the sale
    double pis, cofins;            // PIS and COFINS rates on the sale
    ZeraPisCofins zera;
    TravaPisCofins trava;
};

namespace Formulas {
// The formula of that id, or null when the table has no row for it.
const Formula *porId(IdFormula id);
} // namespace Formulas
