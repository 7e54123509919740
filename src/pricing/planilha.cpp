#include "pricing/planilha.h"
#include "common/erros.h"
#include "forms/formatonumero.h"
#include "worksheet/formprincipal.h"

Planilha::Planilha(TFormPrincipal &form)
    : form_(form),
      loja_(form.lista(QStringLiteral("eLojas")).texto()),
      legenda_(form.rotulo(QStringLiteral("lblProduto")).caption()),
      codigo_(FormatoNumero::paraInteiroOu(form.edit(QStringLiteral("eCodigo")).texto(), 0))
{
}

const AtributosProduto &Planilha::produto() const { return form_.atributos; }

double Planilha::v(const char *campo) const { return form_.num(QLatin1String(campo)).valor(); }

void Planilha::w(const char *campo, double valor) { form_.num(QLatin1String(campo)).setValor(valor); }

void Planilha::bloquear(const char *campo) { bloquear(form_.num(QLatin1String(campo))); }

void Planilha::bloquear(EditNumero &campo)
{
    campo.setReadOnly(true);
    campo.setCor(Cor::CinzaClaro);
    campo.setTabStop(false);
}

void Planilha::desbloquear(const char *campo)
{
    EditNumero &e = form_.num(QLatin1String(campo));
    e.setReadOnly(false);
    e.setCor(Cor::Branco);
    e.setTabStop(true);
}

bool Planilha::legendaContem(const char *palavra) const { return legenda_.contains(QString::fromUtf8(palavra)); }

bool Planilha::legendaComeca(const char *palavra) const { return legenda_.startsWith(QString::fromUtf8(palavra)); }

double Planilha::dividir(double a, double b)
{
    if (b == 0)
        throw EMathError(QStringLiteral("Floating point division by zero"));
    return a / b;
}
