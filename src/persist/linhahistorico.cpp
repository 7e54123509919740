/*
 * Turns one column table into the Calculo write. The table gives each column its type and the
 * source of its value; a row read with that table holds the values in the same order, and Gravar
 * pairs the two again when it binds the parameters. Since names, placeholders and values come from
 * the same list, a new column needs one entry here, plus a value from the save when its source is
 * Gravacao.
 */
#include "persist/linhahistorico.h"
#include "worksheet/camposplanilha.h"
#include "stores/parconsulta.h"

#include <QStringList>

namespace LinhaHistorico {

// Built on the first call and shared by reference afterwards. A row is a plain sequence of values,
// so an entry's position is what ties a value to its column, and a row must be read with this same
// list.
const Colunas &colunas()
{
    using T = TipoColuna;
    using F = Fonte;
    // The four dollar entries supply both column names and field names, so the index must agree
    // within a line: D[2].colunaTaxa goes with D[2].taxa.
    const auto &D = CamposPlanilha::Dolares;
    // clang-format off
    static const Colunas c{
        {"Codigo_Referencia", T::Inteiro, F::Gravacao},
        {"Loja", T::Texto, F::Fixo, {}, "QUILMAR"},
        {"Data", T::DataHora, F::Gravacao},
        {"Hora", T::Hora, F::Gravacao},
        {"Usuario", T::Texto, F::Gravacao},
        {"Dt_Entrada", T::DataHora, F::Data, Campo::eDataEntrada},
        {"Nota_Fiscal", T::Real, F::Campo, Campo::eNF},
        {"IPI", T::Real, F::Campo, Campo::eIPI_Entrada},
        {"Frete", T::Real, F::Campo, Campo::eFrete},
        {"Pedido", T::Real, F::Campo, Campo::ePedido},
        {"Vlr_Frete", T::Real, F::Campo, Campo::vFrete},
        {"ICM_Entrada", T::Real, F::Campo, Campo::eICMS_Entrada},
        {"CAT", T::Inteiro, F::Inteiro, Campo::eCAT},
        {"ICM_Saida", T::Real, F::Campo, Campo::eICMS_Saida},
        {"Despesa", T::Real, F::Gravacao},
        {"Vlr_Despesa", T::Real, F::Campo, Campo::vDespesas},
        {"Custo_Saida", T::Real, F::Gravacao},
        {"Lucro", T::Real, F::Gravacao},
        {"Vlr_AVista", T::Real, F::Gravacao},
        {"Vlr_30dd", T::Real, F::Gravacao},
        {"Vlr_3060dd", T::Real, F::Gravacao},
        {"Vlr_306090dd", T::Real, F::Gravacao},
        {"Vlr_BALCAO1", T::Real, F::Gravacao},
        {"Vlr_BALCAO2", T::Real, F::Gravacao},
        {"Lancado", T::Texto, F::Fixo, {}, "SIM"},
        {"Vlr_IPI", T::Real, F::Campo, Campo::vIPI_Entrada},
        {"Vlr_ICME", T::Real, F::Campo, Campo::vICMS_Entrada},
        {"Substituicao", T::Real, F::Campo, Campo::eSubstituicao},
        {"Valor_Fabrica", T::Real, F::Campo, Campo::eValorFabrica},
        {"Vlr_Filial", T::Real, F::Campo, Campo::eFilial},
        {"Vlr_ICMS", T::Real, F::Campo, Campo::vICMS_Saida},
        {"Codigo", T::Inteiro, F::Gravacao},
        {"Vlr_Financeiro", T::Real, F::Campo, Campo::vSubstituicao},
        {"IPI_Saida", T::Real, F::Campo, Campo::eIPI_Saida},
        {"Vlr_IPI_Saida", T::Real, F::Campo, Campo::vIPI_Saida},
        {D[0].colunaTaxa, T::Real, F::Cotacao, D[0].taxa},
        {D[1].colunaTaxa, T::Real, F::Cotacao, D[1].taxa},
        {D[2].colunaTaxa, T::Real, F::Cotacao, D[2].taxa},
        {D[3].colunaTaxa, T::Real, F::Cotacao, D[3].taxa},
        {D[0].colunaData, T::DataHora, F::Cotacao, D[0].data},
        {D[1].colunaData, T::DataHora, F::Cotacao, D[1].data},
        {D[2].colunaData, T::DataHora, F::Cotacao, D[2].data},
        {D[3].colunaData, T::DataHora, F::Cotacao, D[3].data},
        {"novo_calculo", T::Texto, F::Fixo, {}, "S"},
        {"calculo_lote", T::Texto, F::Gravacao},
        {"arquivo", T::Texto, F::Gravacao},
        {"irpj", T::Real, F::Campo, Campo::eIRPJ},
        {"vlr_irpj", T::Real, F::Campo, Campo::vIRPJ},
        {"csll", T::Real, F::Campo, Campo::eCSLL},
        {"vlr_csll", T::Real, F::Campo, Campo::vCSLL},
        {"previdencia", T::Real, F::Campo, Campo::ePREVIDENCIA},
        {"vlr_previdencia", T::Real, F::Campo, Campo::vPrevidencia},
        {"Pis", T::Real, F::Campo, Campo::ePIS_Entrada},
        {"Vlr_PIS", T::Real, F::Campo, Campo::vPIS_Entrada},
        {"Pis_Saida", T::Real, F::Campo, Campo::ePIS_Saida},
        {"vlr_Pis_Saida", T::Real, F::Campo, Campo::vPIS_Saida},
        {"Cofins", T::Real, F::Campo, Campo::eCofins_Entrada},
        {"Vlr_Cofins", T::Real, F::Campo, Campo::vCofins_Entrada},
        {"Cofins_Saida", T::Real, F::Campo, Campo::eCofins_Saida},
        {"Vlr_Cofins_Saida", T::Real, F::Meio4, Campo::vCofins_Saida},
        {"FGTS", T::Real, F::Campo, Campo::eFGTS},
        {"Vlr_FGTS", T::Real, F::Meio4, Campo::vFGTS},
        {"ST_Pago", T::Texto, F::Marca, Campo::eSTPago},
        {"ICMS_Pago", T::Texto, F::Marca, Campo::eIcmsPago},
    };
    // clang-format on
    return c;
}

} // namespace LinhaHistorico

void EscritaHistorico::Gravar(const ValoresLinha &linha)
{
    const Colunas &colunas = LinhaHistorico::colunas();
    // A code that does not convert to a whole number reads as 0 here. Written, such rows would all
    // match on code 0 and overwrite one another.
    if (ColunasLinha::valor(colunas, linha, "Codigo").toInt() == 0)
        return;
    // Built once, on the first write that gets past the code check, because the column list stays
    // the same while the program runs. The text comes out as (Codigo_Referencia, Loja, ...) Values
    // (:Codigo_Referencia, :Loja, ...).
    static const QString sql = [&colunas] {
        QStringList nomes, parametros;
        for (const Coluna &c : colunas) {
            nomes << c.nomeColuna();
            parametros << QLatin1Char(':') + c.nomeColuna();
        }
        // MATCHING picks the row by code alone, so an existing row gets the listed columns
        // overwritten and a new code gets an insert.
        return QStringLiteral("Update or Insert Into Calculo (") + nomes.join(QStringLiteral(", "))
               + QStringLiteral(") Values (") + parametros.join(QStringLiteral(", ")) + QStringLiteral(") MATCHING (codigo)");
    }();
    q_.executar(sql, ColunasLinha::parametros(colunas, linha));
}
