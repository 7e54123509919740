/*
 * Asks Firebird's isql for a statement's access plan and picks out the growing tables which that
 * plan reads from end to end. plano() feeds the statement to isql on its standard input and
 * returns what it prints. leiturasNaturais() takes that text with the same SQL, because a plan
 * shows an aliased table under its alias and the SQL tells which table that is.
 */
#include "planos.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#ifndef CALCULOS_ISQL
#error "CALCULOS_ISQL must name the isql program"
#endif

namespace Planos {
namespace {

// Tables whose rows grow with the business; the others (rights, standard prices, minimum
// prices by family) stay small or are read by their key anyway.
const QSet<QString> TabelasQueCrescem = {
    QStringLiteral("PRODUTOS"),       QStringLiteral("CALCULO"),        QStringLiteral("LOG_CALCULO"),
    QStringLiteral("TABELA"),         QStringLiteral("PRECO_ANTERIOR"), QStringLiteral("N_PROMOCAO"),
    QStringLiteral("N_COMPRAS"),      QStringLiteral("PEDIDOS_MESTRE"), QStringLiteral("PEDIDOS_PRODUTOS"),
    QStringLiteral("ENTRADAS"),       QStringLiteral("ENTRADARESUMO"),  QStringLiteral("HISTORICO_PRECOS"),
    QStringLiteral("DIARIO_LOTE"),    QStringLiteral("DIARIO_LOTE_ITEM"), QStringLiteral("DIARIO_LOTE_VALOR"),
};

// Alias (or name) → table of every table the statement names.
QHash<QString, QString> tabelasDe(const QString &sql)
{
    // The lookahead after update skips the "update or" of an upsert; the second one keeps a
    // keyword from passing for an alias. "from TABELA t where" gives the alias t, "from TABELA
    // where" gives none.
    static const QRegularExpression re(
        QStringLiteral("\\b(?:from|join|into|update(?!\\s+or\\b))\\s+(\\w+)"
                       "(?:\\s+(?!(?:on|where|set|values|matching|join|left|inner|order|group)\\b)(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> r;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString tabela = m.captured(1).toUpper();
        r.insert(tabela, tabela);
        if (!m.captured(2).isEmpty())
            r.insert(m.captured(2).toUpper(), tabela);
    }
    return r;
}

} // namespace

QString plano(const QString &banco, const QString &sql)
{
    QString texto = sql;
    texto.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")), QStringLiteral("?"));
    QProcess isql;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    amb.remove(QStringLiteral("ISC_PASSWORD"));
    isql.setProcessEnvironment(amb);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral(CALCULOS_ISQL), {QStringLiteral("-q"), QStringLiteral("-bail"), banco});
    isql.write(("SET PLANONLY ON;\n" + texto + ";\n").toUtf8());
    // The end of input makes isql exit; without it the wait below would last its full 30 seconds.
    isql.closeWriteChannel();
    isql.waitForFinished(30000);
    const QString saida = QString::fromUtf8(isql.readAll());
    // With -bail a rejected statement gives a non-zero exit code, and the merged channels put
    // isql's message in the returned text.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        return QStringLiteral("ERRO: ") + saida;
    return saida.trimmed();
}

QStringList leiturasNaturais(const QString &sql, const QString &plano)
{
    const QHash<QString, QString> tabelas = tabelasDe(sql);
    QStringList r;
    static const QRegularExpression natural(QStringLiteral("(\\w+) NATURAL"));
    for (auto it = natural.globalMatch(plano); it.hasNext();) {
        const QString nome = it.next().captured(1).toUpper();
        // For "from PRODUTOS p" and the plan "(P NATURAL)", P resolves to PRODUTOS; a name the map
        // lacks stands for itself. A table read twice is listed twice.
        const QString tabela = tabelas.value(nome, nome);
        if (TabelasQueCrescem.contains(tabela))
            r << tabela;
    }
    return r;
}

} // namespace Planos
