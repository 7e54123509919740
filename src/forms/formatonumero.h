#pragma once
// Numbers as the worksheet shows them: pt-BR, decimal comma, "." between thousands in
// money fields. Rounding happens on the decimal value a person sees (2.675 shows 2,68),
// so it starts from the shortest decimal text of the double, never from x*100+0.5.
#include <QString>

namespace FormatoNumero {

// The rounding of a field write: Arredondamento::decimalMeioLongeDoZero, the rule formatar
// shows numbers by.
double arredondar(double valor, int decimais);

// "1.234,57" (milhares) or "1234,57". Decimals 0 gives a whole number without comma.
QString formatar(double valor, int decimais, bool milhares = false);

// Reads what formatar writes, and what a person types: "1.234,5", "12,5", "-3", "12.5"
// (a single point without a comma counts as a decimal point). Empty or "-" is 0.
// Anything else throws EConvertError with the message "'<texto>' is not a valid floating point value".
double ler(const QString &texto);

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
