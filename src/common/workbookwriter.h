#pragma once
// Writes a new .xlsx workbook (whatever the file name's extension) with one sheet: row 1
// the labels, then one row per call of the row source. Cells are texts, or numbers with a
// number format (so a spreadsheet program sums and sorts them); empty texts leave their
// cell empty.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One cell: a number (written as a number, shown with `formato`, an Excel number format
// such as "#,##0.00"), or else the text.
struct CelulaEscrita {
    QString texto;
    std::optional<double> numero;
    QString formato;
};

class WorkbookWriter {
public:
    // Fills `linha` with the next row's texts and returns true, or returns false at the end.
    using FonteLinhas = std::function<bool(QStringList &linha)>;

    // No labels and no rows give a workbook with one empty sheet. Throws EPlanilhaError
    // when the file cannot be written or a text is longer than a cell may hold.
    static void gravar(const QString &caminho, const QStringList &rotulos, const FonteLinhas &proximaLinha);

    // The same with cells that may be numbers. Throws EPlanilhaError also for a number that
    // is not finite.
    using FonteCelulas = std::function<bool(std::vector<CelulaEscrita> &linha)>;
    static void gravar(const QString &caminho, const QStringList &rotulos, const FonteCelulas &proximaLinha);
};
