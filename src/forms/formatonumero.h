#pragma once
// Numbers as the worksheet shows them: pt-BR, decimal comma, "." between thousands in
// money fields. Rounding happens on the decimal value a person sees (2.675 shows 2,68),
// so it starts from the shortest decimal text of the double, never from x*100+0.5.
#include <QString>
#include <optional>

namespace FormatoNumero {

// The rounding of a field write: Arredondamento::decimalMeioLongeDoZero, the rule formatar
// shows numbers by.
double arredondar(double valor, int decimais);

// "1.234,57" (milhares) or "1234,57". Decimals 0 gives a whole number without comma.
QString formatar(double valor, int decimais, bool milhares = false);
// formatar's text with the value ler reads back from it, from one rounding (no value only
// for digits beyond the range of a double).
struct Escrito {
    QString texto;
    std::optional<double> valor;
};
Escrito escrever(double valor, int decimais, bool milhares);

// Reads what formatar writes, and what a person types: "1.234,5", "12,5", "-3", "12.5"
// (a single point without a comma counts as a decimal point). Empty or "-" is 0.
// Anything else throws EConvertError with the message "'<texto>' is not a valid floating point value".
double ler(const QString &texto);

// Strict pt-BR reading of a number written as a text elsewhere (a workbook's text cell):
// "," is the only decimal mark and "." only separates whole groups of three digits
// ("1.234", "1.234,50", "-12,5", blanks around allowed). Anything else, "12.50", "1.2.3",
// "-" or an empty text included, gives no value.
std::optional<double> lerEstrito(const QString &texto);

// The shortest decimal text that reads back as the same double, with the decimal comma
// and never an exponent: 100000 gives "100000", 0.0000015 gives "0,0000015".
QString textoCurto(double valor);

// A text of decimal digits, with an optional leading "-", that no 32-bit integer holds
// (a code beyond the range of an INTEGER column).
bool inteiroForaDaFaixa(const QString &texto);

// The whole number before the decimal comma ("12,75" gives 12); throws EConvertError otherwise.
int lerInteiro(const QString &texto);
// The whole part of a value read from `texto`; a value beyond the integer range throws
// EConvertError "'<texto>' is not a valid integer value" instead of wrapping around.
int parteInteira(double valor, const QString &texto);

// Strict integer conversion of a text (surrounding blanks not allowed), as the host language's
// StrToInt: throws EConvertError "'<texto>' is not a valid integer value".
int paraInteiro(const QString &texto);
// Lenient form: the integer, or the fallback when the text is not one.
int paraInteiroOu(const QString &texto, int padrao);
// True when the text is an integer greater than 0.
bool inteiroPositivo(const QString &texto);

} // namespace FormatoNumero
