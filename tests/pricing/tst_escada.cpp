// The price ladder: the snap to the standard prices, the instalment and counter prices
// derived from the cash price by code range, product group and bicycle store, the counter
// price 6 rule and the counter margins.
#include "bancadacalculo.h"
#include "worksheet/camposplanilha.h"

namespace {
using Lista = std::vector<double>;
using L = QList<double>;
const Lista Padrao{9.90, 10.90, 11.90};
} // namespace
Q_DECLARE_METATYPE(Lista)

class TstEscada : public QObject {
    Q_OBJECT

private slots:
    void ajustarPrecoPadrao_data();
    void ajustarPrecoPadrao();
    void prazos_data();
    void prazos();
    void fatorBalcaoLojaBike_data();
    void fatorBalcaoLojaBike();
    void margemBalcao();
    void margemBalcaoComPrecoZero_data();
    void margemBalcaoComPrecoZero();
};

void TstEscada::ajustarPrecoPadrao_data()
{
    QTest::addColumn<Lista>("lista");
    QTest::addColumn<bool>("ligado");
    QTest::addColumn<double>("preco");
    QTest::addColumn<double>("piso");
    QTest::addColumn<double>("ajustado");

    QTest::newRow("desligado") << Padrao << false << 10.30 << 0.0 << 10.30;
    QTest::newRow("lista vazia") << Lista{} << true << 10.30 << 0.0 << 10.30;
    QTest::newRow("mais perto do de baixo") << Padrao << true << 10.30 << 0.0 << 9.90;
    QTest::newRow("igual ao piso sobe um") << Padrao << true << 10.30 << 9.90 << 10.90;
    QTest::newRow("empate sobe") << Padrao << true << 10.40 << 0.0 << 10.90;
    QTest::newRow("o próprio padrão") << Padrao << true << 10.90 << 0.0 << 10.90;
    QTest::newRow("padrão igual ao piso sobe um") << Padrao << true << 10.90 << 10.90 << 11.90;
    QTest::newRow("abaixo do piso sobe ao piso") << Padrao << true << 10.00 << 10.90 << 11.90;
    // The floor only raises the price; nearer the standard below it, the result falls under it.
    QTest::newRow("piso fora da lista") << Padrao << true << 10.50 << 11.00 << 10.90;
    QTest::newRow("igual ao menor") << Padrao << true << 9.90 << 0.0 << 9.90;
    QTest::newRow("abaixo do menor, mesmo com piso") << Padrao << true << 9.50 << 10.00 << 9.50;
    QTest::newRow("igual ao maior") << Padrao << true << 11.90 << 0.0 << 11.90;
    QTest::newRow("acima do maior, mesmo com piso") << Padrao << true << 12.00 << 15.00 << 12.00;
    QTest::newRow("piso no maior") << Padrao << true << 11.50 << 11.90 << 11.90;
    QTest::newRow("piso acima de toda a lista") << Padrao << true << 11.50 << 12.50 << 12.50;
}

void TstEscada::ajustarPrecoPadrao()
{
    QFETCH(Lista, lista);
    QFETCH(bool, ligado);
    QFETCH(double, preco);
    QFETCH(double, piso);
    QFETCH(double, ajustado);

    BancadaCalculo b;
    b.f.ListaPrecosPadrao = lista;
    b.f.caixa(Campo::chPrecoPadrao).setChecked(ligado);
    QCOMPARE(Calculadora(b.f).AjustarPrecoPadrao(preco, piso), ajustado);
}

void TstEscada::prazos_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<Lista>("lista"); // empty: chPrecoPadrao unchecked
    QTest::addColumn<L>("antes");     // VlCalculado1 .. 4, VlBalcao5, VlBalcao6
    QTest::addColumn<L>("depois");

    const L cem{100, 0.01, 0.01, 0.01, 0.01, 0.01};
    // 100 / 0.97 = 103.09; 103.09 / 0.95 = 108.52 (twice); × 1.03 = 111.78; × 1.08 = 117.20.
    QTest::newRow("2000000 grupo 2") << "DUNMIR" << 2000000 << "O" << Lista{} << cem
                                     << L{100, 103.09, 108.52, 108.52, 111.78, 117.20};
    // 103.09 / 0.975 = 105.73 for the 30/60 price; the 30/60/90 price comes from the 30-day one.
    QTest::newRow("2000000 grupo 1") << "DUNMIR" << 2000000 << "M pneu" << Lista{} << cem
                                     << L{100, 103.09, 105.73, 108.52, 111.78, 117.20};
    QTest::newRow("7000001 grupo 1") << "DUNMIR" << 7000001 << "M camara" << Lista{} << cem
                                     << L{100, 103.09, 105.73, 108.52, 111.78, 117.20};
    QTest::newRow("9999999 grupo 2") << "DUNMIR" << 9999999 << "O" << Lista{} << cem
                                     << L{100, 103.09, 108.52, 108.52, 111.78, 117.20};
    // 100 / 0.99 = 101.01; / 0.985 = 102.55; 101.01 / 0.98 = 103.07; × 1.03 = 106.16; × 1.08 = 111.32.
    QTest::newRow("5000000 grupo 1") << "DUNMIR" << 5000000 << "lubrificante" << Lista{} << cem
                                     << L{100, 101.01, 102.55, 103.07, 106.16, 111.32};
    QTest::newRow("8999999 grupo 1") << "DUNMIR" << 8999999 << "bicicleta" << Lista{} << cem
                                     << L{100, 101.01, 102.55, 103.07, 106.16, 111.32};
    // 103.09 / 0.975 = 105.73; 103.09 / 0.95 = 108.52.
    QTest::newRow("5000000 grupo 2") << "DUNMIR" << 5000000 << "O" << Lista{} << cem
                                     << L{100, 103.09, 105.73, 108.52, 111.78, 117.20};
    QTest::newRow("6500000: seis preços iguais") << "DUNMIR" << 6500000 << "O" << Lista{} << cem
                                                 << L{100, 100, 100, 100, 100, 100};
    QTest::newRow("6500000 em loja de bicicletas") << "VANTORIX" << 6500000 << "O" << Lista{} << cem
                                                   << L{100, 100, 100, 100, 100, 100};
    // Below the first range only the counter prices follow: 70 × 1.03 and 70 × 1.08.
    QTest::newRow("500000: só os preços de balcão") << "DUNMIR" << 500000 << "O" << Lista{} << L{100, 50, 60, 70, 1, 2}
                                                    << L{100, 50, 60, 70, 72.10, 75.60};
    // Bicycle store, group 2: counter 5 = P0 × 1.13 (P0 20), counter 6 = 22.60 × 1.13.
    QTest::newRow("VANTORIX grupo 2") << "VANTORIX" << 2000000 << "O" << Lista{} << L{20, 0.01, 0.01, 0.01, 0.01, 0.01}
                                      << L{20, 20.62, 21.71, 21.71, 22.60, 25.54};
    // Group 1: counter 5 = 20 × 1.13, counter 6 = 30/60/90 price 21.71 × 1.13 = 24.53.
    QTest::newRow("PXM-1 grupo 1") << "PXM-1" << 2000000 << "M pneu" << Lista{} << L{20, 0.01, 0.01, 0.01, 0.01, 0.01}
                                   << L{20, 20.62, 21.15, 21.71, 22.60, 24.53};

    // Snapping: 97 → 100; 100 / 0.97 → 103; 103 / 0.95 = 108.42 → 110 (nearer);
    // 30/60/90: 108.42 is raised to its floor 110, equal to it, so one step up: 200;
    // counter prices 206 and 216 lie above the list and stay as they are.
    const Lista lista{50, 100, 103, 106, 110, 200};
    QTest::newRow("padrões: piso e degrau") << "DUNMIR" << 2000000 << "O" << lista << L{97, 0.01, 0.01, 0.01, 0.01, 0.01}
                                            << L{100, 103, 110, 200, 206, 216};
    // Group 1: 103 / 0.975 = 105.64 → 106; 103 / 0.95 = 108.42 → 110 (nearer than 106);
    // counter 5: 113.30 is nearest to 110, its floor, so one step up: 200; counter 6:
    // 118.80 is raised to its floor 200, the largest standard price, and stays there.
    QTest::newRow("padrões grupo 1") << "DUNMIR" << 2000000 << "M pneu" << lista << L{97, 0.01, 0.01, 0.01, 0.01, 0.01}
                                     << L{100, 103, 106, 110, 200, 200};
}

void TstEscada::prazos()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(QString, descricao);
    QFETCH(Lista, lista);
    QFETCH(L, antes);
    QFETCH(L, depois);

    static const char *const campos[] = {Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3,
                                         Campo::VlCalculado4, Campo::VlBalcao5,    Campo::VlBalcao6};
    BancadaCalculo b;
    b.produto(loja, codigo, QStringLiteral("PRODUTO ACME"), descricao);
    b.f.ListaPrecosPadrao = lista;
    b.f.caixa(Campo::chPrecoPadrao).setChecked(!lista.empty());
    for (int i = 5; i >= 0; --i)
        b.w(campos[i], antes[i]);

    Calculadora(b.f).CalcularPrazos();

    for (int i = 0; i < 6; ++i)
        QVERIFY2(qFuzzyCompare(b.v(campos[i]), depois[i]),
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(campos[i], b.texto(campos[i])).arg(depois[i])));
    QCOMPARE(b.erros, QStringList{});
}

void TstEscada::fatorBalcaoLojaBike_data()
{
    QTest::addColumn<double>("p0");
    QTest::addColumn<double>("balcao5");

    // Lower bound included, upper bound excluded.
    QTest::newRow("0,50 × 2") << 0.50 << 1.00;
    QTest::newRow("1 × 1,5") << 1.0 << 1.50;
    QTest::newRow("4,99 × 1,5") << 4.99 << 7.49;
    QTest::newRow("5 × 1,3") << 5.0 << 6.50;
    QTest::newRow("10 × 1,2") << 10.0 << 12.00;
    QTest::newRow("18 × 1,13") << 18.0 << 20.34;
    QTest::newRow("25 × 1,1") << 25.0 << 27.50;
    QTest::newRow("35 × 1,05") << 35.0 << 36.75;
    QTest::newRow("55 × 1,03") << 55.0 << 56.65;
    QTest::newRow("70 × 1,02") << 70.0 << 71.40;
    QTest::newRow("80 × 1,01") << 80.0 << 80.80;
    QTest::newRow("89,99 × 1,01") << 89.99 << 90.89;
    QTest::newRow("90 × 1") << 90.0 << 90.00;
    QTest::newRow("negativo × 0") << -5.0 << 0.0;
}

// Group 2 in a bicycle store: counter 5 = P0 × factor. A code below the first range keeps
// the cash price as it is, so P0 is the typed price.
void TstEscada::fatorBalcaoLojaBike()
{
    QFETCH(double, p0);
    QFETCH(double, balcao5);

    BancadaCalculo b;
    b.produto(QStringLiteral("PX-ARDEN"), 500000, QStringLiteral("PRODUTO ACME"), QStringLiteral("O"));
    b.w(Campo::VlCalculado1, p0);
    Calculadora(b.f).CalcularPrazos();
    QCOMPARE(b.v(Campo::VlBalcao5), balcao5);
}

// Counter margins over the cost of sale, also when the cost changes.
void TstEscada::margemBalcao()
{
    BancadaCalculo b;
    b.preencher(campos({{Campo::VlBalcao6, 125}, {Campo::VlBalcao5, 100}, {Campo::eCusto, 80}}));
    Calculadora(b.f).CalcularMargemBalcao();
    QCOMPARE(b.v(Campo::eDifBalcao1), 20.0);
    QCOMPARE(b.v(Campo::eDifBalcao2), 36.0);
    // (1 − 80 / 120) × 100 = 33.333...
    b.w(Campo::VlBalcao5, 120);
    Calculadora(b.f).CalcularMargemBalcao();
    QCOMPARE(b.texto(Campo::eDifBalcao1), QStringLiteral("33,33"));
}

void TstEscada::margemBalcaoComPrecoZero_data()
{
    QTest::addColumn<double>("balcao5");
    QTest::addColumn<double>("balcao6");
    QTest::addColumn<double>("dif1");
    QTest::addColumn<double>("dif2");

    // The margin being computed and any after it keep their values.
    QTest::newRow("balcão 5 zero") << 0.0 << 125.0 << 1.0 << 2.0;
    QTest::newRow("balcão 6 zero") << 100.0 << 0.0 << 20.0 << 2.0;
}

void TstEscada::margemBalcaoComPrecoZero()
{
    QFETCH(double, balcao5);
    QFETCH(double, balcao6);
    QFETCH(double, dif1);
    QFETCH(double, dif2);

    BancadaCalculo b;
    b.preencher(campos({{Campo::VlBalcao6, 1}, {Campo::VlBalcao5, 1}, {Campo::eCusto, 80}, {Campo::eDifBalcao1, 1}, {Campo::eDifBalcao2, 2}}));
    b.num(Campo::VlBalcao5).setValor(balcao5);
    b.num(Campo::VlBalcao6).setValor(balcao6);
    b.preencher(campos({{Campo::eDifBalcao1, 1}, {Campo::eDifBalcao2, 2}}));
    b.erros.clear();

    QVERIFY_THROWS_EXCEPTION(EMathError, Calculadora(b.f).CalcularMargemBalcao());
    QCOMPARE(b.v(Campo::eDifBalcao1), dif1);
    QCOMPARE(b.v(Campo::eDifBalcao2), dif2);
}

QTEST_GUILESS_MAIN(TstEscada)
#include "tst_escada.moc"
