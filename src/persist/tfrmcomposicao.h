#pragma once
// "Composição do preço": the steps of the calculation of the product on the worksheet, as
// the engine runs them (ComposicaoPreco), one grid row each with its rate, base, value and
// the side's running total; "Comparar com o último cálculo" puts the product's saved
// calculation (table Calculo) beside them and marks what differs; "Exportar" writes the
// grid to a workbook. Read-only; "Fechar" or Escape closes it. Opened by btComposicao
// and F7 on the worksheet.
#include "forms/form.h"
#include "forms/tabelatextos.h"
#include "pricing/composicaopreco.h"

class TFormPrincipal;
class Grade;

class TFrmComposicao : public Form {
public:
    explicit TFrmComposicao(TFormPrincipal &f);

    const ComposicaoPreco &composicao() const { return composicao_; }
    void Comparar();
    void Exportar();

private:
    Grade &grade() const;
    void preencher(const QVariantList *salvos);

    TFormPrincipal &f_;
    ComposicaoPreco composicao_;
    TabelaTextos tabela_;
};
