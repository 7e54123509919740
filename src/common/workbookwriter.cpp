/*
 * Builds a one-sheet workbook by pulling rows from the caller's source until it returns false,
 * numbering them from 0 after the optional labels. Only a completed fechar() keeps the file: an
 * exception from the source or from a cell write unwinds through the destructor, which discards
 * it.
 */
#include "common/workbookwriter.h"

#include "common/erros.h"

#include <QFile>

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
        if (!livro_)
            throw EPlanilhaError(QStringLiteral("Não foi possível criar a planilha %1.").arg(caminho));
        folha_ = workbook_add_worksheet(livro_, nullptr);
    }
    ~Pasta()
    {
        // Non-null only when fechar() was not reached. Closing comes first because it writes the
        // file; removing first would leave that file behind.
        if (livro_) {
            workbook_close(livro_);
            QFile::remove(caminho_);
        }
    }

    void escrever(int linha, const QStringList &textos)
    {
        for (int coluna = 0; coluna < textos.size(); ++coluna) {
            // The column still advances, so {"A", "", "C"} fills columns 0 and 2.
            if (textos[coluna].isEmpty())
                continue;
            const lxw_error e = worksheet_write_string(folha_, lxw_row_t(linha), lxw_col_t(coluna),
                                                       textos[coluna].toUtf8().constData(), nullptr);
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
        // Cleared before the result is checked: workbook_close frees the workbook even on failure,
        // and the destructor must not close it again.
        livro_ = nullptr;
        if (e != LXW_NO_ERROR)
            throw EPlanilhaError(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(caminho_, QString::fromUtf8(lxw_strerror(e))));
    }

private:
    QString caminho_;
    lxw_workbook *livro_ = nullptr;
    lxw_worksheet *folha_ = nullptr;
};

} // namespace

void WorkbookWriter::gravar(const QString &caminho, const QStringList &rotulos, const FonteLinhas &proximaLinha)
{
    Pasta pasta(caminho);
    int linha = 0;
    if (!rotulos.isEmpty())
        pasta.escrever(linha++, rotulos);
    QStringList textos;
    while (proximaLinha && proximaLinha(textos)) {
        pasta.escrever(linha++, textos);
        // Lets a source that appends start each row empty; without it, earlier texts would repeat.
        textos.clear();
    }
    pasta.fechar();
}
