// The purchase side of the calculation: IPI, ST, PIS and COFINS, freight and ICMS on the
// purchase, and the purchase cost (valor de fábrica) in its three variants, with the rules
// that fix rates by store and product and the rates the user typed over them.
#include "bancadacalculo.h"

using Pares = QVariantMap; // rate field → {ValorAoEntrar, ValorAoSair}

namespace {


Pares par(const char *campo, double entrar, double sair)
{
    return Pares{{QString::fromUtf8(campo), QVariantList{entrar, sair}}};
}

ParSobrescrita &parDe(TFormPrincipal &f, const QString &campo)
{
    if (campo == QLatin1String("eIPI_Entrada"))
        return f.parIPI;
    if (campo == QLatin1String("eSubstituicao"))
        return f.parST;
    if (campo == QLatin1String("eICMS_Entrada"))
        return f.parICMS;
    qFatal("no override pair for %s", qPrintable(campo));
}

} // namespace

class TstCompra : public QObject {
    Q_OBJECT

private slots:
    void etapas_data();
    void etapas();
    void taxaZeradaNaoVolta();
    void freteIlegivelValeZero();
    void falhaEncerraSemMensagem();
};

void TstCompra::etapas_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QVariantMap>("entradas");
    QTest::addColumn<Pares>("pares");
    QTest::addColumn<QVariantMap>("esperado");
    QTest::addColumn<QStringList>("travados");
    QTest::addColumn<QStringList>("destravados");

    const QString comum = QStringLiteral("PARAFUSO ACME");

    // 10 % of 1234.56 = 123.456; the PIS/COFINS base is 1234.56 + 123.456 = 1358.016:
    // 1.65 % = 22.407264 and 7.6 % = 103.209216. Kalverin's cost leaves PIS/COFINS out.
    QTest::newRow("IPI 10 sobre 1234,56")
        << "KALVERIN" << comum << "B"
        << campos({{"eNF", 1234.56}, {"ePedido", 1234.56}, {"eIPI_Entrada", 10}, {"ePIS_Entrada", 1.65}, {"eCofins_Entrada", 7.6}})
        << Pares{} << campos({{"vIPI_Entrada", 123.456}, {"vPIS_Entrada", 22.4073}, {"vCofins_Entrada", 103.2092},
                          {"eValorFabrica", 1358.016}})
        << QStringList{} << QStringList{"eIPI_Entrada"};

    const QVariantMap todasAsTaxas = campos({{"eNF", 1000}, {"ePedido", 1000}, {"eIPI_Entrada", 5}, {"eSubstituicao", 4},
                                        {"ePIS_Entrada", 1.65}, {"eCofins_Entrada", 7.6}, {"eFrete", 3},
                                        {"eICMS_Entrada", 12}});
    const QVariantMap tudoZero = campos({{"eIPI_Entrada", 0}, {"vIPI_Entrada", 0}, {"eSubstituicao", 0}, {"vSubstituicao", 0},
                                    {"ePIS_Entrada", 0}, {"vPIS_Entrada", 0}, {"eCofins_Entrada", 0},
                                    {"vCofins_Entrada", 0}, {"eFrete", 0}, {"vFrete", 0}, {"eICMS_Entrada", 0},
                                    {"vICMS_Entrada", 0}, {"eValorFabrica", 1000}});
    QTest::newRow("bicicleta usada em DUNMIR") << "DUNMIR" << comum << "B usada" << todasAsTaxas << Pares{} << tudoZero
                                               << QStringList{"eIPI_Entrada"} << QStringList{};
    QTest::newRow("bicicleta usada em PXN-1") << "PXN-1" << comum << "B usada" << todasAsTaxas << Pares{} << tudoZero
                                              << QStringList{"eIPI_Entrada"} << QStringList{};

    // The lubricant keeps its IPI in DUNMIR; three stores force it to 0 and lock it.
    const QVariantMap ipi5 = campos({{"eNF", 1000}, {"ePedido", 1000}, {"eIPI_Entrada", 5}});
    QTest::newRow("lubrificante em DUNMIR") << "DUNMIR" << "GRAXA ACME" << "B lubrificante" << ipi5 << Pares{}
                                            << campos({{"eIPI_Entrada", 5}, {"vIPI_Entrada", 50}, {"eValorFabrica", 1050}})
                                            << QStringList{} << QStringList{"eIPI_Entrada"};
    for (const char *loja : {"LUÇENTRA", "BERVINAG", "MIRTO"})
        QTest::addRow("lubrificante em %s", loja)
            << QString::fromUtf8(loja) << "GRAXA ACME" << "B lubrificante" << ipi5 << Pares{}
            << campos({{"eIPI_Entrada", 0}, {"vIPI_Entrada", 0}, {"eValorFabrica", 1000}}) << QStringList{"eIPI_Entrada"}
            << QStringList{};

    // DUNMIR: any positive purchase ICMS outside line M becomes 3.5 (of 1000: 35).
    const QVariantMap icms12 = campos({{"eNF", 1000}, {"ePedido", 1000}, {"eICMS_Entrada", 12}});
    QTest::newRow("DUNMIR linha B: 12 vira 3,5")
        << "DUNMIR" << comum << "B" << icms12 << Pares{}
        << campos({{"eICMS_Entrada", 3.5}, {"vICMS_Entrada", 35}, {"eValorFabrica", 1035}}) << QStringList{} << QStringList{};
    QTest::newRow("DUNMIR linha B: 0 fica 0")
        << "DUNMIR" << comum << "B" << campos({{"eNF", 1000}, {"ePedido", 1000}, {"eICMS_Entrada", 0}}) << Pares{}
        << campos({{"eICMS_Entrada", 0}, {"vICMS_Entrada", 0}, {"eValorFabrica", 1000}}) << QStringList{} << QStringList{};
    QTest::newRow("DUNMIR linha M fica 12") << "DUNMIR" << comum << "M" << icms12 << Pares{}
                                            << campos({{"eICMS_Entrada", 12}, {"vICMS_Entrada", 120}}) << QStringList{}
                                            << QStringList{};
    QTest::newRow("DUNMIR lubrificante fica 12") << "DUNMIR" << "OLEO ACME" << "B lubrificante" << icms12 << Pares{}
                                                 << campos({{"eICMS_Entrada", 12}, {"vICMS_Entrada", 120}})
                                                 << QStringList{} << QStringList{};
    QTest::newRow("KALVERIN linha B fica 12") << "KALVERIN" << comum << "B" << icms12 << Pares{}
                                              << campos({{"eICMS_Entrada", 12}, {"vICMS_Entrada", 120}}) << QStringList{}
                                              << QStringList{};
    QTest::newRow("BERVINAG lubrificante zera o ICMS") << "BERVINAG" << "OLEO ACME" << "B lubrificante" << icms12
                                                       << Pares{} << campos({{"eICMS_Entrada", 0}, {"vICMS_Entrada", 0}})
                                                       << QStringList{} << QStringList{};

    // Any ST rate forces the purchase ICMS to 0, unless the user typed the ICMS rate.
    const QVariantMap comST = campos({{"eNF", 1000}, {"ePedido", 1000}, {"eSubstituicao", 5}, {"eICMS_Entrada", 12}});
    QTest::newRow("ST zera o ICMS") << "KALVERIN" << comum << "B" << comST << Pares{}
                                    << campos({{"vSubstituicao", 50}, {"eICMS_Entrada", 0}, {"vICMS_Entrada", 0},
                                          {"eValorFabrica", 1050}})
                                    << QStringList{} << QStringList{};
    QTest::newRow("ICMS digitado vence o ST") << "KALVERIN" << comum << "B" << comST << par("eICMS_Entrada", 0, 12)
                                              << campos({{"eICMS_Entrada", 12}, {"vICMS_Entrada", 120}, {"eValorFabrica", 1170}})
                                              << QStringList{} << QStringList{};

    // Override pairs: a rate typed in the last visit wins over the rules; a visit without
    // a change (both halves equal) leaves the rules in charge.
    const QVariantMap usadaIpi5 = campos({{"eNF", 1000}, {"ePedido", 1000}, {"eIPI_Entrada", 5}});
    QTest::newRow("IPI digitado vence a bicicleta usada")
        << "DUNMIR" << comum << "B usada" << usadaIpi5 << par("eIPI_Entrada", 5, 7)
        << campos({{"eIPI_Entrada", 7}, {"vIPI_Entrada", 70}, {"eValorFabrica", 1070}}) << QStringList{"eIPI_Entrada"}
        << QStringList{};
    QTest::newRow("IPI sem mudança volta à regra")
        << "DUNMIR" << comum << "B usada" << usadaIpi5 << par("eIPI_Entrada", 7, 7)
        << campos({{"eIPI_Entrada", 0}, {"vIPI_Entrada", 0}}) << QStringList{"eIPI_Entrada"} << QStringList{};
    QTest::newRow("ST digitado vence a bicicleta usada")
        << "DUNMIR" << comum << "B usada" << campos({{"eNF", 1000}, {"ePedido", 1000}}) << par("eSubstituicao", 0, 5)
        << campos({{"eSubstituicao", 5}, {"vSubstituicao", 50}, {"eICMS_Entrada", 0}, {"eValorFabrica", 1050}})
        << QStringList{} << QStringList{};
    QTest::newRow("ICMS digitado vence o 3,5 de DUNMIR")
        << "DUNMIR" << comum << "B" << icms12 << par("eICMS_Entrada", 3.5, 12)
        << campos({{"eICMS_Entrada", 12}, {"vICMS_Entrada", 120}}) << QStringList{} << QStringList{};

    // PX-ARDEN: no ST on a bicycle that is not electric.
    const QVariantMap st5 = campos({{"eNF", 1000}, {"ePedido", 1000}, {"eSubstituicao", 5}});
    QTest::newRow("PX-ARDEN bicicleta comum") << "PX-ARDEN" << "BICICLETA ARO 29 ACME" << "B bicicleta" << st5 << Pares{}
                                              << campos({{"eSubstituicao", 0}, {"vSubstituicao", 0}}) << QStringList{}
                                              << QStringList{};
    QTest::newRow("PX-ARDEN bicicleta elétrica")
        << "PX-ARDEN" << "BICICLETA ELETRICA ACME" << "B bicicleta eletrica" << st5 << Pares{}
        << campos({{"eSubstituicao", 5}, {"vSubstituicao", 50}}) << QStringList{} << QStringList{};
    QTest::newRow("VANTORIX bicicleta comum") << "VANTORIX" << "BICICLETA ARO 29 ACME" << "B bicicleta" << st5 << Pares{}
                                              << campos({{"eSubstituicao", 5}, {"vSubstituicao", 50}}) << QStringList{}
                                              << QStringList{};

    // The freight is taken on the order value with ST and IPI: 2 % of 800 + 50 + 100.
    QTest::newRow("frete sobre o pedido")
        << "KALVERIN" << comum << "B"
        << campos({{"eNF", 1000}, {"ePedido", 800}, {"eIPI_Entrada", 10}, {"eSubstituicao", 5}, {"eFrete", 2}}) << Pares{}
        << campos({{"vIPI_Entrada", 100}, {"vSubstituicao", 50}, {"vFrete", 19}, {"eValorFabrica", 969}}) << QStringList{}
        << QStringList{};
    // PIS and COFINS on invoice + IPI + ST: 2 % and 10 % of 1150.
    QTest::newRow("base do PIS com IPI e ST")
        << "KALVERIN" << comum << "B"
        << campos({{"eNF", 1000}, {"eIPI_Entrada", 10}, {"eSubstituicao", 5}, {"ePIS_Entrada", 2}, {"eCofins_Entrada", 10}})
        << Pares{} << campos({{"vPIS_Entrada", 23}, {"vCofins_Entrada", 115}}) << QStringList{} << QStringList{};

    // The purchase cost: PIS and COFINS enter for imported products in variant B, always in C.
    const QVariantMap pisCofins = campos({{"eNF", 1000}, {"ePedido", 1000}, {"ePIS_Entrada", 1.65}, {"eCofins_Entrada", 7.6}});
    QTest::newRow("variante B importado") << "FERVANTO" << comum << "B importado" << pisCofins << Pares{}
                                          << campos({{"vPIS_Entrada", 16.5}, {"vCofins_Entrada", 76}, {"eValorFabrica", 1092.5}})
                                          << QStringList{} << QStringList{};
    QTest::newRow("variante B nacional") << "FERVANTO" << comum << "B" << pisCofins << Pares{}
                                         << campos({{"eValorFabrica", 1000}}) << QStringList{} << QStringList{};
    QTest::newRow("variante C nacional") << "LUÇENTRA" << comum << "B" << pisCofins << Pares{}
                                         << campos({{"eValorFabrica", 1092.5}}) << QStringList{} << QStringList{};
    QTest::newRow("variante A importado") << "KALVERIN" << comum << "B importado" << pisCofins << Pares{}
                                          << campos({{"eValorFabrica", 1000}}) << QStringList{} << QStringList{};
}

void TstCompra::etapas()
{
    QFETCH(QString, loja);
    QFETCH(QString, legenda);
    QFETCH(QString, descricao);
    QFETCH(QVariantMap, entradas);
    QFETCH(Pares, pares);
    QFETCH(QVariantMap, esperado);
    QFETCH(QStringList, travados);
    QFETCH(QStringList, destravados);

    BancadaCalculo b;
    b.produto(loja, 2000000, legenda, descricao);
    b.w("VlCalculado1", 100);
    b.preencher(entradas);
    for (auto it = pares.cbegin(); it != pares.cend(); ++it) {
        const QVariantList ps = it.value().toList();
        parDe(b.f, it.key()) = ParSobrescrita{ps.at(0).toDouble(), ps.at(1).toDouble()};
    }

    b.calcular();

    CONFERIR_CAMPOS(b, esperado);
    for (const QString &c : travados)
        QVERIFY2(b.travado(c.toUtf8().constData()), qPrintable(c));
    for (const QString &c : destravados)
        QVERIFY2(b.destravado(c.toUtf8().constData()), qPrintable(c));
    QVERIFY(b.dialogos.registros().empty());
    QCOMPARE(b.erros, QStringList{});
}

// A rate a rule cleared stays 0 when the rule no longer holds; its lock does not.
void TstCompra::taxaZeradaNaoVolta()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("MIRTO"), 2000000, QStringLiteral("GRAXA ACME"), QStringLiteral("B lubrificante"));
    b.preencher(campos({{"VlCalculado1", 100}, {"eNF", 1000}, {"eIPI_Entrada", 5}}));
    b.calcular();
    QVERIFY(b.travado("eIPI_Entrada"));

    b.loja(QStringLiteral("DUNMIR"));
    b.calcular();
    QVERIFY(b.destravado("eIPI_Entrada"));
    QCOMPARE(b.v("eIPI_Entrada"), 0.0);
    QCOMPARE(b.v("vIPI_Entrada"), 0.0);
}

// An unreadable freight rate gives freight 0 and the run goes on to the margin.
void TstCompra::freteIlegivelValeZero()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("KALVERIN"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("B"));
    b.preencher(campos({{"VlCalculado1", 200}, {"eNF", 100}, {"ePedido", 100}, {"vFrete", 7}}));
    b.num("eFrete").setTexto(QStringLiteral("x"));

    b.calcular();

    QCOMPARE(b.v("vFrete"), 0.0);
    QCOMPARE(b.v("eValorFabrica"), 100.0);
    // Kalverin: ICMS 9 % of 200 on the sale, general expenses 17 % of 200.
    QCOMPARE(b.v("eCusto"), 152.0);
    QCOMPARE(b.v("eLucro"), 24.0);
    QCOMPARE(b.erros, QStringList{});
}

// Elsewhere a failure ends the run silently: what was written stays, the rest keeps its value.
void TstCompra::falhaEncerraSemMensagem()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("KALVERIN"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("B"));
    b.preencher(campos({{"VlCalculado1", 200}, {"eNF", 100}, {"ePedido", 100}, {"eIPI_Entrada", 10},
                   {"vPIS_Entrada", 5}, {"vCofins_Entrada", 6}, {"vFrete", 7}, {"eValorFabrica", 8}}));
    b.num("ePIS_Entrada").setTexto(QStringLiteral("1,2,3"));

    b.calcular();

    QCOMPARE(b.v("vIPI_Entrada"), 10.0);  // the IPI ran
    QCOMPARE(b.v("vPIS_Entrada"), 0.0);   // PIS/COFINS cleared their values, then failed
    QCOMPARE(b.v("vCofins_Entrada"), 0.0);
    QCOMPARE(b.v("vFrete"), 7.0);          // nothing after it ran
    QCOMPARE(b.v("eValorFabrica"), 8.0);
    QVERIFY(b.dialogos.registros().empty());
    QCOMPARE(b.erros, QStringList{});
}

QTEST_GUILESS_MAIN(TstCompra)
#include "tst_compra.moc"
