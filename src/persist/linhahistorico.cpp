#include "persist/linhahistorico.h"
#include "stores/parconsulta.h"

#include <QStringList>

namespace LinhaHistorico {

const Colunas &colunas()
{
    using T = TipoColuna;
    using F = Fonte;
    // clang-format off
    static const Colunas c{
        {"Codigo_Referencia", T::Inteiro, F::Gravacao},
        {"Loja", T::Texto, F::Fixo, "QUILMAR"},
        {"Data", T::DataHora, F::Gravacao},
        {"Hora", T::Hora, F::Gravacao},
        {"Usuario", T::Texto, F::Gravacao},
        {"Dt_Entrada", T::DataHora, F::Data, "eDataEntrada"},
        {"Nota_Fiscal", T::Real, F::Campo, "eNF"},
        {"IPI", T::Real, F::Campo, "eIPI_Entrada"},
        {"Frete", T::Real, F::Campo, "eFrete"},
        {"Pedido", T::Real, F::Campo, "ePedido"},
        {"Vlr_Frete", T::Real, F::Campo, "vFrete"},
        {"ICM_Entrada", T::Real, F::Campo, "eICMS_Entrada"},
        {"CAT", T::Inteiro, F::Inteiro, "eCAT"},
        {"ICM_Saida", T::Real, F::Campo, "eICMS_Saida"},
        {"Despesa", T::Real, F::Gravacao},
        {"Vlr_Despesa", T::Real, F::Campo, "vDespesas"},
        {"Custo_Saida", T::Real, F::Gravacao},
        {"Lucro", T::Real, F::Gravacao},
        {"Vlr_AVista", T::Real, F::Gravacao},
        {"Vlr_30dd", T::Real, F::Gravacao},
        {"Vlr_3060dd", T::Real, F::Gravacao},
        {"Vlr_306090dd", T::Real, F::Gravacao},
        {"Vlr_BALCAO1", T::Real, F::Gravacao},
        {"Vlr_BALCAO2", T::Real, F::Gravacao},
        {"Lancado", T::Texto, F::Fixo, "SIM"},
        {"Vlr_IPI", T::Real, F::Campo, "vIPI_Entrada"},
        {"Vlr_ICME", T::Real, F::Campo, "vICMS_Entrada"},
        {"Substituicao", T::Real, F::Campo, "eSubstituicao"},
        {"Valor_Fabrica", T::Real, F::Campo, "eValorFabrica"},
        {"Vlr_Filial", T::Real, F::Campo, "eFilial"},
        {"Vlr_ICMS", T::Real, F::Campo, "vICMS_Saida"},
        {"Codigo", T::Inteiro, F::Gravacao},
        {"Vlr_Financeiro", T::Real, F::Campo, "vSubstituicao"},
        {"IPI_Saida", T::Real, F::Campo, "eIPI_Saida"},
        {"Vlr_IPI_Saida", T::Real, F::Campo, "vIPI_Saida"},
        {"dola_negociado", T::Real, F::Cotacao, "eDolarNegociado"},
        {"dola_calculado", T::Real, F::Cotacao, "eDolarCalculado"},
        {"dola_pago", T::Real, F::Cotacao, "eDolarPago"},
        {"dola_recalculado", T::Real, F::Cotacao, "eDolarRecalculado"},
        {"dola_dt_negociado", T::DataHora, F::Cotacao, "eDtDolarNegociado"},
        {"dola_dt_calculado", T::DataHora, F::Cotacao, "eDtDolarCalculado"},
        {"dola_dt_pago", T::DataHora, F::Cotacao, "eDtDolarPago"},
        {"dola_dt_recalculado", T::DataHora, F::Cotacao, "eDtDolarRecalculado"},
        {"novo_calculo", T::Texto, F::Fixo, "S"},
        {"calculo_lote", T::Texto, F::Gravacao},
        {"arquivo", T::Texto, F::Gravacao},
        {"irpj", T::Real, F::Campo, "eIRPJ"},
        {"vlr_irpj", T::Real, F::Campo, "vIRPJ"},
        {"csll", T::Real, F::Campo, "eCSLL"},
        {"vlr_csll", T::Real, F::Campo, "vCSLL"},
        {"previdencia", T::Real, F::Campo, "ePREVIDENCIA"},
        {"vlr_previdencia", T::Real, F::Campo, "vPrevidencia"},
        {"Pis", T::Real, F::Campo, "ePIS_Entrada"},
        {"Vlr_PIS", T::Real, F::Campo, "vPIS_Entrada"},
        {"Pis_Saida", T::Real, F::Campo, "ePIS_Saida"},
        {"vlr_Pis_Saida", T::Real, F::Campo, "vPIS_Saida"},
        {"Cofins", T::Real, F::Campo, "eCofins_Entrada"},
        {"Vlr_Cofins", T::Real, F::Campo, "vCofins_Entrada"},
        {"Cofins_Saida", T::Real, F::Campo, "eCofins_Saida"},
        {"Vlr_Cofins_Saida", T::Real, F::Meio4, "vCofins_Saida"},
        {"FGTS", T::Real, F::Campo, "eFGTS"},
        {"Vlr_FGTS", T::Real, F::Meio4, "vFGTS"},
        {"ST_Pago", T::Texto, F::Marca, "eSTPago"},
        {"ICMS_Pago", T::Texto, F::Marca, "eIcmsPago"},
    };
    // clang-format on
    return c;
}

} // namespace LinhaHistorico

void EscritaHistorico::Gravar(const ValoresLinha &linha)
{
    const Colunas &colunas = LinhaHistorico::colunas();
    if (ColunasLinha::valor(colunas, linha, "Codigo").toInt() == 0)
        return;
    QStringList nomes, parametros;
    for (const Coluna &c : colunas) {
        nomes << c.nomeColuna();
        parametros << QLatin1Char(':') + c.nomeColuna();
    }
    q_.executar(QStringLiteral("Update or Insert Into Calculo (") + nomes.join(QStringLiteral(", "))
                    + QStringLiteral(") Values (") + parametros.join(QStringLiteral(", "))
                    + QStringLiteral(") MATCHING (codigo)"),
                ColunasLinha::parametros(colunas, linha));
}
