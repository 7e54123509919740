#pragma once
// The batch list csDados: items with the fields of camposlote.h, each value typed or
// empty (null). It is the table model the grid shows and edits, and what the import,
// the run and the export work on without any widget.
//
// Like a filtered dataset, the list shows the items its filter lets through: rows,
// values and edits count over those; itens() and the list file always hold them all.
// Every change of an item ends with postar(), which tells the views and runs aposPostar.
#include "batch/camposlote.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <functional>
#include <vector>

class ListaLote : public QAbstractTableModel {
    Q_OBJECT

public:
    using Item = std::vector<QVariant>;
    // Whether an item is shown; none: every item.
    using Filtro = std::function<bool(const Item &)>;

    explicit ListaLote(QObject *pai = nullptr);

    // Items the filter shows, and all of them.
    int quantidade() const { return static_cast<int>(visiveis_.size()); }
    int total() const { return static_cast<int>(itens_.size()); }
    const std::vector<Item> &itens() const { return itens_; }

    const QVariant &valor(int linha, Lote::Campo c) const;
    bool vazio(int linha, Lote::Campo c) const { return valor(linha, c).isNull(); }
    // Typed reads; an empty value reads as 0 or as an empty text.
    double real(int linha, Lote::Campo c) const;
    int inteiro(int linha, Lote::Campo c) const;
    QString texto(int linha, Lote::Campo c) const;
    // The display text: "0.00" fields with two decimals and the decimal comma, other
    // floats as short as they read back, integers in decimal, empty as "".
    QString textoExibicao(int linha, Lote::Campo c) const;

    // Stores a value converted to the field's type (texts cut to the field's size); a
    // null QVariant empties the field. Throws EConvertError for a value of another kind.
    void definir(int linha, Lote::Campo c, const QVariant &v);
    // What a person types into a cell: pt-BR numbers, an empty text empties the field.
    void definirTexto(int linha, Lote::Campo c, const QString &texto);
    // The item is complete: views are told and aposPostar runs.
    void postar(int linha);
    std::function<void()> aposPostar;

    // Appends an empty item and returns its row.
    int acrescentar();
    void excluir(int linha);
    void limpar();
    // Replaces every item (a list file read back).
    void substituir(std::vector<Item> itens);
    // Every item, whatever the filter, taken out: the list is left empty (a closed batch
    // window's list, which the run takes over instead of holding a second copy).
    std::vector<Item> tomarItens();

    // A fingerprint of every item (whatever the filter) and of each value in field order:
    // equal for two lists only when they hold the same items, values and order. Values
    // read back from the list file give the fingerprint of the list that was written.
    QString impressaoDigital() const;
    // A list filled by the thousand (an import): while one lives, new and changed items
    // tell the views nothing one by one; avisarAdiados() tells them of the items added so
    // far in one insertion, and the end tells them of everything (and runs aposPostar).
    class Adiamento {
    public:
        explicit Adiamento(ListaLote &l);
        ~Adiamento();
        Adiamento(const Adiamento &) = delete;
        Adiamento &operator=(const Adiamento &) = delete;

    private:
        ListaLote &l_;
    };
    void avisarAdiados();

    void setFiltro(Filtro f);
    bool filtrada() const { return static_cast<bool>(filtro_); }

    // Converts a value to a field's type; throws EConvertError.
    static QVariant converter(Lote::Campo c, const QVariant &v);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override;

private:
    Item &item(int linha);
    const Item &item(int linha) const;
    void refiltrar();

    std::vector<Item> itens_;
    std::vector<int> visiveis_;
    Filtro filtro_;
    // While an Adiamento lives: the rows the views know of (-1: no Adiamento).
    int avisadas_ = -1;
};
