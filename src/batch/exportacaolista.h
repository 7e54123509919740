#pragma once
// The export of the batch list into a new workbook, and the list's filters: the export,
// the removal and the grid all walk the items the list's filter shows.
#include "batch/listalote.h"

class ResultadoLote;

#include <QString>

namespace ExportacaoLista {

// The name the export saves under: ".xls" appended to a name without an extension.
QString nomeArquivo(const QString &escolhido);

// One sheet: row 1 the display labels of every field in field order, then one row per
// item the filter shows, in list order, every cell the field's display text. An empty
// list gives an empty sheet. The file is xlsx whatever its extension. Throws EPlanilhaError.
void ExportarExcel(const ListaLote &lista, const QString &arquivo);

// The result table as the result window shows it (its filter, its order): row 1 the
// column titles, then one row per shown item; prices, costs, margins and the change in
// percent as numbers in the format the grid shows them ("#,##0.00", "0.0"), the other
// columns as texts. Throws EPlanilhaError.
void ExportarResultado(const ResultadoLote &resultado, const QString &arquivo);

} // namespace ExportacaoLista

namespace FiltrosLote {

// "Não calculado": Calculado equals "NÃO"; and the expression the menu shows for it.
ListaLote::Filtro naoCalculado();
QString expressaoNaoCalculado();
// "Lucro Negativo": Lucro < 0 (an empty margin is not below 0).
ListaLote::Filtro lucroNegativo();

} // namespace FiltrosLote
