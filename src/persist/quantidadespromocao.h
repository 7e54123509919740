#pragma once
// Quantity tiers of the family's promotion products: typed in the promotion panels and
// written to the linked product as soon as the focus leaves a panel's last quantity field.
#include "forms/nomecampo.h"
#include <QStringList>

class TFormPrincipal;
struct Tecla;

class QuantidadesPromocao {
public:
    // The statements it runs, for the schema's tests.
    static QStringList comandos();
    explicit QuantidadesPromocao(TFormPrincipal &f) : f_(f) {}

    // The exit handlers of each panel's last field and the Enter navigation of all nine.
    static void instalar(TFormPrincipal &f);

    // The four tiers of a product row: the head store's database goes through its stored
    // procedure, every other store's through a plain update.
    void GravarQuantidades(int codigo, int quant1, int quant2, int quant3, int quant4);

    void eQde503Exit();
    void eQde60Exit();
    void eQde704Exit();
    void eQde80Exit();

    // Enter moves on in the panel, then to the next enabled panel, then to eData.
    void eQdeKeyPress(NomeCampo campo, Tecla &t);

private:
    int quantidade(NomeCampo campo) const;
    int codigoDoRotulo(NomeCampo rotulo) const;

    TFormPrincipal &f_;
};
