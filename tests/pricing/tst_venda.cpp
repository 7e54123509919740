// The sale side of the calculation: the CAT factor, IPI on the sale, income taxes and
// contributions, operating expenses, the CAT reduction, cost of sale, branch value and
// margin, and the margin function shared with the load and the save.
#include "bancadacalculo.h"
#include "stores/faixascodigo.h"
#include "worksheet/camposplanilha.h"

class TstVenda : public QObject {
    Q_OBJECT

private slots:
    void fatorCat_data();
    void fatorCat();
    void encargos_data();
    void encargos();
    void despesas_data();
    void despesas();
    void margem_data();
    void margem();
    void margemNaPlanilha_data();
    void margemNaPlanilha();
    void precoZeroParaNaMargem();
    void margensConcordam_data();
    void margensConcordam();
};

void TstVenda::fatorCat_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<double>("cat");

    QTest::newRow("DUNMIR") << "DUNMIR" << "PARAFUSO ACME" << "O" << 100.0;
    QTest::newRow("MIRTO") << "MIRTO" << "PARAFUSO ACME" << "O" << 50.0;
    QTest::newRow("TARMELO") << "TARMELO" << "PARAFUSO ACME" << "O" << 50.0;
    QTest::newRow("TARMELO câmara VIPAL linha M") << "TARMELO" << "CAMARA ARO 18 VIPAL" << "M camara" << 100.0;
    QTest::newRow("TARMELO pneu VIPAL linha M") << "TARMELO" << "PNEU 90/90 VIPAL" << "M pneu" << 100.0;
    QTest::newRow("TARMELO câmara VIPAL linha O") << "TARMELO" << "CAMARA ARO 18 VIPAL" << "O camara" << 50.0;
    QTest::newRow("TARMELO câmara de outra marca") << "TARMELO" << "CAMARA ARO 18 ACME" << "M camara" << 50.0;
    QTest::newRow("MIRTO câmara VIPAL linha M") << "MIRTO" << "CAMARA ARO 18 VIPAL" << "M camara" << 50.0;
}

void TstVenda::fatorCat()
{
    QFETCH(QString, loja);
    QFETCH(QString, legenda);
    QFETCH(QString, descricao);
    QFETCH(double, cat);

    BancadaCalculo b;
    b.produto(loja, 2000000, legenda, descricao);
    b.w(Campo::VlCalculado1, 100);
    b.w(Campo::eCAT, 80); // what a load may leave there
    b.calcular();
    QCOMPARE(b.v(Campo::eCAT), cat);
    QVERIFY(b.travado("eCAT"));
}

void TstVenda::encargos_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QVariantMap>("entradas");
    QTest::addColumn<QVariantMap>("esperado");

    // CAT 50: IRPJ 50 × 100 × 0.01 × 1.2 × 0.01 = 0.60, halved again by the CAT reduction.
    QTest::newRow("TARMELO: IRPJ e CSLL levam o fator duas vezes")
        << "TARMELO" << 2000000 << "PARAFUSO ACME" << "O" << campos({{Campo::VlCalculado1, 100}})
        << campos({{Campo::eIRPJ, 1.2}, {Campo::vIRPJ, 0.3}, {Campo::eCSLL, 1.08}, {Campo::vCSLL, 0.27}, {Campo::eFGTS, 0}, {Campo::vFGTS, 0},
                   {Campo::eDespesas, 17}, {Campo::vDespesas, 17}, {Campo::eCusto, 17.57}});

    // x = 12.25 / 2 = 6.125 (the field shows 6,13); 200 × 6.125 % − IPI paid 10 = 2.25,
    // halved by the CAT factor. The ICMS on the sale (19 % of half the price) is not halved again.
    QTest::newRow("MIRTO importado: IPI da venda com x e crédito")
        << "MIRTO" << 2000000 << "RETROVISOR ACME" << "M importado ipi=12.25"
        << campos({{Campo::VlCalculado1, 200}, {Campo::eNF, 100}, {Campo::eIPI_Entrada, 10}})
        << campos({{Campo::eIPI_Saida, 6.13}, {Campo::vIPI_Saida, 1.125}, {Campo::eICMS_Saida, 19}, {Campo::vICMS_Saida, 19}});
    QTest::newRow("MIRTO nacional: sem IPI da venda")
        << "MIRTO" << 2000000 << "RETROVISOR ACME" << "M ipi=12.25"
        << campos({{Campo::VlCalculado1, 200}, {Campo::eNF, 100}, {Campo::eIPI_Entrada, 10}, {Campo::eIPI_Saida, 3}, {Campo::vIPI_Saida, 4}})
        << campos({{Campo::eIPI_Saida, 0}, {Campo::vIPI_Saida, 0}});
    QTest::newRow("DUNMIR importado: sem IPI da venda")
        << "DUNMIR" << 2000000 << "RETROVISOR ACME" << "M importado ipi=12.25"
        << campos({{Campo::VlCalculado1, 200}, {Campo::eNF, 100}, {Campo::eIPI_Entrada, 10}}) << campos({{Campo::eIPI_Saida, 0}, {Campo::vIPI_Saida, 0}});

    // Price 100 in DUNMIR: IRPJ 1.8, CSLL 1.2, Previdência 2.1, FGTS 0.55; ICMS 7.1,
    // PIS 1.65, COFINS 7.6, expenses 17: cost 39; branch (5 + 22)/2 = 13.5.
    QTest::newRow("DUNMIR") << "DUNMIR" << 2000000 << "PARAFUSO ACME" << "B" << campos({{Campo::VlCalculado1, 100}})
                            << campos({{Campo::eIRPJ, 1.8}, {Campo::vIRPJ, 1.8}, {Campo::eCSLL, 1.2}, {Campo::vCSLL, 1.2},
                                       {Campo::ePREVIDENCIA, 2.1}, {Campo::vPrevidencia, 2.1}, {Campo::eFGTS, 0.55}, {Campo::vFGTS, 0.55},
                                       {Campo::eCusto, 39}, {Campo::eFilial, 13.5}, {Campo::eLucro, 61}});
    QTest::newRow("bicicleta usada: FGTS da loja, sem IRPJ, CSLL e Previdência")
        << "DUNMIR" << 3000000 << "BICICLETA USADA ACME" << "B bicicleta usada" << campos({{Campo::VlCalculado1, 100}})
        << campos({{Campo::eIRPJ, 0}, {Campo::vIRPJ, 0}, {Campo::eCSLL, 0}, {Campo::vCSLL, 0}, {Campo::ePREVIDENCIA, 0}, {Campo::vPrevidencia, 0},
                   {Campo::eFGTS, 0.55}, {Campo::vFGTS, 0.55}, {Campo::eDespesas, 5}, {Campo::eCusto, 5.55}});

    // Branch value = purchase cost + (price × f + charges without expenses) / 2.
    // BERVINAG, price 100, cost 50: PIS 1.65, COFINS 7.6, Previdência 1.02, CSLL 1.03,
    // FGTS 0.4, IRPJ 1.3 (13 together), ICMS 18.91 (imported line M) or 4.
    QTest::newRow("BERVINAG importado linha M: sem ICMS, 7,5 %")
        << "BERVINAG" << 2000000 << "PARAFUSO ACME" << "M importado" << campos({{Campo::VlCalculado1, 100}, {Campo::ePedido, 50}})
        << campos({{Campo::vICMS_Saida, 18.91}, {Campo::eCusto, 98.91}, {Campo::eFilial, 60.25}, {Campo::eLucro, 1.09}});
    QTest::newRow("BERVINAG importado linha O: com ICMS, 7,5 %")
        << "BERVINAG" << 2000000 << "PARAFUSO ACME" << "O importado" << campos({{Campo::VlCalculado1, 100}, {Campo::ePedido, 50}})
        << campos({{Campo::vICMS_Saida, 4}, {Campo::eCusto, 84}, {Campo::eFilial, 62.25}});
    QTest::newRow("BERVINAG nacional linha O: com ICMS, 5 %")
        << "BERVINAG" << 2000000 << "PARAFUSO ACME" << "O" << campos({{Campo::VlCalculado1, 100}, {Campo::ePedido, 50}})
        << campos({{Campo::vICMS_Saida, 4}, {Campo::eFilial, 61}});
    // DUNMIR, imported line M: ICMS 10 stays in; charges 24.9.
    QTest::newRow("DUNMIR importado linha M: com ICMS")
        << "DUNMIR" << 2000000 << "PARAFUSO ACME" << "M importado" << campos({{Campo::VlCalculado1, 100}, {Campo::ePedido, 50}})
        << campos({{Campo::vICMS_Saida, 10}, {Campo::eCusto, 91.9}, {Campo::eFilial, 66.2}});
}

void TstVenda::encargos()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(QString, legenda);
    QFETCH(QString, descricao);
    QFETCH(QVariantMap, entradas);
    QFETCH(QVariantMap, esperado);

    BancadaCalculo b;
    b.produto(loja, codigo, legenda, descricao);
    b.preencher(entradas);
    b.calcular();
    CONFERIR_CAMPOS(b, esperado);
    for (const char *c : {Campo::eIPI_Saida, Campo::eIRPJ, Campo::eCSLL, Campo::eDespesas, Campo::ePREVIDENCIA, Campo::eCusto, Campo::eFilial, Campo::eLucro})
        QVERIFY2(b.travado(c), c);
    QCOMPARE(b.erros, QStringList{});
}

void TstVenda::despesas_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<double>("taxa");

    // The product loaded with expense rate 7: codes outside the ranges keep it.
    QTest::newRow("999999 fica com a taxa carregada") << 999999 << "PARAFUSO ACME" << "O" << 7.0;
    QTest::newRow("1000000 geral") << 1000000 << "PARAFUSO ACME" << "O" << 17.0;
    QTest::newRow("4999999 geral") << 4999999 << "PARAFUSO ACME" << "O" << 17.0;
    QTest::newRow("4999999 pneu") << 4999999 << "PNEU 90/90 ACME" << "M pneu" << 15.0;
    QTest::newRow("5000000 geral") << 5000000 << "PARAFUSO ACME" << "O" << 13.0;
    QTest::newRow("5000000 óleo") << 5000000 << "OLEO 20W50 ACME" << "O lubrificante" << 10.0;
    QTest::newRow("6500000 geral") << 6500000 << "PARAFUSO ACME" << "O" << 14.0;
    QTest::newRow("6500000 bicicleta") << 6500000 << "BICICLETA ARO 26 ACME" << "B bicicleta" << 12.0;
    QTest::newRow("7500000 geral") << 7500000 << "PARAFUSO ACME" << "O" << 15.0;
    QTest::newRow("8500000 pneu") << 8500000 << "PNEU 90/90 ACME" << "M pneu" << 13.0;
    QTest::newRow("9000000 geral") << 9000000 << "PARAFUSO ACME" << "O" << 17.0;
    QTest::newRow("9999998 óleo") << 9999998 << "OLEO 20W50 ACME" << "O lubrificante" << 15.0;
    QTest::newRow("9999999 fica com a taxa carregada") << 9999999 << "PARAFUSO ACME" << "O" << 7.0;
    // A lubricant whose caption does not begin with OLEO is in the general category.
    QTest::newRow("graxa é geral") << 2000000 << "GRAXA ACME" << "O lubrificante" << 17.0;
    // Tubes take the tube rate of their range, over the used-bicycle rate too.
    QTest::newRow("câmara 3000000") << 3000000 << "CAMARA ARO 18 ACME" << "M camara" << 15.0;
    QTest::newRow("câmara, último da 50000") << FaixasCodigo::T50000.ate << "CAMARA ARO 18 ACME" << "M camara" << 10.0;
    QTest::newRow("câmara 9500000") << 9500000 << "CAMARA ARO 18 ACME" << "M camara" << 14.0;
    QTest::newRow("bicicleta usada 3000000") << 3000000 << "BICICLETA USADA ACME" << "B bicicleta usada" << 5.0;
    QTest::newRow("bicicleta usada, último da 50000") << FaixasCodigo::T50000.ate << "BICICLETA USADA ACME" << "B bicicleta usada" << 10.0;
    QTest::newRow("câmara usada 3000000") << 3000000 << "CAMARA ARO 18 ACME" << "M camara usada" << 15.0;
}

void TstVenda::despesas()
{
    QFETCH(int, codigo);
    QFETCH(QString, legenda);
    QFETCH(QString, descricao);
    QFETCH(double, taxa);

    BancadaCalculo b;
    b.produto(QStringLiteral("KALVERIN"), codigo, legenda, descricao);
    b.preencher(campos({{Campo::VlCalculado1, 200}, {Campo::eDespesas, 7}, {Campo::vDespesas, 99}}));
    b.calcular();
    QCOMPARE(b.v(Campo::eDespesas), taxa);
    QCOMPARE(b.v(Campo::vDespesas), taxa * 2);
    QVERIFY(b.travado("eDespesas"));
}

void TstVenda::margem_data()
{
    QTest::addColumn<double>("preco");
    QTest::addColumn<double>("custo");
    QTest::addColumn<double>("margem");

    QTest::newRow("custo igual ao preço") << 100.0 << 100.0 << 0.0;
    QTest::newRow("custo acima do preço") << 100.0 << 101.0 << -1.0;
    QTest::newRow("custo 66,67") << 100.0 << 66.67 << 33.33;
    QTest::newRow("custo zero") << 100.0 << 0.0 << 100.0;
    QTest::newRow("preço zero") << 0.0 << 50.0 << 0.0;
    // 100 − 0.375 = 99.625 and 100 − 0.875 = 99.125: halves go to the even cent.
    QTest::newRow("99,625 vai a 99,62") << 8.0 << 0.03 << 99.62;
    QTest::newRow("99,125 vai a 99,12") << 8.0 << 0.07 << 99.12;
    QTest::newRow("99,375 vai a 99,38") << 8.0 << 0.05 << 99.38;
}

void TstVenda::margem()
{
    QFETCH(double, preco);
    QFETCH(double, custo);
    QFETCH(double, margem);
    QCOMPARE(Calculadora::CalcularMargem(preco, custo), margem);
}

void TstVenda::margemNaPlanilha_data()
{
    QTest::addColumn<double>("preco");
    QTest::addColumn<double>("custo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("cor");

    QTest::newRow("zero em preto") << 100.0 << 100.0 << "0,00" << Cor::Preto;
    QTest::newRow("negativa em vermelho") << 100.0 << 101.0 << "-1,00" << Cor::Vermelho;
    QTest::newRow("positiva em azul") << 100.0 << 66.67 << "33,33" << Cor::Azul;
    QTest::newRow("custo zero") << 100.0 << 0.0 << "100,00" << Cor::Azul;
    QTest::newRow("metade vai ao par") << 8.0 << 0.07 << "99,12" << Cor::Azul;
}

// A used bicycle in KALVERIN with a code outside the expense ranges carries no charge at
// all: the cost of sale is the order value.
void TstVenda::margemNaPlanilha()
{
    QFETCH(double, preco);
    QFETCH(double, custo);
    QFETCH(QString, texto);
    QFETCH(int, cor);

    BancadaCalculo b;
    b.produto(QStringLiteral("KALVERIN"), 999999, QStringLiteral("BICICLETA USADA ACME"), QStringLiteral("B usada"));
    b.preencher(campos({{Campo::VlCalculado1, preco}, {Campo::ePedido, custo}, {Campo::eDespesas, 0}}));
    b.num(Campo::eLucro).setCorFonte(65280); // a colour none of the rules gives
    b.calcular();
    QCOMPARE(b.v(Campo::eCusto), custo);
    QCOMPARE(b.texto(Campo::eLucro), texto);
    QCOMPARE(b.num(Campo::eLucro).corFonte(), cor);
    QVERIFY(b.travado("eLucro"));
}

// A zero price ends the run at the margin, silently: the branch value is new, the margin
// keeps its value and colour.
void TstVenda::precoZeroParaNaMargem()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("KALVERIN"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("B"));
    b.preencher(campos({{Campo::VlCalculado1, 0}, {Campo::ePedido, 50}, {Campo::eLucro, 12.34}, {Campo::eFilial, 1}, {Campo::eCusto, 1}}));
    b.num(Campo::eLucro).setCorFonte(Cor::Vermelho);

    b.calcular();

    QCOMPARE(b.v(Campo::eDespesas), 17.0);
    QCOMPARE(b.v(Campo::eCusto), 50.0);
    QCOMPARE(b.v(Campo::eFilial), 50.0);
    QCOMPARE(b.v(Campo::eLucro), 12.34);
    QCOMPARE(b.num(Campo::eLucro).corFonte(), Cor::Vermelho);
    QVERIFY(b.dialogos.registros().empty());
    QCOMPARE(b.erros, QStringList{});
}

void TstVenda::margensConcordam_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<double>("preco");
    QTest::addColumn<double>("pedido");

    // Halves of a cent, where a rounding of its own would show first.
    QTest::newRow("99,625 ao par") << "KALVERIN" << 999999 << "BICICLETA USADA ACME" << "B usada" << 8.0 << 0.03;
    QTest::newRow("99,125 ao par") << "KALVERIN" << 999999 << "BICICLETA USADA ACME" << "B usada" << 8.0 << 0.07;
    // Whole formulas, with every charge in the cost.
    QTest::newRow("DUNMIR regular") << "DUNMIR" << 2000000 << "PARAFUSO ACME" << "O" << 123.45 << 50.0;
    QTest::newRow("TARMELO, CAT 50") << "TARMELO" << 5000001 << "PARAFUSO ACME" << "O" << 77.77 << 40.0;
    QTest::newRow("MIRTO importado, margem negativa") << "MIRTO" << 7000001 << "PNEU ACME" << "M pneu importado ipi=10" << 30.0 << 45.0;
}

// The worksheet's margin and CalcularMargem (the load's and the history row's) are one rule
// wherever the price is not 0: the same price and cost give the same margin.
void TstVenda::margensConcordam()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(QString, legenda);
    QFETCH(QString, descricao);
    QFETCH(double, preco);
    QFETCH(double, pedido);

    BancadaCalculo b;
    b.produto(loja, codigo, legenda, descricao);
    b.preencher(campos({{Campo::VlCalculado1, preco}, {Campo::ePedido, pedido}, {Campo::eNF, pedido}, {Campo::eDespesas, 0}}));
    b.calcular();
    QCOMPARE(b.erros, QStringList{});
    QCOMPARE(b.v(Campo::eLucro), Calculadora::CalcularMargem(b.v(Campo::VlCalculado1), b.v(Campo::eCusto)));
}

QTEST_GUILESS_MAIN(TstVenda)
#include "tst_venda.moc"
