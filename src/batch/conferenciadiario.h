#pragma once
// The checks an undo makes on a whole journal before its first write. The journal is a
// file anyone who can edit it may have changed, so nothing in it is trusted: every table
// and column must exist in the database with the journal's type (read from Firebird's
// system tables), every value must convert exactly to its column's type (finite doubles,
// real dates and times, integers in range, texts within the column's length, nulls only
// where the column takes them), every row's key must lie in its item's family (a Tabela
// row also by its reference code, or as a row of the "90000" and "NULO" tables, which a
// save deletes whatever their product), its key column must hold that key, the items must
// lie within the run's list, and the user must hold the rights the writes need (the
// calculate right, and the 50000 right for a row of a 50000 code).
//
// The checks go over the entries (items, rows, values), not over the file's form, so a
// journal kept elsewhere goes through them too.
#include "batch/diariolote.h"

class ParConsulta;
struct Direitos;

namespace DiarioLote {

struct LimitesDiario {
    int registrosPorItem = 10000; // rows one item's entry may hold
};

// Throws EDiarioLote with what is wrong and where, at the first fault.
void conferir(const Diario &d, ParConsulta &q, const Direitos &direitos, const LimitesDiario &limites = {});

} // namespace DiarioLote
