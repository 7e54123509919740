/*
 * Pairs a row's values with the column table that describes them, purely by position. valor finds
 * one value by its column's name, and parametros turns the whole row into named parameters. Both
 * go through conferir first, so a row of the wrong length throws before it is indexed.
 */
#include "persist/colunas.h"

#include <map>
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
    return QString();
}

namespace {

// The check is on length alone; putting the values in table order is the caller's duty.
void conferir(const Colunas &colunas, const ValoresLinha &linha)
{
    if (linha.size() != colunas.size())
        throw std::logic_error("a row of " + std::to_string(linha.size()) + " values for "
                               + std::to_string(colunas.size()) + " columns");
}

} // namespace

// The reference returned points into linha, so it must not be kept longer than that row.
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
    // Each table's names made into texts once: a save writes the same tables item after
    // item. Checked against the table, which may be another one at the same address.
    thread_local std::map<const Colunas *, std::vector<QString>> feitos;
    // A table met for the first time gets an empty list here, which differs in size from its
    // columns and so is filled below. Being thread_local, the cache needs no lock.
    std::vector<QString> &nomes = feitos[&colunas];
    bool mesmos = nomes.size() == colunas.size();
    for (std::size_t i = 0; mesmos && i < colunas.size(); ++i)
        mesmos = nomes[i] == QLatin1String(colunas[i].nome);
    if (!mesmos) {
        nomes.clear();
        for (const Coluna &c : colunas)
            nomes.push_back(c.nomeColuna());
    }
    std::vector<std::pair<QString, QVariant>> p;
    p.reserve(colunas.size());
    for (std::size_t i = 0; i < colunas.size(); ++i)
        p.emplace_back(nomes[i], linha[i]);
    return p;
}

} // namespace ColunasLinha
