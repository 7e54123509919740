#pragma once
// The flags dialog of a product family: six numeric flags (digits only, at most three,
// so 0 .. 999) and the class letter. It only takes values in and hands them back; the
// caller writes them.
#include "forms/form.h"

#include <array>

class TFormFlags : public Form {
public:
    explicit TFormFlags(Aplicacao &app);

    // Fills the edits with the flags and selects the class letter's entry (none when the
    // letter is empty or not in the list).
    void preencher(const std::array<int, 6> &flags, const QString &letra);
    // The flag typed in edit i (0 .. 5); an empty edit is 0.
    int flag(int i) const;
    // The selected letter; the empty first entry and no selection both give "".
    QString letra() const;

    EditTexto &eFlag(int i) const;
    ListaSuspensa &eFlagAbc() const { return obter<ListaSuspensa>(QStringLiteral("eFlagAbc")); }

private:
    void eFlag1KeyPress(Tecla &t) { aceitarDigitos(t); }
    void eFlag2KeyPress(Tecla &t) { aceitarDigitos(t); }
    void eFlag3KeyPress(Tecla &t) { aceitarDigitos(t); } // also eFlag4 and eFlag5
    void eFlag6KeyPress(Tecla &t) { aceitarDigitos(t); }
    void eFlagAbcKeyPress(Tecla &t);
    void aceitarDigitos(Tecla &t);
};
