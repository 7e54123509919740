/*
 * Turns doubles into pt-BR number text and back. formatar and escrever take one rounded decimal
 * from Arredondamento, as a sign and a string of digits, and textoArredondado lays it out, so
 * escrever's text and value cannot disagree. Of the readers, some throw on bad text and others
 * answer with no value, a fallback or false.
 */
#include "forms/formatonumero.h"
#include "common/arredondamento.h"
#include "common/erros.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The text built in one buffer: the sign, the whole part (grouped by three with "." in
// money fields), the decimal comma and the decimals.
QString textoArredondado(const Arredondamento::Escalado &e, int decimais, bool milhares)
{
    const std::string &d = e.digitos;
    const int zeros = std::max(0, decimais + 1 - int(d.size())); // leading zeros: "0,05" from "5"
    // "1234567" with 2 decimals has 5 whole digits; grouped, a point goes in where 3 remain,
    // giving "12.345,67".
    const int inteiros = int(d.size()) + zeros - decimais;
    std::string t;
    t.reserve(std::size_t(inteiros + inteiros / 3 + decimais + 3));
    if (e.negativo)
        t += '-';
    // Reads the digits as if the leading zeros stood before them, so both loops below count
    // positions from 0.
    const auto digito = [&](int i) { return i < zeros ? '0' : d[std::size_t(i - zeros)]; };
    for (int i = 0; i < inteiros; ++i) {
        if (milhares && i > 0 && (inteiros - i) % 3 == 0)
            t += '.';
        t += digito(i);
    }
    if (decimais > 0) {
        t += ',';
        for (int i = inteiros; i < inteiros + decimais; ++i)
            t += digito(i);
    }
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

} // namespace

namespace FormatoNumero {

double arredondar(double valor, int decimais) { return Arredondamento::decimalMeioLongeDoZero(valor, decimais); }

QString formatar(double valor, int decimais, bool milhares)
{
    return textoArredondado(Arredondamento::decimalMeioLongeDoZeroEscalado(valor, decimais), decimais, milhares);
}

Escrito escrever(double valor, int decimais, bool milhares)
{
    const Arredondamento::Escalado e = Arredondamento::decimalMeioLongeDoZeroEscalado(valor, decimais);
    return {textoArredondado(e, decimais, milhares), Arredondamento::valorEscalado(e, decimais)};
}

double ler(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("-"))
        return 0.0;
    QString c = t;
    if (c.contains(QLatin1Char(','))) {
        c.remove(QLatin1Char('.'));          // thousands separators
        c.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (c.count(QLatin1Char('.')) > 1) {
        c.remove(QLatin1Char('.'));
    }
    // A single point without a comma is a decimal point that was typed as such.
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
    return v;
}

std::optional<double> lerEstrito(const QString &texto)
{
    // Groups of three only after a first group that does not start with 0 ("0.123" is no number).
    static const QRegularExpression numero(QStringLiteral("^-?(\\d+|[1-9]\\d{0,2}(\\.\\d{3})+)(,\\d+)?$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern has proved that each point separates a group, so dropping them cannot change the
    // value.
    const double v = QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Hundreds of digits match the pattern and still exceed a double.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString textoCurto(double valor)
{
    if (!std::isfinite(valor))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    // Fixed notation without a precision is the shortest text that reads back exactly.
    char buf[400];
    // The longest fixed text of a double, a tiny negative one, takes under 330 characters, so the
    // buffer holds any of them.
    const auto fim = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed).ptr;
    return QString::fromLatin1(buf, static_cast<int>(fim - buf)).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool inteiroForaDaFaixa(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^-?\\d+$"));
    // Once only digits are left, toInt can fail for range alone: "2147483648" gives true,
    // "2147483647" and "12a" false.
    if (!digitos.match(texto).hasMatch())
        return false;
    bool ok = false;
    texto.toInt(&ok);
    return !ok;
}

int lerInteiro(const QString &texto) { return parteInteira(ler(texto), texto); }

int parteInteira(double valor, const QString &texto)
{
    const double inteiro = std::trunc(valor);
    // Written as a negation so that NaN, which fails both comparisons, throws too. It must precede
    // the cast, which is undefined beyond the range.
    if (!(inteiro >= std::numeric_limits<int>::min() && inteiro <= std::numeric_limits<int>::max()))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return static_cast<int>(inteiro);
}

int paraInteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    // toInt skips surrounding blanks, so " 12" is caught by the comparison with the trimmed text.
    if (!ok || texto.trimmed() != texto || texto.isEmpty())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return v;
}

int paraInteiroOu(const QString &texto, int padrao)
{
    bool ok = false;
    // "12,5" and numbers beyond 32 bits also give the fallback.
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : padrao;
}

bool inteiroPositivo(const QString &texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    return ok && v > 0;
}

} // namespace FormatoNumero
