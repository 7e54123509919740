// The batch's direct writers, read back from a fresh store database: which columns each
// one writes, what it leaves alone, and both ways of every update-or-insert.
#include "bancosteste.h"

#include "batch/gravadoreslote.h"
#include "common/erros.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"

#include <QTest>
#include <memory>

namespace {

// The first digit of these seven-digit codes decides how the writers treat them: 1 is a regular
// product, while 5 and 7 are promotion members that go with "50000" and "70000". Cod50 and Cod70
// are stored with Ref as their reference.
constexpr int Ref = 1000001;   // a family: the regular product and two promotion members
constexpr int Cod50 = 5000001;
constexpr int Cod70 = 7000001;
constexpr int Outro = 1000002; // another family

// A column as text, "NULL" for none: one form to compare flags, texts and missing rows.
QString texto(const QVariantMap &linha, const char *coluna)
{
    // A missing row, a NULL and an empty text give three different results, which the expectations
    // below rely on.
    if (linha.isEmpty())
        return QStringLiteral("sem linha");
    // Column names must match the map's upper-case keys. A name that isn't there gives an invalid
    // QVariant and so also reads as "NULL".
    const QVariant v = linha.value(QLatin1String(coluna));
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

} // namespace

// The writers work through conexao_ and q_, while the checks read the same database file through
// the separate handle db_, so a test sees what was really stored and not what a writer remembers.
// init and cleanup run around each data row, so every row starts from an untouched store.
class TstGravadoresLote : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void flags_data();
    void flags();
    void flagQueNaoENumeroERecusada();
    void compras_data();
    void compras();
    void origem_data();
    void origem();
    void entrarTabela_data();
    void entrarTabela();
    void entrarDeNovoESair();
    void quantidade();
    void precoAnterior_data();
    void precoAnterior();

private:
    // Binds codigo to :c, so a query passed here must use that parameter name. A code without a
    // row gives an empty map.
    QVariantMap linha(const QString &sql, int codigo)
    {
        return BancosTeste::linha(db_, sql, {{QStringLiteral("c"), codigo}});
    }
    // A new writer for each call, over the query that init created. It has no message callback;
    // precoAnterior builds its own to catch the text.
    GravadoresLote gravadores() { return GravadoresLote(*q_); }

    std::unique_ptr<Conexao> conexao_;
    std::unique_ptr<ParConsulta> q_;
    BancoTeste db_;
};

void TstGravadoresLote::init()
{
    conexao_ = std::make_unique<Conexao>(QStringLiteral("lote"));
    const QString arquivo = BancosTeste::novaLoja();
    BancosTeste::conectar(*conexao_, arquivo);
    q_ = std::make_unique<ParConsulta>(*conexao_, QStringLiteral("Qry_Geral"));
    db_ = BancosTeste::abrir(arquivo);
    // Three members under one reference, so a writer that touches the family can be told from one
    // that touches a single code. Outro has its own reference and shows whether a write spills
    // over.
    for (int c : {Ref, Cod50, Cod70})
        BancosTeste::inserirProduto(db_, c, Ref);
    BancosTeste::inserirProduto(db_, Outro, Outro);
}

void TstGravadoresLote::cleanup()
{
    BancosTeste::fechar(db_);
    // The query was built on the connection, so it goes first.
    q_.reset();
    conexao_.reset();
}

// An empty flag text means "leave this column alone". For the class letter that role belongs to
// "-", and an empty letter is a value that gets written.
void TstGravadoresLote::flags_data()
{
    QTest::addColumn<bool>("linhaExistente");
    QTest::addColumn<QStringList>("dados");    // flag1 .. flag6, class letter
    QTest::addColumn<QStringList>("esperado"); // flag1 .. flag6, flag_abc
    const QStringList semLinha(7, QStringLiteral("sem linha"));
    // With nothing to write no row may be created, so all seven columns report a missing row.
    QTest::newRow("nada dado") << false << QStringList{"", "", "", "", "", "", "-"} << semLinha;
    QTest::newRow("nada dado, linha fica") << true << QStringList{"", "", "", "", "", "", "-"}
                                           << QStringList{"1", "2", "3", "4", "5", "6", "A"};
    // A new row holds only the flag that was given; the other columns stay NULL and are not filled
    // with zeros.
    QTest::newRow("só flag 4 cria a linha") << false << QStringList{"", "", "", "7", "", "", "-"}
                                            << QStringList{"NULL", "NULL", "NULL", "7", "NULL", "NULL", "NULL"};
    QTest::newRow("só flag 4 guarda as outras") << true << QStringList{"", "", "", "7", "", "", "-"}
                                                << QStringList{"1", "2", "3", "7", "5", "6", "A"};
    QTest::newRow("letra vazia grava vazio") << true << QStringList{"", "", "", "", "", "", ""}
                                             << QStringList{"1", "2", "3", "4", "5", "6", ""};
    // The "0" for flag 4 is a value like the others and must replace the 4; only an empty text is
    // skipped.
    QTest::newRow("todos") << true << QStringList{"9", "8", "7", "0", "5", "999", "Z"}
                           << QStringList{"9", "8", "7", "0", "5", "999", "Z"};
}

void TstGravadoresLote::flags()
{
    QFETCH(bool, linhaExistente);
    QFETCH(QStringList, dados);
    QFETCH(QStringList, esperado);
    // The stored values 1 to 6 and A differ from one another, so a value written to the wrong
    // column shows up.
    if (linhaExistente)
        BancosTeste::executar(db_, QStringLiteral("insert into n_promocao values (:p, 1, 2, 3, 4, 5, 6, 'A')"),
                              {{QStringLiteral("p"), Ref}});
    gravadores().GravarFlagsLote(Ref, {dados[0], dados[1], dados[2], dados[3], dados[4], dados[5]}, dados[6]);

    const QVariantMap r = linha(QStringLiteral("select * from n_promocao where produto = :c"), Ref);
    const char *const colunas[] = {"FLAG1", "FLAG2", "FLAG3", "FLAG4", "FLAG5", "FLAG6", "FLAG_ABC"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(texto(r, colunas[i]), esperado[i]);
    // The count catches an insertion made where the row should have been updated.
    QCOMPARE(BancosTeste::contar(db_, QStringLiteral("n_promocao")), r.isEmpty() ? 0 : 1);
}

// The valid "9" for the first flag must not be stored either: one bad value refuses the whole
// call, and the row keeps 1 and 2.
void TstGravadoresLote::flagQueNaoENumeroERecusada()
{
    // The flag columns hold whole numbers: "X" must not reach the row as 0.
    BancosTeste::executar(db_, QStringLiteral("insert into n_promocao values (:p, 1, 2, 3, 4, 5, 6, 'A')"),
                          {{QStringLiteral("p"), Ref}});
    QVERIFY_THROWS_EXCEPTION(EConvertError,
                             gravadores().GravarFlagsLote(Ref, {"9", "X", "", "", "", ""}, QStringLiteral("-")));
    const QVariantMap r = linha(QStringLiteral("select * from n_promocao where produto = :c"), Ref);
    QCOMPARE(texto(r, "FLAG1"), QStringLiteral("1"));
    QCOMPARE(texto(r, "FLAG2"), QStringLiteral("2"));
}

// Same convention as the flags: an empty text skips a purchase column, while the observation is
// skipped by "-" and cleared by an empty text. These columns hold text, so letters are accepted.
void TstGravadoresLote::compras_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QStringList>("dados");    // compras 1 .. 3, observation
    QTest::addColumn<QStringList>("esperado"); // flag1 .. flag3, observacao of that code
    const QStringList semLinha(4, QStringLiteral("sem linha"));
    const QStringList guardada{"A", "B", "C", "antiga"};
    QTest::newRow("nada dado") << Ref << QStringList{"", "", "", "-"} << guardada;
    QTest::newRow("só compras 2") << Ref << QStringList{"", "X", "", "-"} << QStringList{"A", "X", "C", "antiga"};
    QTest::newRow("observação vazia grava vazio") << Ref << QStringList{"", "", "", ""}
                                                  << QStringList{"A", "B", "C", ""};
    QTest::newRow("tudo") << Ref << QStringList{"S", "N", "1", "pedir ao fornecedor"}
                          << QStringList{"S", "N", "1", "pedir ao fornecedor"};
    // Cod70 belongs to the family of Ref but gets a row of its own: purchases are kept by the code
    // itself, not by its reference.
    QTest::newRow("código novo cria a linha") << Cod70 << QStringList{"", "", "Z", "nova"}
                                              << QStringList{"NULL", "NULL", "Z", "nova"};
    // 999999 and 10000000 lie just outside the seven-digit codes. Nothing is written for them, and
    // no error is raised.
    QTest::newRow("código abaixo das faixas") << 999999 << QStringList{"S", "S", "S", "x"} << semLinha;
    QTest::newRow("código acima das faixas") << 10000000 << QStringList{"S", "S", "S", "x"} << semLinha;
}

void TstGravadoresLote::compras()
{
    QFETCH(int, codigo);
    QFETCH(QStringList, dados);
    QFETCH(QStringList, esperado);
    BancosTeste::executar(db_, QStringLiteral("insert into n_compras values (:p, 'A', 'B', 'C', 'antiga')"),
                          {{QStringLiteral("p"), Ref}});
    gravadores().GravarComprasLote(codigo, {dados[0], dados[1], dados[2]}, dados[3]);

    const QVariantMap r = linha(QStringLiteral("select * from n_compras where produto = :c"), codigo);
    const char *const colunas[] = {"FLAG1", "FLAG2", "FLAG3", "OBSERVACAO"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(texto(r, colunas[i]), esperado[i]);
    // Cases with another code must not reach the row stored for Ref, so its observation is read
    // again.
    if (codigo != Ref) // the family's own row stays as it was
        QCOMPARE(texto(linha(QStringLiteral("select * from n_compras where produto = :c"), Ref), "OBSERVACAO"),
                 QStringLiteral("antiga"));
}

// The expected 9 is the value every product has before the call, so it stands for "nothing
// written". The rows accept 0, 1 and 2 and ignore 3 and -1, and a promotion code changes nothing,
// not even its own row.
void TstGravadoresLote::origem_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("esperada"); // origin of every member of the family afterwards
    QTest::newRow("família inteira") << Ref << 1 << 1;
    QTest::newRow("origem 2") << Ref << 2 << 2;
    QTest::newRow("origem 3 não grava") << Ref << 3 << 9;
    QTest::newRow("origem negativa não grava") << Ref << -1 << 9;
    QTest::newRow("código de promoção não grava") << Cod50 << 1 << 9;
    QTest::newRow("origem 0 grava") << Ref << 0 << 0;
}

void TstGravadoresLote::origem()
{
    QFETCH(int, codigo);
    QFETCH(int, origem);
    QFETCH(int, esperada);
    // Without a where clause it covers the other family too. 9 is none of the origins passed in,
    // so a write can't be mistaken for the starting value.
    BancosTeste::executar(db_, QStringLiteral("update produtos set origem_produto = 9"));
    gravadores().GravarOrigemLote(codigo, origem);

    // The call names only the regular code, yet each member of its family must end with the same
    // origin.
    for (int c : {Ref, Cod50, Cod70})
        QCOMPARE(linha(QStringLiteral("select origem_produto from produtos where codigo = :c"), c)
                     .value(QStringLiteral("ORIGEM_PRODUTO")).toInt(),
                 esperada);
    // A write that missed the reference condition would change this product as well.
    QCOMPARE(linha(QStringLiteral("select origem_produto from produtos where codigo = :c"), Outro)
                 .value(QStringLiteral("ORIGEM_PRODUTO")).toInt(),
             9);
}

// PROMOCAO follows from the code's range, and some cases sit on the limits: 6999999 is still
// "60000" and 7000000 is already "70000". Below those ranges the reference decides: "INDICAR" when
// the code is its own reference, an empty text when it isn't.
void TstGravadoresLote::entrarTabela_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("referencia");
    QTest::addColumn<QString>("promocao");
    QTest::newRow("50000") << 5000001 << Ref << "50000";
    QTest::newRow("60000") << 6999999 << Ref << "60000";
    QTest::newRow("70000") << 7000000 << Ref << "70000";
    QTest::newRow("80000") << 8000001 << Ref << "80000";
    QTest::newRow("90000") << 9999999 << Ref << "90000";
    QTest::newRow("regular que encabeça a família") << Ref << Ref << "INDICAR";
    QTest::newRow("regular de outra referência") << Outro << Ref << "";
    QTest::newRow("abaixo das faixas, própria referência") << 999999 << 999999 << "INDICAR";
}

void TstGravadoresLote::entrarTabela()
{
    QFETCH(int, codigo);
    QFETCH(int, referencia);
    QFETCH(QString, promocao);
    // Several of these codes, such as 6999999, have no product in the store: entering the table
    // needs only the code and the reference.
    gravadores().EntrarTabelaLote(codigo, referencia);

    const QVariantMap r = linha(QStringLiteral("select * from tabela where codigo = :c"), codigo);
    QCOMPARE(texto(r, "PROMOCAO"), promocao);
    // Store and title are the same fixed texts whatever the code.
    QCOMPARE(texto(r, "LOJA"), QStringLiteral("QUILMAR"));
    QCOMPARE(texto(r, "TITULO"), QStringLiteral("CALCULO EM LOTE"));
    QCOMPARE(r.value(QStringLiteral("CODREF")).toInt(), referencia);
}

void TstGravadoresLote::entrarDeNovoESair()
{
    // A row the promotion panels wrote: entering again updates the batch's columns only.
    BancosTeste::inserir(db_, QStringLiteral("tabela"),
                         {{QStringLiteral("CODIGO"), Cod50}, {QStringLiteral("PROMOCAO"), QStringLiteral("NULO")},
                          {QStringLiteral("CODREF"), Outro}, {QStringLiteral("VALOR1"), 9.5},
                          {QStringLiteral("QUANT1"), 3}});
    // A bystander row: it must survive both the update and the removal of Cod50.
    BancosTeste::inserir(db_, QStringLiteral("tabela"),
                         {{QStringLiteral("CODIGO"), Cod70}, {QStringLiteral("PROMOCAO"), QStringLiteral("70000")}});
    // Expected changes are PROMOCAO from "NULO" to "50000" and CODREF from Outro to Ref. The 9.5
    // and the 3 don't belong to the batch and must stay.
    gravadores().EntrarTabelaLote(Cod50, Ref);

    const QVariantMap r = linha(QStringLiteral("select * from tabela where codigo = :c"), Cod50);
    QCOMPARE(texto(r, "PROMOCAO"), QStringLiteral("50000"));
    QCOMPARE(r.value(QStringLiteral("CODREF")).toInt(), Ref);
    QCOMPARE(r.value(QStringLiteral("VALOR1")).toDouble(), 9.5);
    QCOMPARE(r.value(QStringLiteral("QUANT1")).toInt(), 3);
    // Still the two rows put in above, so entering again updated the row and added none.
    QCOMPARE(BancosTeste::contar(db_, QStringLiteral("tabela")), 2);

    gravadores().SairTabelaLote(Cod50);
    // contar takes a select here and a bare table name elsewhere; both give a number of rows.
    QCOMPARE(BancosTeste::contar(db_, QStringLiteral("select codigo from tabela")), 1);
    QVERIFY(!linha(QStringLiteral("select * from tabela where codigo = :c"), Cod70).isEmpty());
    gravadores().SairTabelaLote(Cod50); // nothing left to take out: no error
}

// One quantity goes into all four QUANT columns, but only for the code given: Cod70, in the same
// family, keeps its initial 1.
void TstGravadoresLote::quantidade()
{
    gravadores().GravarQuantidadeLote(Cod50, 12);
    for (int c : {Cod50, Cod70}) {
        const QVariantMap r = linha(QStringLiteral("select quant1, quant2, quant3, quant4 from produtos "
                                                   "where codigo = :c"), c);
        const int esperada = c == Cod50 ? 12 : 1;
        for (const char *coluna : {"QUANT1", "QUANT2", "QUANT3", "QUANT4"})
            QCOMPARE(r.value(QLatin1String(coluna)).toInt(), esperada);
    }
}

// copiados lists the codes that should end with a copy dated by this call. A regular code takes
// its whole family, a promotion code only itself, and a code without a product copies nothing.
void TstGravadoresLote::precoAnterior_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QList<int>>("copiados");
    QTest::newRow("código regular: a família") << Ref << QList<int>{Ref, Cod50, Cod70};
    QTest::newRow("código de promoção: só ele") << Cod50 << QList<int>{Cod50};
    QTest::newRow("código sem linha") << 1999999 << QList<int>{};
}

void TstGravadoresLote::precoAnterior()
{
    QFETCH(int, codigo);
    QFETCH(QList<int>, copiados);
    // The k part separates the columns: for a code ending in 1, k from 1 to 10 gives 101.25 to
    // 110.25. The quarter is exact in binary, so the values come back from the database unchanged.
    const auto valores = [](int c, int k) { return (c % 10) * 100.0 + k + 0.25; }; // distinct per row and column
    for (int c : {Ref, Cod50, Cod70, Outro})
        BancosTeste::executar(db_,
                              QStringLiteral("update produtos set dunmir1 = :p1, dunmir2 = :p2, dunmir3 = :p3, "
                                             "dunmir4 = :p4, dunmir5 = :p5, dunmir6 = :p6, custo_saida = :cs, "
                                             "custo_filial = :cf, preco_fabrica = :pf, estoque_atual = :e "
                                             "where codigo = :c"),
                              {{QStringLiteral("p1"), valores(c, 1)}, {QStringLiteral("p2"), valores(c, 2)},
                               {QStringLiteral("p3"), valores(c, 3)}, {QStringLiteral("p4"), valores(c, 4)},
                               {QStringLiteral("p5"), valores(c, 5)}, {QStringLiteral("p6"), valores(c, 6)},
                               {QStringLiteral("cs"), valores(c, 7)}, {QStringLiteral("cf"), valores(c, 8)},
                               {QStringLiteral("pf"), valores(c, 9)}, {QStringLiteral("e"), valores(c, 10)},
                               {QStringLiteral("c"), c}});
    // An older copy of the 50000 member: updated in place, not doubled.
    BancosTeste::inserir(db_, QStringLiteral("preco_anterior"),
                         {{QStringLiteral("CODIGO_PROMOCIONAL"), Cod50}, {QStringLiteral("PRODUTO"), Ref},
                          {QStringLiteral("DATA"), QDate(2020, 1, 2)}, {QStringLiteral("PRECO1"), 1.0},
                          {QStringLiteral("PROMOCAO_N"), 7}});

    QStringList mostrados;
    const QDate hoje(2026, 12, 24);
    // The date is passed in, so the test doesn't depend on the day it runs. The callback collects
    // the progress text, expected exactly once in every case, even when there is nothing to copy.
    GravadoresLote(*q_, [&](const QString &s) { mostrados << s; }).SalvarPrecoAnterior(codigo, hoje);
    QCOMPARE(mostrados, QStringList{QStringLiteral("Salvando preço anterior")});

    // The order by code lets gravados be compared directly with the sorted expectation below.
    const QList<QVariantMap> linhas =
        BancosTeste::linhas(db_, QStringLiteral("select * from preco_anterior order by codigo_promocional"));
    QList<int> gravados;
    for (const QVariantMap &r : linhas) {
        const int c = r.value(QStringLiteral("CODIGO_PROMOCIONAL")).toInt();
        gravados << c;
        // Only the older Cod50 row can rightly get here. A copy made for a code outside copiados
        // would carry the new date and fail the first comparison.
        if (!copiados.contains(c)) { // the older copy, untouched
            QCOMPARE(r.value(QStringLiteral("DATA")).toDate(), QDate(2020, 1, 2));
            QCOMPARE(r.value(QStringLiteral("PRECO1")).toDouble(), 1.0);
            continue;
        }
        QCOMPARE(r.value(QStringLiteral("DATA")).toDate(), hoje);
        QCOMPARE(r.value(QStringLiteral("PRODUTO")).toInt(), Ref);
        // The table mark follows the kind of code: "NR" for the regular product, "50" and "70" for
        // the promotion members.
        QCOMPARE(texto(r, "TABELA"), c == Ref ? QStringLiteral("NR") : c == Cod50 ? QStringLiteral("50")
                                                                                   : QStringLiteral("70"));
        // The older copy had 7 here, so for Cod50 this also shows that an update resets the column
        // and doesn't keep the old number.
        QCOMPARE(r.value(QStringLiteral("PROMOCAO_N")).toInt(), 0);
        const char *const colunas[] = {"PRECO1", "PRECO2", "PRECO3", "PRECO4", "PRECO5",
                                       "PRECO6", "CUSTO_SAIDA", "CUSTO_FILIAL", "PRECO_FABRICA", "ESTOQUE"};
        // The column list follows the numbering used when the products were filled: position k
        // holds the value made with k + 1, so ESTOQUE, the last, must be valores(c, 10).
        for (int k = 0; k < 10; ++k)
            QCOMPARE(r.value(QLatin1String(colunas[k])).toDouble(), valores(c, k + 1));
    }
    QList<int> esperados = copiados;
    // The older row is there before the call in every case, so it is expected even when Cod50
    // isn't copied. Appending it breaks the order, hence the sort.
    if (!esperados.contains(Cod50))
        esperados << Cod50;
    std::sort(esperados.begin(), esperados.end());
    // gravados is a list with repetitions, so a Cod50 inserted a second time would make the two
    // differ.
    QCOMPARE(gravados, esperados);
}

// Supplies main and runs the class. The .moc is included afterwards because the Q_OBJECT class is
// defined in this .cpp and not in a header.
QTEST_MAIN(TstGravadoresLote)
#include "tst_gravadoreslote.moc"
