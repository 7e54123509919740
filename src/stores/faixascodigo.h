#pragma once
// The code bands of the price tables: a product code's range names its table, the regular
// table or one of the five promotion tables. The load, the engine, the save, the promotion
// rows and panels and the expense and commission rules all go by this one table.
#include "stores/parconsulta.h"

#include <QString>
#include <array>

struct FaixaCodigo {
    const char *tabela; // "NORMAL", "50000" .. "90000": what the rows and rules store
    const char *nome;   // how the minimum-price messages name the table
    int de, ate;        // code range, both ends included; de is the band's first code
    const char *sigla;  // the product row's tabela column: "NR", "50" .. "90"

    constexpr bool contem(int codigo) const { return codigo >= de && codigo <= ate; }
    QString codigoTabela() const { return QString::fromLatin1(tabela); }
};

namespace FaixasCodigo {

inline constexpr std::array<FaixaCodigo, 6> Todas{{
    {"NORMAL", "NORMAL", 1000000, 4999999, "NR"},
    {"50000", "50.000", 5000000, 5999999, "50"},
    {"60000", "60.000", 6000000, 6999999, "60"},
    {"70000", "70.000", 7000000, 7999999, "70"},
    {"80000", "80.000", 8000000, 8999999, "80"},
    {"90000", "90.000", 9000000, 9999999, "90"},
}};

inline constexpr const FaixaCodigo &Normal = Todas[0];
inline constexpr const FaixaCodigo &T50000 = Todas[1];
inline constexpr const FaixaCodigo &T60000 = Todas[2];
inline constexpr const FaixaCodigo &T70000 = Todas[3];
inline constexpr const FaixaCodigo &T80000 = Todas[4];
inline constexpr const FaixaCodigo &T90000 = Todas[5];

// The band of a code; null below 1000000 and above 9999999.
const FaixaCodigo *faixaDe(int codigo);
// The band of a code with every band read as open upward: a code above 9999999 counts as
// a 90000 code. Null below 1000000. For the rules that give the last band no upper end.
const FaixaCodigo *faixaDesde(int codigo);
// The band with that table code text; null for any other text.
const FaixaCodigo *porTabela(const QString &tabela);
// First code of the band of a table code; 0 for any other text.
int primeiroCodigo(const QString &tabela);
// Table code text and message name of a code's band; empty when it has none.
QString tabelaDe(int codigo);
QString nomeDe(int codigo);
inline bool regular(int codigo) { return Normal.contem(codigo); }

// The ends of the five promotion bands as statement parameters, named after the table:
// :de50000, :ate50000 .. :de90000, :ate90000.
Parametros limitesPromocao();

} // namespace FaixasCodigo
