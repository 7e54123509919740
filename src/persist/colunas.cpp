/*
 * Pairs a row's values with its column table purely by position: value i belongs to column i. Both
 * lookups therefore check the sizes first, through conferir, and a mismatch throws
 * std::logic_error before any value is used.
 */
#include "persist/colunas.h"

#include <stdexcept>

namespace ColunasLinha {

QString nomeTipo(TipoColuna tipo)
{
    switch (tipo) {
    case TipoColuna::Inteiro: return QStringLiteral("integer");
    case TipoColuna::Real: return QStringLiteral("float");
    case TipoColuna::Texto: return QStringLiteral("text");
    case TipoColuna::Hora: return QStringLiteral("time");
    case TipoColuna::DataHora: return QStringLiteral("timestamp");
    }
    // Reached only by a value outside the enum; the result is then a null QString.
    return QString();
}

namespace {

void conferir(const Colunas &colunas, const ValoresLinha &linha)
{
    if (linha.size() != colunas.size())
        throw std::logic_error("a row of " + std::to_string(linha.size()) + " values for "
                               + std::to_string(colunas.size()) + " columns");
}

} // namespace

// The result refers into linha, so it is valid only while that row lives unchanged. Names are
// compared with case.
const QVariant &valor(const Colunas &colunas, const ValoresLinha &linha, const char *coluna)
{
    conferir(colunas, linha);
    for (std::size_t i = 0; i < colunas.size(); ++i)
        if (qstrcmp(colunas[i].nome, coluna) == 0)
            return linha[i];
    throw std::logic_error(std::string("no column ") + coluna);
}

std::vector<std::pair<QString, QVariant>> parametros(const Colunas &colunas, const ValoresLinha &linha)
{
    conferir(colunas, linha);
    std::vector<std::pair<QString, QVariant>> p;
    for (std::size_t i = 0; i < colunas.size(); ++i)
        p.emplace_back(colunas[i].nomeColuna(), linha[i]);
    return p;
}

} // namespace ColunasLinha
