#pragma once
// Workbooks written by the tests: .xlsx packages from hand-written XML parts (for shapes a
// writer library does not produce), and small .xls files in the BIFF8 format inside an OLE
// compound file, written byte by byte.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace planilhasteste {

using Partes = QList<QPair<QString, QByteArray>>;

// Zips the parts (name, content) into a file, deflated; false when it cannot be written.
bool gravarZip(const QString &caminho, const Partes &partes);

// The parts of a minimal package: content types, root and workbook relationships, the
// workbook with one <sheet> per sheet XML given (named Plan1, Plan2, ...), and the shared
// strings part when `textos` is not empty. `ordemPartes` gives, for each sheet in workbook
// order, the number of its part file (sheetN.xml); empty means 1, 2, 3...
Partes pacoteXlsx(const QList<QByteArray> &planilhas, const QByteArray &textos = {},
                  const QList<int> &ordemPartes = {});

// A sheet part around the given <sheetData> content.
QByteArray planilhaXml(const QByteArray &dados, const QByteArray &antesDosDados = {});

// One sheet of an .xls: cells by row and column counted from 1; a value is a double (or
// int) for a number cell, a QString for a text cell (kept in the shared-string table).
struct CelulaXls {
    int linha;
    int coluna;
    QVariant valor;
};
struct PlanilhaXls {
    QString nome;
    QList<CelulaXls> celulas;
};
QByteArray conteudoXls(const QList<PlanilhaXls> &planilhas);
bool gravarXls(const QString &caminho, const QList<PlanilhaXls> &planilhas);

} // namespace planilhasteste
