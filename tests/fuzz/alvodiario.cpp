// The batch journal reader on any file: it reads or refuses with EDiarioLote, within its
// bound on items and in linear time; what it reads writes and reads back the same.
#include "alvos.h"
#include "batch/arquivolista.h"
#include "batch/diariolote.h"


namespace {

// Feeds arbitrary bytes to the journal reader as a file and checks what it accepts by writing it
// out and reading it again. The field-by-field comparison here decides whether both journals
// match, with items and records in the same order.
bool mesmos(const DiarioLote::Diario &a, const DiarioLote::Diario &b)
{
    if (a.loja != b.loja || a.usuario != b.usuario || a.itensLista != b.itensLista || a.itens.size() != b.itens.size())
        return false;
    for (size_t i = 0; i < a.itens.size(); ++i) {
        const auto &x = a.itens[i], &y = b.itens[i];
        // Comparing the record counts first keeps the indexing of y in the loop below within
        // bounds.
        if (x.linha != y.linha || x.codigo != y.codigo || x.desfazer != y.desfazer || x.registros.size() != y.registros.size())
            return false;
        for (size_t r = 0; r < x.registros.size(); ++r)
            if (x.registros[r].tabela != y.registros[r].tabela || x.registros[r].chave != y.registros[r].chave
                || x.registros[r].antes != y.registros[r].antes || x.registros[r].depois != y.registros[r].depois)
                return false;
    }
    return true;
}

} // namespace

int alvoDiario(const uint8_t *dados, size_t tamanho)
{
    const QString entrada = arquivoDeEntrada("diario.xml", dados, tamanho);
    if (entrada.isEmpty())
        return 0;
    DiarioLote::Diario d;
    const MedidaXml medida;
    try {
        d = DiarioLote::ler(entrada);
    } catch (const EDiarioLote &) {
        // The cost is checked on refusal too, since a rejected file can still be expensive to
        // read.
        medida.conferir("diario", ArquivoLista::limitesXml().atributos);
        return 0;
    }
    medida.conferir("diario", ArquivoLista::limitesXml().atributos);
    if (d.itens.size() > size_t(ArquivoLista::MaximoItens))
        propriedadeQuebrada("diario", "more items than the bound");
    const QString saida = entrada + QStringLiteral(".gravado");
    // Outside the try: an EDiarioLote from here on escapes the target instead of passing as a
    // refusal.
    DiarioLote::gravar(d, saida);
    if (!mesmos(DiarioLote::ler(saida), d))
        propriedadeQuebrada("diario", "a journal written does not read back as written");
    return 0;
}
