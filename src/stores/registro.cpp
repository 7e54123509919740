#include "stores/registro.h"

int Registro::indexOf(const QString &nome) const
{
    for (int i = 0; i < count(); ++i)
        if ((*colunas_)[size_t(i)].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Registro::Campo Registro::field(int i) const
{
    if (!dentro(i))
        return Campo();
    const Coluna &c = (*colunas_)[size_t(i)];
    return Campo(c.nome, c.tipo, valores_[i]);
}
