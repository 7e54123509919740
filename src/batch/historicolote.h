#pragma once
// The price history of a batch run and of its undo. An item in the calculate mode is
// saved by GravarCalculo, which writes its rows itself ("lote"). An item in the
// price-only mode writes the prices straight into the product row (the session's
// precosDoLote says it did): through the run's last per-item hook it gets a "lote" row with the
// product row's prices as the item leaves them. The undo writes a "desfazer" row for
// every product row it put back. All in the item's transaction.
#include "persist/historicoprecos.h"


class ListaLote;
class TFormPrincipal;
namespace DiarioLote {
struct Item;
}

class HistoricoLote {
public:
    explicit HistoricoLote(TFormPrincipal &f) : f_(f) {}

    // GanchosItemLote::antesDeConfirmar: the row of an item the save did not write.
    void antesDeConfirmar(const ListaLote &lista, int linha);

    // The "desfazer" rows of an undone item, through the undo's query object.
    static void desfeito(ParConsulta &q, const QString &loja, const QString &usuario, const DiarioLote::Item &item);

private:
    TFormPrincipal &f_;
    PresencaHistorico presenca_;
};
