// The purchase side of the calculation: IPI, ST, PIS and COFINS, freight and ICMS on the
// purchase, and the purchase cost (valor de fábrica) in its three variants, with the rules
// that fix rates by store and product and the rates the user typed over them.
#include "bancadacalculo.h"
#include "worksheet/camposplanilha.h"

using Pares = QVariantMap; // rate field → {ValorAoEntrar, ValorAoSair}

namespace {


// Builds the one-entry override map of a table row. The value is a two-item list whose order
// matters: etapas reads position 0 as the rate on entering the field and position 1 as the rate on
// leaving it, so par(Campo::eICMS_Entrada, 0, 12) stands for a visit that changed 0 to 12.
Pares par(const char *campo, double entrar, double sair)
{
    return Pares{{QString::fromUtf8(campo), QVariantList{entrar, sair}}};
}

// Hands out a reference to the form's own pair, not a copy, so an assignment to the result changes
// what the next calculation reads. The names compared here must match the text of the Campo
// constants, because those are the keys par stores.
ParSobrescrita &parDe(TFormPrincipal &f, const QString &campo)
{
    if (campo == QLatin1String("eIPI_Entrada"))
        return f.parIPI;
    if (campo == QLatin1String("eSubstituicao"))
        return f.parST;
    if (campo == QLatin1String("eICMS_Entrada"))
        return f.parICMS;
    // qFatal ends the whole process, so no return follows it. A row with a pair for another field
    // therefore stops the run instead of failing alone.
    qFatal("no override pair for %s", qPrintable(campo));
}

} // namespace

// Rules that one calculation can show are rows of etapas. The other three cases need a second run
// on the same worksheet, or text that is not a number, which the numeric input map cannot carry.
class TstCompra : public QObject {
    Q_OBJECT

private slots:
    void etapas_data();
    void etapas();
    void taxaZeradaNaoVolta();
    void freteIlegivelValeZero();
    void falhaEncerraSemMensagem();
};

// Each row must stream its values in the order the columns are declared. A row lists just the
// fields it is about; a field missing from the expected map is not compared.
void TstCompra::etapas_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QVariantMap>("entradas");
    // Pares is an alias of QVariantMap, so this column has the same type as the inputs before it
    // and the expected values after it. Swapping two of them in a row still compiles and passes
    // the column type check.
    QTest::addColumn<Pares>("pares");
    QTest::addColumn<QVariantMap>("esperado");
    // A field named in neither lock column has no check on its lock, so empty lists do not mean
    // that the field is open.
    QTest::addColumn<QStringList>("travados");
    QTest::addColumn<QStringList>("destravados");

    const QString comum = QStringLiteral("PARAFUSO ACME");

    // 10 % of 1234.56 = 123.456; the PIS/COFINS base is 1234.56 + 123.456 = 1358.016:
    // 1.65 % = 22.407264 and 7.6 % = 103.209216. Kalverin's cost leaves PIS/COFINS out.
    QTest::newRow("IPI 10 sobre 1234,56")
        << "KALVERIN" << comum << "B"
        << campos({{Campo::eNF, 1234.56}, {Campo::ePedido, 1234.56}, {Campo::eIPI_Entrada, 10}, {Campo::ePIS_Entrada, 1.65}, {Campo::eCofins_Entrada, 7.6}})
        << Pares{} << campos({{Campo::vIPI_Entrada, 123.456}, {Campo::vPIS_Entrada, 22.4073}, {Campo::vCofins_Entrada, 103.2092},
                          {Campo::eValorFabrica, 1358.016}})
        << QStringList{} << QStringList{Campo::eIPI_Entrada};

    // The rates all start above 0, so a 0 in the result can only come from a rule. With a rate
    // that was 0 from the start, the row would pass even if the rule never ran.
    const QVariantMap todasAsTaxas = campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::eIPI_Entrada, 5}, {Campo::eSubstituicao, 4},
                                        {Campo::ePIS_Entrada, 1.65}, {Campo::eCofins_Entrada, 7.6}, {Campo::eFrete, 3},
                                        {Campo::eICMS_Entrada, 12}});
    // Rates and amounts are separate fields, so both must be 0. The cost is then the order value
    // alone, 1000.
    const QVariantMap tudoZero = campos({{Campo::eIPI_Entrada, 0}, {Campo::vIPI_Entrada, 0}, {Campo::eSubstituicao, 0}, {Campo::vSubstituicao, 0},
                                    {Campo::ePIS_Entrada, 0}, {Campo::vPIS_Entrada, 0}, {Campo::eCofins_Entrada, 0},
                                    {Campo::vCofins_Entrada, 0}, {Campo::eFrete, 0}, {Campo::vFrete, 0}, {Campo::eICMS_Entrada, 0},
                                    {Campo::vICMS_Entrada, 0}, {Campo::eValorFabrica, 1000}});
    QTest::newRow("bicicleta usada em DUNMIR") << "DUNMIR" << comum << "B usada" << todasAsTaxas << Pares{} << tudoZero
                                               << QStringList{Campo::eIPI_Entrada} << QStringList{};
    QTest::newRow("bicicleta usada em PXN-1") << "PXN-1" << comum << "B usada" << todasAsTaxas << Pares{} << tudoZero
                                              << QStringList{Campo::eIPI_Entrada} << QStringList{};

    // The lubricant keeps its IPI in DUNMIR; three stores force it to 0 and lock it.
    const QVariantMap ipi5 = campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::eIPI_Entrada, 5}});
    QTest::newRow("lubrificante em DUNMIR") << "DUNMIR" << "GRAXA ACME" << "B lubrificante" << ipi5 << Pares{}
                                            << campos({{Campo::eIPI_Entrada, 5}, {Campo::vIPI_Entrada, 50}, {Campo::eValorFabrica, 1050}})
                                            << QStringList{} << QStringList{Campo::eIPI_Entrada};
    // With the IPI gone the cost falls back to the order value: 1000 here against 1050 in DUNMIR
    // for the same input.
    for (const char *loja : {"LUÇENTRA", "BERVINAG", "MIRTO"})
        QTest::addRow("lubrificante em %s", loja)
            << QString::fromUtf8(loja) << "GRAXA ACME" << "B lubrificante" << ipi5 << Pares{}
            << campos({{Campo::eIPI_Entrada, 0}, {Campo::vIPI_Entrada, 0}, {Campo::eValorFabrica, 1000}}) << QStringList{Campo::eIPI_Entrada}
            << QStringList{};

    // DUNMIR: any positive purchase ICMS outside line M becomes 3.5 (of 1000: 35).
    const QVariantMap icms12 = campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::eICMS_Entrada, 12}});
    QTest::newRow("DUNMIR linha B: 12 vira 3,5")
        << "DUNMIR" << comum << "B" << icms12 << Pares{}
        << campos({{Campo::eICMS_Entrada, 3.5}, {Campo::vICMS_Entrada, 35}, {Campo::eValorFabrica, 1035}}) << QStringList{} << QStringList{};
    // The replacement applies to positive rates only. Without this row, a rule that wrote 3.5
    // unconditionally would go unnoticed and add 35 to the cost of a purchase with no ICMS.
    QTest::newRow("DUNMIR linha B: 0 fica 0")
        << "DUNMIR" << comum << "B" << campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::eICMS_Entrada, 0}}) << Pares{}
        << campos({{Campo::eICMS_Entrada, 0}, {Campo::vICMS_Entrada, 0}, {Campo::eValorFabrica, 1000}}) << QStringList{} << QStringList{};
    QTest::newRow("DUNMIR linha M fica 12") << "DUNMIR" << comum << "M" << icms12 << Pares{}
                                            << campos({{Campo::eICMS_Entrada, 12}, {Campo::vICMS_Entrada, 120}}) << QStringList{}
                                            << QStringList{};
    // A second exception beside line M: this product is of line B, yet as a lubricant it keeps 12
    // % of 1000 = 120.
    QTest::newRow("DUNMIR lubrificante fica 12") << "DUNMIR" << "OLEO ACME" << "B lubrificante" << icms12 << Pares{}
                                                 << campos({{Campo::eICMS_Entrada, 12}, {Campo::vICMS_Entrada, 120}})
                                                 << QStringList{} << QStringList{};
    // Same product and rate as the first DUNMIR row, so the 3.5 depends on the store as well as on
    // the line.
    QTest::newRow("KALVERIN linha B fica 12") << "KALVERIN" << comum << "B" << icms12 << Pares{}
                                              << campos({{Campo::eICMS_Entrada, 12}, {Campo::vICMS_Entrada, 120}}) << QStringList{}
                                              << QStringList{};
    // In this store the lubricant loses its purchase ICMS too, not just its IPI.
    QTest::newRow("BERVINAG lubrificante zera o ICMS") << "BERVINAG" << "OLEO ACME" << "B lubrificante" << icms12
                                                       << Pares{} << campos({{Campo::eICMS_Entrada, 0}, {Campo::vICMS_Entrada, 0}})
                                                       << QStringList{} << QStringList{};

    // Any ST rate forces the purchase ICMS to 0, unless the user typed the ICMS rate.
    const QVariantMap comST = campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::eSubstituicao, 5}, {Campo::eICMS_Entrada, 12}});
    // ST is 5 % of 1000 = 50 and the cost 1000 + 50 = 1050; the 12 % left in place would have
    // added another 120.
    QTest::newRow("ST zera o ICMS") << "KALVERIN" << comum << "B" << comST << Pares{}
                                    << campos({{Campo::vSubstituicao, 50}, {Campo::eICMS_Entrada, 0}, {Campo::vICMS_Entrada, 0},
                                          {Campo::eValorFabrica, 1050}})
                                    << QStringList{} << QStringList{};
    // The halves 0 and 12 differ, so the rate counts as typed. ST still applies: 1000 + 50 + 120 =
    // 1170. The 120 also shows that ST is not part of the ICMS base.
    QTest::newRow("ICMS digitado vence o ST") << "KALVERIN" << comum << "B" << comST << par(Campo::eICMS_Entrada, 0, 12)
                                              << campos({{Campo::eICMS_Entrada, 12}, {Campo::vICMS_Entrada, 120}, {Campo::eValorFabrica, 1170}})
                                              << QStringList{} << QStringList{};

    // Override pairs: a rate typed in the last visit wins over the rules; a visit without
    // a change (both halves equal) leaves the rules in charge.
    const QVariantMap usadaIpi5 = campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::eIPI_Entrada, 5}});
    // The 7 comes from the pair's second half and replaces the 5 in the field: 70 of IPI, cost
    // 1070. The field is locked all the same, because the lock follows store and product, not the
    // origin of the rate.
    QTest::newRow("IPI digitado vence a bicicleta usada")
        << "DUNMIR" << comum << "B usada" << usadaIpi5 << par(Campo::eIPI_Entrada, 5, 7)
        << campos({{Campo::eIPI_Entrada, 7}, {Campo::vIPI_Entrada, 70}, {Campo::eValorFabrica, 1070}}) << QStringList{Campo::eIPI_Entrada}
        << QStringList{};
    // Equal halves mean nothing was typed, so neither the pair's 7 nor the field's 5 survives the
    // used bicycle rule.
    QTest::newRow("IPI sem mudança volta à regra")
        << "DUNMIR" << comum << "B usada" << usadaIpi5 << par(Campo::eIPI_Entrada, 7, 7)
        << campos({{Campo::eIPI_Entrada, 0}, {Campo::vIPI_Entrada, 0}}) << QStringList{Campo::eIPI_Entrada} << QStringList{};
    // No ST rate is among the inputs, so the 5 can only come from the pair. Being above 0, it also
    // keeps the purchase ICMS at 0.
    QTest::newRow("ST digitado vence a bicicleta usada")
        << "DUNMIR" << comum << "B usada" << campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}}) << par(Campo::eSubstituicao, 0, 5)
        << campos({{Campo::eSubstituicao, 5}, {Campo::vSubstituicao, 50}, {Campo::eICMS_Entrada, 0}, {Campo::eValorFabrica, 1050}})
        << QStringList{} << QStringList{};
    // The field holds 12 just as in the row where it becomes 3.5. Only the pair, 3.5 on entering
    // and 12 on leaving, makes the difference.
    QTest::newRow("ICMS digitado vence o 3,5 de DUNMIR")
        << "DUNMIR" << comum << "B" << icms12 << par(Campo::eICMS_Entrada, 3.5, 12)
        << campos({{Campo::eICMS_Entrada, 12}, {Campo::vICMS_Entrada, 120}}) << QStringList{} << QStringList{};

    // PX-ARDEN: no ST on a bicycle that is not electric.
    const QVariantMap st5 = campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::eSubstituicao, 5}});
    QTest::newRow("PX-ARDEN bicicleta comum") << "PX-ARDEN" << "BICICLETA ARO 29 ACME" << "B bicicleta" << st5 << Pares{}
                                              << campos({{Campo::eSubstituicao, 0}, {Campo::vSubstituicao, 0}}) << QStringList{}
                                              << QStringList{};
    QTest::newRow("PX-ARDEN bicicleta elétrica")
        << "PX-ARDEN" << "BICICLETA ELETRICA ACME" << "B bicicleta eletrica" << st5 << Pares{}
        << campos({{Campo::eSubstituicao, 5}, {Campo::vSubstituicao, 50}}) << QStringList{} << QStringList{};
    // The bicycle that loses its ST in PX-ARDEN keeps it here, 5 % of 1000 = 50, which ties the
    // rule to the store.
    QTest::newRow("VANTORIX bicicleta comum") << "VANTORIX" << "BICICLETA ARO 29 ACME" << "B bicicleta" << st5 << Pares{}
                                              << campos({{Campo::eSubstituicao, 5}, {Campo::vSubstituicao, 50}}) << QStringList{}
                                              << QStringList{};

    // The freight is taken on the order value with ST and IPI: 2 % of 800 + 50 + 100.
    QTest::newRow("frete sobre o pedido")
        << "KALVERIN" << comum << "B"
        << campos({{Campo::eNF, 1000}, {Campo::ePedido, 800}, {Campo::eIPI_Entrada, 10}, {Campo::eSubstituicao, 5}, {Campo::eFrete, 2}}) << Pares{}
        << campos({{Campo::vIPI_Entrada, 100}, {Campo::vSubstituicao, 50}, {Campo::vFrete, 19}, {Campo::eValorFabrica, 969}}) << QStringList{}
        << QStringList{};
    // PIS and COFINS on invoice + IPI + ST: 2 % and 10 % of 1150.
    QTest::newRow("base do PIS com IPI e ST")
        << "KALVERIN" << comum << "B"
        << campos({{Campo::eNF, 1000}, {Campo::eIPI_Entrada, 10}, {Campo::eSubstituicao, 5}, {Campo::ePIS_Entrada, 2}, {Campo::eCofins_Entrada, 10}})
        << Pares{} << campos({{Campo::vPIS_Entrada, 23}, {Campo::vCofins_Entrada, 115}}) << QStringList{} << QStringList{};

    // The purchase cost: PIS and COFINS enter for imported products in variant B, always in C.
    const QVariantMap pisCofins = campos({{Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::ePIS_Entrada, 1.65}, {Campo::eCofins_Entrada, 7.6}});
    // 1000 + 16.5 + 76 = 1092.5. The next row drops only the import flag and the cost returns to
    // 1000.
    QTest::newRow("variante B importado") << "FERVANTO" << comum << "B importado" << pisCofins << Pares{}
                                          << campos({{Campo::vPIS_Entrada, 16.5}, {Campo::vCofins_Entrada, 76}, {Campo::eValorFabrica, 1092.5}})
                                          << QStringList{} << QStringList{};
    QTest::newRow("variante B nacional") << "FERVANTO" << comum << "B" << pisCofins << Pares{}
                                         << campos({{Campo::eValorFabrica, 1000}}) << QStringList{} << QStringList{};
    QTest::newRow("variante C nacional") << "LUÇENTRA" << comum << "B" << pisCofins << Pares{}
                                         << campos({{Campo::eValorFabrica, 1092.5}}) << QStringList{} << QStringList{};
    // Variant A leaves the 92.5 of PIS and COFINS out even for an imported product.
    QTest::newRow("variante A importado") << "KALVERIN" << comum << "B importado" << pisCofins << Pares{}
                                          << campos({{Campo::eValorFabrica, 1000}}) << QStringList{} << QStringList{};
}

// Sets the worksheet directly, runs one calculation and compares. Nothing is typed, so the
// override pairs that a field visit would leave have to be put in place by hand.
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
    // Must come first: it sets the store and attributes the rules depend on, and it resets the
    // sale prices to 0.01, which would undo a price written earlier.
    b.produto(loja, 2000000, legenda, descricao);
    b.w(Campo::VlCalculado1, 100);
    // The map is walked in key order, not in the order a row lists its fields, so no row may rely
    // on one field being written before another.
    b.preencher(entradas);
    for (auto it = pares.cbegin(); it != pares.cend(); ++it) {
        const QVariantList ps = it.value().toList();
        // Has to happen before the calculation, which reads the pairs to decide between a typed
        // rate and a rule.
        parDe(b.f, it.key()) = ParSobrescrita{ps.at(0).toDouble(), ps.at(1).toDouble()};
    }

    b.calcular();

    // The comparison tolerates only floating-point noise, so expected values must carry the
    // field's own rounding: 22.407264 is expected as 22.4073. The first mismatch leaves the
    // function and the later checks do not run.
    CONFERIR_CAMPOS(b, esperado);
    for (const QString &c : travados)
        QVERIFY2(b.travado(c.toUtf8().constData()), qPrintable(c));
    // Not the plain opposite of the check above: the field must be editable, white and a tab stop
    // all at once, so a half-restored field fails both.
    for (const QString &c : destravados)
        QVERIFY2(b.destravado(c.toUtf8().constData()), qPrintable(c));
    QVERIFY(b.dialogos.registros().empty());
    // An empty list alone does not prove that the run finished, since a failed calculation can end
    // without reporting. The compared fields show how far it got.
    QCOMPARE(b.erros, QStringList{});
}

// A rate a rule cleared stays 0 when the rule no longer holds; its lock does not.
void TstCompra::taxaZeradaNaoVolta()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("MIRTO"), 2000000, QStringLiteral("GRAXA ACME"), QStringLiteral("B lubrificante"));
    b.preencher(campos({{Campo::VlCalculado1, 100}, {Campo::eNF, 1000}, {Campo::eIPI_Entrada, 5}}));
    b.calcular();
    QVERIFY(b.travado("eIPI_Entrada"));

    // Only the store changes. The attributes and field contents stay, so the second run starts
    // from the rate the first one wrote.
    b.loja(QStringLiteral("DUNMIR"));
    b.calcular();
    QVERIFY(b.destravado("eIPI_Entrada"));
    // The 5 was overwritten in the field itself, so there is nothing to restore once the rule
    // stops applying.
    QCOMPARE(b.v(Campo::eIPI_Entrada), 0.0);
    QCOMPARE(b.v(Campo::vIPI_Entrada), 0.0);
}

// An unreadable freight rate gives freight 0 and the run goes on to the margin.
void TstCompra::freteIlegivelValeZero()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("KALVERIN"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("B"));
    // The freight amount starts at 7 so that a 0 afterwards proves it was written and not merely
    // left alone.
    b.preencher(campos({{Campo::VlCalculado1, 200}, {Campo::eNF, 100}, {Campo::ePedido, 100}, {Campo::vFrete, 7}}));
    b.num(Campo::eFrete).setTexto(QStringLiteral("x"));

    b.calcular();

    QCOMPARE(b.v(Campo::vFrete), 0.0);
    QCOMPARE(b.v(Campo::eValorFabrica), 100.0);
    // Kalverin: ICMS 9 % of 200 on the sale, general expenses 17 % of 200.
    QCOMPARE(b.v(Campo::eCusto), 152.0);
    // The cost is 100 + 18 + 34 = 152, and 152 of 200 is 76 %, which leaves a margin of 24.
    QCOMPARE(b.v(Campo::eLucro), 24.0);
    QCOMPARE(b.erros, QStringList{});
}

// Elsewhere a failure ends the run silently: what was written stays, the rest keeps its value.
void TstCompra::falhaEncerraSemMensagem()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("KALVERIN"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("B"));
    // The amounts start at different non-zero values, so each check can tell a field that was
    // cleared from one that was never reached.
    b.preencher(campos({{Campo::VlCalculado1, 200}, {Campo::eNF, 100}, {Campo::ePedido, 100}, {Campo::eIPI_Entrada, 10},
                   {Campo::vPIS_Entrada, 5}, {Campo::vCofins_Entrada, 6}, {Campo::vFrete, 7}, {Campo::eValorFabrica, 8}}));
    // Two decimal commas cannot be read as a number. The PIS rate is used after the IPI and before
    // the freight, so the failure falls in the middle of the run.
    b.num(Campo::ePIS_Entrada).setTexto(QStringLiteral("1,2,3"));

    b.calcular();

    QCOMPARE(b.v(Campo::vIPI_Entrada), 10.0);  // the IPI ran
    QCOMPARE(b.v(Campo::vPIS_Entrada), 0.0);   // PIS/COFINS cleared their values, then failed
    QCOMPARE(b.v(Campo::vCofins_Entrada), 0.0);
    QCOMPARE(b.v(Campo::vFrete), 7.0);          // nothing after it ran
    QCOMPARE(b.v(Campo::eValorFabrica), 8.0);
    QVERIFY(b.dialogos.registros().empty());
    // Neither a dialog nor the error handler learns of the failure, so a caller can notice it only
    // from the field values.
    QCOMPARE(b.erros, QStringList{});
}

// The guiless main needs no display. The moc include after it is required because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TstCompra)
#include "tst_compra.moc"
