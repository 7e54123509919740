// The worksheet events of the calculation: which exits mark the worksheet as changed and
// recalculate, the typed purchase rates and the typed ICMS rate on the sale, the snaps of
// the instalment prices, the counter price 6 and the counter margins, the out-of-state
// prices, the dollar dates, the two switches, and the paid-tax marks and family prices
// read from and written to a store database.
#include "bancadacalculo.h"
#include "worksheet/camposplanilha.h"
#include "bancosteste.h"

namespace {

// Makes the field reachable by the focus: enabled and visible through its panels.
void acessivel(Controle &c)
{
    for (Controle *p = &c; p; p = p->pai()) {
        p->setEnabled(true);
        p->setVisible(true);
    }
}

// The calculation hooks replaced by counters, so a test sees which events call them.
struct Contagem {
    int calculos = 0, prazos = 0;
    QStringList ordem;
    explicit Contagem(TFormPrincipal &f)
    {
        f.acoes.Calcular = [this] { ++calculos, ordem << QStringLiteral("Calcular"); };
        f.acoes.CalcularPrazos = [this] { ++prazos, ordem << QStringLiteral("CalcularPrazos"); };
    }
};

} // namespace

class TstEventosCalculo : public QObject {
    Q_OBJECT

private slots:
    void saidas_data();
    void saidas();
    void precoAVistaCalculaDepoisDosPrazos();
    void falhaDosPrazosNaoCalcula();
    void taxaDigitadaVenceARegra();
    void freteComSTZeraOIcms_data();
    void freteComSTZeraOIcms();
    void icmsDaVendaDigitado();
    void prazosAjustadosNaSaida();
    void balcao6AoEntrar_data();
    void balcao6AoEntrar();
    void margemBalcaoNaMudanca();
    void precosForaDoEstado_data();
    void precosForaDoEstado();
    void dataDoDolar_data();
    void dataDoDolar();
    void entradaNaDataDeEntrada();
    void chavesDoCalculo();
    void marcasPagas_data();
    void marcasPagas();
    void marcaPagaComFalha();
    void precosDaFamilia();
};

void TstEventosCalculo::saidas_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("marca");
    QTest::addColumn<int>("calculos"); // on entering and leaving the field

    for (const char *c : {Campo::eNF, Campo::eDolarEntrada, Campo::ePedido, Campo::eDolarEntradaCalculado, Campo::eIPI_Entrada, Campo::eSubstituicao,
                          Campo::eICMS_Entrada, Campo::ePIS_Entrada, Campo::eCofins_Entrada, Campo::eValorFabrica, Campo::eFilial, Campo::eCAT,
                          Campo::ePIS_Saida, Campo::eCofins_Saida, Campo::ePREVIDENCIA, Campo::eCusto, Campo::eLucro, Campo::eICMS_Saida})
        QTest::newRow(c) << c << true << 1;
    QTest::newRow(Campo::eFrete) << "eFrete" << true << 2;
    QTest::newRow(Campo::VlCalculado2) << "VlCalculado2" << true << 0;
    for (const char *c : {Campo::eIRPJ, Campo::eCSLL, Campo::VlCalculado3, Campo::VlCalculado4, Campo::VlBalcao5, Campo::VlBalcao6, Campo::eDifBalcao2,
                          Campo::vlrFora2, Campo::eDolarNegociado, Campo::eDespesas, Campo::eIPI_Saida, Campo::eFGTS})
        QTest::newRow(c) << c << false << 0;
}

void TstEventosCalculo::saidas()
{
    QFETCH(QString, campo);
    QFETCH(bool, marca);
    QFETCH(int, calculos);

    BancadaCalculo b;
    b.produto(QStringLiteral("DUNMIR"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("O"));
    Contagem c(b.f);
    EditNumero &e = b.f.num(campo);
    acessivel(e);
    b.sair();
    b.f.sessao.limparAlteracao();

    QVERIFY(b.f.setFocus(e));
    b.sair();

    QCOMPARE(b.f.sessao.calculoAlterado(), marca);
    QCOMPARE(c.calculos, calculos);
    QCOMPARE(c.prazos, 0);
    QCOMPARE(b.erros, QStringList{});
}

// Leaving the cash price runs the ladder, then the formula, and marks nothing.
void TstEventosCalculo::precoAVistaCalculaDepoisDosPrazos()
{
    BancadaCalculo b;
    Contagem c(b.f);
    b.f.setFocus(b.num(Campo::VlCalculado1));
    b.f.sessao.limparAlteracao();
    b.sair();
    QCOMPARE(c.ordem, (QStringList{"CalcularPrazos", "Calcular"}));
    QVERIFY(!b.f.sessao.calculoAlterado());
}

// An unreadable cash price fails the ladder: the error handler gets it and the formula
// does not run.
void TstEventosCalculo::falhaDosPrazosNaoCalcula()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("DUNMIR"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("O"));
    int calculos = 0;
    b.f.acoes.Calcular = [&] { ++calculos; };
    // Typing cannot make the text unreadable any more; a text written into the field can.
    QVERIFY(b.f.setFocus(b.num(Campo::VlCalculado1)));
    b.num(Campo::VlCalculado1).setTexto(QStringLiteral("5-"));
    b.sair();
    QCOMPARE(calculos, 0);
    QCOMPARE(b.erros, QStringList{"EConvertError: '5-' is not a valid floating point value"});
}

// DUNMIR turns any purchase ICMS outside line M into 3.5; a rate the user types wins until
// a visit of the field leaves it unchanged.
void TstEventosCalculo::taxaDigitadaVenceARegra()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("DUNMIR"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("B"));
    b.preencher(campos({{Campo::VlCalculado1, 100}, {Campo::eNF, 1000}, {Campo::ePedido, 1000}, {Campo::eICMS_Entrada, 12}}));
    b.calcular();
    QCOMPARE(b.v(Campo::eICMS_Entrada), 3.5);

    b.digitarEm(Campo::eICMS_Entrada, QStringLiteral("12"));
    b.sair();
    QCOMPARE(b.f.parICMS.ValorAoEntrar, 3.5);
    QCOMPARE(b.f.parICMS.ValorAoSair, 12.0);
    QCOMPARE(b.v(Campo::eICMS_Entrada), 12.0);
    QCOMPARE(b.v(Campo::vICMS_Entrada), 120.0);

    // Other inputs recalculate with the typed rate.
    b.digitarEm(Campo::eNF, QStringLiteral("2000"));
    b.sair();
    QCOMPARE(b.v(Campo::eICMS_Entrada), 12.0);
    QCOMPARE(b.v(Campo::vICMS_Entrada), 240.0);

    // A visit without a change gives the field back to the rule.
    b.f.setFocus(b.num(Campo::eICMS_Entrada));
    b.sair();
    QCOMPARE(b.v(Campo::eICMS_Entrada), 3.5);
    QCOMPARE(b.v(Campo::vICMS_Entrada), 70.0);
}

void TstEventosCalculo::freteComSTZeraOIcms_data()
{
    QTest::addColumn<double>("st");
    QTest::addColumn<double>("icmsNoCalculo");
    QTest::newRow("com ST") << 5.0 << 0.0;
    QTest::newRow("sem ST") << 0.0 << 3.5;
}

// Entering eFrete clears the purchase ICMS when there is ST, before it recalculates.
void TstEventosCalculo::freteComSTZeraOIcms()
{
    QFETCH(double, st);
    QFETCH(double, icmsNoCalculo);

    BancadaCalculo b;
    b.preencher(campos({{Campo::eSubstituicao, st}, {Campo::eICMS_Entrada, 3.5}}));
    QList<double> visto;
    b.f.acoes.Calcular = [&] { visto << b.v(Campo::eICMS_Entrada); };
    b.f.setFocus(b.num(Campo::eFrete));
    QCOMPARE(visto, QList<double>{icmsNoCalculo});
}

// The formula sets the ICMS rate on the sale; what the user typed comes back on entry.
void TstEventosCalculo::icmsDaVendaDigitado()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("DUNMIR"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("B"));
    b.w(Campo::VlCalculado1, 100);
    EditNumero &icms = b.num(Campo::eICMS_Saida);

    // Typed while the field is free, as after a new code: the formula's 7.1 is calculated.
    b.digitarEm(Campo::eICMS_Saida, QStringLiteral("12"));
    b.sair();
    QCOMPARE(b.f.sessao.icmsSaidaDigitado(), 12.0);
    QVERIFY(b.f.sessao.calculoAlterado());
    QCOMPARE(b.v(Campo::eICMS_Saida), 7.1);
    QCOMPARE(b.v(Campo::vICMS_Saida), 7.1);
    QVERIFY(b.travado("eICMS_Saida"));

    b.f.setFocus(icms);
    QCOMPARE(b.v(Campo::eICMS_Saida), 12.0);
    b.sair();
    QCOMPARE(b.f.sessao.icmsSaidaDigitado(), 12.0);
    QCOMPARE(b.v(Campo::eICMS_Saida), 7.1);

    // Nothing typed (as after a new code): entering shows the formula's rate.
    b.f.sessao.esquecerIcmsSaida();
    b.f.setFocus(icms);
    QCOMPARE(b.v(Campo::eICMS_Saida), 7.1);
}

// Each instalment price snaps on exit, with the price before it as the floor.
void TstEventosCalculo::prazosAjustadosNaSaida()
{
    BancadaCalculo b;
    b.f.ListaPrecosPadrao = {9.90, 10.90, 11.90};
    b.f.caixa(Campo::chPrecoPadrao).setChecked(true);
    b.preencher(campos({{Campo::VlCalculado1, 9.90}}));

    b.digitarEm(Campo::VlCalculado2, QStringLiteral("10,30")); // nearest 9.90 is its floor: 10.90
    b.digitarEm(Campo::VlCalculado3, QStringLiteral("10,30")); // raised to 10.90, its floor: 11.90
    b.digitarEm(Campo::VlCalculado4, QStringLiteral("11,00")); // raised to 11.90, the largest: 11.90
    b.sair();
    QCOMPARE(b.v(Campo::VlCalculado2), 10.90);
    QCOMPARE(b.v(Campo::VlCalculado3), 11.90);
    QCOMPARE(b.v(Campo::VlCalculado4), 11.90);
}

void TstEventosCalculo::balcao6AoEntrar_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<double>("balcao6");
    QTest::newRow("DUNMIR em VlBalcao6") << "DUNMIR" << "VlBalcao6" << 105.0;
    QTest::newRow("DUNMIR em eDifBalcao2") << "DUNMIR" << "eDifBalcao2" << 105.0;
    QTest::newRow("PXM-1 em VlBalcao6") << "PXM-1" << "VlBalcao6" << 110.0;
    QTest::newRow("VANTORIX em eDifBalcao2") << "VANTORIX" << "eDifBalcao2" << 110.0;
}

void TstEventosCalculo::balcao6AoEntrar()
{
    QFETCH(QString, loja);
    QFETCH(QString, campo);
    QFETCH(double, balcao6);

    BancadaCalculo b;
    b.produto(loja, 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("O"));
    b.w(Campo::VlBalcao5, 100);
    b.f.setFocus(b.f.num(campo));
    QCOMPARE(b.v(Campo::VlBalcao6), balcao6);
}

// Any change of the counter prices or of the cost recomputes the counter margins; a zero
// counter price reaches the error handler and leaves the margins as they were.
void TstEventosCalculo::margemBalcaoNaMudanca()
{
    BancadaCalculo b;
    b.produto(QStringLiteral("DUNMIR"), 2000000, QStringLiteral("PARAFUSO ACME"), QStringLiteral("O"));
    b.w(Campo::VlBalcao6, 125);
    b.w(Campo::VlBalcao5, 100);
    b.w(Campo::eCusto, 80);
    QCOMPARE(b.v(Campo::eDifBalcao1), 20.0);
    QCOMPARE(b.v(Campo::eDifBalcao2), 36.0);
    QCOMPARE(b.erros, QStringList{});

    b.digitarEm(Campo::VlBalcao5, QStringLiteral("0"));
    QCOMPARE(b.erros.size(), 1);
    QVERIFY(b.erros[0].startsWith(QLatin1String("EMathError")));
    QCOMPARE(b.v(Campo::eDifBalcao1), 20.0);
    QCOMPARE(b.v(Campo::eDifBalcao2), 36.0);

    b.f.digitar(QStringLiteral("8"));
    QCOMPARE(b.v(Campo::eDifBalcao1), -900.0);
}

void TstEventosCalculo::precosForaDoEstado_data()
{
    QTest::addColumn<double>("fora2");
    QTest::addColumn<QList<double>>("esperado"); // vlrFora1, vlrFora3, vlrFora4
    QTest::newRow("100") << 100.0 << QList<double>{95.50, 102.50, 105.00};
    QTest::newRow("0") << 0.0 << QList<double>{0, 0, 0};
    // 117.89025, 126.53625, 129.6225.
    QTest::newRow("123,45") << 123.45 << QList<double>{117.89, 126.54, 129.62};
}

// Leaving vlrFora2 derives the other three, also while the fields are read-only.
void TstEventosCalculo::precosForaDoEstado()
{
    QFETCH(double, fora2);
    QFETCH(QList<double>, esperado);

    BancadaCalculo b;
    b.preencher(campos({{Campo::vlrFora1, 1}, {Campo::vlrFora3, 3}, {Campo::vlrFora4, 4}}));
    b.w(Campo::vlrFora2, fora2);
    QVERIFY(b.num(Campo::vlrFora2).readOnly());
    b.f.setFocus(b.num(Campo::vlrFora2));
    b.sair();
    CONFERIR_CAMPOS(b, campos({{Campo::vlrFora1, esperado[0]}, {Campo::vlrFora3, esperado[1]}, {Campo::vlrFora4, esperado[2]}}));
}

void TstEventosCalculo::dataDoDolar_data()
{
    QTest::addColumn<QString>("taxa");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("digitado"); // empty: the field is left as it was
    QTest::addColumn<bool>("hoje");

    QTest::newRow("negociado mudou") << "eDolarNegociado" << "eDtDolarNegociado" << "5,20" << true;
    QTest::newRow("negociado igual") << "eDolarNegociado" << "eDtDolarNegociado" << QString() << false;
    QTest::newRow("mesmo valor digitado") << "eDolarCalculado" << "eDtDolarCalculado" << "5,10" << false;
    QTest::newRow("pago mudou") << "eDolarPago" << "eDtDolarPago" << "4,9" << true;
    QTest::newRow("recalculado mudou") << "eDolarRecalculado" << "eDtDolarRecalculado" << "6" << true;
}

// Entering a dollar date after its rate changed sets it to today; otherwise it keeps the
// loaded date.
void TstEventosCalculo::dataDoDolar()
{
    QFETCH(QString, taxa);
    QFETCH(QString, data);
    QFETCH(QString, digitado);
    QFETCH(bool, hoje);

    BancadaCalculo b;
    EditNumero &t = b.f.num(taxa);
    SeletorData &d = b.f.data(data);
    acessivel(t);
    const QDate carregada(2020, 1, 2);
    t.setValor(5.10);
    d.setData(carregada);

    b.f.setFocus(t);
    if (!digitado.isEmpty())
        b.f.digitar(digitado);
    b.f.setFocus(d);
    QCOMPARE(d.data(), hoje ? QDate::currentDate() : carregada);
}

void TstEventosCalculo::entradaNaDataDeEntrada()
{
    BancadaCalculo b;
    b.w(Campo::eSubstituicao, 5);
    b.f.parST = ParSobrescrita{1, 2};
    b.f.sessao.primeiroSeguimentoForaUF();
    b.f.setFocus(b.f.data(Campo::eDataEntrada));
    QCOMPARE(b.f.parST.ValorAoEntrar, 1.0);
    QCOMPARE(b.f.parST.ValorAoSair, 5.0);
    QVERIFY(!b.f.sessao.seguimentoForaUF());
}

// Both switches show chCalculado's state on the buttons and send the focus to the code.
void TstEventosCalculo::chavesDoCalculo()
{
    BancadaCalculo b;
    CaixaMarcacao &calculado = b.f.caixa(Campo::chCalculado);
    CaixaMarcacao &padrao = b.f.caixa(Campo::chPrecoPadrao);
    Botao &btCalcular = b.f.botao(Campo::btCalcular);
    QVERIFY(calculado.checked());

    b.f.clicar(calculado);
    QVERIFY(!calculado.checked());
    QVERIFY(btCalcular.visible());
    for (const char *n : {Campo::Button5, Campo::btRepetir, Campo::btGravar})
        QVERIFY2(!b.f.botao(QLatin1String(n)).enabled(), n);
    QCOMPARE(b.f.foco(), &b.f.edit(Campo::eCodigo));

    b.f.clicar(padrao);
    QVERIFY(btCalcular.visible());
    QCOMPARE(b.f.foco(), &b.f.edit(Campo::eCodigo));

    b.f.clicar(calculado);
    QVERIFY(!btCalcular.visible());
    for (const char *n : {Campo::Button5, Campo::btRepetir, Campo::btGravar})
        QVERIFY2(b.f.botao(QLatin1String(n)).enabled(), n);
    QCOMPARE(b.f.foco(), &b.f.edit(Campo::eCodigo));

    // The button runs the calculation.
    Contagem c(b.f);
    acessivel(btCalcular);
    b.f.clicar(btCalcular);
    QCOMPARE(c.calculos, 1);
}

void TstEventosCalculo::marcasPagas_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("coluna");
    QTest::newRow("ICMS pago") << "eIcmsPago" << "ICMS_PAGO";
    QTest::newRow("ST pago") << "eSTPago" << "ST_PAGO";
}

// A click writes S or N into the product's history row, and only there; a box set while
// it is disabled (as the load does) writes nothing.
void TstEventosCalculo::marcasPagas()
{
    QFETCH(QString, caixa);
    QFETCH(QString, coluna);

    const QString banco = BancosTeste::novaLoja();
    BancoTeste db = BancosTeste::abrir(banco);
    for (int codigo : {2000000, 2000001})
        BancosTeste::inserir(db, QStringLiteral("Calculo"),
                             {{QStringLiteral("codigo"), codigo}, {QStringLiteral("st_pago"), QStringLiteral("N")},
                              {QStringLiteral("icms_pago"), QStringLiteral("N")}});
    const auto marca = [&](int codigo) {
        return BancosTeste::linha(db, QStringLiteral("select %1 from Calculo where codigo = :codigo").arg(coluna),
                                  {{QStringLiteral("codigo"), codigo}})
            .value(coluna)
            .toString();
    };

    BancadaCalculo b;
    BancosTeste::conectar(b.f.AIBZEK, banco);
    b.f.edit(Campo::eCodigo).setTexto(QStringLiteral("2000000"));
    b.f.produto.Codigo = 2000000;
    CaixaMarcacao &c = b.f.caixa(caixa);

    QVERIFY(!c.enabled());
    c.setChecked(true);
    QCOMPARE(marca(2000000), QStringLiteral("N"));
    c.setChecked(false);

    c.setEnabled(true);
    b.f.clicar(c);
    QVERIFY(c.checked());
    QCOMPARE(marca(2000000), QStringLiteral("S"));
    QCOMPARE(marca(2000001), QStringLiteral("N"));
    b.f.clicar(c);
    QCOMPARE(marca(2000000), QStringLiteral("N"));
    QCOMPARE(b.erros, QStringList{});
}

// A failing write reaches the error handler; the box keeps its new state.
void TstEventosCalculo::marcaPagaComFalha()
{
    BancadaCalculo b;
    b.f.edit(Campo::eCodigo).setTexto(QStringLiteral("2000000"));
    CaixaMarcacao &c = b.f.caixa(Campo::eIcmsPago);
    c.setEnabled(true);
    b.f.clicar(c); // no database connected
    QVERIFY(c.checked());
    QCOMPARE(b.erros.size(), 1);
    QVERIFY(b.erros[0].startsWith(QLatin1String("EDatabaseError")));
}

// chFora shows the family's out-of-state or regular prices in the promotion area; a table
// without a family member keeps what it showed.
void TstEventosCalculo::precosDaFamilia()
{
    const QString banco = BancosTeste::novaLoja();
    BancoTeste db = BancosTeste::abrir(banco);
    const auto produto = [&](int codigo, int referencia, double base) {
        BancosTeste::inserirProduto(db, codigo, referencia,
                                    {{QStringLiteral("Dunmir1"), base}, {QStringLiteral("Dunmir2"), base + 1},
                                     {QStringLiteral("Pradolino1"), base + 5}, {QStringLiteral("Pradolino2"), base + 6}});
    };
    produto(1000001, 1000001, 10);
    produto(5000001, 1000001, 50);
    produto(6000001, 1000001, 60);
    produto(7000001, 1000001, 70);
    produto(9000001, 1000001, 90);
    produto(1000002, 1000002, 20);
    produto(8000002, 1000002, 80); // another family

    BancadaCalculo b;
    BancosTeste::conectar(b.f.AIBZEK, banco);
    b.f.rotulo(Campo::lblCodigo).setCaption(QStringLiteral("1000001 "));
    for (const char *c : {Campo::eVlr50, Campo::eVlr60, Campo::eVlr602, Campo::eVlr70, Campo::eVlr80, Campo::eVlr90})
        acessivel(b.num(c));
    b.w(Campo::eVlr80, 3.33);
    CaixaMarcacao &fora = b.f.caixa(Campo::chFora);
    const auto rotulo = [&](const char *n) { return b.f.rotulo(QLatin1String(n)).caption(); };

    b.f.clicar(fora);
    QVERIFY(fora.checked());
    QCOMPARE(rotulo(Campo::Label84), QStringLiteral("5000001"));
    QCOMPARE(rotulo(Campo::Label90), QStringLiteral("6000001"));
    QCOMPARE(rotulo(Campo::Label106), QStringLiteral("7000001"));
    QCOMPARE(rotulo(Campo::Label121), QStringLiteral("9000001"));
    QCOMPARE(rotulo(Campo::Label118), QStringLiteral("0000000"));
    CONFERIR_CAMPOS(b, campos({{Campo::eVlr50, 55}, {Campo::eVlr60, 65}, {Campo::eVlr602, 66}, {Campo::eVlr70, 75}, {Campo::eVlr80, 3.33},
                               {Campo::eVlr90, 95}}));

    b.f.clicar(fora);
    QVERIFY(!fora.checked());
    CONFERIR_CAMPOS(b, campos({{Campo::eVlr50, 50}, {Campo::eVlr60, 60}, {Campo::eVlr602, 61}, {Campo::eVlr70, 70}, {Campo::eVlr80, 3.33},
                               {Campo::eVlr90, 90}}));
    QCOMPARE(rotulo(Campo::Label118), QStringLiteral("0000000"));
    QCOMPARE(b.erros, QStringList{});
}

QTEST_GUILESS_MAIN(TstEventosCalculo)
#include "tst_eventoscalculo.moc"
