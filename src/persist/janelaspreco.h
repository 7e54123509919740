#pragma once
// The worksheet's windows about the price of the product on it: "Composição do preço"
// (btComposicao, F7) and "Histórico de preços" (btHistorico, F8).
class Form;
class TFormPrincipal;

namespace JanelasPreco {
// Escape closes the window as Cancel.
void fecharComEsc(Form &janela);
// Sets the two buttons' actions; without a product code on the worksheet they say so.
void instalar(TFormPrincipal &f);
} // namespace JanelasPreco
