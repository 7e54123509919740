#pragma once
// Writes a new .xlsx workbook (whatever the file name's extension) with one sheet: row 1
// the labels, then one row per call of the row source, every cell a text. Empty texts
// leave their cell empty.
#include <QString>
#include <QStringList>
#include <functional>

class WorkbookWriter {
public:
    // Fills `linha` with the next row's texts and returns true, or returns false at the end.
    using FonteLinhas = std::function<bool(QStringList &linha)>;

    // No labels and no rows give a workbook with one empty sheet. Throws EPlanilhaError
    // when the file cannot be written or a text is longer than a cell may hold.
    static void gravar(const QString &caminho, const QStringList &rotulos, const FonteLinhas &proximaLinha);
};
