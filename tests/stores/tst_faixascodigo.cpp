// The code bands of the price tables at their ends: the band, table code and message name
// of a code, the bands read as open upward, and the bands by table code.
#include "stores/faixascodigo.h"

#include <QTest>

class TstFaixasCodigo : public QObject {
    Q_OBJECT

private slots:
    void faixaDoCodigo_data();
    void faixaDoCodigo();
    void porTabela();
};

void TstFaixasCodigo::faixaDoCodigo_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("desde"); // the band read as open upward

    QTest::newRow("negativo") << -1 << "" << "" << "";
    QTest::newRow("abaixo da primeira") << 999999 << "" << "" << "";
    QTest::newRow("primeiro regular") << 1000000 << "NORMAL" << "NORMAL" << "NORMAL";
    QTest::newRow("último regular") << 4999999 << "NORMAL" << "NORMAL" << "NORMAL";
    QTest::newRow("primeiro 50000") << 5000000 << "50000" << "50.000" << "50000";
    QTest::newRow("último 60000") << 6999999 << "60000" << "60.000" << "60000";
    QTest::newRow("70000") << 7000001 << "70000" << "70.000" << "70000";
    QTest::newRow("80000") << 8500000 << "80000" << "80.000" << "80000";
    QTest::newRow("último 90000") << 9999999 << "90000" << "90.000" << "90000";
    QTest::newRow("acima da última") << 10000000 << "" << "" << "90000";
}

void TstFaixasCodigo::faixaDoCodigo()
{
    QFETCH(int, codigo);
    QFETCH(QString, tabela);
    QFETCH(QString, nome);
    QFETCH(QString, desde);
    QCOMPARE(FaixasCodigo::tabelaDe(codigo), tabela);
    QCOMPARE(FaixasCodigo::nomeDe(codigo), nome);
    QCOMPARE(FaixasCodigo::regular(codigo), tabela == QLatin1String("NORMAL"));
    const FaixaCodigo *aberta = FaixasCodigo::faixaDesde(codigo);
    QCOMPARE(aberta ? aberta->codigoTabela() : QString(), desde);
}

void TstFaixasCodigo::porTabela()
{
    QCOMPARE(FaixasCodigo::primeiroCodigo(QStringLiteral("NORMAL")), 1000000);
    QCOMPARE(FaixasCodigo::primeiroCodigo(QStringLiteral("70000")), 7000000);
    QCOMPARE(FaixasCodigo::primeiroCodigo(QStringLiteral("NULO")), 0);
    QVERIFY(!FaixasCodigo::porTabela(QStringLiteral("INDICAR")));
    // The promotion bands as the load binds them.
    const Parametros limites = FaixasCodigo::limitesPromocao();
    QCOMPARE(limites.size(), std::size_t(10));
    QCOMPARE(limites.front(), (std::pair<QString, QVariant>(QStringLiteral("de50000"), 5000000)));
    QCOMPARE(limites.back(), (std::pair<QString, QVariant>(QStringLiteral("ate90000"), 9999999)));
}

QTEST_GUILESS_MAIN(TstFaixasCodigo)
#include "tst_faixascodigo.moc"
