#pragma once
// The price history of a batch run and of its undo. An item in the calculate mode is
// saved by GravarCalculo, which writes its rows itself ("lote"). An item in the
// price-only mode writes the prices straight into the product row: through the run's
// per-item hooks it gets a "lote" row when the item changed the product row's prices
// and no row of the save came before the commit. The undo writes a "desfazer" row for
// every product row it put back. All in the item's transaction.
#include "persist/historicoprecos.h"

#include <QDateTime>
#include <array>

class ListaLote;
class TFormPrincipal;
namespace DiarioLote {
struct Item;
}

class HistoricoLote {
public:
    explicit HistoricoLote(TFormPrincipal &f) : f_(f) {}

    // GanchosItemLote::antes: the item's product prices as the item finds them.
    void antes(const ListaLote &lista, int linha);
    // GanchosItemLote::antesDeConfirmar: the row of an item the save did not write.
    void antesDeConfirmar(const ListaLote &lista, int linha);

    // The "desfazer" rows of an undone item, through the undo's query object.
    static void desfeito(ParConsulta &q, const QString &loja, const QString &usuario, const DiarioLote::Item &item);

private:
    TFormPrincipal &f_;
    PresencaHistorico presenca_;
    QDateTime inicio_;
    bool tinha_ = false;
    std::array<double, 6> precos_{};
    double custo_ = 0;
};
