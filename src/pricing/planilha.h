#pragma once
// The calculation's view of the worksheet: it reads every operand from its field and
// writes every result into its field, so each value is rounded to that field's decimals
// before a later step reads it back.
#include "forms/nomecampo.h"
#include "stores/lojas.h"
#include "worksheet/produto.h"

#include <QString>

class EditNumero;
class TFormPrincipal;

class Planilha {
public:
    explicit Planilha(TFormPrincipal &form);

    TFormPrincipal &form() const { return form_; }
    const AtributosProduto &produto() const;

    double v(NomeCampo campo) const;
    void w(NomeCampo campo, double valor);
    // A field fixed by a rule: read-only, light grey, out of the tab order.
    void bloquear(NomeCampo campo);
    static void bloquear(EditNumero &campo);
    void desbloquear(NomeCampo campo);

    const QString &loja() const { return loja_; }
    bool loja(const Loja &l) const { return loja_ == Lojas::nome(l); }
    // The product caption (name and manufacturer) that word tests look at, case-sensitive.
    bool legendaContem(const char *palavra) const;
    bool legendaComeca(const char *palavra) const;
    int codigo() const { return codigo_; }

    // a / b, refusing a zero divisor instead of carrying on with an infinity.
    static double dividir(double a, double b);

    double TaxaFGTS = 0, TaxaIRPJ = 0, TaxaCSLL = 0, TaxaPrevidencia = 0;

private:
    TFormPrincipal &form_;
    QString loja_;
    QString legenda_;
    int codigo_ = 0;
};
