/*
 * Reads the codes and first two prices of a product family, regular or out-of-state, through one
 * shared reader.
 */
#include "pricing/precosfamilia.h"
#include "stores/parconsulta.h"

namespace {

// Both statements name their prices preco1 and preco2, which lets ler handle either result.
const char *const SqlRegulares = "select Codigo, Dunmir1 as preco1, Dunmir2 as preco2 from Produtos "
                                 "where Codigo_Referencia = :referencia";
const char *const SqlForaDoEstado = "select Codigo, Pradolino1 as preco1, Pradolino2 as preco2 from Produtos "
                                    "where Codigo_Referencia = :referencia";

} // namespace

std::vector<PrecoFamilia> PrecosFamilia::Regulares(int referencia) { return ler(SqlRegulares, referencia); }

std::vector<PrecoFamilia> PrecosFamilia::ForaDoEstado(int referencia) { return ler(SqlForaDoEstado, referencia); }

QStringList PrecosFamilia::comandos() { return {QLatin1String(SqlRegulares), QLatin1String(SqlForaDoEstado)}; }

std::vector<PrecoFamilia> PrecosFamilia::ler(const char *sql, int referencia)
{
    std::vector<PrecoFamilia> membros;
    // Firebird returns unquoted column names in upper case, hence the keys. A reference without
    // products gives an empty vector.
    for (const Registro &r : q_.selecionar(QLatin1String(sql), {{QStringLiteral("referencia"), referencia}}))
        membros.push_back({r.value(QStringLiteral("CODIGO")).toInt(), r.value(QStringLiteral("PRECO1")).toDouble(),
                           r.value(QStringLiteral("PRECO2")).toDouble()});
    return membros;
}
