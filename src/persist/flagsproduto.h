#pragma once
// The family's flags in n_promocao: the flags dialog, the two flags shown on the worksheet
// (flag 1, commission promotion; flag 2, numeric promotion) and the batch writer.
#include <QString>
#include <QStringList>

class TFormPrincipal;
struct Tecla;

class FlagsProduto {
public:
    // The statements it runs, for the schema's tests.
    static QStringList comandos();
    explicit FlagsProduto(TFormPrincipal &f) : f_(f) {}

    // btFlags, the exits of ePromoComissao and ePromoNumerica, ePromoComissao's keys.
    static void instalar(TFormPrincipal &f);

    // Opens the dialog on the current flags; OK writes all of them.
    void btFlagsClick();
    // A changed flag is written after the user confirms it.
    void ePromoComissaoExit();
    void ePromoNumericaExit();
    // Enter moves to the next control, Backspace to the previous one.
    void ePromoComissaoKeyPress(Tecla &t);

private:
    QString referencia() const;
    // A flag field left with a value other than the remembered one, and the user says Yes.
    bool confirmar(const QString &pergunta, int valor, int lembrado) const;

    TFormPrincipal &f_;
};
