/*
 * Reads a database's schema version and store identity, and words the objections to them.
 * recusaLoja and aviso run no query: they compare values already read, and an empty string means
 * no objection.
 */
#include "stores/esquema.h"
#include "stores/parconsulta.h"

#include "stores/registro.h"

namespace Esquema {

int versao(ParConsulta &q)
{
    // Asking the catalogue first keeps a database without the table from raising an error.
    const Registro tabela = q.primeira(QStringLiteral(
        "select count(*) from rdb$relations where rdb$relation_name = 'VERSAO_ESQUEMA'"));
    if (tabela.value(0).toInt() == 0)
        return 0;
    // The max over an empty table is null; coalesce makes it 0, the same answer as for a missing
    // table.
    return q.primeira(QStringLiteral("select coalesce(max(versao), 0) from versao_esquema")).value(0).toInt();
}

QString lojaDoBanco(ParConsulta &q)
{
    // Below version 3 the identity table may not exist, and selecting from it would raise an
    // error.
    if (versao(q) < VersaoIdentidadeLoja)
        return QString();
    const auto linha = q.primeira(QLatin1String(SqlIdentidadeLoja));
    // Trimmed because recusaLoja compares exactly: padding would make the same store look like
    // another.
    return linha.count() == 0 ? QString() : linha.value(0).toString().trimmed();
}

QString recusaLoja(const QString &loja, const QString &local, const QString &lojaDoBanco)
{
    if (lojaDoBanco.isEmpty() || lojaDoBanco == loja)
        return QString();
    return QStringLiteral("O banco configurado para a loja %1 (%2) é o da loja %3: nada foi lido nem gravado. "
                          "Corrija o dbconfig.ini e escolha a loja de novo.")
        .arg(loja, local, lojaDoBanco);
}

QString aviso(const QString &local, int versao, int necessaria)
{
    // A newer schema passes: 7 against 6 gives no notice, 5 against 6 does.
    if (versao >= necessaria)
        return QString();
    return QStringLiteral("O banco %1 está na versão %2 do esquema; este módulo precisa da versão %3. "
                          "Peça a atualização do banco (migrar_banco).")
        .arg(local)
        .arg(versao)
        .arg(necessaria);
}

} // namespace Esquema
