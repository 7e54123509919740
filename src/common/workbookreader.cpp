/*
 * Opens a workbook by its content, not its extension, and passes the requests on to a
 * format-specific Fonte. The constructor picks that source once; a sheet must then be selected
 * before rows or cells can be read. Sheet numbers and cell positions are checked here before they
 * reach the source, and failures surface as EPlanilhaError.
 */
#include "common/workbookreader.h"

#include "common/erros.h"
#include "common/workbookfonte.h"

#include <QFile>
#include <QFileInfo>

namespace {

enum class Assinatura { Zip, Cfb, Outra };

// The first bytes tell the container: a zip package (.xlsx) or an OLE compound file (.xls).
Assinatura lerAssinatura(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EPlanilhaError(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                 .arg(caminho, arquivo.errorString()));
    // A file shorter than eight bytes just returns fewer, matches no full signature it lacks, and
    // ends up as Outra.
    const QByteArray inicio = arquivo.read(8);
    if (inicio.startsWith("PK\x03\x04") || inicio.startsWith("PK\x05\x06"))
        return Assinatura::Zip;
    if (inicio == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return Assinatura::Cfb;
    return Assinatura::Outra;
}

} // namespace

// An exception from the signature check or from opening the source leaves the constructor, so no
// reader exists without a source.
WorkbookReader::WorkbookReader(const QString &caminho, const LimitesPlanilha &limites)
{
    switch (lerAssinatura(caminho)) {
    case Assinatura::Zip:
        fonte_ = abrirXlsx(caminho, limites);
        break;
    case Assinatura::Cfb:
        fonte_ = abrirXls(caminho, limites);
        break;
    case Assinatura::Outra:
        throw EPlanilhaError(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx ou .xls).")
                                 .arg(QFileInfo(caminho).fileName()));
    }
}

// Defined here, where Fonte is a complete type, which destroying it requires.
WorkbookReader::~WorkbookReader() = default;

WorkbookReader::Formato WorkbookReader::formato() const { return fonte_->formato(); }

int WorkbookReader::quantidadePlanilhas() const { return fonte_->quantidadePlanilhas(); }

void WorkbookReader::selecionarPlanilha(int numero)
{
    if (numero < 1 || numero > fonte_->quantidadePlanilhas())
        throw EPlanilhaError(QStringLiteral("A planilha %1 não existe na pasta de trabalho (ela tem %2).")
                                 .arg(numero)
                                 .arg(fonte_->quantidadePlanilhas()));
    // Cleared first so that, if the source throws while switching, later reads are refused instead
    // of using a half-selected sheet.
    planilha_ = 0;
    fonte_->selecionarPlanilha(numero);
    planilha_ = numero;
}

int WorkbookReader::linhasNaPlanilha()
{
    if (planilha_ == 0)
        throw EPlanilhaError(QStringLiteral("Nenhuma planilha selecionada."));
    return fonte_->linhasNaPlanilha();
}

CelulaPlanilha WorkbookReader::celula(const QString &endereco)
{
    int linha = 0, coluna = 0;
    if (!lerEndereco(endereco, linha, coluna))
        throw EPlanilhaError(QStringLiteral("Endereço de célula inválido: \"%1\".").arg(endereco));
    return celula(linha, coluna);
}

CelulaPlanilha WorkbookReader::celula(int linha, int coluna)
{
    if (planilha_ == 0)
        throw EPlanilhaError(QStringLiteral("Nenhuma planilha selecionada."));
    if (linha < 1 || linha > kMaxLinhaPlanilha || coluna < 1 || coluna > kMaxColunaPlanilha)
        throw EPlanilhaError(QStringLiteral("Célula fora da planilha: linha %1, coluna %2.").arg(linha).arg(coluna));
    return fonte_->celula(linha, coluna);
}

// Parses addresses such as "AB12" without dollar signs or blanks, in either letter case. The
// outputs are assigned only on success.
bool WorkbookReader::lerEndereco(const QString &endereco, int &linha, int &coluna)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < endereco.size() && endereco[i].isLetter() && endereco[i].unicode() < 128) {
        // Letters are base-26 digits from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28. Checking
        // the limit at each letter keeps a long text from overflowing.
        c = c * 26 + (endereco[i].toUpper().unicode() - 'A' + 1);
        if (c > kMaxColunaPlanilha)
            return false;
        ++i;
    }
    // Refuses an address without letters, including an empty one, and one without a row number.
    if (i == 0 || i == endereco.size())
        return false;
    qint64 l = 0;
    for (; i < endereco.size(); ++i) {
        const QChar ch = endereco[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        l = l * 10 + (ch.unicode() - '0');
        if (l > kMaxLinhaPlanilha)
            return false;
    }
    // Rows count from 1, so "A0" is refused.
    if (l < 1)
        return false;
    linha = int(l);
    coluna = int(c);
    return true;
}
