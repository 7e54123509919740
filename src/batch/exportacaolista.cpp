/*
 * Turns the batch list or the result table into a workbook, and supplies the list's two filters
 * with the expression text for one of them. Each export prepares the headings, then gives
 * WorkbookWriter a callback that fills one row per call and returns false when the rows run out.
 * The row counter is captured by reference, so it carries the position from one call to the next.
 */
#include "batch/exportacaolista.h"
#include "batch/resultadolote.h"
#include "common/workbookwriter.h"

#include <QFileInfo>

using namespace Lote;

QString ExportacaoLista::nomeArquivo(const QString &escolhido)
{
    // Whatever follows the last dot counts as the extension: "lista" becomes "lista.xls", while
    // "lista 10.5" has the suffix "5" and is kept.
    return QFileInfo(escolhido).suffix().isEmpty() ? escolhido + QStringLiteral(".xls") : escolhido;
}

void ExportacaoLista::ExportarExcel(const ListaLote &lista, const QString &arquivo)
{
    QStringList rotulos;
    // With no item shown the labels stay empty as well, so headings are not written alone.
    if (lista.quantidade() > 0)
        for (int c = 0; c < NumeroCampos; ++c)
            rotulos << rotulo(static_cast<Campo>(c));
    int linha = 0;
    WorkbookWriter::gravar(arquivo, rotulos, [&](QStringList &textos) {
        if (linha >= lista.quantidade())
            return false;
        textos.clear();
        for (int c = 0; c < NumeroCampos; ++c)
            textos << lista.textoExibicao(linha, static_cast<Campo>(c));
        ++linha;
        return true;
    });
}

void ExportacaoLista::ExportarResultado(const ResultadoLote &resultado, const QString &arquivo)
{
    QStringList rotulos;
    for (int c = 0; c < ResultadoLote::NumeroColunas; ++c)
        rotulos << ResultadoLote::tituloColuna(c);
    int linha = 0;
    WorkbookWriter::gravar(arquivo, rotulos, [&](std::vector<CelulaEscrita> &celulas) {
        if (linha >= resultado.quantidade())
            return false;
        const ResultadoLote::Linha &l = resultado.visivel(linha++);
        for (int c = 0; c < ResultadoLote::NumeroColunas; ++c) {
            // A negative count marks a text column.
            const int decimais = ResultadoLote::coluna(c).decimais;
            if (decimais < 0)
                celulas.push_back({resultado.texto(l, c), std::nullopt, QString()});
            else
                celulas.push_back({QString(), resultado.numero(l, c),
                                   decimais == 2 ? QStringLiteral("#,##0.00") : QStringLiteral("0.0")});
        }
        return true;
    });
}

ListaLote::Filtro FiltrosLote::naoCalculado()
{
    // Captured by value, so the filter stays valid after this function returns.
    const QVariant nao = QString::fromUtf8("NÃO");
    return [nao](const ListaLote::Item &i) { return i[Calculado] == nao; };
}

QString FiltrosLote::expressaoNaoCalculado() { return QString::fromUtf8("calculado = 'NÃO'"); }

ListaLote::Filtro FiltrosLote::lucroNegativo()
{
    return [](const ListaLote::Item &i) { return !i[Lucro].isNull() && i[Lucro].toDouble() < 0; };
}
