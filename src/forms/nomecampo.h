#pragma once
// The name of a control as a type of its own. A form whose names are declared as
// constants looks its controls up by this type only, so a misspelt or renamed name fails
// to compile instead of failing on the first key press that reaches it. It is made from a
// literal only where the names are declared (worksheet/camposplanilha.h, the store
// registry's radio buttons).
#include <QString>
#include <cstring>

class NomeCampo {
public:
    constexpr NomeCampo() = default; // no control: an optional column of a table
    explicit constexpr NomeCampo(const char *texto) : texto_(texto) {}

    constexpr const char *c_str() const { return texto_; }
    QString texto() const { return QString::fromLatin1(texto_); }
    // Read as a text wherever a name is shown or compared; null for no control.
    operator QString() const { return texto(); }
    constexpr operator const char *() const { return texto_; }

    friend bool operator==(NomeCampo a, NomeCampo b)
    {
        return a.texto_ == b.texto_ || (a.texto_ && b.texto_ && std::strcmp(a.texto_, b.texto_) == 0);
    }
    friend bool operator!=(NomeCampo a, NomeCampo b) { return !(a == b); }
    friend bool operator==(const QString &a, NomeCampo b) { return a == b.texto(); }
    friend bool operator==(NomeCampo a, const QString &b) { return a.texto() == b; }
    friend bool operator!=(const QString &a, NomeCampo b) { return !(a == b); }
    friend bool operator!=(NomeCampo a, const QString &b) { return !(a == b); }

private:
    const char *texto_ = nullptr;
};
