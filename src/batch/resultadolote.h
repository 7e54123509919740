#pragma once
// The result of a batch run or preview, as a table of its own (the list file keeps none
// of it): per item the code, the product, the outcome "SIM"/"NÃO" with its reason in
// words, the prices and the cost of sale before and after as the store database held
// them, the margin of price 1 before and after, the largest change of a price in percent,
// and the warnings a clerk reviews. The result window shows it in its own grid, largest
// change first; the export writes it with numeric cells; the undo adds each item's outcome.
//
// Warnings never stop anything: an item is flagged when a price changes by more than the
// limit (percent, either way), or, when the item changes the database, when a price ends
// below the cost of sale or below its minimum price, or the margin ends below 0.
#include "batch/camposlote.h"
#include "batch/desfazerlote.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class ParConsulta;

// What the store database holds for one product: its prices and its cost of sale.
struct ImagemProduto {
    bool existe = false;
    std::array<double, Lote::Precos> precos{};
    double custo = 0;
    int referencia = 0; // Codigo_Referencia: the family (not compared)

    bool operator==(const ImagemProduto &o) const { return existe == o.existe && precos == o.precos && custo == o.custo; }
    bool operator!=(const ImagemProduto &o) const { return !(*this == o); }
    // The worksheet's margin of price 1 over the cost; none without a price 1.
    std::optional<double> margem() const;

    // The product row under `codigo` (none: existe false), in the transaction open on the
    // query's connection, if any.
    static ImagemProduto ler(ParConsulta &consulta, int codigo);
};

class ResultadoLote : public QAbstractTableModel {
    Q_OBJECT

public:
    // The table's columns, in their order (each price before beside after, so a change
    // reads at a glance: Antes1, Depois1, Antes2 ..); their names are the grid's field names.
    enum Coluna : int {
        Codigo, Produto, Resultado, Desfazer, Motivo, Variacao,
        Antes1, CustoAntes = Antes1 + 2 * Lote::Precos, CustoDepois, MargemAntes, MargemDepois, Aviso,
        NumeroColunas
    };
    struct DefinicaoColuna {
        const char *nome;
        const char *titulo;
        int decimais; // -1: a text; otherwise a number shown with these decimals
        int largura;
    };
    static const DefinicaoColuna &coluna(int c);
    static QString nomeColuna(int c);
    static QString tituloColuna(int c);

    // Background of a flagged row (a Windows colour value, light orange).
    static constexpr int CorAviso = 0x9FD8FF;
    static constexpr double LimitePadrao = 30;

    struct Linha {
        int item = 0; // the item's row in the run's list
        int codigo = 0;
        QString produto;
        bool gravado = false; // "SIM"
        QString motivo;       // for "NÃO"
        ImagemProduto antes, depois;
        double minimo = 0, minimo2 = 0; // minimum of price 1 and of the others (0: none)
        // Worked out by the table.
        std::optional<double> variacao; // the largest change of a price, in percent, signed
        QStringList avisos;
        QString desfazer; // the undo's outcome, with the differing columns for "ALTERADO"
    };

    explicit ResultadoLote(QObject *pai = nullptr);

    // A limit change works the warnings out again.
    void setLimite(double limite);
    double limite() const { return limite_; }

    void limpar();
    // Every row at once (a run's), with their warnings worked out.
    void substituir(std::vector<Linha> linhas);
    // Every row, largest change first (rows without a change last, in list order).
    const std::vector<Linha> &todas() const { return linhas_; }
    // The row of a list item; null when the table has none.
    const Linha *doItem(int item) const;

    // "só com aviso": only flagged rows are shown (and exported).
    void setSoComAviso(bool so);
    bool soComAviso() const { return soComAviso_; }
    // Shown rows, and one of them.
    int quantidade() const { return static_cast<int>(visiveis_.size()); }
    const Linha &visivel(int i) const { return linhas_[static_cast<size_t>(visiveis_[static_cast<size_t>(i)])]; }
    // A cell as the grid shows it.
    QString texto(const Linha &l, int coluna) const;
    // A numeric cell's value; none for texts and empty cells.
    std::optional<double> numero(const Linha &l, int coluna) const;

    // "4 itens: 3 gravados, 1 não gravado, 2 com aviso", over every row whatever the filter;
    // after an undo, its outcomes follow.
    QString resumo() const;

    // The undo's outcome per item, by list row and code; an item the table has no row for
    // gets a row with its code and outcome only.
    void registrarDesfazer(const std::vector<DesfazerLote::Desfecho> &desfechos);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;

private:
    void avaliar(Linha &l) const;
    void ordenar();

    std::vector<Linha> linhas_;
    std::vector<int> visiveis_;
    double limite_ = LimitePadrao;
    bool soComAviso_ = false;
};
