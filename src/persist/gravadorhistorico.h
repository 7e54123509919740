#pragma once
// The history row of a save: the calculation that produced a code's prices, in table
// Calculo, one row per code (a new save replaces it), read from the worksheet and
// written by EscritaHistorico.
class TFormPrincipal;
struct ItemGravado;

class GravadorHistorico {
public:
    explicit GravadorHistorico(TFormPrincipal &f) : f_(f) {}

    // Writes the row of the item's code (nothing for code 0). Prices and cost come from
    // the item, the expense rate from its table code; purchase data, rates and values from
    // the worksheet as it stands.
    void GravarHistorico(const ItemGravado &item);

private:
    TFormPrincipal &f_;
};
