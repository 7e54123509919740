#pragma once
// "Tirar Tabela": removes the listed product families from one promotion table of the
// connected store, one statement and one commit per item the list's filter shows.
#include "stores/parconsulta.h"

#include <QString>

class ListaLote;
struct FaixaCodigo;

namespace RemocaoTabela {

// A choice of the menu: component, caption, and the code band it removes (null for
// "TODAS": every row of the family but the reference product's own).
struct Escolha {
    const char *componente;
    const char *caption;
    const FaixaCodigo *faixa;
};
// "TODAS", "50.000" .. "90.000" in the menu's order.
const Escolha (&escolhas())[6];
// The choice of a caption; null for none.
const Escolha *escolha(const QString &caption);

// The statement for a choice and its parameters for an item's Codigo (with the band's
// ends, :de and :ate).
QString sqlRemocao(const Escolha &e);
Parametros parametros(const Escolha &e, int codigo);

// Runs the statement for every item shown, in list order, each committed on its own, and
// returns how many items were processed. A failure throws; earlier items stay removed.
int remover(const ListaLote &lista, ParConsulta &consulta, const Escolha &e);

} // namespace RemocaoTabela
