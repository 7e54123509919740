#include "persist/gravadorhistorico.h"
#include "persist/gravadorproduto.h"
#include "persist/textobanco.h"
#include "pricing/calculadora.h"
#include "worksheet/formprincipal.h"

#include <QDateTime>
#include <cmath>

double GravadorHistorico::arredondarMeioAcima4(double valor) { return std::trunc(valor * 10000 + 0.5) / 10000; }

void GravadorHistorico::GravarHistorico(int codigo, const QString &tabela, double p1, double p2, double p3,
                                        double p4, double p5, double p6, double custo)
{
    if (codigo == 0)
        return;
    const auto v = [this](const char *campo) { return f_.num(QLatin1String(campo)).valor(); };
    const auto marca = [this](const char *caixa) {
        return f_.caixa(QLatin1String(caixa)).checked() ? QStringLiteral("S") : QStringLiteral("N");
    };
    const auto dia = [](const QDate &d) { return QDateTime(d, QTime(0, 0)); };

    // The dollar quotations count only while their group is shown (imported products).
    const bool dolar = f_.obter<Controle>(QStringLiteral("eDolar")).visible();
    const QDateTime semData = dia(QDate::fromString(QStringLiteral("01/01/1900"), QStringLiteral("dd/MM/yyyy")));
    const auto cotacao = [&](const char *campo) { return dolar ? v(campo) : 0.0; };
    const auto dataCotacao = [&](const char *campo) {
        return dolar ? dia(f_.data(QLatin1String(campo)).data()) : semData;
    };

    const double despesa = GravadorProduto(f_).PercentualDespesa(tabela);
    const QString lote = f_.ItemLote ? QStringLiteral("S") : QStringLiteral("");
    const QString arquivo = f_.ItemLote ? textoNaoNulo(f_.PlanilhaLote) : QStringLiteral("");

    // The columns in statement order, each bound to a parameter of its own name.
    const Parametros colunas{
        {QStringLiteral("Codigo_Referencia"), f_.produto.Codigo_Referencia},
        {QStringLiteral("Loja"), QStringLiteral("QUILMAR")},
        {QStringLiteral("Data"), dia(QDate::currentDate())},
        {QStringLiteral("Hora"), QTime::currentTime()},
        {QStringLiteral("Usuario"), f_.UsuarioSessao},
        {QStringLiteral("Dt_Entrada"), dia(f_.data(QStringLiteral("eDataEntrada")).data())},
        {QStringLiteral("Nota_Fiscal"), v("eNF")},
        {QStringLiteral("IPI"), v("eIPI_Entrada")},
        {QStringLiteral("Frete"), v("eFrete")},
        {QStringLiteral("Pedido"), v("ePedido")},
        {QStringLiteral("Vlr_Frete"), v("vFrete")},
        {QStringLiteral("ICM_Entrada"), v("eICMS_Entrada")},
        {QStringLiteral("CAT"), f_.num(QStringLiteral("eCAT")).inteiro()},
        {QStringLiteral("ICM_Saida"), v("eICMS_Saida")},
        {QStringLiteral("Despesa"), despesa},
        {QStringLiteral("Vlr_Despesa"), v("vDespesas")},
        {QStringLiteral("Custo_Saida"), custo},
        {QStringLiteral("Lucro"), Calculadora::CalcularMargem(p1, custo)},
        {QStringLiteral("Vlr_AVista"), p1},
        {QStringLiteral("Vlr_30dd"), p2},
        {QStringLiteral("Vlr_3060dd"), p3},
        {QStringLiteral("Vlr_306090dd"), p4},
        {QStringLiteral("Vlr_BALCAO1"), p5},
        {QStringLiteral("Vlr_BALCAO2"), p6},
        {QStringLiteral("Lancado"), QStringLiteral("SIM")},
        {QStringLiteral("Vlr_IPI"), v("vIPI_Entrada")},
        {QStringLiteral("Vlr_ICME"), v("vICMS_Entrada")},
        {QStringLiteral("Substituicao"), v("eSubstituicao")},
        {QStringLiteral("Valor_Fabrica"), v("eValorFabrica")},
        {QStringLiteral("Vlr_Filial"), v("eFilial")},
        {QStringLiteral("Vlr_ICMS"), v("vICMS_Saida")},
        {QStringLiteral("Codigo"), codigo},
        {QStringLiteral("Vlr_Financeiro"), v("vSubstituicao")},
        {QStringLiteral("IPI_Saida"), v("eIPI_Saida")},
        {QStringLiteral("Vlr_IPI_Saida"), v("vIPI_Saida")},
        {QStringLiteral("dola_negociado"), cotacao("eDolarNegociado")},
        {QStringLiteral("dola_calculado"), cotacao("eDolarCalculado")},
        {QStringLiteral("dola_pago"), cotacao("eDolarPago")},
        {QStringLiteral("dola_recalculado"), cotacao("eDolarRecalculado")},
        {QStringLiteral("dola_dt_negociado"), dataCotacao("eDtDolarNegociado")},
        {QStringLiteral("dola_dt_calculado"), dataCotacao("eDtDolarCalculado")},
        {QStringLiteral("dola_dt_pago"), dataCotacao("eDtDolarPago")},
        {QStringLiteral("dola_dt_recalculado"), dataCotacao("eDtDolarRecalculado")},
        {QStringLiteral("novo_calculo"), QStringLiteral("S")},
        {QStringLiteral("calculo_lote"), lote},
        {QStringLiteral("arquivo"), arquivo},
        {QStringLiteral("irpj"), v("eIRPJ")},
        {QStringLiteral("vlr_irpj"), v("vIRPJ")},
        {QStringLiteral("csll"), v("eCSLL")},
        {QStringLiteral("vlr_csll"), v("vCSLL")},
        {QStringLiteral("previdencia"), v("ePREVIDENCIA")},
        {QStringLiteral("vlr_previdencia"), v("vPrevidencia")},
        {QStringLiteral("Pis"), v("ePIS_Entrada")},
        {QStringLiteral("Vlr_PIS"), v("vPIS_Entrada")},
        {QStringLiteral("Pis_Saida"), v("ePIS_Saida")},
        {QStringLiteral("vlr_Pis_Saida"), v("vPIS_Saida")},
        {QStringLiteral("Cofins"), v("eCofins_Entrada")},
        {QStringLiteral("Vlr_Cofins"), v("vCofins_Entrada")},
        {QStringLiteral("Cofins_Saida"), v("eCofins_Saida")},
        {QStringLiteral("Vlr_Cofins_Saida"), arredondarMeioAcima4(v("vCofins_Saida"))},
        {QStringLiteral("FGTS"), v("eFGTS")},
        {QStringLiteral("Vlr_FGTS"), arredondarMeioAcima4(v("vFGTS"))},
        {QStringLiteral("ST_Pago"), marca("eSTPago")},
        {QStringLiteral("ICMS_Pago"), marca("eIcmsPago")},
    };
    QStringList nomes, parametros;
    for (const auto &c : colunas) {
        nomes << c.first;
        parametros << QLatin1Char(':') + c.first;
    }
    f_.Qry_Geral.executar(QStringLiteral("Update or Insert Into Calculo (") + nomes.join(QStringLiteral(", "))
                              + QStringLiteral(") Values (") + parametros.join(QStringLiteral(", "))
                              + QStringLiteral(") MATCHING (codigo)"),
                          colunas);
}
