#include "stores/precospadrao.h"
#include "stores/parconsulta.h"

#include "stores/registro.h"

namespace {

const char *const SqlValores =
    "SELECT DISTINCT VALOR FROM VALORES_PADRAO ORDER BY VALOR";

} // namespace

namespace PrecosPadrao {

std::vector<double> Ler(ParConsulta &q)
{
    std::vector<double> lista;
    for (const Registro &r : q.selecionar(QLatin1String(SqlValores))) {
        const QVariant v = r.value(0);
        if (!v.isNull())
            lista.push_back(v.toDouble());
    }
    return lista;
}

} // namespace PrecosPadrao

QStringList PrecosPadrao::comandos()
{
    return {QLatin1String(SqlValores)};
}
