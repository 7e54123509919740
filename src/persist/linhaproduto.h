#pragma once
// The product row a save writes (table Produtos, one row per code): its columns declared
// once, the columns a save leaves as they are, and the statements on that table.
#include "persist/colunas.h"
#include <QStringList>

class ParConsulta;

namespace LinhaProduto {

// Written by GravarProduto, in statement order; the key Codigo comes last.
const Colunas &colunas();
// The columns of Produtos that no save writes (master data, taxes, stock, the family's
// Calc_Auto, OBS, Site): with colunas() they are every column of the table, so a new
// column of the schema has to be placed in one of the two.
const QStringList &naoGravadas();

} // namespace LinhaProduto

class EscritaProduto {
public:
    // The statements it runs, for the schema's tests.
    static QStringList comandos();
    explicit EscritaProduto(ParConsulta &q) : q_(q) {}

    // "Update Produtos Set" every column of the row but the key, "Where Codigo = :Codigo".
    // A code without a row changes nothing.
    void Atualizar(const ValoresLinha &linha);
    // The CAT of every product of a reference code.
    void AtualizarCat(int codigoReferencia, double cat);
    // Calc_Auto ("SIM" or "NAO") of every product of a reference code.
    void AtualizarCalcAuto(int codigoReferencia, const QString &escolha);

private:
    ParConsulta &q_;
};
