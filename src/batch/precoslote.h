#pragma once
// The prices of a product row written straight by the batch run without a
// calculation: either as the list gives them (GravarPrecosLote) or derived from one base
// price by the code's band (DefinirPrecosBase). Each write is one statement on the query
// object it is given, so it joins the item's transaction when one is open.
#include "batch/camposlote.h"

#include <QStringList>
#include <array>

class ParConsulta;

using PrecosProduto = std::array<double, Lote::Precos>;

class PrecosLote {
public:
    // lojaBike: the selected store is a bicycle store (FlagLojaBike).
    PrecosLote(ParConsulta &q, bool lojaBike) : q_(q), lojaBike_(lojaBike) {}

    // Dunmir1 .. of the code's row, each rounded to the cent (CentavoPar).
    void GravarPrecosLote(int codigo, const PrecosProduto &precos);

    // The prices derived from the base price (PrecosBase), written as GravarPrecosLote
    // does. A band without a rule of its own derives only price 2 and zeros, and a product
    // must not end up with a price of 0: then nothing is written and the result is false.
    bool DefinirPrecosBase(int codigo, double base);

    // The band rule: NORMAL, 50000 and 70000 codes each have their own steps for prices 1 to
    // 4; every other code gets 0, base, 0, 0. Price 5 = price 4 and price 6 = price 4 · 1.05,
    // except in bicycle stores: price 5 = base · FatorBike(base), price 6 = price 5 · 1.1.
    // Not rounded: the write rounds.
    static PrecosProduto PrecosBase(int codigo, double base, bool lojaBike);

    // Counter factor of the bicycle stores by the base price; a negative base keeps 1.0.
    static double FatorBike(double base);

    // The rounding of the batch's prices: to the cent, halves to the even cent on the
    // shown decimal (Arredondamento::decimalMeioParaPar), so 1.015 gives 1.02 and 1.025
    // gives 1.02. A value that is not finite throws EMathError.
    static double CentavoPar(double valor);

    // The statement of GravarPrecosLote.
    static QStringList comandos();

private:
    ParConsulta &q_;
    bool lojaBike_;
};
