#pragma once
// The calculation engine of the worksheet: the store formulas (Calcular), the margin,
// the price ladder with its standard-price snap, the counter margins and the
// out-of-state prices. Everything is read from and written to the worksheet fields, so
// every intermediate value is rounded to its field's decimals before the next step.
//
// Failures: Calcular swallows its own (a step that fails ends the run, the fields written
// so far keep their new values). Everything else throws (EMathError on a zero divisor,
// EConvertError on an unreadable field, EDatabaseError) and lets the event dispatcher
// hand the failure to the window's error handler.
#include <QString>
#include <vector>

class TFormPrincipal;
class ObservadorCalculo;
class Planilha;
struct Formula;

class Calculadora {
public:
    explicit Calculadora(TFormPrincipal &form) : form_(form) {}

    // Sets the window's hooks (acoes.Calcular, acoes.CalcularPrazos) and attaches the
    // calculation's handlers to the worksheet fields (see EventosCalculo).
    static void instalar(TFormPrincipal &f);

    // Runs the selected store's formula on the worksheet. Does nothing for a product code
    // that is not a positive integer; shows a message for a store without a formula.
    void Calcular();
    // The ladder and the formula rehearsed on the worksheet as it stands, as leaving the
    // cash price runs them, every step reported to the observer; no field changes.
    // Failures throw (the formula's own are swallowed as in Calcular).
    void Compor(ObservadorCalculo &observador);

    // 100 − cost × 100 / price, to two decimals with halves to even; 0 for a zero price.
    static double CalcularMargem(double preco, double custo);

    // The standard price nearest to the price (raised to the floor), ties going up; a result
    // equal to a floor above 0 moves one step up. Unchanged when the list is off or empty,
    // or when the price is not strictly between the lowest and the highest standard price.
    double AjustarPrecoPadrao(double preco, double piso) const;
    // The snap itself on a list of standard prices (ascending), without a worksheet.
    static double AjustarPrecoPadrao(const std::vector<double> &lista, double preco, double piso);

    // The instalment and counter prices from the cash price (VlCalculado1).
    void CalcularPrazos();
    // Margins of the two counter prices over the cost of sale; fails on a zero price.
    void CalcularMargemBalcao();
    // Counter price 6 from counter price 5 (entering VlBalcao6 or eDifBalcao2).
    void DerivarBalcao6();
    // The three other out-of-state prices from the 30-day one (leaving vlrFora2).
    void DerivarPrecosFora();
    // The family's regular or out-of-state prices (as chFora says) in the promotion area.
    void ExibirPrecosFamilia();

private:
    void calcular(Planilha &p);
    void calcularPrazos(Planilha &p);
    void executar(Planilha &p, const Formula &f);

    TFormPrincipal &form_;
};
