// The demo chain as the module meets it: dbconfig.ini read by the module's own reader points
// at thirteen store databases and the support database; the catalogue holds the products
// the worksheet treats specially; every earlier calculation agrees with its product row;
// the footer's sales and arrival queries find data; the rights read as intended; and two
// builds on the same day give the same databases.
#include "bancosteste.h"
#include "catalogo.h"
#include "construtordemo.h"
#include "stores/conexao.h"
#include "stores/locaisbanco.h"
#include "stores/lojas.h"
#include "stores/parconsulta.h"
#include "stores/permissoes.h"

#include <QtTest>

#include <cmath>

namespace {

// Recomputes the sale margin as a percentage of the price, on its own and without calling the
// module's code, so dadosCoerentes can hold the stored LUCRO against an independent figure. A
// price of 0 gives a margin of 0 instead of a division by zero; a cost above the price gives a
// negative margin.
double margemDoCalculo(double preco, double custo)
{
    // Dividing by 0.01 turns the percentage into whole hundredths for the rounding. In the default
    // rounding mode nearbyint sends halves to the even hundredth: price 8 and cost 0.07 give 100 −
    // 0.875 = 99.125, then 9912.5, then 9912, so 99.12. std::round would give 99.13 here.
    return preco == 0 ? 0 : std::nearbyint((100 - custo * 100 / preco) / 0.01) * 0.01;
}

// Absolute tolerance for figures computed again here, whose last binary digits may differ from the
// stored ones. A null column reads as 0, so it equals a computed 0.
bool igual(const QVariant &a, double b) { return std::abs(a.toDouble() - b) < 0.0001; }

} // namespace

// The chain is built once, in initTestCase, and the other slots query those same databases through
// locais_. They must leave the rows as they are: the last slot compares the first build with a
// fresh one, and a row changed in between would look like a build that does not repeat itself.
class TstConstrutorDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dbconfigApontaParaCadaBanco();
    void procedimentoSoNaMatriz();
    void mesmosCodigosPrecosDaLoja();
    void familiaCompleta();
    // Qt Test pairs a slot with its _data slot by name and runs the test once per row, so the two
    // have to be renamed together.
    void produtosEspeciais_data();
    void produtosEspeciais();
    void dadosCoerentes_data();
    void dadosCoerentes();
    void direitos_data();
    void direitos();
    void precosPadrao();
    void mesmoDiaMesmosBancos();

private:
    BancoTeste loja(const QString &nome);

    // Holds both builds, demo and "de novo", and deletes them with the test object.
    QTemporaryDir pasta_;
    // Read once, so both builds and the date checks work from the same day even if the clock
    // passes midnight during the run.
    QDate hoje_;
    // Database paths as dbconfig.ini gives them; the slots reach the first build's databases
    // through these alone.
    LocaisBanco locais_;
    // A copy of the builder's report, because the builder itself lives only inside initTestCase.
    QStringList relatorio_;
};

// Runs before the other slots. Qt Test skips them all when it fails, so none of them has to ask
// whether the databases exist.
void TstConstrutorDemo::initTestCase()
{
    QVERIFY(pasta_.isValid());
    hoje_ = QDate::currentDate();
    demo::ConstrutorDemo construtor(pasta_.filePath(QStringLiteral("demo")), BancosTeste::diretorioModelos(), hoje_);
    // Turns an exception of the build into a failure that shows its message. QFAIL also returns,
    // so the configuration of a half-built chain is never read.
    try {
        construtor.construir();
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    relatorio_ = construtor.relatorio();
    locais_.LerConfiguracaoBanco(pasta_.filePath(QStringLiteral("demo")));
}

// Opens a new test connection to the store's database in the first build. The name is the one
// Lojas::nome gives, not the key used in dbconfig.ini.
BancoTeste TstConstrutorDemo::loja(const QString &nome)
{
    return BancosTeste::abrir(locais_.daLoja(nome));
}

// Checks that each store's key in dbconfig.ini leads to a database of its own, holding products
// and naming that same store.
void TstConstrutorDemo::dbconfigApontaParaCadaBanco()
{
    // One line per database written, one for dbconfig.ini, and the batch import's
    // workbook and column mapping.
    QCOMPARE(relatorio_.size(), Lojas::Quantidade + 4);
    for (const char *arquivo : {"precos.xlsx", "config_columns.ini"})
        QVERIFY2(QFileInfo::exists(pasta_.filePath(QStringLiteral("demo/") + QLatin1String(arquivo))), arquivo);
    // Collects bare file names, without folders, to find two stores that share one.
    QStringList arquivos;
    for (int i = 0; i < Lojas::Quantidade; ++i) {
        // Lojas::Tabela and BancoLoja are parallel: index i must mean the same store in both.
        const Loja &l = Lojas::Tabela[i];
        const QString local = locais_.BancoLoja[i];
        // A store whose key was not read keeps its default location, so a path that differs from
        // the default shows that the key was found.
        QVERIFY2(local != QString::fromUtf8(l.localPadrao), l.chave);
        QVERIFY2(QFileInfo(local).isAbsolute() && QFileInfo::exists(local), qPrintable(local));
        arquivos << QFileInfo(local).fileName();
        BancoTeste db = BancosTeste::abrir(local);
        // contar takes either a table name, as here, or a whole SELECT whose rows it counts.
        QVERIFY(BancosTeste::contar(db, QStringLiteral("Produtos")) > 0);
        // Each database says which store it is.
        const auto identidade = BancosTeste::linhas(db, QStringLiteral("select loja from identidade_loja"));
        QCOMPARE(identidade.size(), 1);
        QCOMPARE(identidade.front().value(QStringLiteral("LOJA")).toString(), Lojas::nome(l));
    }
    // Any repeated name shortens the list, and the size no longer matches the number of stores.
    arquivos.removeDuplicates();
    QCOMPARE(arquivos.size(), Lojas::Quantidade);
    QVERIFY(QFileInfo(locais_.BancoSuporte).isAbsolute() && QFileInfo::exists(locais_.BancoSuporte));
    BancoTeste suporte = BancosTeste::abrir(locais_.BancoSuporte);
    QVERIFY(BancosTeste::contar(suporte, QStringLiteral("Propriedade")) > 0);
}

// Looks the procedure up in Firebird's own catalogue, where unquoted names are stored in capitals;
// hence the capitals in the literal. The count must be 1 in the head store and 0 in every other.
void TstConstrutorDemo::procedimentoSoNaMatriz()
{
    for (const Loja &l : Lojas::Tabela) {
        BancoTeste db = loja(Lojas::nome(l));
        const int procedimentos = BancosTeste::contar(
            db, QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PRODUTOS_ATUALIZA_QUANT'"));
        QCOMPARE(procedimentos, Lojas::nome(l) == QLatin1String(Lojas::Matriz) ? 1 : 0);
    }
}

// Compares each store's product list with the head store's. Both are sorted by code, so equal
// sizes and equal codes at every position mean the same set of products.
void TstConstrutorDemo::mesmosCodigosPrecosDaLoja()
{
    const QString sql = QStringLiteral("SELECT codigo, dunmir1 FROM Produtos ORDER BY codigo");
    BancoTeste matriz = loja(QLatin1String(Lojas::Matriz));
    const auto daMatriz = BancosTeste::linhas(matriz, sql);
    for (const Loja &l : Lojas::Tabela) {
        if (Lojas::nome(l) == QLatin1String(Lojas::Matriz))
            continue;
        BancoTeste db = loja(Lojas::nome(l));
        const auto linhas = BancosTeste::linhas(db, sql);
        // Has to come before the loop, which uses the same index in both lists.
        QCOMPARE(linhas.size(), daMatriz.size());
        int diferentes = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            const int codigo = linhas[i].value(QStringLiteral("CODIGO")).toInt();
            QCOMPARE(codigo, daMatriz[i].value(QStringLiteral("CODIGO")).toInt());
            // The store's price over the head store's. A head-store price of 0 gives infinity or
            // NaN, and either one fails both ranges below.
            const double razao = linhas[i].value(QStringLiteral("DUNMIR1")).toDouble()
                                 / daMatriz[i].value(QStringLiteral("DUNMIR1")).toDouble();
            if (razao != 1.0)
                ++diferentes;
            // A clearance covers the whole family, whose members share the last six digits: an
            // entry for 2000123 also matches 5000123 and 9000123. Building a QByteArray makes the
            // store comparison one of text, not of pointers.
            bool liquidacao = false;
            for (const demo::Liquidacao &q : demo::Liquidacoes)
                liquidacao = liquidacao || (l.chave == QByteArray(q.loja) && codigo % 1000000 == q.codigo % 1000000);
            // A little, not a lot, except where a store clears a family below cost.
            QVERIFY2(liquidacao ? razao < 0.9 : razao > 0.9 && razao < 1.12, qPrintable(QString::number(codigo)));
        }
        // At least one price must differ, or the store would be a plain copy of the head store.
        QVERIFY2(diferentes > 0, l.chave);
    }
}

// Finds the families with six distinct tables and checks that each member's code follows from the
// reference code.
void TstConstrutorDemo::familiaCompleta()
{
    BancoTeste db = loja(QLatin1String(Lojas::Matriz));
    const auto familias = BancosTeste::linhas(db, QStringLiteral(
        "SELECT codigo_referencia FROM Produtos GROUP BY codigo_referencia HAVING COUNT(DISTINCT tabela) = 6"));
    // Without this, finding no complete family would let the loop pass with nothing checked.
    QVERIFY(!familias.isEmpty());
    for (const QVariantMap &f : familias) {
        const int referencia = f.value(QStringLiteral("CODIGO_REFERENCIA")).toInt();
        const auto membros = BancosTeste::linhas(
            db, QStringLiteral("SELECT codigo, tabela, nome FROM Produtos WHERE codigo_referencia = :r ORDER BY codigo"),
            {{QStringLiteral("r"), referencia}});
        QStringList obtidos;
        for (const QVariantMap &m : membros)
            obtidos << m.value(QStringLiteral("TABELA")).toString() + QLatin1Char('=')
                           + m.value(QStringLiteral("CODIGO")).toString();
        // The expected list, in code order. Reference 2000123 gives NR=2000123, 50=5000123,
        // 60=6000123, 70=7000123, 80=8000123 and 90=9000123.
        QStringList esperados{QStringLiteral("NR=%1").arg(referencia)};
        for (int t = 5; t <= 9; ++t)
            esperados << QStringLiteral("%1=%2").arg(t * 10).arg(t * 1000000 + referencia % 1000000);
        // Compares whole lists, so an extra or repeated member fails as well as a missing one.
        QCOMPARE(obtidos, esperados);
    }
}

// Each row is a store and a query that must find at least one record in it. A new special case
// needs only a new row here.
void TstConstrutorDemo::produtosEspeciais_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("consulta");

    const QString matriz = QString::fromUtf8(Lojas::Matriz);
    QTest::newRow("used bicycle") << matriz << "SELECT codigo FROM Produtos WHERE classe_id = 1016";
    // The space after PNEU keeps PNEUMATICO out, so this row and the next cannot be satisfied by
    // the same product.
    QTest::newRow("tyre") << matriz << "SELECT codigo FROM Produtos WHERE nome STARTING WITH 'PNEU '";
    QTest::newRow("tyre named PNEUMATICO") << matriz << "SELECT codigo FROM Produtos WHERE nome STARTING WITH 'PNEUMATICO'";
    QTest::newRow("tube") << matriz << "SELECT codigo FROM Produtos WHERE nome STARTING WITH 'CAMARA'";
    QTest::newRow("lubricant") << matriz << "SELECT codigo FROM Produtos WHERE nome STARTING WITH 'OLEO' OR nome CONTAINING 'GRAXA'";
    // Class 1016 is the used bicycle of the first row, excluded here so that another bicycle has
    // to exist.
    QTest::newRow("bicycle") << matriz
                             << "SELECT codigo FROM Produtos WHERE nome STARTING WITH 'BICICLETA' AND classe_id <> 1016";
    QTest::newRow("electric bicycle") << matriz
                                      << "SELECT codigo FROM Produtos WHERE nome CONTAINING 'BICICLETA' AND nome CONTAINING 'ELETRICA'";
    QTest::newRow("paint") << matriz << "SELECT codigo FROM Produtos WHERE nome CONTAINING 'TINTA'";
    QTest::newRow("hand cart") << "BERVINAG" << "SELECT codigo FROM Produtos WHERE nome CONTAINING 'CARRO MAO'";
    QTest::newRow("imported, with the dollar rates of its purchase")
        << matriz
        << "SELECT p.codigo FROM Produtos p JOIN Calculo c ON c.codigo = p.codigo"
           " WHERE p.origem_produto = 1 AND p.dolar_entrada > 0 AND p.dolar_entrada_calculado > 0"
           " AND c.dola_negociado > 0 AND c.dola_calculado > 0 AND c.dola_pago > 0 AND c.dola_recalculado > 0";
    QTest::newRow("ST product for the out-of-state follow-up")
        << "BERVINAG" << "SELECT codigo FROM Produtos WHERE cst_icms = '60' AND cst_pis = '04' AND codigo < 5000000";
    QTest::newRow("restricted promotion code") << matriz << "SELECT produto FROM n_promocao WHERE flag2 IN (10, 20)";
    QTest::newRow("class letter") << matriz << "SELECT produto FROM n_promocao WHERE flag_abc <> ''";
    QTest::newRow("purchase flags") << matriz << "SELECT produto FROM n_compras WHERE observacao <> ''";
    QTest::newRow("minimum prices") << matriz << "SELECT produto FROM produtos_preco_minimo WHERE valor > 0";
    // The left join keeps products with no match, and IS NULL then selects just those. The match
    // is on the reference code, as minimum prices are looked up per family.
    QTest::newRow("family without minimum prices")
        << matriz << "SELECT p.codigo FROM Produtos p LEFT JOIN produtos_preco_minimo pm ON pm.produto = p.codigo_referencia"
                     " WHERE pm.produto IS NULL";
    QTest::newRow("family entering the promotions") << matriz << "SELECT codigo FROM Produtos WHERE calc_auto = 'SIM'";
    QTest::newRow("family kept out of the promotions") << matriz << "SELECT codigo FROM Produtos WHERE calc_auto = 'NAO'";
    // Null is a third state beside SIM and NAO; a comparison with = would never find it.
    QTest::newRow("family without a promotions choice") << matriz << "SELECT codigo FROM Produtos WHERE calc_auto IS NULL";
    QTest::newRow("product never calculated")
        << matriz << "SELECT p.codigo FROM Produtos p LEFT JOIN Calculo c ON c.codigo = p.codigo WHERE c.codigo IS NULL";
    QTest::newRow("calculation from a batch run")
        << matriz << "SELECT codigo FROM Calculo WHERE calculo_lote = 'S' AND arquivo <> ''";
    QTest::newRow("interactive calculation") << matriz << "SELECT codigo FROM Calculo WHERE calculo_lote = '' AND arquivo = ''";
    QTest::newRow("promotion rows") << matriz << "SELECT codigo FROM Tabela WHERE promocao = '50000'";
    QTest::newRow("row left by a batch run") << matriz << "SELECT codigo FROM Tabela WHERE promocao = 'INDICAR'";
    QTest::newRow("90000 rows, kept in PXM-1") << "PXM-1" << "SELECT codigo FROM Tabela WHERE promocao = '90000'";
    QTest::newRow("void promotion row") << "FERVANTO" << "SELECT codigo FROM Tabela WHERE promocao = 'NULO'";
    QTest::newRow("negative margin") << "TARMELO" << "SELECT codigo FROM Calculo WHERE lucro < 0";
    QTest::newRow("CAT 80 kept in MIRTO") << "MIRTO" << "SELECT codigo FROM Produtos WHERE cat = 80";
    QTest::newRow("family without arrivals")
        << matriz << "SELECT p.codigo FROM Produtos p LEFT JOIN entradaresumo er ON er.id = p.codigo"
                     " WHERE p.codigo < 5000000 AND er.id IS NULL";
    QTest::newRow("earlier arrivals by invoice")
        << matriz << "SELECT codpro FROM entradas WHERE obs STARTING WITH 'LAN' AND quant > 0 AND cod_fornecedor IS NOT NULL"
                     " GROUP BY codpro HAVING COUNT(*) >= 3";
    QTest::newRow("assembled bicycle arrival") << matriz << "SELECT id FROM entradas WHERE obs = 'MONTAGEM - ENTRADA'";
    // The % stands for whatever lies between BALAN and the final O, so the pattern does not depend
    // on how accented letters are stored.
    QTest::newRow("stock count, not an arrival") << matriz << "SELECT id FROM entradas WHERE obs LIKE 'BALAN%O'";
    QTest::newRow("transfer") << matriz << "SELECT pedido FROM pedidos_mestre WHERE tipo_pedido = 'TRANSFERENCIA'";
    QTest::newRow("cash sale of a 90000 member")
        << matriz << "SELECT cod_pedido FROM pedidos_produtos WHERE codigo >= 9000000 AND tipo_pagamento = 1";
    // CURRENT_DATE is the database server's date, not hoje_, so this row needs the query to run on
    // the day the databases were built for.
    QTest::newRow("sale of exactly 366 days ago")
        << matriz << "SELECT pedido FROM pedidos_mestre WHERE data = CURRENT_DATE - 366";
    // Matches only if the accented letter survives both the storing and the character set of the
    // test's connection.
    QTest::newRow("accented note") << matriz << "SELECT codigo FROM Produtos WHERE obs CONTAINING 'pinça'";
}

void TstConstrutorDemo::produtosEspeciais()
{
    QFETCH(QString, loja);
    QFETCH(QString, consulta);
    // this-> is needed because the fetched variable loja hides the member function of the same
    // name.
    BancoTeste db = this->loja(loja);
    QVERIFY(BancosTeste::contar(db, consulta) > 0);
}

void TstConstrutorDemo::dadosCoerentes_data()
{
    QTest::addColumn<QString>("loja");
    for (const Loja &l : Lojas::Tabela)
        QTest::newRow(l.chave) << Lojas::nome(l);
}

// Runs once per store and follows the links between tables: calculation to product and log,
// arrival summary to arrivals and product, order line to order and family, promotion row to
// product.
void TstConstrutorDemo::dadosCoerentes()
{
    QFETCH(QString, loja);
    BancoTeste db = this->loja(loja);

    // Each earlier calculation is the one that put the product's prices and cost in place.
    const auto calculos = BancosTeste::linhas(db, QStringLiteral(
        "SELECT c.*, p.codigo_referencia AS ref, p.dunmir1, p.dunmir2, p.dunmir3, p.dunmir4, p.dunmir5,"
        "       p.dunmir6, p.custo_saida AS custo_produto, p.preco_fabrica, p.origem_produto"
        "  FROM Calculo c JOIN Produtos p ON p.codigo = c.codigo"));
    QVERIFY(calculos.size() > 40);
    // The join must neither lose nor multiply calculations: one without a product would make the
    // joined list shorter than the table.
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("Calculo")), calculos.size());
    for (const QVariantMap &c : calculos) {
        const QByteArray codigo = c.value(QStringLiteral("CODIGO")).toByteArray();
        // Reads a column as a number, null as 0. Column names are in capitals because that is how
        // the unquoted names come back from Firebird.
        auto v = [&](const char *coluna) { return c.value(QLatin1String(coluna)).toDouble(); };
        QVERIFY2(c.value(QStringLiteral("CODIGO_REFERENCIA")) == c.value(QStringLiteral("REF")), codigo);
        // Each price column of the calculation beside the product column it must equal. The
        // comparison is exact, since the values are read from both tables and not computed here.
        const char *const precos[][2] = {{"VLR_AVISTA", "DUNMIR1"}, {"VLR_30DD", "DUNMIR2"}, {"VLR_3060DD", "DUNMIR3"},
                                         {"VLR_306090DD", "DUNMIR4"}, {"VLR_BALCAO1", "DUNMIR5"}, {"VLR_BALCAO2", "DUNMIR6"}};
        for (const auto &par : precos)
            QVERIFY2(v(par[0]) == v(par[1]), codigo + ' ' + par[0]);
        // Prices may stay equal or rise as the payment term grows, but never fall.
        QVERIFY2(v("VLR_AVISTA") > 0 && v("VLR_AVISTA") <= v("VLR_30DD") && v("VLR_30DD") <= v("VLR_3060DD")
                     && v("VLR_3060DD") <= v("VLR_306090DD"),
                 codigo);
        QVERIFY2(v("CUSTO_SAIDA") == v("CUSTO_PRODUTO"), codigo);
        QVERIFY2(igual(c.value(QStringLiteral("LUCRO")), margemDoCalculo(v("VLR_AVISTA"), v("CUSTO_SAIDA"))), codigo);
        QVERIFY2(v("VALOR_FABRICA") == v("PRECO_FABRICA") && v("VALOR_FABRICA") >= v("PEDIDO") && v("NOTA_FISCAL") > 0,
                 codigo);
        // IPI is a percentage of the invoice value: a rate of 10 on an invoice of 200 must have 20
        // stored. The next check does the same for SUBSTITUICAO, whose amount is in
        // VLR_FINANCEIRO.
        QVERIFY2(igual(c.value(QStringLiteral("VLR_IPI")), v("IPI") / 100 * v("NOTA_FISCAL")), codigo);
        QVERIFY2(igual(c.value(QStringLiteral("VLR_FINANCEIRO")), v("SUBSTITUICAO") / 100 * v("NOTA_FISCAL")), codigo);
        // ST replaces the purchase ICMS.
        QVERIFY2(v("SUBSTITUICAO") == 0 || v("ICM_ENTRADA") == 0, codigo);
        const bool importado = c.value(QStringLiteral("ORIGEM_PRODUTO")).toInt() == 1;
        // Comparing the two booleans checks both directions: an imported product must have a paid
        // dollar rate, and any other must have none.
        QVERIFY2((v("DOLA_PAGO") > 0) == importado, codigo);
        // For products that are not imported, 1 January 1900 stands for no payment date.
        if (!importado)
            QVERIFY2(c.value(QStringLiteral("DOLA_DT_PAGO")).toDate() == QDate(1900, 1, 1), codigo);
        QVERIFY2(c.value(QStringLiteral("LANCADO")).toString() == QLatin1String("SIM"), codigo);
        QVERIFY2(c.value(QStringLiteral("DATA")).toDate() <= hoje_, codigo);

        // Who calculated it last is who made this calculation, at its date and time.
        const QVariantMap ultimo = BancosTeste::linha(
            db, QStringLiteral("SELECT FIRST 1 usuario, data_hora FROM log_calculo WHERE codigo = :c ORDER BY data_hora DESC"),
            {{QStringLiteral("c"), c.value(QStringLiteral("CODIGO"))}});
        QVERIFY2(ultimo.value(QStringLiteral("USUARIO")) == c.value(QStringLiteral("USUARIO")), codigo);
        // The log has one timestamp where the calculation has separate date and time columns, so
        // these are joined before comparing.
        QVERIFY2(ultimo.value(QStringLiteral("DATA_HORA")).toDateTime()
                     == QDateTime(c.value(QStringLiteral("DATA")).toDate(), c.value(QStringLiteral("HORA")).toTime()),
                 codigo);
    }

    // The footer's arrival query finds exactly the last arrival of each family that has one,
    // and the product shows that date as its last arrival.
    const auto chegadas = BancosTeste::linhas(db, QStringLiteral(
        "SELECT er.id, er.data, p.ultima_chegada FROM entradaresumo er"
        "  JOIN entradas e ON e.codpro = er.id JOIN Produtos p ON p.codigo = er.id"
        " WHERE e.data = er.data AND e.quant = er.quantidade"));
    // A summary row with no arrival of the same date and quantity lowers the count, and one
    // matched by two arrivals raises it.
    QCOMPARE(chegadas.size(), BancosTeste::contar(db, QStringLiteral("entradaresumo")));
    QVERIFY(chegadas.size() > 10);
    for (const QVariantMap &e : chegadas)
        QVERIFY2(e.value(QStringLiteral("DATA")) == e.value(QStringLiteral("ULTIMA_CHEGADA")),
                 e.value(QStringLiteral("ID")).toByteArray());

    // Sales of the last year, each line under its product's family.
    QVERIFY(BancosTeste::contar(db, QStringLiteral("pedidos_mestre")) >= 200);
    // Both ends are allowed: a sale today or exactly 366 days ago is inside the window.
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("SELECT 1 FROM pedidos_mestre WHERE data > :hoje OR data < :inicio"),
                                 {{QStringLiteral("hoje"), hoje_}, {QStringLiteral("inicio"), hoje_.addDays(-366)}}),
             0);
    // Left joins keep the lines that have no product or no order, so that IS NULL can count them;
    // inner joins would drop them unseen.
    QCOMPARE(BancosTeste::contar(db, QStringLiteral(
                 "SELECT 1 FROM pedidos_produtos pp LEFT JOIN Produtos p ON p.codigo = pp.codigo"
                 " LEFT JOIN pedidos_mestre m ON m.pedido = pp.cod_pedido"
                 " WHERE p.codigo IS NULL OR m.pedido IS NULL OR pp.codigo_referencia <> p.codigo_referencia")),
             0);

    // Promotion rows describe their own product.
    QCOMPARE(BancosTeste::contar(db, QStringLiteral(
                 "SELECT 1 FROM Tabela t LEFT JOIN Produtos p ON p.codigo = t.codigo"
                 " WHERE p.codigo IS NULL OR t.codref <> p.codigo_referencia OR t.valor1 <> p.dunmir1"
                 " OR t.quant1 <> p.quant1 OR t.loja <> 'QUILMAR'")),
             0);
}

void TstConstrutorDemo::direitos_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("calculo");
    QTest::addColumn<bool>("calculo50000");
    QTest::addColumn<bool>("promocoes");
    QTest::addColumn<bool>("negativo");

    QTest::newRow("DEMO holds every right") << "DEMO" << true << true << true << true;
    QTest::newRow("JOSE, all but negative margins") << "JOSE" << true << true << true << false;
    QTest::newRow("ANA calculates only") << "ANA" << true << false << false << false;
    QTest::newRow("CARLA holds none") << "CARLA" << false << false << false << false;
}

// Connects to the support database under the tested user's own name, reads the rights with the
// module's Permissoes and compares them with the row.
void TstConstrutorDemo::direitos()
{
    QFETCH(QString, usuario);
    QFETCH(bool, calculo);
    QFETCH(bool, calculo50000);
    QFETCH(bool, promocoes);
    QFETCH(bool, negativo);

    Conexao conexao(QStringLiteral("tst_construtordemo_direitos"));
    conexao.setLocal(locais_.BancoSuporte);
    conexao.adicionarParametro(QStringLiteral("user_name=") + usuario);
    conexao.conectar();
    // Declared after the connection it uses, so it is destroyed first.
    ParConsulta consulta(conexao, QStringLiteral("qryGeral"));
    Direitos d;
    Permissoes::lerTodos(consulta, usuario, d);
    QCOMPARE(d.PermissaoCalculo, calculo);
    QCOMPARE(d.PermissaoCalculo50000, calculo50000);
    QCOMPARE(d.PermissaoPromocoes, promocoes);
    QCOMPARE(d.PermissaoNegativo, negativo);
    // The same for all four users: the list does not depend on the rights in the row. Codes 10 and
    // 20 are also the flag2 values that the restricted promotion row looks for.
    QCOMPARE(d.PromocoesRestritas, QStringList({QStringLiteral("10"), QStringLiteral("20")}));
}

// The table's total must equal its number of distinct values, so no standard price may appear
// twice.
void TstConstrutorDemo::precosPadrao()
{
    BancoTeste db = BancosTeste::abrir(locais_.BancoSuporte);
    const auto linhas = BancosTeste::linhas(db, QStringLiteral("SELECT DISTINCT VALOR FROM VALORES_PADRAO ORDER BY VALOR"));
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("VALORES_PADRAO")), linhas.size());
    QList<double> valores;
    for (const QVariantMap &l : linhas)
        valores << l.value(QStringLiteral("VALOR")).toDouble();
    // The query sorts by value, which makes the first and last entries the lowest and highest
    // prices.
    QCOMPARE(valores.first(), 0.90);
    QCOMPARE(valores.last(), 999.90);
    QVERIFY(valores.contains(1.90) && valores.contains(99.90) && valores.contains(104.90));
    // Every price must end in 90 cents. 104.90 gives 10490 on both sides; 104.95 would give 10495
    // against 10490. Working in rounded cents keeps binary fractions out of the comparison.
    for (double v : valores)
        QVERIFY2(std::abs(std::round(v * 100) - (std::floor(v) * 100 + 90)) < 0.5, qPrintable(QString::number(v)));
}

// Builds the chain again in a second folder, with the same hoje_, and compares query results
// between the two builds.
void TstConstrutorDemo::mesmoDiaMesmosBancos()
{
    const QString outra = pasta_.filePath(QStringLiteral("de novo"));
    demo::ConstrutorDemo construtor(outra, BancosTeste::diretorioModelos(), hoje_);
    construtor.construir();
    LocaisBanco locais;
    locais.LerConfiguracaoBanco(outra);

    // Each query has an ORDER BY because the results are compared row by row and SQL promises no
    // order without one. The sales query names its columns, and only those have to agree.
    const QStringList consultas{
        QStringLiteral("SELECT * FROM Produtos ORDER BY codigo"),
        QStringLiteral("SELECT * FROM Calculo ORDER BY codigo"),
        QStringLiteral("SELECT * FROM log_calculo ORDER BY codigo, data_hora"),
        QStringLiteral("SELECT * FROM Tabela ORDER BY codigo"),
        QStringLiteral("SELECT * FROM entradas ORDER BY id"),
        QStringLiteral("SELECT m.pedido, m.data, m.tipo_pedido, p.codigo, p.quantidade, p.valor_unitario, p.tipo_pagamento"
                       "  FROM pedidos_mestre m JOIN pedidos_produtos p ON p.cod_pedido = m.pedido"
                       " ORDER BY m.pedido, p.codigo, p.quantidade"),
    };
    for (const QString &nome : {QString::fromUtf8(Lojas::Matriz), QStringLiteral("PXN-1")}) {
        BancoTeste primeira = BancosTeste::abrir(locais_.daLoja(nome));
        BancoTeste segunda = BancosTeste::abrir(locais.daLoja(nome));
        for (const QString &sql : consultas)
            QVERIFY2(BancosTeste::linhas(primeira, sql) == BancosTeste::linhas(segunda, sql), qPrintable(nome + ": " + sql));
    }
}

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstConstrutorDemo)
#include "tst_construtordemo.moc"
