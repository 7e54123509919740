// The rules that give a save its numbers: derived promotion prices, the promotion cost,
// the minimum-price check, commission and expense rates. No database needed.
#include "modulotest.h"
#include "worksheet/camposplanilha.h"

#include "common/erros.h"
#include "forms/dialogosroteiro.h"
#include "persist/gravadorproduto.h"
#include "persist/precospromocao.h"
#include "plugin/modulo.h"
#include "worksheet/formprincipal.h"

#include <QTest>
#include <array>
#include <cmath>

using Precos = std::array<double, 6>;
// The alias and this macro stand outside the unnamed namespace because Q_DECLARE_METATYPE must be
// used at global scope. It lets a data table carry six prices in one column and QFETCH read them
// back as a unit.
Q_DECLARE_METATYPE(Precos)

namespace {

// Fixture built anew for each data row, so no field, flag or recorded dialog passes from one row
// to the next. The module pointer is declared first because members are initialised in declaration
// order: the two references bind to objects reached through it and hold only as long as it lives.
struct Planilha {
    std::unique_ptr<Modulo> m = montarModulo();
    TFormPrincipal &f = m->form();
    DialogosRoteiro &d = *m->dialogosRoteiro();

    Planilha()
    {
        // With standard prices off, the derived prices stay unrounded and can be compared within
        // 1e-9. The floor test for 70000 is the one that switches the box on again.
        f.caixa(Campo::chPrecoPadrao).setChecked(false);
        // The minimum check runs only with this box ticked, so ticked is the starting state and
        // the row that needs it off clears it itself.
        f.caixa(Campo::ePrecoMinimo).setChecked(true);
        // Drops whatever building the form recorded, so that the minimum-price test can compare
        // the whole list of dialogs and not just look for one text.
        d.limpar();
    }
    void precos(const Precos &p)
    {
        // The order is the contract: index 0 to 3 are the calculated prices 1 to 4, index 4 and 5
        // the counter prices 5 and 6. The expected arrays of the data rows use the same positions.
        const char *const campos[] = {Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4, Campo::VlBalcao5, Campo::VlBalcao6};
        for (int i = 0; i < 6; ++i)
            f.num(QLatin1String(campos[i])).setValor(p[i]);
    }
    void zerar(const std::initializer_list<const char *> campos)
    {
        for (const char *c : campos)
            f.num(QLatin1String(c)).setValor(0);
    }
};

QString texto(const Precos &p)
{
    // Twelve significant digits leave nine decimals for a price of three integer digits, so a
    // failure message can still show a difference near the 1e-9 tolerance.
    QStringList r;
    for (double v : p)
        r << QString::number(v, 'g', 12);
    return r.join(QStringLiteral(" "));
}

} // namespace

class TstPrecosPromocao : public QObject {
    Q_OBJECT

private slots:
    void derivarPrecos_data();
    void derivarPrecos();
    void pisoDoPrimeiroPreco70000();
    void custoPromocao_data();
    void custoPromocao();
    void custoComPrecoZeroFalha();
    void conferirPrecoMinimo_data();
    void conferirPrecoMinimo();
    void calcularComissao_data();
    void calcularComissao();
    void percentualDespesa_data();
    void percentualDespesa();
};

// In the 50000 rows each of the prices 2 to 4 divides an earlier one by a factor, while 5 and 6
// multiply price 4. For group 2: 93 × 0.97 = 90.21, back to 93 for price 2, 93 / 0.95 = 97.89 for
// price 4, then 100.83 and 105.73 for prices 5 and 6.
void TstPrecosPromocao::derivarPrecos_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<bool>("grupo1");
    QTest::addColumn<bool>("lojaBike");
    QTest::addColumn<Precos>("esperado");
    // V1 = 100: base 93. Group 2, no bike store: a 0.97, b 0.975, c 0.95, k 1.08.
    const double p4 = 93 / 0.95;
    QTest::newRow("50000 grupo 2") << "50000" << false << false << Precos{90.21, 93, 93 / 0.975, p4, p4 * 1.03, p4 * 1.08};
    // Group 1 in a bike store: a 0.99, b 0.985, c 0.98, k 1.13.
    const double p2 = 90.21 / 0.99, p4g1 = p2 / 0.98;
    // In group 1 the divisions chain differently from group 2: price 2 is 90.21 / 0.99 = 91.12,
    // and both price 3 and price 4 are taken from price 2, not from the base.
    QTest::newRow("50000 grupo 1 em loja bike")
        << "50000" << true << true << Precos{90.21, p2, p2 / 0.985, p4g1, p4g1 * 1.03, p4g1 * 1.13};
    // All six prices of 60000 are the same value, 93 × 0.99 = 92.07.
    QTest::newRow("60000") << "60000" << false << false << Precos{92.07, 92.07, 92.07, 92.07, 92.07, 92.07};
    // Prices 1 to 4 of 70000 climb by 1 % a step from the base: 93, 93.93, 94.87, 95.82. The bike
    // store changes only price 6, from 1.08 to 1.13 times price 4.
    const double p70 = 93 * 1.01 * 1.01 * 1.01;
    QTest::newRow("70000") << "70000" << false << false << Precos{93, 93.93, 93 * 1.01 * 1.01, p70, p70 * 1.03, p70 * 1.08};
    QTest::newRow("70000 em loja bike") << "70000" << false << true << Precos{93, 93.93, 93 * 1.01 * 1.01, p70, p70 * 1.03, p70 * 1.13};
    // 80000 climbs by the same 1 % steps but starts from 90.21. Its price 5 repeats price 4
    // (92.94), and price 6 is 10 % above it (102.24).
    const double p80 = 90.21 * 1.01 * 1.01 * 1.01;
    QTest::newRow("80000 sem ajuste") << "80000" << false << false << Precos{90.21, 90.21 * 1.01, 90.21 * 1.01 * 1.01, p80, p80, p80 * 1.1};
    // Both flags are on to show that neither touches this table: the six prices of the sheet come
    // back as they were entered.
    QTest::newRow("90000 copia a planilha") << "90000" << true << true << Precos{100, 105, 110, 115, 120, 126};
}

void TstPrecosPromocao::derivarPrecos()
{
    QFETCH(QString, tabela);
    QFETCH(bool, grupo1);
    QFETCH(bool, lojaBike);
    QFETCH(Precos, esperado);
    Planilha p;
    p.precos({100, 105, 110, 115, 120, 126});
    // The tyre flag is what puts the product in group 1 here; the expense test gets there through
    // FlagBicicleta.
    p.f.atributos.FlagPneu = grupo1;
    p.f.FlagLojaBike = lojaBike;
    p.f.num(Campo::eCAT).setValor(100);
    // A new PrecosPromocao for each row keeps an X left by a 60000 derivation from raising the
    // prices of a later 70000 one.
    const Precos r = PrecosPromocao(p.f).DerivarPrecosPromocao(tabela).p;
    // The tolerance is needed because the expected values repeat the products and divisions in an
    // order that may round differently in the last bits. On failure both price lists are printed,
    // not just the differing pair.
    for (int i = 0; i < 6; ++i)
        QVERIFY2(std::fabs(r[i] - esperado[i]) < 1e-9, qPrintable(texto(r) + QStringLiteral(" / ") + texto(esperado)));
}

void TstPrecosPromocao::pisoDoPrimeiroPreco70000()
{
    // Standard prices 90, 93.5 and 100. X = snap(92.07) = 93.5. Without X the first 70000
    // price is snap(93) = 93.5; with X as its floor it must rise above it: 100.
    Planilha p;
    p.f.ListaPrecosPadrao = {90, 93.5, 100};
    p.f.caixa(Campo::chPrecoPadrao).setChecked(true);
    p.precos({100, 100, 100, 100, 100, 100});
    p.f.num(Campo::eCAT).setValor(100);
    // One object serves the next three calls because X is kept in it between derivations. The
    // order matters: the first 70000 call has to come before the 60000 call that sets X.
    PrecosPromocao precos(p.f);
    QCOMPARE(precos.DerivarPrecosPromocao(QStringLiteral("70000")).p[0], 93.5);
    QCOMPARE(precos.DerivarPrecosPromocao(QStringLiteral("60000")).p[0], 93.5);
    // Equal is not enough: X is 93.5 and the snapped price is also 93.5, so the price moves on to
    // the next standard price in the list, 100.
    QCOMPARE(precos.DerivarPrecosPromocao(QStringLiteral("70000")).p[0], 100.0);
    // A new save starts without X.
    QCOMPARE(PrecosPromocao(p.f).DerivarPrecosPromocao(QStringLiteral("70000")).p[0], 93.5);
}

// The factor scales the taxes in the cost. It is 1 from CAT 100 upwards and does not grow beyond
// that. Below 100 it is 0.5 when order and invoice values are equal; otherwise it depends on the
// price, here 80 × 1.4 / 200 = 0.56.
void TstPrecosPromocao::custoPromocao_data()
{
    QTest::addColumn<double>("cat");
    QTest::addColumn<double>("nf");
    QTest::addColumn<double>("pedido");
    QTest::addColumn<double>("fator");
    QTest::newRow("CAT 100: fator 1") << 100.0 << 80.0 << 70.0 << 1.0;
    QTest::newRow("CAT 120: fator 1") << 120.0 << 80.0 << 70.0 << 1.0;
    QTest::newRow("CAT abaixo de 100, pedido igual à nota: 0,5") << 99.0 << 80.0 << 80.0 << 0.5;
    QTest::newRow("CAT abaixo de 100: nota × 1,4 / P") << 80.0 << 80.0 << 70.0 << 80 * 1.4 / 200;
}

// All tax fields get distinct non-zero values, so a term that is dropped, swapped or scaled
// wrongly changes the sum.
void TstPrecosPromocao::custoPromocao()
{
    QFETCH(double, cat);
    QFETCH(double, nf);
    QFETCH(double, pedido);
    QFETCH(double, fator);
    Planilha p;
    TFormPrincipal &f = p.f;
    f.num(Campo::eCAT).setValor(cat);
    f.num(Campo::eNF).setValor(nf);
    f.num(Campo::ePedido).setValor(pedido);
    f.num(Campo::eValorFabrica).setValor(50);
    f.num(Campo::vIPI_Saida).setValor(4);
    f.num(Campo::eICMS_Saida).setValor(18);
    f.num(Campo::vICMS_Entrada).setValor(3);
    f.num(Campo::ePIS_Saida).setValor(1.65);
    f.num(Campo::vPIS_Entrada).setValor(1);
    f.num(Campo::eCofins_Saida).setValor(7.6);
    f.num(Campo::vCofins_Entrada).setValor(2);
    f.num(Campo::eIRPJ).setValor(1.2);
    f.num(Campo::eCSLL).setValor(1.08);
    f.num(Campo::ePREVIDENCIA).setValor(2);
    // P = 200 in table 60000 (expense 14 %, not scaled by the factor).
    const double P = 200;
    // The factory value, the expense and the input credits of 3, 1 and 2 are not scaled; every
    // other term is. Unscaled: 50 + 28 - 6 = 72. Scaled at factor 1: 67.06. The cost is therefore
    // 139.06 at factor 1, 105.53 at 0.5 and 109.55 at 0.56.
    const double esperado = 50 + 14 * P * 0.01 + P * 2 * 0.01 * fator + P * 1.2 * 0.01 * fator + P * 1.08 * 0.01 * fator
                            + 4 * fator + (P * 18 * 0.01 * fator - 3) + (P * 1.65 * 0.01 * fator - 1)
                            + (P * 7.6 * 0.01 * fator - 2);
    QVERIFY(std::fabs(PrecosPromocao(f).CustoPromocao(QStringLiteral("60000"), P) - esperado) < 1e-9);
}

void TstPrecosPromocao::custoComPrecoZeroFalha()
{
    Planilha p;
    // CAT below 100 together with different invoice and order values selects the factor that
    // divides by P. With CAT 100 or equal values the factor would not depend on P and the zero
    // price would not be reached as a divisor.
    p.f.num(Campo::eCAT).setValor(80);
    p.f.num(Campo::eNF).setValor(10);
    p.f.num(Campo::ePedido).setValor(12);
    QVERIFY_THROWS_EXCEPTION(EMathError, PrecosPromocao(p.f).CustoPromocao(QStringLiteral("50000"), 0));
}

// A price equal to its minimum passes. Only four prices are checked, so the arrays list four and
// the last two stay zero. Price 1 is held against the first minimum, price 2 against the second:
// 11 is above 10 but below 12 and is refused.
void TstPrecosPromocao::conferirPrecoMinimo_data()
{
    QTest::addColumn<bool>("marcado");
    QTest::addColumn<double>("m1");
    QTest::addColumn<double>("m2");
    QTest::addColumn<Precos>("precos");
    QTest::addColumn<QString>("mensagem");
    // The first arg call fills %1 with the price's number; the two-argument call then fills %2 and
    // %3 with the formatted amounts.
    const QString txt = QStringLiteral("O preço %1 da tabela 50.000 não pode ser menor que o preço mínimo: %2 < %3");
    QTest::newRow("acima dos mínimos") << true << 10.0 << 12.0 << Precos{10, 12, 12, 12} << QString();
    QTest::newRow("preço 1 abaixo") << true << 10.0 << 12.0 << Precos{9.99, 12, 12, 12} << txt.arg(1).arg("9,99", "10,00");
    QTest::newRow("preço 2 contra o mínimo 2") << true << 10.0 << 12.0 << Precos{10, 11, 12, 12} << txt.arg(2).arg("11,00", "12,00");
    // A second minimum of zero means it is not set, and the first takes its place: 9.50 is refused
    // against 10.00.
    QTest::newRow("preço 4, mínimo 2 zero vale o 1") << true << 10.0 << 0.0 << Precos{10, 10, 10, 9.5} << txt.arg(4).arg("9,50", "10,00");
    // Checks the number format of the message as well: point for thousands, comma and two
    // decimals.
    QTest::newRow("milhares") << true << 2000.0 << 0.0 << Precos{1234.5, 3000, 3000, 3000} << txt.arg(1).arg("1.234,50", "2.000,00");
    QTest::newRow("sem mínimos") << true << 0.0 << 0.0 << Precos{1, 1, 1, 1} << QString();
    QTest::newRow("Preço Mínimo desmarcado") << false << 10.0 << 12.0 << Precos{1, 1, 1, 1} << QString();
}

void TstPrecosPromocao::conferirPrecoMinimo()
{
    QFETCH(bool, marcado);
    QFETCH(double, m1);
    QFETCH(double, m2);
    QFETCH(Precos, precos);
    QFETCH(QString, mensagem);
    Planilha p;
    p.f.caixa(Campo::ePrecoMinimo).setChecked(marcado);
    p.f.produto.Preco_Minimo = m1;
    p.f.produto.Preco_Minimo2 = m2;
    QCOMPARE(PrecosPromocao(p.f).ConferirPrecoMinimo(QStringLiteral("50.000"), precos[0], precos[1], precos[2], precos[3]),
             mensagem.isEmpty());
    // A refusal shows exactly one dialog and an accepted set of prices shows none, so the return
    // value and the message cannot drift apart.
    QCOMPARE(p.d.textos(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
}

// The leading digit of the code selects the rate and the product's kind selects the row. The
// position in the list has to match the array of codes in calcularComissao.
void TstPrecosPromocao::calcularComissao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QList<double>>("taxas"); // codes 1000001, 5000001, 6000001, 7000001, 8000001, 9000001
    QTest::newRow("pneu") << "PNEU 90/90-18" << "PNEUS" << QList<double>{3, 0.5, 1, 1, 3, 3};
    QTest::newRow("bicicleta da classe BICICLETA") << "BICICLETA ARO 29" << "BICICLETAS" << QList<double>{3, 0.5, 1, 1, 3, 3};
    QTest::newRow("bicicleta da classe KIT") << "BICICLETA INFANTIL" << "KIT MONTAGEM" << QList<double>{3, 0.5, 1, 1, 3, 3};
    // The word in the name is not enough: without a BICICLETA or KIT class the product gets the
    // general rates.
    QTest::newRow("bicicleta de outra classe") << "BICICLETA ARO 29" << "ACESSORIOS" << QList<double>{5, 1, 3, 3, 5, 5};
    // The name holds both words. The last three rates, 2 instead of 1, 3 and 3, show that the
    // inner tube rule is the one applied.
    QTest::newRow("câmara vence o pneu") << "CAMARA PNEU 18" << "PNEUS" << QList<double>{3, 0.5, 1, 2, 2, 2};
    QTest::newRow("outro produto") << "RETROVISOR" << "ACESSORIOS" << QList<double>{5, 1, 3, 3, 5, 5};
    QTest::newRow("maiúsculas contam") << "pneu 90/90-18" << "PNEUS" << QList<double>{5, 1, 3, 3, 5, 5};
}

void TstPrecosPromocao::calcularComissao()
{
    QFETCH(QString, nome);
    QFETCH(QString, classe);
    QFETCH(QList<double>, taxas);
    const int codigos[] = {1000001, 5000001, 6000001, 7000001, 8000001, 9000001};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(GravadorProduto::CalcularComissao(codigos[i], nome, classe), taxas[i]);
}

// The seventh rate belongs to a text that names no table. It ignores group 1: the result is 17, or
// 10 for a used bicycle.
void TstPrecosPromocao::percentualDespesa_data()
{
    QTest::addColumn<bool>("usada");
    QTest::addColumn<bool>("grupo1");
    QTest::addColumn<QList<double>>("taxas"); // NORMAL, 50000 .. 90000, another text
    QTest::newRow("outro produto") << false << false << QList<double>{17, 13, 14, 15, 16, 17, 17};
    QTest::newRow("bicicleta usada") << true << false << QList<double>{10, 10, 10, 10, 10, 10, 10};
    QTest::newRow("grupo 1") << false << true << QList<double>{15, 10, 12, 13, 13, 14, 17};
    // For the named tables the group 1 rates win over the flat 10 of a used bicycle.
    QTest::newRow("bicicleta usada do grupo 1") << true << true << QList<double>{15, 10, 12, 13, 13, 14, 10};
}

void TstPrecosPromocao::percentualDespesa()
{
    QFETCH(bool, usada);
    QFETCH(bool, grupo1);
    QFETCH(QList<double>, taxas);
    Planilha p;
    p.f.atributos.FlagBicicletaUsada = usada;
    p.f.atributos.FlagBicicleta = grupo1;
    EditNumero &despesas = p.f.num(Campo::eDespesas);
    // Unlocked on purpose, so that the lock asserted after the loop can only come from
    // PercentualDespesa.
    despesas.setReadOnly(false);
    despesas.setTabStop(true);
    const char *const tabelas[] = {"NORMAL", "50000", "60000", "70000", "80000", "90000", "INDICAR"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(GravadorProduto(p.f).PercentualDespesa(QLatin1String(tabelas[i])), taxas[i]);
    // The rule sets the expenses: the field is locked.
    QVERIFY(despesas.readOnly());
    QVERIFY(!despesas.tabStop());
    QCOMPARE(despesas.cor(), Cor::CinzaClaro);
}

// The Q_OBJECT class is declared in this .cpp and not in a header, so its moc file has to be
// included at the end; the same holds for the other test programs.
QTEST_MAIN(TstPrecosPromocao)
#include "tst_precospromocao.moc"
