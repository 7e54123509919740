// The rounding rules side by side on the same values: ties that the double holds exactly,
// ties it holds a shade below or above, negatives, a tie that rounds to zero, and ties at
// other decimals. Where two rules part, the row shows which one each kind of value gets.
#include "common/arredondamento.h"
#include "common/erros.h"

#include <QTest>
#include <limits>

using namespace Arredondamento;

class TstArredondamento : public QObject {
    Q_OBJECT

private slots:
    void regrasNosMesmosEmpates_data();
    void regrasNosMesmosEmpates();
    void naoFinitoFalhaNoDecimal();
};

void TstArredondamento::regrasNosMesmosEmpates_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("casas");
    QTest::addColumn<double>("decimalLonge"); // decimalMeioLongeDoZero
    QTest::addColumn<double>("decimalPar");   // decimalMeioParaPar
    QTest::addColumn<double>("binarioPar");   // binarioMeioParaPar
    QTest::addColumn<double>("binarioAcima"); // binarioMeioAcima

    // 0.125 and 1.125 are ties in binary and in decimal alike.
    QTest::newRow("0,125 exato") << 0.125 << 2 << 0.13 << 0.12 << 0.12 << 0.13;
    QTest::newRow("1,125 exato") << 1.125 << 2 << 1.13 << 1.12 << 1.12 << 1.13;
    QTest::newRow("-0,125 exato") << -0.125 << 2 << -0.13 << -0.12 << -0.12 << -0.12;
    // Ties in decimal held a shade below in binary.
    QTest::newRow("1,005 abaixo") << 1.005 << 2 << 1.01 << 1.00 << 1.00 << 1.00;
    QTest::newRow("1,015 abaixo") << 1.015 << 2 << 1.02 << 1.02 << 1.01 << 1.01;
    QTest::newRow("0,145 abaixo") << 0.145 << 2 << 0.15 << 0.14 << 0.14 << 0.14;
    QTest::newRow("10,235 abaixo") << 10.235 << 2 << 10.24 << 10.24 << 10.23 << 10.24;
    QTest::newRow("-2,675 abaixo") << -2.675 << 2 << -2.68 << -2.68 << -2.68 << -2.67;
    // A tie held a shade above in binary.
    QTest::newRow("2,345 acima") << 2.345 << 2 << 2.35 << 2.34 << 2.35 << 2.35;
    QTest::newRow("0,005 vai a zero ou a um centavo") << 0.005 << 2 << 0.01 << 0.0 << 0.0 << 0.01;
    // No tie: all agree.
    QTest::newRow("2,674") << 2.674 << 2 << 2.67 << 2.67 << 2.67 << 2.67;
    QTest::newRow("9,996 sobe a inteiro") << 9.996 << 2 << 10.0 << 10.0 << 10.0 << 10.0;
    // Other decimals.
    QTest::newRow("2,5 a inteiros") << 2.5 << 0 << 3.0 << 2.0 << 2.0 << 3.0;
    QTest::newRow("1,00005 a quatro casas") << 1.00005 << 4 << 1.0001 << 1.0 << 1.0 << 1.0001;
}

void TstArredondamento::regrasNosMesmosEmpates()
{
    QFETCH(double, valor);
    QFETCH(int, casas);
    QFETCH(double, decimalLonge);
    QFETCH(double, decimalPar);
    QFETCH(double, binarioPar);
    QFETCH(double, binarioAcima);
    QCOMPARE(decimalMeioLongeDoZero(valor, casas), decimalLonge);
    QCOMPARE(decimalMeioParaPar(valor, casas), decimalPar);
    QCOMPARE(binarioMeioParaPar(valor, casas), binarioPar);
    QCOMPARE(binarioMeioAcima(valor, casas), binarioAcima);
}

void TstArredondamento::naoFinitoFalhaNoDecimal()
{
    for (const double x : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        QVERIFY_THROWS_EXCEPTION(EMathError, decimalMeioLongeDoZero(x, 2));
        QVERIFY_THROWS_EXCEPTION(EMathError, decimalMeioParaPar(x, 2));
    }
}

QTEST_GUILESS_MAIN(TstArredondamento)
#include "tst_arredondamento.moc"
