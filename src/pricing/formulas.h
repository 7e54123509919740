#pragma once
// The store formulas as data: which formula each store runs with its four store rates,
// and the parts of a formula that are data (purchase-cost variant, PIS/COFINS on the sale).
// The ICMS rules on the sale are code (formulas.cpp), one function per formula.
#include <QString>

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

struct LinhaDespacho {
    const char *loja; // exact store name (UTF-8)
    const Formula *formula;
    double fgts, irpj, csll, previdencia;
};

namespace Formulas {
// The dispatch table, in the order the store name is compared.
const LinhaDespacho *porLoja(const QString &loja);
} // namespace Formulas
