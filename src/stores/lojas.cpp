#include "stores/lojas.h"

#include <QAnyStringView>
#include <QStringList>
#include <QUtf8StringView>

namespace Lojas {

const Loja *porNome(const QString &n)
{
    for (const Loja &l : Tabela)
        if (QAnyStringView::equal(n, QUtf8StringView(l.nome)))
            return &l;
    return nullptr;
}

QString nome(const Loja &l) { return QString::fromUtf8(l.nome); }
QString chave(const Loja &l) { return QString::fromUtf8(l.chave); }

QStringList nomes()
{
    QStringList r;
    for (const Loja &l : Tabela)
        r << nome(l);
    return r;
}

} // namespace Lojas
