#pragma once
// The calculation engine of the worksheet: the store formulas (Calcular), the margin,
// the price ladder with its standard-price snap, the counter margins and the
// out-of-state prices. Everything is read from and written to the worksheet fields.
#include <QString>

class TFormPrincipal;
class Planilha;
struct Formula;

class Calculadora {
public:
    explicit Calculadora(TFormPrincipal &form) : form_(form) {}

    // Runs the selected store's formula on the worksheet. Never fails: a step that fails
    // ends the run silently, the fields written so far keep their new values.
    void Calcular();

    // 100 − cost × 100 / price, to two decimals with halves to even; 0 for a zero price.
    static double CalcularMargem(double preco, double custo);

    // The standard price nearest to the price (raised to the floor), ties going up; a result
    // equal to a floor above 0 moves one step up. Unchanged when the list is off or empty,
    // or when the price is not strictly between the lowest and the highest standard price.
    double AjustarPrecoPadrao(double preco, double piso) const;

    // The instalment and counter prices from the cash price (VlCalculado1).
    void CalcularPrazos();
    // Margins of the two counter prices over the cost of sale; fails on a zero price.
    void CalcularMargemBalcao();
    // Counter price 6 from counter price 5 (entering VlBalcao6).
    void DerivarBalcao6();
    // The three other out-of-state prices from the 30-day one (leaving vlrFora2).
    void DerivarPrecosFora();

private:
    void executar(Planilha &p, const Formula &f);

    TFormPrincipal &form_;
};
