// Prices written by the batch without a calculation: rounding to the cent with halves to
// the even neighbour on the value a person sees, the base-price rule by band and the
// bicycle stores' factor, and the rows they leave.
#include "bancosteste.h"

#include "batch/precoslote.h"
#include "common/erros.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

// Lets QtTest carry the six prices through addColumn and QFETCH, which store their values by
// metatype.
Q_DECLARE_METATYPE(PrecosProduto)

class TstPrecosLote : public QObject {
    Q_OBJECT

private slots:
    void centavoPar_data();
    void centavoPar();
    void centavoParRecusaInfinito();
    void fatorBike_data();
    void fatorBike();
    void precosBase_data();
    void precosBase();
    void gravarPrecos();
    void definirPrecosBase_data();
    void definirPrecosBase();

private:
    // One new store database per instance, opened twice: conexao serves the code under test and db
    // reads the rows back. q is built from conexao, so it must be declared after it; it already
    // exists when the constructor body makes the connection.
    struct Banco {
        Banco() : conexao(QStringLiteral("precos"))
        {
            const QString arquivo = BancosTeste::novaLoja();
            BancosTeste::conectar(conexao, arquivo);
            db = BancosTeste::abrir(arquivo);
            // Price 1 starts at 7.77 and the other five read as 0, a pattern that no expected
            // result repeats, so a row that was left alone is easy to recognise.
            for (int c : {1000001, 1000002, 5000001, 6000001})
                BancosTeste::inserirProduto(db, c, 1000001, {{QStringLiteral("DUNMIR1"), 7.77}});
        }
        PrecosProduto precos(int codigo)
        {
            // Read through db instead of conexao, so the check looks at what was stored and not at
            // anything the code under test holds.
            const QVariantMap r = BancosTeste::linha(db, QStringLiteral("select * from produtos where codigo = :c"),
                                                     {{QStringLiteral("c"), codigo}});
            PrecosProduto p{};
            // Array slot 0 is column DUNMIR1, slot 5 is DUNMIR6. A null or missing value converts
            // to 0.
            for (int i = 0; i < 6; ++i)
                p[i] = r.value(QStringLiteral("DUNMIR%1").arg(i + 1)).toDouble();
            return p;
        }
        Conexao conexao;
        BancoTeste db;
        ParConsulta q{conexao, QStringLiteral("Qry_Geral")};
    };
};

void TstPrecosLote::centavoPar_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("esperado");
    // The half is judged on the decimal digits: 1.015 is 101.5 cents and goes to the even 102,
    // while 1.025 is 102.5 cents and goes down to 102.
    QTest::newRow("1,015 sobe ao par (o double fica um tico abaixo)") << 1.015 << 1.02;
    QTest::newRow("1,025 desce ao par") << 1.025 << 1.02;
    QTest::newRow("1,035 sobe ao par") << 1.035 << 1.04;
    QTest::newRow("2,675 sobe ao par") << 2.675 << 2.68;
    QTest::newRow("0,125 desce ao par") << 0.125 << 0.12;
    QTest::newRow("0,005 desce a zero") << 0.005 << 0.0;
    QTest::newRow("0,015 sobe") << 0.015 << 0.02;
    // The even rule holds for an exact half only. Slightly more than 102.5 cents must go up to
    // 103, even though 102 is the even neighbour.
    QTest::newRow("acima da metade sobe") << 1.02500001 << 1.03;
    QTest::newRow("abaixo da metade desce") << 1.0249999 << 1.02;
    QTest::newRow("vai um até a unidade") << 9.995 << 10.0;
    QTest::newRow("vai um até a centena") << 99.995 << 100.0;
    QTest::newRow("dízima") << 100 / 0.985 << 101.52;
    QTest::newRow("já em centavos") << 110.25 << 110.25;
    QTest::newRow("inteiro") << 5.0 << 5.0;
    // A large value still has its half recognised: 123456712.5 cents goes to the even 123456712.
    QTest::newRow("grande") << 1234567.125 << 1234567.12;
    QTest::newRow("negativo, simétrico") << -1.015 << -1.02;
    QTest::newRow("negativo pequeno dá zero") << -0.001 << 0.0;
}

void TstPrecosLote::centavoPar()
{
    QFETCH(double, valor);
    QFETCH(double, esperado);
    const double r = PrecosLote::CentavoPar(valor);
    QCOMPARE(r, esperado);
    // The comparison above treats 0.0 and -0.0 as equal, so the sign bit is tested apart. For
    // -0.001 the result must be a plain zero, while -1.02 passes because it is not zero.
    QVERIFY(!std::signbit(r) || r != 0); // no negative zero reaches the database
    // Keeps the first row meaningful: 1.015 * 100 falls just under 101.5 in binary, so plain
    // rounding gives 1.01 instead of 1.02. The check finds its row by the start of the tag, so
    // renaming that row would drop it silently.
    if (QByteArray(QTest::currentDataTag()).startsWith("1,015")) // the case is the one a binary rounding gets wrong
        QCOMPARE(std::nearbyint(valor * 100) / 100, 1.01);
}

void TstPrecosLote::centavoParRecusaInfinito()
{
    // Infinity and NaN have no cents to round to, so they raise EMathError instead of coming back
    // as a price.
    QVERIFY_THROWS_EXCEPTION(EMathError, PrecosLote::CentavoPar(std::numeric_limits<double>::infinity()));
    QVERIFY_THROWS_EXCEPTION(EMathError, PrecosLote::CentavoPar(std::numeric_limits<double>::quiet_NaN()));
}

void TstPrecosLote::fatorBike_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("fator");
    // Each band from its lower bound (included) to just below the next one.
    const double faixas[][2] = {{0, 2.0},   {1, 1.5},   {5, 1.3},   {10, 1.2},  {18, 1.13}, {25, 1.1},
                                {35, 1.05}, {55, 1.03}, {70, 1.02}, {80, 1.01}, {90, 1.0}};
    // Each pair makes two rows, the lower bound itself and 0.99 above it: band 18 is tried at 18
    // and at 18.99, both expecting 1.13. The included bound matters most, since 17.99 would still
    // belong to 1.2.
    for (const auto &f : faixas) {
        QTest::addRow("de %g", f[0]) << f[0] << f[1];
        QTest::addRow("até %g", f[0] + 0.99) << f[0] + 0.99 << f[1];
    }
    QTest::newRow("muito acima") << 5000.0 << 1.0;
    // A base below zero gets the neutral factor, not the 2.0 of the band that begins at 0.
    QTest::newRow("negativo") << -0.5 << 1.0;
}

void TstPrecosLote::fatorBike()
{
    QFETCH(double, base);
    QFETCH(double, fator);
    QCOMPARE(PrecosLote::FatorBike(base), fator);
}

void TstPrecosLote::precosBase_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<double>("base");
    QTest::addColumn<bool>("bike");
    QTest::addColumn<PrecosProduto>("esperado"); // rounded to the cent as the write does
    QTest::newRow("NORMAL 100") << 1000001 << 100.0 << false << PrecosProduto{95.50, 100.00, 102.50, 105.00, 105.00, 110.25};
    // The steps compound before any rounding: 100 / 0.985 is 101.52, dividing the unrounded value
    // again gives 103.07, and price 6 is 5 % over that, 108.22.
    QTest::newRow("50000 100") << 5000001 << 100.0 << false << PrecosProduto{97.00, 100.00, 101.52, 103.07, 103.07, 108.22};
    QTest::newRow("70000 100") << 7000001 << 100.0 << false << PrecosProduto{99.00, 100.00, 101.00, 102.01, 102.01, 107.11};
    // In a bicycle store price 5 is the base times the factor of its band and price 6 is 10 %
    // more: 0.50 * 2.0 = 1.00, then 1.10. Price 4 also shows the even rule, as 0.525 becomes 0.52.
    QTest::newRow("NORMAL 0,50 em loja de bicicleta")
        << 1000001 << 0.50 << true << PrecosProduto{0.48, 0.50, 0.51, 0.52, 1.00, 1.10};
    QTest::newRow("NORMAL 20 em loja de bicicleta")
        << 1000001 << 20.0 << true << PrecosProduto{19.10, 20.00, 20.50, 21.00, 22.60, 24.86};
    // This code range has no rule of its own, so only price 2, the base itself, is filled. The
    // bicycle factor adds prices 5 and 6, and prices 1, 3 and 4 remain 0.
    QTest::newRow("60000 sem regra") << 6000001 << 100.0 << false << PrecosProduto{0, 100.00, 0, 0, 0, 0};
    QTest::newRow("60000 em loja de bicicleta") << 6000001 << 100.0 << true << PrecosProduto{0, 100.00, 0, 0, 100.00, 110.00};
}

void TstPrecosLote::precosBase()
{
    QFETCH(int, codigo);
    QFETCH(double, base);
    QFETCH(bool, bike);
    QFETCH(PrecosProduto, esperado);
    const PrecosProduto p = PrecosLote::PrecosBase(codigo, base, bike);
    // PrecosBase hands back unrounded values, so they are rounded here before being compared with
    // amounts in cents.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(PrecosLote::CentavoPar(p[i]), esperado[i]);
}

void TstPrecosLote::gravarPrecos()
{
    Banco b;
    // The values are passed with more than two decimals to show that the write itself rounds:
    // 9.995 is stored as 10.00 and 0.125 as 0.12.
    PrecosLote(b.q, false).GravarPrecosLote(1000001, {1.015, 2.675, 1.025, 10, 9.995, 0.125});
    QCOMPARE(b.precos(1000001), (PrecosProduto{1.02, 2.68, 1.02, 10.00, 10.00, 0.12}));
    // The neighbouring product must keep its starting prices, which shows that the update is
    // limited to the code given.
    QCOMPARE(b.precos(1000002), (PrecosProduto{7.77, 0, 0, 0, 0, 0}));
}

void TstPrecosLote::definirPrecosBase_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<double>("base");
    QTest::addColumn<bool>("bike");
    // The expected return value: true when the six prices were written, false when the row was
    // left as it was.
    QTest::addColumn<bool>("gravou");
    QTest::addColumn<PrecosProduto>("esperado");
    QTest::newRow("NORMAL 100") << 1000001 << 100.0 << false << true
                                << PrecosProduto{95.50, 100.00, 102.50, 105.00, 105.00, 110.25};
    QTest::newRow("50000 100") << 5000001 << 100.0 << false << true
                               << PrecosProduto{97.00, 100.00, 101.52, 103.07, 103.07, 108.22};
    QTest::newRow("NORMAL 0,50 em loja de bicicleta") << 1000001 << 0.50 << true << true
                                                      << PrecosProduto{0.48, 0.50, 0.51, 0.52, 1.00, 1.10};
    // Prices of 0 would leave the product free of charge: the row keeps what it had.
    QTest::newRow("60000 não grava preços zero") << 6000001 << 100.0 << false << false
                                                 << PrecosProduto{7.77, 0, 0, 0, 0, 0};
    // The factor gives prices 5 and 6 a value here, but 1, 3 and 4 are still 0, and that is enough
    // to refuse the whole write.
    QTest::newRow("60000 em loja de bicicleta também não") << 6000001 << 100.0 << true << false
                                                           << PrecosProduto{7.77, 0, 0, 0, 0, 0};
    // The zero check has to work on rounded prices: 0.004 is above zero but would be stored as
    // 0.00.
    QTest::newRow("base que arredonda a zero") << 1000001 << 0.004 << false << false
                                               << PrecosProduto{7.77, 0, 0, 0, 0, 0};
}

void TstPrecosLote::definirPrecosBase()
{
    QFETCH(int, codigo);
    QFETCH(double, base);
    QFETCH(bool, bike);
    QFETCH(bool, gravou);
    QFETCH(PrecosProduto, esperado);
    // A new database for each data row, so prices written by one case cannot satisfy the next.
    Banco b;
    QCOMPARE(PrecosLote(b.q, bike).DefinirPrecosBase(codigo, base), gravou);
    QCOMPARE(b.precos(codigo), esperado);
    QCOMPARE(b.precos(1000002), (PrecosProduto{7.77, 0, 0, 0, 0, 0}));
}

QTEST_MAIN(TstPrecosLote)
#include "tst_precoslote.moc"
