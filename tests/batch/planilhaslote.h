#pragma once
// Workbooks and column mappings for the batch import tests, written as a user's files
// would be: number cells as numbers, texts as shared strings, and config_columns.ini.
#include <QFile>
#include <QStringList>
#include <QVariant>

#include <stdexcept>
#include <xlsxwriter.h>

// One sheet; rows from row 1, columns from A; an invalid or null QVariant leaves the cell out.
inline void gravarPlanilhaLote(const QString &caminho, const QList<QVariantList> &linhas)
{
    lxw_workbook *livro = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < linhas[l].size(); ++c) {
            const QVariant &v = linhas[l][c];
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::QString)
                worksheet_write_string(folha, lxw_row_t(l), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            else
                worksheet_write_number(folha, lxw_row_t(l), lxw_col_t(c), v.toDouble(), nullptr);
        }
    if (workbook_close(livro) != LXW_NO_ERROR)
        throw std::runtime_error("workbook not written");
}

// config_columns.ini from "SECTION/Key=value" lines; keys left out read as empty or 0.
inline void gravarMapeamentoLote(const QString &pasta, const QStringList &chaves)
{
    QString texto, secao;
    for (const QString &c : chaves) {
        const QString s = c.section(QLatin1Char('/'), 0, 0);
        if (s != secao)
            texto += QStringLiteral("[%1]\n").arg(secao = s);
        texto += c.section(QLatin1Char('/'), 1) + QLatin1Char('\n');
    }
    QFile f(pasta + QStringLiteral("/config_columns.ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("mapping not written");
    f.write(texto.toUtf8());
}
