/*
 * Connects the calculation to the window's fields. Values, locks and product attributes go
 * straight to the live window, while the store, caption and product code are copied once at
 * construction. A change to those three during a run is not seen until a new Planilha is built.
 */
#include "pricing/planilha.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "forms/formatonumero.h"
#include "worksheet/formprincipal.h"

Planilha::Planilha(TFormPrincipal &form)
    : form_(form),
      loja_(form.lista(Campo::eLojas).texto()),
      legenda_(form.rotulo(Campo::lblProduto).caption()),
      codigo_(FormatoNumero::paraInteiroOu(form.edit(Campo::eCodigo).texto(), 0))
{
}

const AtributosProduto &Planilha::produto() const { return form_.atributos; }

double Planilha::v(NomeCampo campo) const { return form_.num(campo).valor(); }

void Planilha::w(NomeCampo campo, double valor) { form_.num(campo).setValor(valor); }

void Planilha::bloquear(NomeCampo campo) { bloquear(form_.num(campo)); }

// Sets the same three properties that desbloquear resets, so a property added to one belongs in
// the other too.
void Planilha::bloquear(EditNumero &campo)
{
    campo.setReadOnly(true);
    campo.setCor(Cor::CinzaClaro);
    campo.setTabStop(false);
}

void Planilha::desbloquear(NomeCampo campo)
{
    EditNumero &e = form_.num(campo);
    e.setReadOnly(false);
    e.setCor(Cor::Branco);
    e.setTabStop(true);
}

bool Planilha::legendaContem(const char *palavra) const { return legenda_.contains(QString::fromUtf8(palavra)); }

bool Planilha::legendaComeca(const char *palavra) const { return legenda_.startsWith(QString::fromUtf8(palavra)); }

double Planilha::dividir(double a, double b)
{
    // Also stops 0 / 0, which would otherwise give a NaN that spreads through later steps.
    if (b == 0)
        throw EMathError(QStringLiteral("Floating point division by zero"));
    return a / b;
}
