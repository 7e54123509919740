// The .xls side of WorkbookReader, through FreeXL. FreeXL reads the whole file at open
// (a BIFF8 sheet has at most 65536 rows by 256 columns), so the file's size is bounded first.
#include "common/erros.h"
#include "common/workbookfonte.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace {

QString mensagemFreexl(int codigo)
{
    switch (codigo) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("arquivo não encontrado");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("memória insuficiente");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("não há pasta de trabalho no arquivo");
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        return QStringLiteral("planilha inexistente");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("texto numa codificação que não pode ser lida");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("estrutura adulterada");
    default:
        return QStringLiteral("estrutura inválida (código %1)").arg(codigo);
    }
}

[[noreturn]] void falhar(int codigo)
{
    throw EPlanilhaError(QStringLiteral("A planilha está danificada: %1.").arg(mensagemFreexl(codigo)));
}

class FonteXls : public WorkbookReader::Fonte {
public:
    FonteXls(const QString &caminho, const LimitesPlanilha &limites)
    {
        if (QFileInfo(caminho).size() > limites.bytesArquivoXls)
            throw EPlanilhaError(QStringLiteral("A planilha é grande demais: %1 passa de %2 MB.")
                                     .arg(QFileInfo(caminho).fileName())
                                     .arg(limites.bytesArquivoXls / (1024 * 1024)));
        const int r = freexl_open(QFile::encodeName(caminho).constData(), &handle_);
        if (r != FREEXL_OK) {
            freexl_close(handle_); // FreeXL asks for this also after a failed open
            handle_ = nullptr;
            falhar(r);
        }
        unsigned int planilhas = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &planilhas) == FREEXL_OK)
            planilhas_ = int(std::min(planilhas, 65535u));
        unsigned int senha = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &senha) == FREEXL_OK && senha == FREEXL_BIFF_OBFUSCATED) {
            freexl_close(handle_);
            handle_ = nullptr;
            throw EPlanilhaError(QStringLiteral("A planilha está protegida por senha."));
        }
    }
    ~FonteXls() override
    {
        if (handle_)
            freexl_close(handle_);
    }

    WorkbookReader::Formato formato() const override { return WorkbookReader::Formato::Xls; }
    int quantidadePlanilhas() const override { return planilhas_; }

    void selecionarPlanilha(int numero) override
    {
        linhas_ = colunas_ = 0;
        if (const int r = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(numero - 1)); r != FREEXL_OK)
            falhar(r);
        unsigned int linhas = 0;
        unsigned short colunas = 0;
        if (const int r = freexl_worksheet_dimensions(handle_, &linhas, &colunas); r != FREEXL_OK)
            falhar(r);
        linhas_ = int(std::min<unsigned int>(linhas, kMaxLinhaPlanilha));
        colunas_ = colunas;
    }

    int linhasNaPlanilha() override { return linhas_; }

    CelulaPlanilha celula(int linha, int coluna) override
    {
        if (linha > linhas_ || coluna > colunas_)
            return {};
        FreeXL_CellValue valor;
        if (const int r = freexl_get_cell_value(handle_, unsigned(linha - 1), static_cast<unsigned short>(coluna - 1), &valor);
            r != FREEXL_OK)
            falhar(r);
        switch (valor.type) {
        case FREEXL_CELL_INT:
            return CelulaPlanilha::deNumero(valor.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return CelulaPlanilha::deNumero(valor.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return CelulaPlanilha::deTexto(QString::fromUtf8(valor.value.text_value));
        default:
            return {};
        }
    }

private:
    const void *handle_ = nullptr;
    int planilhas_ = 0;
    int linhas_ = 0;
    int colunas_ = 0;
};

} // namespace

std::unique_ptr<WorkbookReader::Fonte> abrirXls(const QString &caminho, const LimitesPlanilha &limites)
{
    return std::make_unique<FonteXls>(caminho, limites);
}
