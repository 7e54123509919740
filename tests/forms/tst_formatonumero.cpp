// Number texts as the worksheet shows and reads them.
#include "common/erros.h"
#include "forms/formatonumero.h"

#include <QtTest>

// Pins the text and number conversions of FormatoNumero to exact results. Qt Test runs each slot
// that has a "_data" twin once per row of the table the twin fills, and the slot fetches the row's
// cells by column name. Slots without a twin run once and hold their cases inline. The slots share
// no state, so their order does not matter. The tables cover writing, rounding, lenient reading
// with ler, strict reading with lerEstrito and the short text, while integers and non-finite
// values are checked directly.
class TstFormatoNumero : public QObject {
    Q_OBJECT

private slots:
    void formatar_data();
    void formatar();
    void arredondar_data();
    void arredondar();
    void ler_data();
    void ler();
    void lerRecusa_data();
    void lerRecusa();
    void formatarRecusaInfinito();
    void inteiros();
    void lerEstrito_data();
    void lerEstrito();
    void textoCurto_data();
    void textoCurto();
};

void TstFormatoNumero::formatar_data()
{
    // Column names and types must match the QFETCH lines in formatar; a mismatch shows up only
    // when the test runs, not when it compiles.
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<bool>("milhares");
    QTest::addColumn<QString>("texto");

    // Halves go away from zero on the decimal value a person sees, not on the binary one.
    QTest::newRow("2.675 shows 2,68") << 2.675 << 2 << false << "2,68";
    // The double nearest 1.005 lies slightly below it, so rounding the binary value would give
    // 1,00.
    QTest::newRow("1.005 shows 1,01") << 1.005 << 2 << false << "1,01";
    QTest::newRow("-2.675 shows -2,68") << -2.675 << 2 << false << "-2,68";
    QTest::newRow("value field 4 decimals") << 1.23456 << 4 << false << "1,2346";
    QTest::newRow("below half") << 1.23454 << 4 << false << "1,2345";
    QTest::newRow("thousands") << 1234.56 << 2 << true << "1.234,56";
    QTest::newRow("millions") << 1234567.891 << 3 << true << "1.234.567,891";
    QTest::newRow("negative thousands") << -1234.5 << 2 << true << "-1.234,50";
    QTest::newRow("no thousands asked") << 1234.56 << 2 << false << "1234,56";
    // Grouping has to follow rounding: 999.995 has three integer digits, but rounds to 1000.00,
    // which needs a separator.
    QTest::newRow("carry into a new group") << 999.995 << 2 << true << "1.000,00";
    QTest::newRow("carry through nines") << 9.9999 << 2 << false << "10,00";
    QTest::newRow("padded decimals") << 12.5 << 2 << false << "12,50";
    QTest::newRow("half a cent") << 0.005 << 2 << false << "0,01";
    QTest::newRow("small value rounds to zero") << 0.0049 << 2 << false << "0,00";
    // The sign has to be decided after rounding, since -0.001 is negative but its two-decimal text
    // is not.
    QTest::newRow("negative rounding to zero has no sign") << -0.001 << 2 << false << "0,00";
    // Negative zero compares equal to zero yet carries a sign bit, which must not reach the text.
    QTest::newRow("negative zero") << -0.0 << 2 << false << "0,00";
    QTest::newRow("tiny") << 1e-9 << 4 << false << "0,0000";
    // With no decimals the comma goes too. 12.5 is an exact half, so rounding to even would give
    // 12.
    QTest::newRow("whole number") << 12.5 << 0 << false << "13";
    QTest::newRow("whole number thousands") << 1234567.0 << 0 << true << "1.234.567";
    QTest::newRow("zero") << 0.0 << 2 << true << "0,00";
    // The integer part exceeds 32 bits, so going through an int would spoil it.
    QTest::newRow("large") << 12345678901.25 << 2 << true << "12.345.678.901,25";
}

void TstFormatoNumero::formatar()
{
    QFETCH(double, valor);
    QFETCH(int, decimais);
    QFETCH(bool, milhares);
    QFETCH(QString, texto);
    QCOMPARE(FormatoNumero::formatar(valor, decimais, milhares), texto);
}

void TstFormatoNumero::arredondar_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<double>("esperado");

    QTest::newRow("2.675") << 2.675 << 2 << 2.68;
    QTest::newRow("1.23456") << 1.23456 << 4 << 1.2346;
    // -0.125 is exact in binary, a true tie: away from zero gives -0.13, to even would give -0.12.
    QTest::newRow("-0.125") << -0.125 << 2 << -0.13;
    // Rounding must happen in one step; going through 1.005 first would end at 1.01.
    QTest::newRow("1.0049999") << 1.0049999 << 2 << 1.0;
    QTest::newRow("0 decimals") << 2.5 << 0 << 3.0;
    QTest::newRow("already rounded") << 10.9 << 2 << 10.9;
}

void TstFormatoNumero::arredondar()
{
    QFETCH(double, valor);
    QFETCH(int, decimais);
    QFETCH(double, esperado);
    // The result must be the very double the text reads back as, or later sums drift.
    const double r = FormatoNumero::arredondar(valor, decimais);
    // Compared with == because QCOMPARE on doubles accepts a small relative difference. Seventeen
    // digits tell any two doubles apart in the failure message.
    QVERIFY2(r == esperado, qPrintable(QString::number(r, 'g', 17)));
}

void TstFormatoNumero::ler_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");

    QTest::newRow("decimal comma") << "12,5" << 12.5;
    QTest::newRow("thousands and comma") << "1.234,56" << 1234.56;
    QTest::newRow("millions") << "1.234.567,891" << 1234567.891;
    // A single point followed by one digit is a decimal point here, while the next row's repeated
    // points are dropped as separators.
    QTest::newRow("typed point") << "12.5" << 12.5;
    QTest::newRow("several points are separators") << "1.234.567" << 1234567.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("negative with comma") << "-1.234,50" << -1234.5;
    // Empty, blank and lone minus texts read as zero instead of throwing; lerEstrito refuses the
    // empty text and the lone minus.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks") << "   " << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("surrounding blanks") << " 7,25 " << 7.25;
    QTest::newRow("trailing comma") << "12," << 12.0;
}

void TstFormatoNumero::ler()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QCOMPARE(FormatoNumero::ler(texto), valor);
}

void TstFormatoNumero::lerRecusa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("letters") << "abc";
    QTest::newRow("two commas") << "1,2,3";
    QTest::newRow("digits and letters") << "12a";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("not a number") << "nan";
}

void TstFormatoNumero::lerRecusa()
{
    QFETCH(QString, texto);
    try {
        FormatoNumero::ler(texto);
        // Reached only when ler returns; the expected path leaves through the catch, which also
        // checks that the message quotes the text.
        QFAIL("read an unreadable number");
    } catch (const EConvertError &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("'%1' is not a valid floating point value").arg(texto));
    }
}

void TstFormatoNumero::formatarRecusaInfinito()
{
    // A division by zero must not reach a field as a text.
    QVERIFY_THROWS_EXCEPTION(EMathError, FormatoNumero::formatar(std::numeric_limits<double>::infinity(), 2));
    QVERIFY_THROWS_EXCEPTION(EMathError, FormatoNumero::formatar(std::nan(""), 2));
}

void TstFormatoNumero::inteiros()
{
    // The fraction is cut toward zero: -12,75 gives -12, where rounding down would give -13.
    QCOMPARE(FormatoNumero::lerInteiro(QStringLiteral("12,75")), 12);
    QCOMPARE(FormatoNumero::lerInteiro(QStringLiteral("-12,75")), -12);
    QVERIFY_THROWS_EXCEPTION(EConvertError, FormatoNumero::lerInteiro(QStringLiteral("x")));
    // The integer range holds to its ends; beyond them the number is refused, never wrapped.
    QCOMPARE(FormatoNumero::lerInteiro(QStringLiteral("2147483647,9")), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type than the result compared.
    QCOMPARE(FormatoNumero::lerInteiro(QStringLiteral("-2147483648")), -2147483647 - 1);
    // The first two are one step past either end of the range.
    for (const char *grande : {"2147483648", "-2147483649", "99999999999"}) {
        try {
            FormatoNumero::lerInteiro(QString::fromUtf8(grande));
            QFAIL(grande);
        } catch (const EConvertError &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(grande)));
        }
    }

    // paraInteiro is stricter than lerInteiro: "12,5" is refused instead of cut, and so are
    // surrounding blanks and the empty text.
    QCOMPARE(FormatoNumero::paraInteiro(QStringLiteral("1234567")), 1234567);
    for (const char *ruim : {"", " 1234567", "1234567 ", "12,5", "abc"}) {
        try {
            FormatoNumero::paraInteiro(QString::fromUtf8(ruim));
            QFAIL(ruim);
        } catch (const EConvertError &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(ruim)));
        }
    }
    QCOMPARE(FormatoNumero::paraInteiroOu(QStringLiteral("abc"), -1), -1);
    QCOMPARE(FormatoNumero::paraInteiroOu(QStringLiteral("42"), -1), 42);

    // Zero, negative, null and unreadable texts all answer false, without an exception.
    QVERIFY(FormatoNumero::inteiroPositivo(QStringLiteral("1")));
    QVERIFY(!FormatoNumero::inteiroPositivo(QStringLiteral("0")));
    QVERIFY(!FormatoNumero::inteiroPositivo(QStringLiteral("-5")));
    QVERIFY(!FormatoNumero::inteiroPositivo(QString()));
    QVERIFY(!FormatoNumero::inteiroPositivo(QStringLiteral("12a")));

    // Codes beyond an INTEGER column.
    QVERIFY(FormatoNumero::inteiroForaDaFaixa(QStringLiteral("4295967297")));
    QVERIFY(FormatoNumero::inteiroForaDaFaixa(QStringLiteral("-2147483649")));
    QVERIFY(!FormatoNumero::inteiroForaDaFaixa(QStringLiteral("2147483647")));
    // False does not mean the text is a valid integer: unreadable and null texts are not out of
    // range either.
    QVERIFY(!FormatoNumero::inteiroForaDaFaixa(QStringLiteral("12a")));
    QVERIFY(!FormatoNumero::inteiroForaDaFaixa(QString()));
}

QTEST_GUILESS_MAIN(TstFormatoNumero)
#include "tst_formatonumero.moc"

void TstFormatoNumero::lerEstrito_data()
{
    // Refused: null.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariant>("valor");
    QTest::newRow("inteiro") << "1234" << QVariant(1234.0);
    QTest::newRow("milhar") << "1.234" << QVariant(1234.0);
    QTest::newRow("milhões e centavos") << "1.234.567,89" << QVariant(1234567.89);
    QTest::newRow("vírgula") << "12,5" << QVariant(12.5);
    QTest::newRow("zero vírgula") << "0,05" << QVariant(0.05);
    QTest::newRow("negativo") << "-1.234,50" << QVariant(-1234.5);
    QTest::newRow("espaços em volta") << " 7,25 " << QVariant(7.25);
    // Strict reading takes points only as thousands separators, so the two digits after this one
    // make it invalid, while ler reads "12.5" as 12.5.
    QTest::newRow("ponto decimal") << "12.50" << QVariant();
    QTest::newRow("grupos de um") << "1.2.3" << QVariant();
    QTest::newRow("grupo de quatro") << "1.2345" << QVariant();
    // Merely dropping the point would turn this into 123.
    QTest::newRow("milhar com zero à frente") << "0.123" << QVariant();
    QTest::newRow("ponto depois da vírgula") << "1,234.5" << QVariant();
    QTest::newRow("duas vírgulas") << "1,2,3" << QVariant();
    QTest::newRow("vírgula no fim") << "12," << QVariant();
    QTest::newRow("vírgula no início") << ",5" << QVariant();
    QTest::newRow("traço") << "-" << QVariant();
    QTest::newRow("vazio") << "" << QVariant();
    QTest::newRow("letras") << "abc" << QVariant();
    QTest::newRow("expoente") << "1e5" << QVariant();
    QTest::newRow("sinal de mais") << "+5" << QVariant();
    // Four hundred nines exceed the largest double, about 1.8e308, so the text is refused although
    // it is all digits.
    QTest::newRow("fora de double") << QString(400, QLatin1Char('9')) << QVariant();
}

void TstFormatoNumero::lerEstrito()
{
    QFETCH(QString, texto);
    QFETCH(QVariant, valor);
    const std::optional<double> lido = FormatoNumero::lerEstrito(texto);
    // A mismatch ends the slot here, so the value is compared only when a number was both expected
    // and read.
    QCOMPARE(lido.has_value(), !valor.isNull());
    if (lido)
        QCOMPARE(*lido, valor.toDouble());
}

void TstFormatoNumero::textoCurto_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("inteiro") << 100000.0 << "100000";
    // Large and small values are written out in full, never with an exponent; 1e21 is exact as a
    // double.
    QTest::newRow("grande") << 1e21 << "1000000000000000000000";
    QTest::newRow("decimal") << 1.5 << "1,5";
    QTest::newRow("pequeno") << 0.0000015 << "0,0000015";
    QTest::newRow("sem ruído binário") << 0.1 << "0,1";
    QTest::newRow("negativo") << -2.25 << "-2,25";
    QTest::newRow("zero") << 0.0 << "0";
}

void TstFormatoNumero::textoCurto()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(FormatoNumero::textoCurto(valor), texto);
}
