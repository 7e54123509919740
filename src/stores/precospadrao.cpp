#include "stores/precospadrao.h"
#include "stores/parconsulta.h"

#include "stores/registro.h"

namespace PrecosPadrao {

std::vector<double> Ler(ParConsulta &q)
{
    std::vector<double> lista;
    for (const Registro &r : q.selecionar(QStringLiteral("SELECT DISTINCT VALOR FROM VALORES_PADRAO ORDER BY VALOR"))) {
        const QVariant v = r.value(0);
        if (!v.isNull())
            lista.push_back(v.toDouble());
    }
    return lista;
}

} // namespace PrecosPadrao
