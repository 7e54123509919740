// Whole calculations as a person makes them: the purchase values and rates typed into the
// worksheet field by field (each exit recalculates), then the cash price, whose exit runs
// the ladder and the store formula. The expected values are worked out step by step in the
// comments, with every intermediate value rounded to its field.
#include "bancadacalculo.h"
#include "worksheet/camposplanilha.h"

class TstCalculoCompleto : public QObject {
    Q_OBJECT

private slots:
    void calculo_data();
    void calculo();
};

void TstCalculoCompleto::calculo_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QStringList>("digitado"); // "field=text", in the order typed
    QTest::addColumn<QVariantMap>("esperado");

    // FERVANTO, national, line O, general category. Purchase: IPI 5 % of 1000 = 50; PIS
    // 1.5 % and COFINS 7.6 % of 1050 = 15.75 and 79.8; freight 2 % of (950 + 50) = 20; ICMS
    // 12 % of 1050 = 126; cost (variant B, national) 950 + 50 + 126 + 20 = 1146.
    // Sale at 2500: PIS 16.25 − 15.75 = 0.5; COFINS 75 − 79.8 = −4.8; IRPJ 45; CSLL 30;
    // expenses 17 % = 425; Previdência 27.5; FGTS 9.5: cost 1678.70;
    // branch 1146 + (125 + 107.7) / 2 = 1262.35; margin 100 − 67.148 = 32.85.
    QTest::newRow("FERVANTO")
        << "FERVANTO" << 2000000 << "PARAFUSO SEXTAVADO ACME" << "O"
        << QStringList{"eNF=1000", "ePedido=950", "eIPI_Entrada=5", "ePIS_Entrada=1,5", "eCofins_Entrada=7,6",
                       "eFrete=2", "eICMS_Entrada=12", "VlCalculado1=2500"}
        << campos({{Campo::eValorFabrica, 1146}, {Campo::eCusto, 1678.70}, {Campo::eFilial, 1262.35}, {Campo::eLucro, 32.85},
                   {Campo::VlCalculado2, 2577.32}, {Campo::VlCalculado3, 2712.97}, {Campo::VlCalculado4, 2712.97},
                   {Campo::VlBalcao5, 2794.36}, {Campo::VlBalcao6, 2930.01}, {Campo::eDifBalcao1, 39.93}, {Campo::eDifBalcao2, 42.71}});

    // DUNMIR, imported tyre of line M (ladder group 1). Purchase: IPI 50; PIS 2.1 % and
    // COFINS 9.6 % of 550 = 11.55 and 52.8; freight 1.5 % of 550 = 8.25; ICMS 4 % of 550 = 22
    // (line M keeps its rate); cost (variant B, imported) 500 + 50 + 22 + 11.55 + 52.8 + 8.25
    // = 644.6. Sale at 1200: no ICMS, PIS or COFINS for a tyre of line M; IRPJ 21.6; CSLL
    // 14.4; expenses 15 % (tyre) = 180; Previdência 25.2; FGTS 6.6: cost 892.40;
    // branch 644.6 + (90 + 67.8) / 2 = 723.50; margin 100 − 74.3667 = 25.63.
    QTest::newRow("DUNMIR")
        << "DUNMIR" << 3000000 << "PNEU 90/90-18 ACME" << "M importado pneu"
        << QStringList{"eNF=500", "ePedido=500", "eIPI_Entrada=10", "ePIS_Entrada=2,1", "eCofins_Entrada=9,6",
                       "eFrete=1,5", "eICMS_Entrada=4", "VlCalculado1=1200"}
        << campos({{Campo::eValorFabrica, 644.6}, {Campo::eCusto, 892.40}, {Campo::eFilial, 723.50}, {Campo::eLucro, 25.63},
                   {Campo::VlCalculado2, 1237.11}, {Campo::VlCalculado3, 1268.83}, {Campo::VlCalculado4, 1302.22},
                   {Campo::VlBalcao5, 1341.29}, {Campo::VlBalcao6, 1406.40}, {Campo::eDifBalcao1, 33.47}, {Campo::eDifBalcao2, 36.55}});

    // MIRTO, imported, line M, product IPI 10, code 5100000. Purchase: IPI 10 % of 200 = 20;
    // ICMS 12 % of 220 = 26.4; cost (variant A) 210 + 20 + 26.4 = 256.4. Sale at 640, CAT 50:
    // IPI on the sale 5 %: 32 − 20 = 12, halved to 6; ICMS 19 % of 320 = 60.8; expenses 13 %
    // = 83.2: cost 406.40; branch 256.4 + (48 + 66.8) / 2 = 313.80; margin 100 − 63.5 = 36.50.
    QTest::newRow("MIRTO")
        << "MIRTO" << 5100000 << "RETROVISOR CROMADO ACME" << "M importado ipi=10"
        << QStringList{"eNF=200", "ePedido=210", "eIPI_Entrada=10", "eICMS_Entrada=12", "VlCalculado1=640"}
        << campos({{Campo::eValorFabrica, 256.4}, {Campo::eIPI_Saida, 5}, {Campo::vIPI_Saida, 6}, {Campo::vICMS_Saida, 60.8},
                   {Campo::eCusto, 406.40}, {Campo::eFilial, 313.80}, {Campo::eLucro, 36.50}, {Campo::VlCalculado2, 659.79},
                   {Campo::VlCalculado3, 676.71}, {Campo::VlCalculado4, 694.52}, {Campo::VlBalcao5, 715.36}, {Campo::VlBalcao6, 750.08},
                   {Campo::eDifBalcao1, 43.19}, {Campo::eDifBalcao2, 45.82}});

    // TARMELO, bicycle of line B (ladder group 1, lower-rate expenses). Purchase: freight 3 %
    // of 780 = 23.4; cost 803.4. Sale at 1600, CAT 50: ICMS 10 % = 160; IRPJ 50 × 1600 ×
    // 0.01 × 1.2 × 0.01 = 9.6, halved to 4.8; CSLL 8.64 halved to 4.32; expenses 15 % = 240:
    // cost 1212.52; branch 803.4 + (80 + 169.12) / 2 = 927.96; margin 100 − 75.7825 = 24.22.
    QTest::newRow("TARMELO")
        << "TARMELO" << 2000000 << "BICICLETA ARO 26 ACME" << "B bicicleta"
        << QStringList{"eNF=800", "ePedido=780", "eFrete=3", "VlCalculado1=1600"}
        << campos({{Campo::eValorFabrica, 803.4}, {Campo::vIRPJ, 4.8}, {Campo::vCSLL, 4.32}, {Campo::eCusto, 1212.52}, {Campo::eFilial, 927.96},
                   {Campo::eLucro, 24.22}, {Campo::VlCalculado2, 1649.48}, {Campo::VlCalculado3, 1691.77}, {Campo::VlCalculado4, 1736.29},
                   {Campo::VlBalcao5, 1788.38}, {Campo::VlBalcao6, 1875.19}, {Campo::eDifBalcao1, 32.20}, {Campo::eDifBalcao2, 35.34}});

    // PXN-1, used bicycle: no purchase tax; cost 600. Sale at 900: ICMS 5 % = 45; PIS 1 % = 9;
    // COFINS 2 % = 18; no IRPJ, CSLL or Previdência; expenses 5 % = 45; FGTS 0.4 % = 3.6:
    // cost 720.60; branch 600 + (45 + 75.6) / 2 = 660.30; margin 100 − 80.0667 = 19.93.
    QTest::newRow("PXN-1 bicicleta usada")
        << "PXN-1" << 2500000 << "BICICLETA USADA ARO 29 ACME" << "B bicicleta usada"
        << QStringList{"eNF=600", "ePedido=600", "VlCalculado1=900"}
        << campos({{Campo::eValorFabrica, 600}, {Campo::eCusto, 720.60}, {Campo::eFilial, 660.30}, {Campo::eLucro, 19.93},
                   {Campo::VlCalculado2, 927.84}, {Campo::VlCalculado3, 951.63}, {Campo::VlCalculado4, 976.67},
                   {Campo::VlBalcao5, 1005.97}, {Campo::VlBalcao6, 1054.80}, {Campo::eDifBalcao1, 28.37}, {Campo::eDifBalcao2, 31.68}});
}

void TstCalculoCompleto::calculo()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(QString, legenda);
    QFETCH(QString, descricao);
    QFETCH(QStringList, digitado);
    QFETCH(QVariantMap, esperado);

    BancadaCalculo b;
    b.produto(loja, codigo, legenda, descricao);
    for (const QString &d : digitado) {
        const QStringList campoTexto = d.split(QLatin1Char('='));
        b.digitarEm(campoTexto[0].toUtf8().constData(), campoTexto[1]);
    }
    b.sair();

    CONFERIR_CAMPOS(b, esperado);
    QCOMPARE(b.num(Campo::eLucro).corFonte(), Cor::Azul);
    QVERIFY(b.f.sessao.calculoAlterado());
    QVERIFY(b.dialogos.registros().empty());
    QCOMPARE(b.erros, QStringList{});
}

QTEST_GUILESS_MAIN(TstCalculoCompleto)
#include "tst_calculocompleto.moc"
