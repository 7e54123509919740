#pragma once
// The content of a database as BancosTeste::conteudo lists it ("TABELA:" and then its rows),
// without the tables of the batch journal, which a run and its undo both write: what an
// undo puts back is all the rest.
#include "bancosteste.h"

#include <QStringList>

inline QStringList semDiario(QStringList conteudo)
{
    for (const char *t : {"DIARIO_LOTE", "DIARIO_LOTE_ITEM", "DIARIO_LOTE_VALOR", "DIARIO_LOTE_REGISTRO"})
        conteudo = BancosTeste::semTabela(std::move(conteudo), QLatin1String(t));
    return conteudo;
}
