#pragma once
// The content of a database as BancosTeste::conteudo lists it ("TABELA:" and then its rows),
// without the tables of the batch journal, which a run and its undo both write: what an
// undo puts back is all the rest.
#include <QStringList>

inline QStringList semDiario(const QStringList &conteudo)
{
    QStringList r;
    bool doDiario = false;
    for (const QString &l : conteudo) {
        if (l.endsWith(QLatin1Char(':')) && !l.contains(QLatin1Char('=')))
            doDiario = l.startsWith(QLatin1String("DIARIO_LOTE"));
        if (!doDiario)
            r << l;
    }
    return r;
}
