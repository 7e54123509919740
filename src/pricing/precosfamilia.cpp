#include "pricing/precosfamilia.h"
#include "stores/parconsulta.h"

std::vector<PrecoFamilia> PrecosFamilia::Regulares(int referencia)
{
    return ler("select Codigo, Dunmir1 as preco1, Dunmir2 as preco2 from Produtos "
               "where Codigo_Referencia = :referencia",
               referencia);
}

std::vector<PrecoFamilia> PrecosFamilia::ForaDoEstado(int referencia)
{
    return ler("select Codigo, Pradolino1 as preco1, Pradolino2 as preco2 from Produtos "
               "where Codigo_Referencia = :referencia",
               referencia);
}

std::vector<PrecoFamilia> PrecosFamilia::ler(const char *sql, int referencia)
{
    std::vector<PrecoFamilia> membros;
    for (const Registro &r : q_.selecionar(QLatin1String(sql), {{QStringLiteral("referencia"), referencia}}))
        membros.push_back({r.value(QStringLiteral("CODIGO")).toInt(), r.value(QStringLiteral("PRECO1")).toDouble(),
                           r.value(QStringLiteral("PRECO2")).toDouble()});
    return membros;
}
