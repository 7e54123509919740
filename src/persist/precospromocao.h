#pragma once
// Prices of the linked promotion products, derived from the regular product's worksheet
// prices by fixed rules per table; their output cost; and the minimum-price check that
// guards a save. One object serves one save: the single 60000 price, once computed, is
// the floor of the first 70000 price for the rest of that save.
#include "forms/nomecampo.h"
#include "persist/itemgravado.h"

#include <QString>
#include <array>
#include <optional>

class TFormPrincipal;

class PrecosPromocao {
public:
    explicit PrecosPromocao(TFormPrincipal &f) : f_(f) {}

    // P1 .. P6 and the cost of the table "50000" .. "90000".
    PrecosDerivados DerivarPrecosPromocao(const QString &tabela);
    // P1 .. P6 alone, as the minimum-price check compares them: without the cost, a price
    // 1 of 0 cannot fail the save before anything is written.
    std::array<double, 6> PrecosDaTabela(const QString &tabela);
    // The single 60000 price X; computing it makes it the floor of the first 70000 price.
    double PrecoUnico60000();

    // Output cost of a promotion product at price P. Fails on P = 0 when the CAT factor
    // has to divide by it.
    double CustoPromocao(const QString &tabela, double preco);

    // False when a price lies below the product's minimum prices; the message is shown.
    bool ConferirPrecoMinimo(const QString &nome, double p1, double p2, double p3, double p4);

private:
    double snap(double valor, double piso) const;
    double precoBase() const;
    double v(NomeCampo campo) const;

    TFormPrincipal &f_;
    std::optional<double> precoX_;
};
