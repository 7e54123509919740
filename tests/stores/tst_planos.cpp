// The plans Firebird chooses for the statements of a load, an activation and a save, on
// the template databases: none may read a growing table from end to end (NATURAL). The
// statements are those of the sources named in each row, with their parameters as "?".
// A database at schema version 1 (before the indexes of migration 002) shows that the
// check does catch a missing index.
#include "bancosteste.h"
#include "migrador.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_ISQL
#error "CALCULOS_ISQL must name the isql program"
#endif
#ifndef CALCULOS_MIGRACOES_DIR
#error "CALCULOS_MIGRACOES_DIR must name the folder of the migration scripts"
#endif

namespace {

// Tables whose rows grow with the business; the others (rights, standard prices, minimum
// prices by family) stay small or are read by their key anyway.
const QSet<QString> TabelasQueCrescem = {
    QStringLiteral("PRODUTOS"),       QStringLiteral("CALCULO"),          QStringLiteral("LOG_CALCULO"),
    QStringLiteral("TABELA"),         QStringLiteral("PRECO_ANTERIOR"),   QStringLiteral("N_PROMOCAO"),
    QStringLiteral("N_COMPRAS"),      QStringLiteral("PEDIDOS_MESTRE"),   QStringLiteral("PEDIDOS_PRODUTOS"),
    QStringLiteral("ENTRADAS"),       QStringLiteral("ENTRADARESUMO"),
};

// The plan isql prints for one statement, prepared only.
QString plano(const QString &banco, const QString &sql)
{
    // Turns named parameters into the positional marker that Firebird's own SQL accepts, so "where
    // Codigo = :Codigo" is sent as "where Codigo = ?". A letter or underscore must follow the
    // colon, which leaves a literal such as '12:30' intact.
    QString texto = sql;
    texto.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")), QStringLiteral("?"));
    QProcess isql;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // isql takes the user from this variable when its command line names none. The inherited
    // password is removed so that the environment of whoever runs the test does not alter the
    // login.
    amb.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    amb.remove(QStringLiteral("ISC_PASSWORD"));
    isql.setProcessEnvironment(amb);
    // Error messages arrive in the same text as the plan, so a failed run can return them.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -q drops the greeting, which would otherwise come before the plan; -bail ends isql at the
    // first error with a nonzero exit code, which is tested below.
    isql.start(QStringLiteral(CALCULOS_ISQL), {QStringLiteral("-q"), QStringLiteral("-bail"), banco});
    // With PLANONLY the statement is prepared but not executed: parameters need no values, and the
    // deletes and updates change no rows. The semicolon is added here, so the statement must come
    // without one.
    isql.write(("SET PLANONLY ON;\n" + texto + ";\n").toUtf8());
    // End of input is what makes isql quit; with the channel open it would wait for another
    // statement until the timeout.
    isql.closeWriteChannel();
    isql.waitForFinished(30000);
    const QString saida = QString::fromUtf8(isql.readAll());
    // The prefix keeps a failure from being taken for a plan, since callers can test for a text
    // that starts with "PLAN".
    if (isql.exitCode() != 0)
        return QStringLiteral("ERRO: ") + saida;
    // Trimming removes the blank lines isql prints around the plan, so that "PLAN" really is at
    // the start.
    return saida.trimmed();
}

// Alias (or name) → table of every table the statement names.
QHash<QString, QString> tabelasDe(const QString &sql)
{
    // Group 1 is the table, group 2 an optional alias. The lookahead after "update" skips "update
    // or insert", whose table is found through "into" instead of being read as "or". The keyword
    // list stops "From Tabela Where" from giving WHERE as an alias.
    static const QRegularExpression re(
        QStringLiteral("\\b(?:from|join|into|update(?!\\s+or\\b))\\s+(\\w+)(?:\\s+(?!(?:on|where|set|values|matching|join|left|inner|order|group)\\b)(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> r;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString tabela = m.captured(1).toUpper();
        // The table is also entered under its own name, because a plan shows that name when there
        // is no alias. "Produtos p join Produtos pNR" gives PRODUTOS, P and PNR, all leading to
        // PRODUTOS.
        r.insert(tabela, tabela);
        if (m.hasCaptured(2) && !m.captured(2).isEmpty())
            r.insert(m.captured(2).toUpper(), tabela);
    }
    return r;
}

// The growing tables the plan reads NATURAL.
QStringList leiturasNaturais(const QString &sql, const QString &plano)
{
    // Plans name tables by alias: for "from Produtos p left join Calculo c", a plan holding "C
    // NATURAL" yields C, which maps to CALCULO, a growing table, and is reported.
    const QHash<QString, QString> tabelas = tabelasDe(sql);
    QStringList r;
    static const QRegularExpression natural(QStringLiteral("(\\w+) NATURAL"));
    for (auto it = natural.globalMatch(plano); it.hasNext();) {
        const QString nome = it.next().captured(1).toUpper();
        // A name the statement parser did not find stands for itself, so it is still checked
        // against the set.
        const QString tabela = tabelas.value(nome, nome);
        if (TabelasQueCrescem.contains(tabela))
            r << tabela;
    }
    // A table read NATURAL under two aliases appears twice; an empty list means no growing table
    // is scanned.
    return r;
}

} // namespace

// Runs each statement as a data row against one of two databases built once, then repeats two of
// them on an older schema as a counter-check.
class TstPlanos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void semLeituraNatural_data();
    void semLeituraNatural();
    void semOsIndicesDaMigracao2();

private:
    // Database paths handed to isql. The rows can share them because statements are only prepared
    // there.
    QString matriz_, suporte_;
};

void TstPlanos::initTestCase()
{
    matriz_ = BancosTeste::novaLoja(true);
    suporte_ = BancosTeste::novoSuporte();
}

void TstPlanos::semLeituraNatural_data()
{
    // True prepares the statement on the support database, false on the store database.
    QTest::addColumn<bool>("suporte");
    QTest::addColumn<QString>("sql");

    // src/worksheet/carregamentoproduto.cpp: the product, its last calculation, the last
    // user, the head store's prices.
    QTest::newRow("carga: produto") << false << QStringLiteral(
        "select p.Codigo, pNR.Nome, n.flag1, c.dola_negociado, p50.codigo as cod50, p60.codigo as cod60,"
        " p70.codigo as cod70, p80.codigo as cod80, p90.codigo as cod90, pm.valor"
        " from Produtos p"
        " join Produtos pNR on pNR.Codigo = p.Codigo_Referencia"
        " left join Calculo c on c.codigo = p.Codigo"
        " left join N_Promocao n on n.produto = p.Codigo_Referencia"
        " left join Produtos p50 on p50.codigo_referencia = p.Codigo_Referencia and p50.codigo between 5000000 and 5999999"
        " left join Produtos p60 on p60.codigo_referencia = p.Codigo_Referencia and p60.codigo between 6000000 and 6999999"
        " left join Produtos p70 on p70.codigo_referencia = p.Codigo_Referencia and p70.codigo between 7000000 and 7999999"
        " left join Produtos p80 on p80.codigo_referencia = p.Codigo_Referencia and p80.codigo between 8000000 and 8999999"
        " left join Produtos p90 on p90.codigo_referencia = p.Codigo_Referencia and p90.codigo between 9000000 and 9999999"
        " left join produtos_preco_minimo pm on pm.produto = p.Codigo_Referencia"
        " where p.Codigo = :Codigo");
    QTest::newRow("carga: último cálculo") << false << QStringLiteral("select codigo, cat, st_pago from Calculo where Codigo = :codigo");
    // The row checks only for NATURAL; that the index also supplies the descending order is
    // checked in semOsIndicesDaMigracao2.
    QTest::newRow("carga: último usuário") << false << QStringLiteral(
        "select first 1 usuario, data_hora from log_calculo where codigo = :codigo order by data_hora desc");
    QTest::newRow("carga: preços da matriz") << false << QStringLiteral(
        "select p.Dunmir1, c.Lucro from Produtos p join Calculo c on c.codigo = p.codigo where p.codigo = :codigo");
    // src/summary/areapromocao.cpp, src/pricing/calculadora.cpp: the family and its promotions.
    QTest::newRow("carga: membro em promoção") << false << QStringLiteral(
        "select Codigo from Tabela where Promocao in ('50000', '60000', '70000', '80000', '90000') and Codigo = :codigo");
    QTest::newRow("carga: família") << false << QStringLiteral(
        "select Codigo, Dunmir1, Quant1, Estoque_Atual from Produtos where Codigo_Referencia = :referencia");
    QTest::newRow("carga: preços fora do estado da família") << false << QStringLiteral(
        "select Codigo, Pradolino1 as preco1, Pradolino2 as preco2 from Produtos where Codigo_Referencia = :referencia");
    // src/stores/permissoes.cpp: activation.
    QTest::newRow("ativação: direito") << true << QStringLiteral("select ID, VALOR from Propriedade where NOME = :nome");
    // src/persist: the save.
    QTest::newRow("gravação: produto") << false << QStringLiteral(
        "Update Produtos Set Dunmir1 = :Dunmir1, Comissao = :Comissao Where Codigo = :Codigo");
    // The filter is the family reference rather than the product code, so an index on the code
    // alone would not help.
    QTest::newRow("gravação: CAT da família") << false << QStringLiteral(
        "Update produtos set cat = :cat where codigo_referencia = :codigo");
    // The plan covers the search for an existing row by the MATCHING column, which comes before
    // the choice between update and insert.
    QTest::newRow("gravação: histórico") << false << QStringLiteral(
        "Update or Insert Into Calculo (codigo, Lucro) Values (:codigo, :Lucro) MATCHING (codigo)");
    QTest::newRow("gravação: limpeza das promoções") << false << QStringLiteral(
        "Delete From Tabela Where promocao in ('90000', 'NULO') ");
    QTest::newRow("gravação: limpeza das promoções PXM-1") << false << QStringLiteral(
        "Delete From Tabela Where promocao in ('NULO') ");
    QTest::newRow("gravação: flags") << false << QStringLiteral(
        "Update or Insert into n_promocao (produto, flag1, flag_Abc) Values (:produto, :flag1, :flagAbc) Matching (Produto) ");
    QTest::newRow("gravação: quantidades") << false << QStringLiteral(
        "update produtos set quant1 = :pQuant1, quant4 = :pQuant4 where codigo = :pCodigo");
    QTest::newRow("gravação: membro da promoção") << false << QStringLiteral(
        "Select codigo, Dunmir1, quant1, Codigo_Referencia From Produtos Where Codigo = :Codigo");
    // Both sides of the OR need an index: if either lacked one, the whole table would have to be
    // read.
    QTest::newRow("gravação: retirada da promoção") << false << QStringLiteral(
        "Delete From Tabela Where Codigo = :Codigo or Codigo = :Cod80");
    QTest::newRow("gravação: linha da promoção") << false << QStringLiteral(
        "Update or insert into tabela (promocao, loja, valor1, codigo, codref) Values (:promocao, :loja, :valor1,"
        " :codigo, :codref) matching (codigo)");
    QTest::newRow("gravação: cálculo automático") << false << QStringLiteral(
        "Update Produtos Set Calc_Auto = :calc_auto Where Codigo_Referencia = :codigo");
    // src/pricing/eventoscalculo.cpp: the paid-tax marks.
    QTest::newRow("marca de imposto pago") << false << QStringLiteral("update Calculo set st_pago = :marca where codigo = :codigo");
}

void TstPlanos::semLeituraNatural()
{
    QFETCH(bool, suporte);
    QFETCH(QString, sql);

    const QString p = plano(suporte ? suporte_ : matriz_, sql);
    // Must come before the NATURAL check: an error text contains no "NATURAL" and would pass that
    // one.
    QVERIFY2(p.startsWith(QLatin1String("PLAN")), qPrintable(p));
    // The plan is the failure message, so the offending table can be seen without running isql by
    // hand.
    QVERIFY2(leiturasNaturais(sql, p).isEmpty(), qPrintable(p));
}

void TstPlanos::semOsIndicesDaMigracao2()
{
    // The folder and the database in it are deleted when the test returns.
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString antigo = QDir(pasta.path()).filePath(QStringLiteral("versao1.fdb"));
    Migrador::Opcoes o;
    o.pastaScripts = QStringLiteral(CALCULOS_MIGRACOES_DIR);
    o.isql = QStringLiteral(CALCULOS_ISQL);
    o.usuario = QStringLiteral("SYSDBA");
    // The second argument stops the new database at schema version 1.
    Migrador(o, TipoBanco::Loja).criar(antigo, 1);

    const QString limpeza = QStringLiteral("Delete From Tabela Where promocao in ('NULO')");
    // Compares the exact list, which shows that the plan was obtained, that the name was
    // recognised and that the table is read once.
    QCOMPARE(leiturasNaturais(limpeza, plano(antigo, limpeza)), QStringList{QStringLiteral("TABELA")});
    const QString usuario = QStringLiteral(
        "select first 1 usuario, data_hora from log_calculo where codigo = :codigo order by data_hora desc");
    // A SORT means that all log rows of the product are fetched and ordered before "first 1" keeps
    // one; an index in date order avoids that. A search for NATURAL would not show this
    // difference.
    QVERIFY(plano(antigo, usuario).contains(QLatin1String("SORT")));
    QVERIFY(!plano(matriz_, usuario).contains(QLatin1String("SORT")));
}

// Supplies a main() without a GUI; the .moc include below is needed because the Q_OBJECT class is
// declared in a .cpp.
QTEST_GUILESS_MAIN(TstPlanos)
#include "tst_planos.moc"
