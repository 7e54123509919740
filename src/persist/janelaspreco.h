#pragma once
// The worksheet's windows about the price of the product on it: "Composição do preço"
// (btComposicao, F7) and "Histórico de preços" (btHistorico, F8).
class TFormPrincipal;

namespace JanelasPreco {
// Sets the two buttons' actions; without a product code on the worksheet they say so.
void instalar(TFormPrincipal &f);
} // namespace JanelasPreco
