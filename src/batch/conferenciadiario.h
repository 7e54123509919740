#pragma once
// The checks an undo makes on a whole journal before its first write. The journal is held
// in tables anyone who can write to the database may have changed, so nothing in it is
// trusted: every table and column must exist in the database with the journal's type
// (read from Firebird's system tables), every value must convert exactly to its column's
// type (finite doubles, real dates and times, integers in range, texts within the
// column's length, nulls only where the column takes them), every row's key must lie in
// its item's family (a Tabela row also by its reference code, or as a row of the "90000"
// and "NULO" tables, which a save deletes whatever their product), its key column must
// hold that key (a row inserted or deleted carries it, an altered row only the columns
// that changed), the items must lie within the run's list, and the user must hold the
// rights the writes need (the calculate right, and the 50000 right for a row of a 50000
// code).
//
// The checks go over the entries (items, rows, values), one item at a time, so an undo
// holds only the item it checks.
#include "batch/diariolote.h"

class ParConsulta;
struct Direitos;

namespace DiarioLote {

struct LimitesDiario {
    int registrosPorItem = 10000; // rows one item's entry may hold
};

// Each check throws EDiarioLote with what is wrong and where, at the first fault.
class Conferencia {
public:
    // A column as the database declares it, with the journal type its values take.
    struct Declarada {
        QString nome;  // as the catalogue spells it
        QString tipo;  // empty: a type the journal does not carry
        qlonglong minimo = 0, maximo = 0; // integers
        int tamanho = 0; // texts, in characters (0: no bound)
        bool aceitaNulo = true;
    };

    // The run's own checks (the rights, the list's size) and the tables' columns, read
    // from the database.
    Conferencia(const Diario &d, ParConsulta &q, const Direitos &direitos, const LimitesDiario &limites = {});
    // One item of the run with its rows, in the list's order.
    void conferir(const Item &item);
    // The rows of an item read again, as the undo reads each one before restoring it.
    void conferirRegistros(const Item &item);
    // The column of a journaled table under the name the database gives it: only these
    // names go into the text of an undo's statements.
    const QString &coluna(const TabelaDiario &t, const QString &nome) const;

private:
    const Diario &d_;
    ParConsulta &q_;
    const Direitos &direitos_;
    LimitesDiario limites_;
    std::map<QString, std::map<QString, Declarada>> colunas_;
    int linhaAnterior_ = -1;
};

} // namespace DiarioLote
