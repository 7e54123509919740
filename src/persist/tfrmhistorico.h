#pragma once
// "Histórico de preços": the price history of the product on the worksheet (table
// historico_precos), newest first, in a period ("De", "Até", "Filtrar"), with a chart of
// price 1, the cost of sale and the margin over time in which each point shows where it
// came from ("planilha", "lote", "desfazer"); "Exportar" writes the grid to a workbook.
// A database without the table says it needs migrar_banco. Read-only; "Fechar" or
// Escape closes it. Opened by btHistorico and F8 on the worksheet.
#include "forms/form.h"
#include "forms/tabelatextos.h"
#include "persist/historicoprecos.h"

class TFormPrincipal;
class Grade;
class Grafico;

class TFrmHistorico : public Form {
public:
    explicit TFrmHistorico(TFormPrincipal &f);

    // The rows of the period in the date pickers, into the grid and the chart.
    void Filtrar();
    void Exportar();

    const std::vector<PontoHistorico> &pontos() const { return pontos_; }
    Grade &grade() const;
    Grafico &grafico() const;

private:
    TFormPrincipal &f_;
    int codigo_;
    TabelaTextos tabela_;
    std::vector<PontoHistorico> pontos_;
};
