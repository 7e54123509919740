/*
 * Gives the calculation its reads and writes of worksheet fields, either on the form itself or,
 * once ensaiar has been called, on a text copy that leaves the form alone. Call ensaiar before the
 * first write, since earlier writes have already reached the form.
 */
#include "pricing/planilha.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "forms/formatonumero.h"
#include "worksheet/formprincipal.h"

// Store, caption and code are taken once; later changes on the form do not reach this object.
Planilha::Planilha(TFormPrincipal &form)
    : form_(form),
      loja_(form.lista(Campo::eLojas).texto()),
      legenda_(form.rotulo(Campo::lblProduto).caption()),
      codigo_(FormatoNumero::paraInteiroOu(form.edit(Campo::eCodigo).texto(), 0))
{
}

const AtributosProduto &Planilha::produto() const { return form_.atributos; }

double Planilha::v(NomeCampo campo) const
{
    // Fields not yet written in the rehearsal fall through to the form.
    if (ensaio()) {
        const auto it = copia_.constFind(campo.texto());
        if (it != copia_.constEnd())
            return FormatoNumero::ler(*it);
    }
    return form_.num(campo).valor();
}

void Planilha::w(NomeCampo campo, double valor)
{
    EditNumero &e = form_.num(campo);
    // Kept as formatted text so that rounding carries over: 12.347 in a two-decimal field reads
    // back as 12.35.
    if (ensaio())
        copia_.insert(campo.texto(), FormatoNumero::formatar(valor, e.decimais(), e.milhares()));
    else
        e.setValor(valor);
}

void Planilha::corFonte(NomeCampo campo, int cor)
{
    if (!ensaio())
        form_.num(campo).setCorFonte(cor);
}

void Planilha::bloquear(NomeCampo campo)
{
    if (!ensaio())
        bloquear(form_.num(campo));
}

// Acts on the field even in a rehearsal; the overload by name is the one that checks.
void Planilha::bloquear(EditNumero &campo)
{
    campo.setReadOnly(true);
    campo.setCor(Cor::CinzaClaro);
    campo.setTabStop(false);
}

void Planilha::desbloquear(NomeCampo campo)
{
    if (ensaio())
        return;
    EditNumero &e = form_.num(campo);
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

// Only the address is kept, so the observer must outlive its use here.
void Planilha::ensaiar(ObservadorCalculo &observador) { observador_ = &observador; }

void Planilha::relatar(SecaoCalculo secao, PapelPasso papel, NomeCampo campo, NomeCampo taxa, double base,
                       double fator) const
{
    if (!observador_)
        return;
    // Read back through v, so report after writing the field.
    PassoCalculo p{secao, papel, campo, v(campo)};
    if (taxa) {
        p.taxa = taxa;
        p.percentual = v(taxa);
    }
    p.base = base;
    p.fator = fator;
    observador_->passo(p);
}

void Planilha::relatar(DegrauEscada d) const
{
    if (!observador_)
        return;
    d.valor = v(d.campo);
    observador_->degrau(d);
}
