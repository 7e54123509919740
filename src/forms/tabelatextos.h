#pragma once
// A read-only table of texts for a grid: named columns (the grid's field names) and rows
// of display texts, replaced whole. The windows that only show what they computed
// (the composition of a price, the price history) fill one and show it in a Grade.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class Dialogs;
class Grade;

class TabelaTextos : public QAbstractTableModel {
public:
    explicit TabelaTextos(QStringList campos, QObject *pai = nullptr) : QAbstractTableModel(pai), campos_(std::move(campos)) {}

    const QStringList &campos() const { return campos_; }
    // Every row, one text per column in column order (missing texts show empty).
    void definir(std::vector<QStringList> linhas);
    const std::vector<QStringList> &linhas() const { return linhas_; }

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &i, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;

private:
    QStringList campos_;
    std::vector<QStringList> linhas_;
};

namespace ExportacaoGrade {
// The grid's visible columns (titles in row 1) and rows as they show, written to a workbook
// the user names; then offered to the desktop's application. A cancelled choice or a
// failed write says so in a message and writes nothing.
void exportar(Dialogs &dialogos, const Grade &grade, const QString &sugestao);
} // namespace ExportacaoGrade
