#pragma once
// A column of a row the save writes, declared once as data: its name, the type it is
// written as, and where its value comes from. The statement, the reading of the worksheet
// and the schema tests all walk the same table.
#include "forms/nomecampo.h"

#include <QString>
#include <QVariant>
#include <vector>

enum class TipoColuna { Inteiro, Real, Texto, Hora, DataHora };

// Where a column's value comes from.
enum class Fonte {
    Gravacao, // handed over by the save: code, prices, cost, computed rates, session values
    Fixo,     // the fixed value `fixo` (text, or a number in a numeric column)
    Campo,    // the value of the worksheet field `origem`
    Inteiro,  // the integer part of the worksheet field `origem` (the digits before the comma)
    Data,     // the date of the picker `origem`, at time 0
    Meio4,    // the worksheet field `origem` rounded half up to four decimals
    Marca,    // the check box `origem`: "S" when checked, "N" otherwise
    Cotacao,  // the dollar group's field `origem`: while the group is hidden, rates are 0
              // and dates 01/01/1900
};

struct Coluna {
    const char *nome;
    TipoColuna tipo;
    Fonte fonte;
    NomeCampo origem{};           // field or check box; none for Gravacao and Fixo
    const char *fixo = nullptr;   // the fixed value of Fixo

    QString nomeColuna() const { return QString::fromLatin1(nome); }
};

using Colunas = std::vector<Coluna>;
// A row to write: one value per column of its table, in table order.
using ValoresLinha = std::vector<QVariant>;

namespace ColunasLinha {

// How the schema reports the type: "integer", "float", "text", "time", "timestamp".
QString nomeTipo(TipoColuna tipo);
// The value of the named column in a row of that table; throws std::logic_error when the
// table has no such column or the row is not one of the table's.
const QVariant &valor(const Colunas &colunas, const ValoresLinha &linha, const char *coluna);
// The columns and values as parameters named like the columns.
std::vector<std::pair<QString, QVariant>> parametros(const Colunas &colunas, const ValoresLinha &linha);

} // namespace ColunasLinha
