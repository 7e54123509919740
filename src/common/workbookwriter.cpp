/*
 * Writes a one-sheet .xlsx by pulling rows from a caller's function until it returns false. The
 * text-only gravar wraps its source as a cell source and hands over to the other gravar, which
 * owns a Pasta for the whole run. Each row goes through escrever, and fechar must come last: a
 * Pasta destroyed without it, as when a source or escrever throws, deletes its output.
 */
#include "common/workbookwriter.h"

#include "common/erros.h"

#include <QFile>
#include <QHash>
#include <cmath>

#include <xlsxwriter.h>

namespace {

// libxlsxwriter keeps the workbook in memory until workbook_close, which writes the file
// and frees everything; it is called on every path so nothing leaks, and a workbook left
// half-written by a failure is removed.
class Pasta {
public:
    explicit Pasta(const QString &caminho) : caminho_(caminho)
    {
        lxw_workbook_options opcoes = {};
        livro_ = workbook_new_opt(QFile::encodeName(caminho).constData(), &opcoes);
        // A throw here skips the destructor, which is harmless because there is no workbook to
        // close yet.
        if (!livro_)
            throw EPlanilhaError(QStringLiteral("Não foi possível criar a planilha %1.").arg(caminho));
        folha_ = workbook_add_worksheet(livro_, nullptr);
    }
    ~Pasta()
    {
        // Still set only if fechar never ran. The removal comes after the close because closing is
        // what writes the file.
        if (livro_) {
            workbook_close(livro_);
            QFile::remove(caminho_);
        }
    }

    // Here linha counts from 0, so messages add 1. A number wins over a text in the same cell.
    void escrever(int linha, const std::vector<CelulaEscrita> &celulas)
    {
        for (size_t coluna = 0; coluna < celulas.size(); ++coluna) {
            const CelulaEscrita &c = celulas[coluna];
            lxw_error e = LXW_NO_ERROR;
            if (c.numero) {
                if (!std::isfinite(*c.numero))
                    throw EPlanilhaError(QStringLiteral("Não foi possível escrever a linha %1, coluna %2: o valor não é um número")
                                             .arg(linha + 1)
                                             .arg(coluna + 1));
                e = worksheet_write_number(folha_, lxw_row_t(linha), lxw_col_t(coluna), *c.numero, formato(c.formato));
            } else if (!c.texto.isEmpty()) {
                e = worksheet_write_string(folha_, lxw_row_t(linha), lxw_col_t(coluna), c.texto.toUtf8().constData(), nullptr);
            }
            if (e != LXW_NO_ERROR)
                throw EPlanilhaError(QStringLiteral("Não foi possível escrever a linha %1, coluna %2: %3")
                                         .arg(linha + 1)
                                         .arg(coluna + 1)
                                         .arg(QString::fromUtf8(lxw_strerror(e))));
        }
    }

    void fechar()
    {
        const lxw_error e = workbook_close(livro_);
        // workbook_close frees the workbook even when it fails, so the pointer is cleared before
        // the throw or the destructor would close it twice.
        livro_ = nullptr;
        if (e != LXW_NO_ERROR)
            throw EPlanilhaError(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(caminho_, QString::fromUtf8(lxw_strerror(e))));
    }

private:
    // One format object per number format: the workbook owns them.
    lxw_format *formato(const QString &f)
    {
        if (f.isEmpty())
            return nullptr;
        // A reference into the hash: a new key starts as null and the assignment below fills its
        // entry, so a thousand cells with "#,##0.00" share one format.
        lxw_format *&formato = formatos_[f];
        if (!formato) {
            formato = workbook_add_format(livro_);
            format_set_num_format(formato, f.toUtf8().constData());
        }
        return formato;
    }

    QString caminho_;
    lxw_workbook *livro_ = nullptr;
    lxw_worksheet *folha_ = nullptr;
    QHash<QString, lxw_format *> formatos_;
};

std::vector<CelulaEscrita> textos(const QStringList &t)
{
    std::vector<CelulaEscrita> c;
    c.reserve(static_cast<size_t>(t.size()));
    for (const QString &texto : t)
        c.push_back({texto, std::nullopt, QString()});
    return c;
}

} // namespace

void WorkbookWriter::gravar(const QString &caminho, const QStringList &rotulos, const FonteLinhas &proximaLinha)
{
    QStringList linha;
    gravar(caminho, rotulos, FonteCelulas([&](std::vector<CelulaEscrita> &celulas) {
               // Cleared so that a source that appends does not repeat the previous row.
               linha.clear();
               if (!proximaLinha || !proximaLinha(linha))
                   return false;
               celulas = textos(linha);
               return true;
           }));
}

void WorkbookWriter::gravar(const QString &caminho, const QStringList &rotulos, const FonteCelulas &proximaLinha)
{
    Pasta pasta(caminho);
    int linha = 0;
    // With labels the first data row gets index 1, without them index 0.
    if (!rotulos.isEmpty())
        pasta.escrever(linha++, textos(rotulos));
    std::vector<CelulaEscrita> celulas;
    while (proximaLinha && proximaLinha(celulas)) {
        pasta.escrever(linha++, celulas);
        celulas.clear();
    }
    pasta.fechar();
}
