// The store formulas: which formula and store rates each store runs, and the two steps of
// each formula of its own, ICMS on the sale and PIS/COFINS on the sale, with their locks.
#include "bancadacalculo.h"
#include "worksheet/camposplanilha.h"

// Runs the complete calculation on a BancadaCalculo bench and compares the worksheet fields with
// hand-worked values. Every test builds its own bench, so no state passes from one row to the
// next: it chooses store and product, fills the inputs, calls calcular, then reads fields, locks,
// errors or recorded dialogs. The positive tests cover the sale taxes and the four store rates.
// The other two pass a store without a formula or an unusable code and require the fields to stay
// exactly as filled.
class TstFormulas : public QObject {
    Q_OBJECT

private slots:
    // Qt Test links a test to its rows by name: the slot with the suffix _data runs first, then
    // the plain slot once per row. Rename both together or the QFETCH calls find no data.
    void icmsPisCofinsDaVenda_data();
    void icmsPisCofinsDaVenda();
    void taxasDaLoja_data();
    void taxasDaLoja();
    void lojaSemFormula_data();
    void lojaSemFormula();
    void codigoInvalido_data();
    void codigoInvalido();
};

// Values in a row are streamed in the order of the addColumn calls and must have exactly those
// types. A sale value is price × rate less the purchase value where the store deducts it, so 7.1 %
// on price 200 gives 14.2.
void TstFormulas::icmsPisCofinsDaVenda_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QVariantMap>("entradas");
    // The three rate fields unlocked (as a new product leaves them) or locked beforehand.
    QTest::addColumn<bool>("travadosAntes");
    // eICMS_Saida, vICMS_Saida, ePIS_Saida, vPIS_Saida, eCofins_Saida, vCofins_Saida.
    QTest::addColumn<QList<double>>("esperado");
    // Lock of eICMS_Saida, ePIS_Saida, eCofins_Saida afterwards: T locked, L free.
    QTest::addColumn<QString>("travas");

    // Unless a row says otherwise: price 200, invoice and order 100, no purchase rate.
    const auto e = [](QVariantMap extra = {}) {
        QVariantMap r = campos({{Campo::VlCalculado1, 200}, {Campo::eNF, 100}, {Campo::ePedido, 100}});
        // The extras go in last and insert replaces an existing key, so a row can also override
        // the default price, invoice or order.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            r.insert(it.key(), it.value());
        return r;
    };
    using L = QList<double>;
    // A caption that is no tyre, tube, paint or lubricant, so rows using it differ only in store,
    // description and inputs.
    const QString p = QStringLiteral("PARAFUSO ACME");
    // Purchase PIS 1.65 and COFINS 7.6 on invoice 100: credits of 1.65 and 7.6.
    const QVariantMap creditos = campos({{Campo::ePIS_Entrada, 1.65}, {Campo::eCofins_Entrada, 7.6}});

    // Dunmir: 7.1 or 10 by line, less the purchase ICMS; PIS 1.65 / COFINS 7.6 less the purchase values.
    QTest::newRow("Dunmir linha M pneu") << "DUNMIR" << "PNEU 90/90 ACME" << "M pneu" << e() << false << L{0, 0, 0, 0, 0, 0} << "TTT";
    // With no purchase values to deduct, PIS is 200 × 1.65 % = 3.3 and COFINS 200 × 7.6 % = 15.2.
    QTest::newRow("Dunmir linha O tinta") << "DUNMIR" << "TINTA SPRAY ACME" << "O tinta" << e() << false
                                          << L{7.1, 14.2, 1.65, 3.3, 7.6, 15.2} << "TTT";
    // 100 / 100 × 10 − 12 (12 % of invoice 100 on the purchase).
    QTest::newRow("Dunmir crédito do ICMS") << "DUNMIR" << p << "M" << campos({{Campo::VlCalculado1, 100}, {Campo::eNF, 100}, {Campo::eICMS_Entrada, 12}})
                                            << false << L{10, -2, 1.65, 1.65, 7.6, 7.6} << "TTT";
    // PIS 3.3 − 1.65 = 1.65 and COFINS 15.2 − 7.6 = 7.6; the ICMS stays at 14.2 because these
    // credits do not touch it.
    QTest::newRow("Dunmir créditos de PIS e COFINS") << "DUNMIR" << p << "B" << e(creditos) << false
                                                     << L{7.1, 14.2, 1.65, 1.65, 7.6, 7.6} << "TTT";
    // The ST rate removes the ICMS only; PIS and COFINS are still charged in full.
    QTest::newRow("Dunmir ST") << "DUNMIR" << p << "B" << e(campos({{Campo::eSubstituicao, 5}})) << false
                               << L{0, 0, 1.65, 3.3, 7.6, 15.2} << "TTT";
    QTest::newRow("Dunmir CST 60") << "DUNMIR" << p << "B cst60" << e() << false << L{0, 0, 1.65, 3.3, 7.6, 15.2} << "TTT";
    QTest::newRow("Dunmir lubrificante") << "DUNMIR" << "GRAXA ACME" << "B lubrificante" << e() << false
                                         << L{0, 0, 1.65, 3.3, 7.6, 15.2} << "TTT";
    // Line and category decide together: the same paint pays 7.1 in line O and nothing in line M.
    QTest::newRow("Dunmir linha M tinta") << "DUNMIR" << "TINTA SPRAY ACME" << "M tinta" << e() << false
                                          << L{0, 0, 1.65, 3.3, 7.6, 15.2} << "TTT";
    QTest::newRow("Dunmir linha O câmara") << "DUNMIR" << "CAMARA ARO 18 ACME" << "O camara" << e() << false
                                           << L{0, 0, 0, 0, 0, 0} << "TTT";
    // The caption is still the plain one, so the word in the description alone brings all six
    // fields to zero.
    QTest::newRow("Dunmir bicicleta usada") << "DUNMIR" << p << "B usada" << e() << false << L{0, 0, 0, 0, 0, 0} << "TTT";

    // Kalverin: 9, no PIS/COFINS; the ICMS field keeps the lock state it had.
    QTest::newRow("Kalverin linha B") << "KALVERIN" << p << "B" << e() << false << L{9, 18, 0, 0, 0, 0} << "LTT";
    // Same inputs as the row before with the fields locked first: ICMS ends locked here and free
    // there, so the formula leaves that lock alone. PIS and COFINS end locked in both.
    QTest::newRow("Kalverin mantém a trava do ICMS") << "KALVERIN" << p << "B" << e() << true << L{9, 18, 0, 0, 0, 0} << "TTT";
    QTest::newRow("Kalverin linha M pneu") << "KALVERIN" << "PNEU 90/90 ACME" << "M pneu" << e() << false
                                           << L{0, 0, 0, 0, 0, 0} << "LTT";
    QTest::newRow("Kalverin ST") << "KALVERIN" << p << "B" << e(campos({{Campo::eSubstituicao, 5}})) << false
                                 << L{0, 0, 0, 0, 0, 0} << "LTT";
    // A rate of −1 removes the ICMS here just as 5 does, unlike in PX-ARDEN below.
    QTest::newRow("Kalverin ST negativo conta") << "KALVERIN" << p << "B" << e(campos({{Campo::eSubstituicao, -1}})) << false
                                                << L{0, 0, 0, 0, 0, 0} << "LTT";
    QTest::newRow("Kalverin bicicleta usada") << "KALVERIN" << p << "B usada" << e() << false << L{0, 0, 0, 0, 0, 0} << "LTT";

    // Bervinag: 4, or 18.91 for imported line M; PIS/COFINS less the purchase values.
    QTest::newRow("Bervinag linha B") << "BERVINAG" << p << "B" << e(creditos) << false << L{4, 8, 1.65, 1.65, 7.6, 7.6} << "TTT";
    // 200 × 18.91 % = 37.82; without "importado" the same line M pays no ICMS, as the next row
    // shows.
    QTest::newRow("Bervinag importado linha M") << "BERVINAG" << p << "M importado" << e() << false
                                                << L{18.91, 37.82, 1.65, 3.3, 7.6, 15.2} << "TTT";
    QTest::newRow("Bervinag nacional linha M") << "BERVINAG" << p << "M" << e() << false << L{0, 0, 1.65, 3.3, 7.6, 15.2} << "TTT";
    // Here a lubricant loses PIS and COFINS as well, while in Dunmir it loses only the ICMS.
    QTest::newRow("Bervinag lubrificante") << "BERVINAG" << "OLEO 20W50 ACME" << "B lubrificante" << e() << false
                                           << L{0, 0, 0, 0, 0, 0} << "TTT";
    // The reverse of a Dunmir lubricant: the tyre keeps its ICMS of 4 and loses PIS and COFINS.
    QTest::newRow("Bervinag pneu linha O") << "BERVINAG" << "PNEU 90/90 ACME" << "O pneu" << e() << false
                                           << L{4, 8, 0, 0, 0, 0} << "TTT";
    // ST takes precedence over the 18.91 of an imported line M product.
    QTest::newRow("Bervinag importado linha M com ST") << "BERVINAG" << p << "M importado" << e(campos({{Campo::eSubstituicao, 5}}))
                                                       << false << L{0, 0, 1.65, 3.3, 7.6, 15.2} << "TTT";

    // Despite the similar name this store does not follow Bervinag: ICMS is 10.7 instead of 4, and
    // there is no PIS or COFINS.
    QTest::newRow("PX-Bervina") << "PX-BERVINA" << p << "B" << e() << false << L{10.7, 21.4, 0, 0, 0, 0} << "TTT";
    QTest::newRow("PX-Bervina ST") << "PX-BERVINA" << p << "B" << e(campos({{Campo::eSubstituicao, 5}})) << false
                                   << L{0, 0, 0, 0, 0, 0} << "TTT";

    // Tarmelo: 10 for line B only (the CAT factor of 50 does not reach the ICMS); PIS/COFINS
    // fields keep their lock state.
    QTest::newRow("Tarmelo linha B") << "TARMELO" << p << "B" << e() << false << L{10, 20, 0, 0, 0, 0} << "TLL";
    QTest::newRow("Tarmelo mantém as travas de PIS e COFINS") << "TARMELO" << p << "B" << e() << true
                                                              << L{10, 20, 0, 0, 0, 0} << "TTT";
    QTest::newRow("Tarmelo linha B pneu") << "TARMELO" << "PNEU ARO 26 ACME" << "B pneu" << e() << false
                                          << L{0, 0, 0, 0, 0, 0} << "TLL";
    QTest::newRow("Tarmelo linha B tinta") << "TARMELO" << "TINTA SPRAY ACME" << "B tinta" << e() << false
                                           << L{0, 0, 0, 0, 0, 0} << "TLL";
    QTest::newRow("Tarmelo linha M") << "TARMELO" << p << "M" << e() << false << L{0, 0, 0, 0, 0, 0} << "TLL";
    QTest::newRow("Tarmelo ST") << "TARMELO" << p << "B" << e(campos({{Campo::eSubstituicao, 5}})) << false
                                << L{0, 0, 0, 0, 0, 0} << "TLL";

    // Mirto: 19 on the CAT share of the price: (50 / 100 × 200) × 19 %.
    QTest::newRow("Mirto") << "MIRTO" << p << "B" << e() << false << L{19, 19, 0, 0, 0, 0} << "TLL";
    // The tyre still pays ICMS and its PIS and COFINS are 0 as for other products, so the locks
    // are the only difference from the row before.
    QTest::newRow("Mirto pneu trava PIS e COFINS") << "MIRTO" << "PNEU 90/90 ACME" << "M pneu" << e() << false
                                                   << L{19, 19, 0, 0, 0, 0} << "TTT";
    QTest::newRow("Mirto CST 60") << "MIRTO" << p << "B cst60" << e() << false << L{0, 0, 0, 0, 0, 0} << "TLL";
    QTest::newRow("Mirto ST") << "MIRTO" << p << "B" << e(campos({{Campo::eSubstituicao, 5}})) << false
                              << L{0, 0, 0, 0, 0, 0} << "TLL";

    // Luçentra and Fervanto: no ICMS; PIS 0.65 / COFINS 3 less the purchase values.
    QTest::newRow("Luçentra") << "LUÇENTRA" << p << "B" << e() << false << L{0, 0, 0.65, 1.3, 3, 6} << "TTT";
    // PIS 1.3 − 1.65 = −0.35 and COFINS 6 − 7.6 = −1.6: a credit larger than the debit stays
    // negative and is not cut off at 0.
    QTest::newRow("Luçentra crédito maior que o débito") << "LUÇENTRA" << p << "B" << e(creditos) << false
                                                         << L{0, 0, 0.65, -0.35, 3, -1.6} << "TTT";
    QTest::newRow("Luçentra câmara") << "LUÇENTRA" << "CAMARA ARO 18 ACME" << "M camara" << e() << false
                                     << L{0, 0, 0, 0, 0, 0} << "TTT";
    // Neither line M nor the import flag brings in any ICMS here, unlike in Bervinag.
    QTest::newRow("Fervanto") << "FERVANTO" << p << "M importado" << e() << false << L{0, 0, 0.65, 1.3, 3, 6} << "TTT";
    QTest::newRow("Galdrino") << "GALDRINO" << p << "B" << e() << false << L{0, 0, 0.65, 1.3, 3, 6} << "TTT";
    QTest::newRow("Fervanto bicicleta usada") << "FERVANTO" << p << "B usada" << e() << false << L{0, 0, 0, 0, 0, 0} << "TTT";

    // PX: 10.7, 9.5 in PXM-1; 0 with a positive ST rate.
    QTest::newRow("PX em PXM-1") << "PXM-1" << p << "B" << e() << false << L{9.5, 19, 0, 0, 0, 0} << "TTT";
    QTest::newRow("PX em PX-ARDEN") << "PX-ARDEN" << p << "B" << e() << false << L{10.7, 21.4, 0, 0, 0, 0} << "TTT";
    QTest::newRow("PX em VANTORIX") << "VANTORIX" << p << "B" << e() << false << L{10.7, 21.4, 0, 0, 0, 0} << "TTT";
    // One ST row per store, because the base rates differ (9.5 and 10.7) and each must still drop
    // to 0. The store goes into the row name to tell failures apart.
    for (const char *loja : {"PXM-1", "PX-ARDEN", "VANTORIX"})
        QTest::addRow("PX em %s com ST", loja) << QString::fromUtf8(loja) << p << "B" << e(campos({{Campo::eSubstituicao, 5}}))
                                               << false << L{0, 0, 0, 0, 0, 0} << "TTT";
    // Only a positive rate removes the ICMS here, so −1 leaves 200 × 10.7 % = 21.4.
    QTest::newRow("PX ST negativo não conta") << "PX-ARDEN" << p << "B" << e(campos({{Campo::eSubstituicao, -1}})) << false
                                              << L{10.7, 21.4, 0, 0, 0, 0} << "TTT";
    QTest::newRow("PX bicicleta usada") << "VANTORIX" << p << "B usada" << e() << false << L{0, 0, 0, 0, 0, 0} << "TTT";

    // PXN: 5, PIS 1 / COFINS 2, with no used-bicycle or ST rule.
    QTest::newRow("PXN bicicleta usada") << "PXN-1" << p << "B usada" << e() << false << L{5, 10, 1, 2, 2, 4} << "TTT";
    QTest::newRow("PXN ST") << "PXN-1" << p << "B" << e(campos({{Campo::eSubstituicao, 5}})) << false << L{5, 10, 1, 2, 2, 4} << "TTT";
    // The purchase PIS is 1 % of invoice 100, so 2 − 1 = 1; COFINS has no credit and stays at 4.
    QTest::newRow("PXN crédito de PIS") << "PXN-1" << p << "B" << e(campos({{Campo::ePIS_Entrada, 1}})) << false
                                        << L{5, 10, 1, 1, 2, 4} << "TTT";
}

// Starts each row from rates that are wrong and from a known lock state, so a correct rate or a
// changed lock can only come from the run itself.
void TstFormulas::icmsPisCofinsDaVenda()
{
    QFETCH(QString, loja);
    QFETCH(QString, legenda);
    QFETCH(QString, descricao);
    QFETCH(QVariantMap, entradas);
    QFETCH(bool, travadosAntes);
    QFETCH(QList<double>, esperado);
    QFETCH(QString, travas);

    // The order matters: position i here is letter i of travas.
    static const char *const taxas[] = {Campo::eICMS_Saida, Campo::ePIS_Saida, Campo::eCofins_Saida};
    BancadaCalculo b;
    b.produto(loja, 2000000, legenda, descricao);
    b.preencher(entradas);
    // Read-only state, colour and tab stop change together so that a field starts wholly locked or
    // wholly free. The 33 equals no expected rate in the table, so a field the formula skipped
    // fails its row, including those expecting 0.
    for (const char *c : taxas) {
        EditNumero &e = b.num(c);
        e.setReadOnly(travadosAntes);
        e.setCor(travadosAntes ? Cor::CinzaClaro : Cor::Branco);
        e.setTabStop(!travadosAntes);
        b.w(c, 33); // a rate the user typed: the formula rewrites it
    }

    b.calcular();

    // lido holds the row's expected values, not values read from the bench. The list alternates
    // rate and value for ICMS, PIS and COFINS, and each row must supply all six.
    const QVariantMap lido = campos({{Campo::eICMS_Saida, esperado[0]}, {Campo::vICMS_Saida, esperado[1]}, {Campo::ePIS_Saida, esperado[2]},
                                     {Campo::vPIS_Saida, esperado[3]}, {Campo::eCofins_Saida, esperado[4]},
                                     {Campo::vCofins_Saida, esperado[5]}});
    CONFERIR_CAMPOS(b, lido);
    for (int i = 0; i < 3; ++i) {
        // Anything other than T counts as free. The field name is passed as the failure message
        // because the loop would otherwise not show which of the three failed.
        if (travas[i] == QLatin1Char('T'))
            QVERIFY2(b.travado(taxas[i]), taxas[i]);
        else
            QVERIFY2(b.destravado(taxas[i]), taxas[i]);
    }
    QCOMPARE(b.erros, QStringList{});
}

// The four numbers are read by position in taxasDaLoja. A 0 is a real expectation: the store must
// clear the field, not leave it alone.
void TstFormulas::taxasDaLoja_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QList<double>>("taxas"); // FGTS, IRPJ, CSLL, Previdência

    using L = QList<double>;
    QTest::newRow("DUNMIR") << "DUNMIR" << L{0.55, 1.8, 1.2, 2.1};
    QTest::newRow("KALVERIN") << "KALVERIN" << L{0, 0, 0, 0};
    QTest::newRow("LUÇENTRA") << "LUÇENTRA" << L{0.55, 1.8, 1.2, 1.02};
    QTest::newRow("FERVANTO") << "FERVANTO" << L{0.38, 1.8, 1.2, 1.1};
    QTest::newRow("BERVINAG") << "BERVINAG" << L{0.4, 1.3, 1.03, 1.02};
    QTest::newRow("MIRTO") << "MIRTO" << L{0, 0, 0, 0};
    QTest::newRow("VANTORIX") << "VANTORIX" << L{0, 0, 0, 0};
    QTest::newRow("PX-BERVINA") << "PX-BERVINA" << L{0, 0, 0, 0};
    QTest::newRow("PX-ARDEN") << "PX-ARDEN" << L{0, 0, 0, 0};
    QTest::newRow("PXM-1") << "PXM-1" << L{0, 0, 0, 0};
    // Unlike the PX-BERVINA, PX-ARDEN and PXM-1 rows, this store has rates of its own.
    QTest::newRow("PXN-1") << "PXN-1" << L{0.4, 4, 3, 5};
    QTest::newRow("GALDRINO") << "GALDRINO" << L{0.38, 1.8, 1.2, 1.1};
    QTest::newRow("TARMELO") << "TARMELO" << L{0, 1.2, 1.08, 0};
}

// The store rates reach their fields; on price 100 the values show them too (CAT 100,
// or 50 in TARMELO for IRPJ and CSLL, taken twice).
void TstFormulas::taxasDaLoja()
{
    QFETCH(QString, loja);
    QFETCH(QList<double>, taxas);

    BancadaCalculo b;
    b.produto(loja, 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("O"));
    // Price 100 makes each value equal its rate, for example 1.8 % gives 1.8. The 9s match no
    // store's rate, so a field that was not rewritten shows up.
    b.preencher(campos({{Campo::VlCalculado1, 100}, {Campo::eFGTS, 9}, {Campo::eIRPJ, 9}, {Campo::eCSLL, 9}, {Campo::ePREVIDENCIA, 9}}));
    b.calcular();
    // The factor of 50 % applied twice is 0.5 × 0.5 = 0.25, so TARMELO's IRPJ of 1.2 gives 0.3 and
    // its CSLL of 1.08 gives 0.27. MIRTO also has a CAT of 50 but needs no case here, since its
    // rates are 0.
    const double irCsll = loja == QLatin1String("TARMELO") ? 0.25 : 1;
    CONFERIR_CAMPOS(b, campos({{Campo::eFGTS, taxas[0]}, {Campo::eIRPJ, taxas[1]}, {Campo::eCSLL, taxas[2]}, {Campo::ePREVIDENCIA, taxas[3]},
                               {Campo::vFGTS, taxas[0]}, {Campo::vIRPJ, taxas[1] * irCsll}, {Campo::vCSLL, taxas[2] * irCsll},
                               {Campo::vPrevidencia, taxas[3]}}));
    QVERIFY(b.dialogos.registros().empty());
}

void TstFormulas::lojaSemFormula_data()
{
    QTest::addColumn<QString>("loja");
    // An empty name makes the test clear the selection instead of listing a store.
    QTest::newRow("nenhuma loja escolhida") << QString();
    QTest::newRow("loja fora da tabela") << "LOJA NOVA";
    // DUNMIR has a formula, so this row fixes that the store name is matched with its case.
    QTest::newRow("nome em minúsculas") << "dunmir";
}

void TstFormulas::lojaSemFormula()
{
    QFETCH(QString, loja);

    BancadaCalculo b;
    // Starts from a store and product that do calculate, so the store changed below is the only
    // reason for the run to stop.
    b.produto(QStringLiteral("DUNMIR"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("O"));
    ListaSuspensa &lojas = b.f.lista(Campo::eLojas);
    // The list is replaced by the single name under test, and the items must be there before index
    // 0 can select it.
    if (!loja.isEmpty()) {
        lojas.setItens(QStringList{loja});
        lojas.setItemIndex(0);
    } else {
        lojas.setItemIndex(-1);
    }
    // Values that a run would disturb: DUNMIR would set the CAT to 100, and 10 % of invoice 100
    // would make the IPI 10, not 3. The same map is both input and expectation.
    const QVariantMap antes = campos({{Campo::VlCalculado1, 100}, {Campo::eNF, 100}, {Campo::eIPI_Entrada, 10}, {Campo::vIPI_Entrada, 3},
                                      {Campo::eCAT, 80}, {Campo::eCusto, 5}, {Campo::eLucro, 7}});
    b.preencher(antes);

    b.calcular();

    CONFERIR_CAMPOS(b, antes);
    // The count comes first because a failed QCOMPARE leaves the function, which keeps the [0]
    // below from reading an empty list.
    QCOMPARE(b.dialogos.registros().size(), std::size_t(1));
    QCOMPARE(b.dialogos.registros()[0].tipo, QStringLiteral("mensagem"));
    QCOMPARE(b.dialogos.registros()[0].texto,
             QStringLiteral("Não foi definido cálculos para essa loja.... \rFavor entrar em contato com TI"));
}

void TstFormulas::codigoInvalido_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::newRow("vazio") << QString();
    QTest::newRow("zero") << "0";
    QTest::newRow("negativo") << "-5";
    // Digits followed by a letter are refused as a whole; the leading 12 is not taken as the code.
    QTest::newRow("letras") << "12x";
}

// A code that is not a positive integer: nothing is calculated and nothing is shown.
void TstFormulas::codigoInvalido()
{
    QFETCH(QString, codigo);

    BancadaCalculo b;
    b.produto(QStringLiteral("DUNMIR"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("O"));
    // Overwrites the valid code with the raw text, so the rest of the product stays usable and
    // only the code can stop the run.
    b.f.edit(Campo::eCodigo).setTexto(codigo);
    const QVariantMap antes = campos({{Campo::VlCalculado1, 100}, {Campo::eNF, 100}, {Campo::eIPI_Entrada, 10}, {Campo::vIPI_Entrada, 3},
                                      {Campo::eCAT, 80}, {Campo::eCusto, 5}, {Campo::eLucro, 7}});
    b.preencher(antes);

    b.calcular();

    CONFERIR_CAMPOS(b, antes);
    // This is what separates a bad code from a store without a formula, which does record one
    // message.
    QVERIFY(b.dialogos.registros().empty());
}

// Runs the tests without a GUI application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstFormulas)
#include "tst_formulas.moc"
