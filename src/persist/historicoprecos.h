#pragma once
// The price history of a store database (table historico_precos, migration 004): one row
// per product code written by a save, a batch item or the undo of a batch, in the
// transaction of those writes. A database without the table (not migrated yet) keeps
// working: nothing is written and the reader says the table is missing.
#include "stores/parconsulta.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <array>
#include <vector>

// Where a row of the history came from (the column origem).
namespace OrigemHistorico {
inline const QString Planilha = QStringLiteral("planilha");
inline const QString Lote = QStringLiteral("lote");
inline const QString Desfazer = QStringLiteral("desfazer");
} // namespace OrigemHistorico

struct PontoHistorico {
    int codigo = 0;
    QDateTime quando;
    QString usuario, loja, origem;
    std::array<double, 6> precos{};
    double custo = 0;
    double lucro = 0;
    QString planilha; // the batch's workbook, empty for other rows
};

class TFormPrincipal;
struct ItemGravado;

// Which database locations have the table, as found once: a save then asks the catalogue
// only on its first write to a location.
struct PresencaHistorico {
    QHash<QString, bool> porLocal;
};

class HistoricoPrecos {
public:
    explicit HistoricoPrecos(ParConsulta &q, PresencaHistorico *presenca = nullptr) : q_(q), presenca_(presenca) {}

    // The row of an item of a save from the worksheet: the session user, the store, and
    // "lote" with the batch's workbook for an item of a batch run, "planilha" otherwise.
    static PontoHistorico daGravacao(const TFormPrincipal &f, const ItemGravado &item, const QDateTime &quando);

    // Whether the database of the query pair has the table (asked once per object, or
    // once per location with a PresencaHistorico).
    bool existe() const;
    // Writes the rows in one statement; nothing without the table. The margin of each is
    // its price 1's over its cost.
    void gravar(std::vector<PontoHistorico> pontos) const;
    void gravar(PontoHistorico p) const { gravar(std::vector<PontoHistorico>{std::move(p)}); }
    // The row of a product as its row in Produtos now holds the prices and the cost (the
    // writes that go straight to the product row: price-only batch items, undo). Nothing
    // without the table or without the product.
    void gravarDoProduto(PontoHistorico p) const;
    // The six prices and the cost of a product row, null when there is no such row.
    bool precosDoProduto(int codigo, std::array<double, 6> &precos, double &custo) const;
    // A code's rows from `de` up to and including `ate`, newest first; empty without the table.
    std::vector<PontoHistorico> ler(int codigo, const QDateTime &de, const QDateTime &ate) const;

    // The statements, for the schema plan test.
    static const char *const ConsultaExiste;
    // The insert of `linhas` rows at once.
    static QString insercao(int linhas);
    static const char *const ConsultaPeriodo;

private:
    ParConsulta &q_;
    PresencaHistorico *presenca_;
    mutable int existe_ = -1;
};
