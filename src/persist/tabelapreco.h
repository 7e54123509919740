#pragma once
// The price tables named by the range of a product code: the regular table and the five
// promotion tables. The save, the promotion rows and the expense rule all go by this table.
#include <QString>
#include <array>

struct TabelaPreco {
    const char *codigo; // "NORMAL", "50000" .. "90000": what the rows and rules store
    const char *nome;   // how the minimum-price messages name the table
    int de, ate;        // code range, both ends included

    bool contem(int produto) const { return produto >= de && produto <= ate; }
};

namespace TabelasPreco {

inline constexpr std::array<TabelaPreco, 6> Todas{{
    {"NORMAL", "NORMAL", 1000000, 4999999},
    {"50000", "50.000", 5000000, 5999999},
    {"60000", "60.000", 6000000, 6999999},
    {"70000", "70.000", 7000000, 7999999},
    {"80000", "80.000", 8000000, 8999999},
    {"90000", "90.000", 9000000, 9999999},
}};

inline constexpr const TabelaPreco &Normal = Todas[0];

// The table of a code; null below 1000000 and above 9999999.
const TabelaPreco *daFaixa(int produto);
// The table with that code text; null for any other text.
const TabelaPreco *porCodigo(const QString &codigo);
// Code text and message name of a product code's table; empty when it has none.
QString codigoDe(int produto);
QString nomeDe(int produto);
inline bool regular(int produto) { return Normal.contem(produto); }

} // namespace TabelasPreco
