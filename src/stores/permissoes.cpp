/*
 * Decides which calculation rights a user holds by matching the user's name against the text of
 * rows in Propriedade. lerTodos fills a Direitos through LerPermissao and LerPermissaoPromocoes,
 * which both leave the match to nomeiaUsuario. promocaoLiberada later answers from that filled
 * Direitos without reading the database again.
 */
#include "stores/permissoes.h"
#include "stores/parconsulta.h"

#include "stores/registro.h"
#include <algorithm>

namespace {

bool caractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('-')
        || c == QLatin1Char('@') || c == QLatin1Char('$');
}

const QString ConsultaPermissao = QStringLiteral("select ID, VALOR from Propriedade where NOME = :nome");

} // namespace

namespace Permissoes {

bool nomeiaUsuario(const QString &valor, const QString &usuario)
{
    // A name with a separator in it could match a list of other users' names.
    if (usuario.isEmpty() || !std::all_of(usuario.cbegin(), usuario.cend(), caractereDeNome))
        return false;
    for (int i = valor.indexOf(usuario); i >= 0; i = valor.indexOf(usuario, i + 1)) {
        const int fim = i + usuario.size();
        const bool antes = i == 0 || !caractereDeNome(valor[i - 1]);
        const bool depois = fim == valor.size() || !caractereDeNome(valor[fim]);
        if (antes && depois)
            return true;
    }
    return false;
}

QStringList promocoesRestritas(const QString &valor)
{
    // In "X: (50000;60000)," c is 2 and k is 17, so 11 characters are taken from index 4:
    // "50000;60000". Without a comma k is 0, the length is negative and the list is empty.
    const int c = valor.indexOf(QLatin1Char(':')) + 1; // positions from 1, 0 when absent
    const int k = valor.indexOf(QLatin1Char(',')) + 1;
    const int tamanho = k - c - 4;
    if (tamanho <= 0)
        return {};
    const int inicio = std::max(c + 3, 1) - 1;
    return valor.mid(inicio, tamanho).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool LerPermissao(ParConsulta &q, const QString &nome, const QString &usuario)
{
    const auto linhas = q.selecionar(ConsultaPermissao, {{QStringLiteral("nome"), nome}});
    // The first row that names the user decides, even when its ID refuses the right.
    for (const Registro &r : linhas)
        if (nomeiaUsuario(r.value(QStringLiteral("VALOR")).toString(), usuario))
            return r.value(QStringLiteral("ID")).toInt() > 0;
    return false;
}

bool LerPermissaoPromocoes(ParConsulta &q, const QString &usuario, QStringList &restritas)
{
    const Registro r = q.primeira(ConsultaPermissao, {{QStringLiteral("nome"), QLatin1String(Promocoes)}});
    if (r.isEmpty()) {
        restritas.clear();
        return true;
    }
    const QString valor = r.value(QStringLiteral("VALOR")).toString();
    // Filled even for a user without the right, the very case in which promocaoLiberada consults
    // it.
    restritas = promocoesRestritas(valor);
    return nomeiaUsuario(valor, usuario);
}

bool promocaoLiberada(const Direitos &d, const QString &promocao)
{
    return d.PermissaoPromocoes || !d.PromocoesRestritas.contains(promocao);
}

void lerTodos(ParConsulta &q, const QString &usuario, Direitos &d)
{
    d.PermissaoCalculo50000 = LerPermissao(q, QLatin1String(Calculo50000), usuario);
    d.PermissaoCalculo = LerPermissao(q, QLatin1String(Calculo), usuario);
    d.PermissaoPromocoes = LerPermissaoPromocoes(q, usuario, d.PromocoesRestritas);
    d.PermissaoNegativo = LerPermissao(q, QLatin1String(Negativo), usuario);
}

} // namespace Permissoes

QStringList Permissoes::comandos() { return {ConsultaPermissao}; }
