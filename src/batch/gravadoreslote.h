#pragma once
// The values a batch item writes without a calculation: family flags, purchase flags,
// origin, membership of the promotion tables, quantity tiers, and the copy of the prices
// before the run. Each writer runs one statement (SalvarPrecoAnterior: one read, then one
// statement per row) on the query object it is given, every value bound, so all of an
// item's writes join the item's transaction when one is open.
//
// Callers decide from the item whether a writer runs at all; the writers only skip what
// they are given nothing to write.
#include "batch/camposlote.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class ParConsulta;

class GravadoresLote {
public:
    // status shows a progress text (MostrarStatus); may be empty.
    explicit GravadoresLote(ParConsulta &q, std::function<void(const QString &)> status = {})
        : q_(q), status_(std::move(status))
    {
    }

    // n_promocao of the code: the flags with a text and the class letter unless it is "-"
    // (an empty letter stores an empty text); the other columns keep what they hold.
    // Nothing given, nothing written.
    void GravarFlagsLote(int codigo, const std::array<QString, Lote::Flags> &flags, const QString &letra);

    // n_compras of the code, for a code of 1000000 .. 9999999: the purchase flags with a
    // text and the observation unless it is "-" (an empty one stores an empty text).
    void GravarComprasLote(int codigo, const std::array<QString, Lote::FlagsCompras> &compras, const QString &obs);

    // Origin 0, 1 or 2 of every product of the family whose reference code is a regular
    // code; anything else writes nothing.
    void GravarOrigemLote(int codigo, int origem);

    // Takes the code out of the promotion tables.
    void SairTabelaLote(int codigo);
    // Puts the code into the promotion table of its band; a code of no promotion band goes
    // in as "INDICAR" when it heads its own family, else with an empty table code.
    void EntrarTabelaLote(int codigo, int referencia);

    // All four quantity tiers of the code's row.
    void GravarQuantidadeLote(int codigo, int quantidade);

    // Copies the prices, costs and stock of the family (a regular code) or of the single
    // code into preco_anterior, one row per product code, dated hoje.
    void SalvarPrecoAnterior(int codigo, const QDate &hoje = QDate::currentDate());

    // The statements the writers run, each writer's with every column it may write.
    static QStringList comandos();

private:
    ParConsulta &q_;
    std::function<void(const QString &)> status_;
};
