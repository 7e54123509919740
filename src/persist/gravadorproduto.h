#pragma once
// The product row of a save: prices, out-of-state and previous prices, costs, quantities,
// commission and expense rate of one code, read from the worksheet and written by
// EscritaProduto; and the CAT of a whole family.
#include <QString>

class TFormPrincipal;
struct AtributosProduto;
struct ItemGravado;

class GravadorProduto {
public:
    explicit GravadorProduto(TFormPrincipal &f) : f_(f) {}

    // Updates the Produtos row of the item's code (no row: nothing changes). Code,
    // quantities, prices and cost come from the item, everything else from the worksheet
    // as it stands; the expense rate goes by the code's band ("NORMAL" outside them).
    void GravarProduto(const ItemGravado &item);

    // Commission rate by code band, tyres and bicycles, and tubes.
    static double CalcularComissao(int codigo, const QString &nome, const QString &classe);

    // Expense rate of a price table for the loaded product. The rule, not the user, sets
    // the expenses: every call also locks eDespesas.
    double PercentualDespesa(const QString &tabela);
    // The rule itself, for a product with those attributes, without a worksheet (the demo
    // builder's prices).
    static double PercentualDespesa(const QString &tabela, const AtributosProduto &atributos);

    // Stores the CAT (0 counts as 100) in every product of a regular reference code.
    void PropagarCat(int codigoReferencia, double cat);

private:
    TFormPrincipal &f_;
};
