// The list file reader on any file: what it accepts writes and reads back as the same
// list (floats to the bit, empties as empties, texts within their sizes, the same
// parameters); what it refuses leaves the list it was reading into as it was. It holds no
// more items and parameters than its bounds, and reads in linear time.
#include "alvos.h"
#include "batch/arquivolista.h"
#include "batch/listalote.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace {

bool mesmoValor(Lote::Campo c, const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    switch (Lote::campo(c).tipo) {
    case Lote::Tipo::Real: {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Lote::Tipo::Inteiro: return a.toInt() == b.toInt();
    case Lote::Tipo::Texto: return a.toString() == b.toString();
    }
    return false;
}

bool mesmosItens(const std::vector<ListaLote::Item> &a, const std::vector<ListaLote::Item> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t l = 0; l < a.size(); ++l)
        for (int c = 0; c < Lote::NumeroCampos; ++c)
            if (!mesmoValor(static_cast<Lote::Campo>(c), a[l][size_t(c)], b[l][size_t(c)]))
                return false;
    return true;
}

} // namespace

int alvoArquivoLista(const uint8_t *dados, size_t tamanho)
{
    const QString entrada = arquivoDeEntrada("entrada.xml", dados, tamanho);
    if (entrada.isEmpty())
        return 0;
    const QString saida = QFileInfo(entrada).dir().filePath(QStringLiteral("CalcTemp.xml"));
    // A list with an item already in it, so that a refusal has something to keep.
    ListaLote lista;
    const int linha = lista.acrescentar();
    lista.definir(linha, Lote::Codigo, 1234567);
    lista.definir(linha, Lote::Valor, 9.99);
    lista.definir(linha, Lote::Obs, QStringLiteral("antes"));
    const std::vector<ListaLote::Item> antes = lista.itens();

    QMap<QString, QString> parametros;
    const MedidaXml medida;
    try {
        parametros = ArquivoLista::ler(lista, entrada);
    } catch (const EArquivoLista &) {
        medida.conferir("arquivolista", ArquivoLista::limitesXml().atributos);
        if (!mesmosItens(lista.itens(), antes))
            propriedadeQuebrada("arquivolista", "a refused file changed the list");
        return 0;
    }
    medida.conferir("arquivolista", ArquivoLista::limitesXml().atributos);
    if (lista.total() > ArquivoLista::MaximoItens)
        propriedadeQuebrada("arquivolista", "more items than the bound");
    if (parametros.size() > ArquivoLista::limitesXml().atributos)
        propriedadeQuebrada("arquivolista", "more parameters than the bound");
    for (const QString &v : parametros)
        if (v.size() > ArquivoLista::limitesXml().bytesMarca)
            propriedadeQuebrada("arquivolista", "a parameter longer than the bound");
    for (const ListaLote::Item &item : lista.itens())
        for (int c = 0; c < Lote::NumeroCampos; ++c) {
            const QVariant &v = item[size_t(c)];
            const Lote::DefinicaoCampo &d = Lote::campo(static_cast<Lote::Campo>(c));
            if (!v.isNull() && d.tipo == Lote::Tipo::Texto && v.toString().size() > d.tamanho)
                propriedadeQuebrada("arquivolista", "a text longer than its field");
            if (!v.isNull() && d.tipo == Lote::Tipo::Real && !std::isfinite(v.toDouble()))
                propriedadeQuebrada("arquivolista", "a float that is not finite");
        }

    ArquivoLista::gravar(lista, saida, parametros);
    ListaLote relida;
    const QMap<QString, QString> parametrosRelidos = ArquivoLista::ler(relida, saida);
    if (!mesmosItens(relida.itens(), lista.itens()))
        propriedadeQuebrada("arquivolista", "a list written does not read back as written");
    if (parametrosRelidos != parametros)
        propriedadeQuebrada("arquivolista", "the parameters written do not read back as written");
    return 0;
}
