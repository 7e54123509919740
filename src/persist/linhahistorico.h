#pragma once
// The history row a save writes next to each product row (table Calculo, one row per
// code, the latest calculation): its 64 columns declared once, and the statement.
#include "persist/colunas.h"

class ParConsulta;

namespace LinhaHistorico {

// Every column of Calculo, in statement order.
const Colunas &colunas();

} // namespace LinhaHistorico

class EscritaHistorico {
public:
    explicit EscritaHistorico(ParConsulta &q) : q_(q) {}

    // "Update or Insert Into Calculo" with every column, "MATCHING (codigo)": a new save
    // of the code replaces its row. Code 0 (a linked code that is not a number) writes
    // nothing.
    void Gravar(const ValoresLinha &linha);

private:
    ParConsulta &q_;
};
