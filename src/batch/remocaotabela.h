#pragma once
// "Tirar Tabela": removes the listed product families from one promotion table of the
// connected store, one statement and one commit per item the list's filter shows.
#include <QString>

class ListaLote;
class ParConsulta;

namespace RemocaoTabela {

// A choice of the menu: component, caption, and the condition line of the statement.
struct Escolha {
    const char *componente;
    const char *caption;
    const char *condicao;
};
// "TODAS", "50.000" .. "90.000" in the menu's order.
const Escolha (&escolhas())[6];
// The choice of a caption; null for none.
const Escolha *escolha(const QString &caption);

// The statement for a choice; the item's Codigo is the bound parameter Codigo.
QString sqlRemocao(const Escolha &e);

// Runs the statement for every item shown, in list order, each committed on its own, and
// returns how many items were processed. A failure throws; earlier items stay removed.
int remover(const ListaLote &lista, ParConsulta &consulta, const Escolha &e);

} // namespace RemocaoTabela
