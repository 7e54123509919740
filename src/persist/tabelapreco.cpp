/*
 * Finds a price table by product code or by its text, scanning the same six rows in both cases.
 */
#include "persist/tabelapreco.h"

namespace TabelasPreco {

const TabelaPreco *daFaixa(int produto)
{
    for (const TabelaPreco &t : Todas)
        if (t.contem(produto))
            return &t;
    return nullptr;
}

const TabelaPreco *porCodigo(const QString &codigo)
{
    for (const TabelaPreco &t : Todas)
        if (codigo == QLatin1String(t.codigo))
            return &t;
    return nullptr;
}

QString codigoDe(int produto)
{
    // Code 5234567 falls in the second range and gives "50000"; code 999999 has no table and gives
    // an empty string.
    const TabelaPreco *t = daFaixa(produto);
    return t ? QString::fromLatin1(t->codigo) : QString();
}

QString nomeDe(int produto)
{
    const TabelaPreco *t = daFaixa(produto);
    return t ? QString::fromLatin1(t->nome) : QString();
}

} // namespace TabelasPreco
