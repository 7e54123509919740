// The .xls side of WorkbookReader, through FreeXL. FreeXL reads the whole file at open and
// sets aside a cell table of each sheet's recorded dimensions: a few kilobytes that claim
// 65536 rows by 256 columns cost it a quarter of a gigabyte. So the file's size is bounded,
// and the dimensions are read first from the file itself and bounded too.
#include "common/erros.h"
#include "common/workbookfonte.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <freexl.h>

#include <optional>
#include <vector>

namespace {

// The "Workbook" (or older "Book") stream of an OLE compound file, or nothing when the
// file's structure cannot be followed (FreeXL then reports what is wrong with it).
class ArquivoComposto {
public:
    explicit ArquivoComposto(const QByteArray &bytes) : b_(bytes) {}

    std::optional<QByteArray> fluxoWorkbook()
    {
        if (b_.size() < 512)
            return {};
        const int desloc = u16(30);
        if (desloc != 9 && desloc != 12)
            return {};
        setor_ = 1 << desloc;
        const qint64 setores = (b_.size() - 512 + setor_ - 1) / setor_;
        // The allocation table: its sectors are listed in the header, then in a chain of
        // list sectors, each ending with the next one's number.
        std::vector<quint32> setoresTabela;
        for (int i = 0; i < 109; ++i)
            setoresTabela.push_back(u32(76 + 4 * i));
        quint32 lista = u32(68);
        for (qint64 n = 0; lista < setores && n < setores; ++n) {
            const qint64 base = 512 + qint64(lista) * setor_;
            for (int i = 0; i < setor_ / 4 - 1; ++i)
                setoresTabela.push_back(u32(base + 4 * i));
            lista = u32(base + setor_ - 4);
        }
        const quint32 quantosSetoresTabela = u32(44);
        for (quint32 i = 0; i < quantosSetoresTabela && i < setoresTabela.size(); ++i) {
            const quint32 s = setoresTabela[i];
            if (s >= setores)
                return {};
            for (int j = 0; j < setor_ / 4; ++j)
                tabela_.push_back(u32(512 + qint64(s) * setor_ + 4 * j));
        }
        const QByteArray diretorio = cadeia(u32(48), setor_, tabela_, [&](quint32 s) { return setorRegular(s); });
        const QByteArray raiz = diretorio.left(128);
        if (raiz.size() < 128)
            return {};
        for (qsizetype e = 0; e + 128 <= diretorio.size(); e += 128) {
            const QByteArray entrada = diretorio.mid(e, 128);
            const int tamanhoNome = std::min<int>(qFromLittleEndian<quint16>(entrada.constData() + 64), 64);
            const QString nome = QString::fromUtf16(reinterpret_cast<const char16_t *>(entrada.constData()),
                                                    std::max(0, tamanhoNome / 2 - 1));
            if (entrada[66] != 2 || (nome.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0
                                     && nome.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0))
                continue;
            const quint32 inicio = qFromLittleEndian<quint32>(entrada.constData() + 116);
            const quint32 tamanho = qFromLittleEndian<quint32>(entrada.constData() + 120);
            if (tamanho >= u32(56))
                return cadeia(inicio, setor_, tabela_, [&](quint32 s) { return setorRegular(s); }).left(tamanho);
            // A small stream lives in the mini stream, held in the root entry's sectors.
            const QByteArray mini = cadeia(qFromLittleEndian<quint32>(raiz.constData() + 116), setor_, tabela_,
                                           [&](quint32 s) { return setorRegular(s); });
            const QByteArray bytesTabelaMini = cadeia(u32(60), setor_, tabela_, [&](quint32 s) { return setorRegular(s); });
            std::vector<quint32> tabelaMini;
            for (qsizetype i = 0; i + 4 <= bytesTabelaMini.size(); i += 4)
                tabelaMini.push_back(qFromLittleEndian<quint32>(bytesTabelaMini.constData() + i));
            return cadeia(inicio, 64, tabelaMini, [&](quint32 s) { return mini.mid(qint64(s) * 64, 64); }).left(tamanho);
        }
        return {};
    }

private:
    quint32 u32(qint64 p) const
    {
        return p >= 0 && p + 4 <= b_.size() ? qFromLittleEndian<quint32>(b_.constData() + p) : 0xFFFFFFFF;
    }
    quint16 u16(qint64 p) const { return p + 2 <= b_.size() ? qFromLittleEndian<quint16>(b_.constData() + p) : 0; }
    QByteArray setorRegular(quint32 s) const { return b_.mid(512 + qint64(s) * setor_, setor_); }

    // Follows a chain of sectors; a loop or a sector outside the table ends it.
    template <typename Ler>
    static QByteArray cadeia(quint32 inicio, int tamanhoSetor, const std::vector<quint32> &tabela, Ler ler)
    {
        QByteArray dados;
        for (size_t n = 0; inicio < tabela.size() && n <= tabela.size(); ++n) {
            const QByteArray s = ler(inicio);
            if (s.size() < tamanhoSetor)
                break;
            dados += s;
            inicio = tabela[inicio];
        }
        return dados;
    }

    const QByteArray &b_;
    int setor_ = 512;
    std::vector<quint32> tabela_;
};

// Cells of every sheet by the DIMENSIONS records of a BIFF stream (last row by last column).
qint64 celulasDeclaradas(const QByteArray &fluxo)
{
    qint64 total = 0;
    for (qsizetype p = 0; p + 4 <= fluxo.size();) {
        const quint16 tipo = qFromLittleEndian<quint16>(fluxo.constData() + p);
        const quint16 tamanho = qFromLittleEndian<quint16>(fluxo.constData() + p + 2);
        const char *d = fluxo.constData() + p + 4;
        if (p + 4 + tamanho > fluxo.size())
            break;
        if (tipo == 0x0200 && tamanho >= 14) // BIFF8: 32-bit rows
            total += qint64(qFromLittleEndian<quint32>(d + 4)) * qFromLittleEndian<quint16>(d + 10);
        else if ((tipo == 0x0200 || tipo == 0x0000) && tamanho >= 8) // earlier versions: 16-bit rows
            total += qint64(qFromLittleEndian<quint16>(d + 2)) * qFromLittleEndian<quint16>(d + 6);
        p += 4 + tamanho;
    }
    return total;
}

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
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EPlanilhaError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, arquivo.errorString()));
        const QByteArray bytes = arquivo.readAll();
        arquivo.close();
        if (const auto fluxo = ArquivoComposto(bytes).fluxoWorkbook(); fluxo && celulasDeclaradas(*fluxo) > limites.celulasXls)
            throw EPlanilhaError(QStringLiteral("A planilha é grande demais: suas planilhas declaram mais de %1 células.")
                                     .arg(limites.celulasXls));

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
