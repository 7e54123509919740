#pragma once
// Membership of the family's promotion products in the promotion tables (table Tabela):
// the check boxes of the promotion panels, the promotion row written by a save, and the
// combo eAutomatico that lets a family in or out of every table.
#include "worksheet/formprincipal.h"

#include <QString>
#include <array>

struct ItemGravado;

class TabelaPromocao {
public:
    explicit TabelaPromocao(TFormPrincipal &f) : f_(f) {}

    // The click and mouse-down handlers of the five boxes, and eAutomatico's click.
    static void instalar(TFormPrincipal &f);

    static const std::array<PainelPromocao, 5> &Paineis();
    static const PainelPromocao &painel(const QString &tabela);

    // Click on a membership box while the panels are armed: a checked box with a linked
    // code inserts the row, anything else deletes it.
    void cb50000Click() { clicar(Paineis()[0]); }
    void cb60000Click() { clicar(Paineis()[1]); }
    void cb70000Click() { clicar(Paineis()[2]); }
    void cb80000Click() { clicar(Paineis()[3]); }
    void cb90000Click() { clicar(Paineis()[4]); }
    // Mouse down on any box arms the panels (the program sets boxes while they are not).
    void cb50000MouseDown() { armar(); }
    void cb60000MouseDown() { armar(); }
    void cb70000MouseDown() { armar(); }
    void cb80000MouseDown() { armar(); }
    void cb90000MouseDown() { armar(); }

    // The promotion row of a linked product, written by a save: the item's table, code,
    // tiers and prices 1 to 4, with the loaded family's class, name and Filo. A reference
    // code label that is not a number fails (EConvertError).
    void GravarTabelaPromocao(const ItemGravado &item);

    // "SIM" opens the panels; "NAO" takes the family out of every promotion table.
    void eAutomaticoClick();

    // A label holds a linked code when its text is exactly seven characters long.
    static bool temCodigoVinculado(const QString &texto) { return texto.size() == 7; }

private:
    void armar();
    void clicar(const PainelPromocao &p);
    void habilitarCampos(const PainelPromocao &p, bool habilitar);
    void inserir(const PainelPromocao &p, const QString &codigo);
    void excluir(const PainelPromocao &p, const QString &codigo);

    TFormPrincipal &f_;
};
