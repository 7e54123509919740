/*
 * Finds price-table bands by product code or by table text, scanning the constant array Todas.
 * Results are pointers into that array, so nobody frees them, and null stands for no band.
 */
#include "stores/faixascodigo.h"

namespace FaixasCodigo {

const FaixaCodigo *faixaDe(int codigo)
{
    for (const FaixaCodigo &t : Todas)
        if (t.contem(codigo))
            return &t;
    return nullptr;
}

const FaixaCodigo *faixaDesde(int codigo)
{
    // Todas ascends by de, so the last band reached wins: 12000000 passes all six tests and ends
    // on 90000, while 999999 passes none and stays null.
    const FaixaCodigo *achada = nullptr;
    for (const FaixaCodigo &t : Todas)
        if (codigo >= t.de)
            achada = &t;
    return achada;
}

const FaixaCodigo *porTabela(const QString &tabela)
{
    for (const FaixaCodigo &t : Todas)
        if (tabela == QLatin1String(t.tabela))
            return &t;
    return nullptr;
}

int primeiroCodigo(const QString &tabela)
{
    const FaixaCodigo *t = porTabela(tabela);
    return t ? t->de : 0;
}

QString tabelaDe(int codigo)
{
    const FaixaCodigo *t = faixaDe(codigo);
    return t ? t->codigoTabela() : QString();
}

QString nomeDe(int codigo)
{
    const FaixaCodigo *t = faixaDe(codigo);
    return t ? QString::fromLatin1(t->nome) : QString();
}

Parametros limitesPromocao()
{
    Parametros p;
    for (const FaixaCodigo &t : Todas) {
        // Comparing addresses works because Normal refers to Todas[0] itself.
        if (&t == &Normal)
            continue;
        p.emplace_back(QStringLiteral("de") + t.codigoTabela(), t.de);
        p.emplace_back(QStringLiteral("ate") + t.codigoTabela(), t.ate);
    }
    return p;
}

} // namespace FaixasCodigo
