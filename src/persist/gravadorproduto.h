#pragma once
// The product row of a save: prices, out-of-state and previous prices, costs, quantities,
// commission and expense rate of one code; and the CAT of a whole family.
#include <QString>

class TFormPrincipal;

class GravadorProduto {
public:
    explicit GravadorProduto(TFormPrincipal &f) : f_(f) {}

    // Updates the Produtos row of the code (no row: nothing changes). Prices and cost come
    // from the caller, everything else from the worksheet as it stands.
    void GravarProduto(int codigo, int quant1, int quant2, int quant3, int quant4, double p1, double p2,
                       double p3, double p4, double p5, double p6, double custo);

    // Commission rate by code band, tyres and bicycles, and tubes.
    static double CalcularComissao(int codigo, const QString &nome, const QString &classe);

    // Expense rate of a price table for the loaded product. The rule, not the user, sets
    // the expenses: every call also locks eDespesas.
    double PercentualDespesa(const QString &tabela);

    // Stores the CAT (0 counts as 100) in every product of a regular reference code.
    void PropagarCat(int codigoReferencia, double cat);

private:
    TFormPrincipal &f_;
};
