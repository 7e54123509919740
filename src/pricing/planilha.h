#pragma once
// The calculation's view of the worksheet: it reads every operand from its field and
// writes every result into its field, so each value is rounded to that field's decimals
// before a later step reads it back.
#include "forms/nomecampo.h"
#include "pricing/observadorcalculo.h"
#include "stores/lojas.h"
#include "worksheet/produto.h"

#include <QHash>
#include <QAnyStringView>
#include <QString>
#include <QUtf8StringView>

class EditNumero;
class TFormPrincipal;

class Planilha {
public:
    explicit Planilha(TFormPrincipal &form);

    TFormPrincipal &form() const { return form_; }
    const AtributosProduto &produto() const;

    double v(NomeCampo campo) const;
    void w(NomeCampo campo, double valor);
    // The font colour of a field (nothing in a rehearsal).
    void corFonte(NomeCampo campo, int cor);
    // A field fixed by a rule: read-only, light grey, out of the tab order.
    void bloquear(NomeCampo campo);
    static void bloquear(EditNumero &campo);
    void desbloquear(NomeCampo campo);

    const QString &loja() const { return loja_; }
    // Compared with the registry's UTF-8 name as it stands, making no text of it.
    bool loja(const Loja &l) const { return QAnyStringView::equal(loja_, QUtf8StringView(l.nome)); }
    // The product caption (name and manufacturer) that word tests look at, case-sensitive.
    bool legendaContem(const char *palavra) const;
    bool legendaComeca(const char *palavra) const;
    int codigo() const { return codigo_; }

    // a / b, refusing a zero divisor instead of carrying on with an infinity.
    static double dividir(double a, double b);

    double TaxaFGTS = 0, TaxaIRPJ = 0, TaxaCSLL = 0, TaxaPrevidencia = 0;

    // A rehearsal: writes go to a copy of the fields they touch, rounded as the field
    // would round them, and reads see that copy first; the worksheet stays as it is.
    // Every step reports to the observer.
    void ensaiar(ObservadorCalculo &observador);
    bool ensaio() const { return observador_ != nullptr; }
    // Reports a step to the observer of a rehearsal (nothing otherwise): the field's value,
    // the rate field's value and the base.
    void relatar(SecaoCalculo secao, PapelPasso papel, NomeCampo campo, NomeCampo taxa = {}, double base = 0,
                 double fator = 1) const;
    void relatar(DegrauEscada d) const;

private:
    TFormPrincipal &form_;
    QString loja_;
    QString legenda_;
    int codigo_ = 0;
    ObservadorCalculo *observador_ = nullptr;
    QHash<QString, QString> copia_; // rehearsal: field name → text as the field would show it
};
