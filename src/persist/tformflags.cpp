/*
 * Builds the flags dialog and converts between its controls and plain values. The constructor
 * creates the controls by name and ties their key presses to two filters, one for digits and one
 * for the letter list. preencher then loads the values, and after the dialog ends flag and letra
 * read them back. The controls are found again by name, so the names given in the constructor must
 * match those used in the lookups.
 */
#include "persist/tformflags.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "forms/montador.h"

namespace {
constexpr QChar Enter(13);
constexpr QChar Retrocesso(8);
} // namespace

TFormFlags::TFormFlags(Aplicacao &app) : Form(app, QStringLiteral("FormFlags"))
{
    setCaption(QStringLiteral("Flags"));
    setTamanho(238, 310);
    iconesBorda = false; // a fixed dialog: OK or Cancel close it

    // Two columns of three flags, the class letter below them, the buttons at the foot;
    // each labelled input keeps 15 px above it for its label.
    Montador m(*this);
    // i = 4 gives eFlag5 in the second column at top 28 + 1 * 48 = 76; the names run from 1 while
    // the index runs from 0.
    for (int i = 0; i < 6; ++i) {
        auto &e = m.texto(QStringLiteral("eFlag%1").arg(i + 1), nullptr, i < 3 ? 16 : 128, 28 + (i % 3) * 48, 94,
                          QStringLiteral("Flag %1").arg(i + 1));
        e.setBounds(e.left(), e.top(), e.width(), 21);
        e.maiusculas = true;
        e.maxLength = 3;
    }
    // The empty entry takes index 0 and A index 1; letra() counts on that order.
    QStringList letras{QString()};
    for (char c = 'A'; c <= 'Z'; ++c)
        letras << QString(QLatin1Char(c));
    auto &abc = m.lista(QStringLiteral("eFlagAbc"), nullptr, 16, 172, 94, letras, QStringLiteral("Flag ABC"));
    abc.setBounds(16, 172, 94, 21);

    auto &ok = m.botao(QStringLiteral("btOk"), nullptr, 16, 264, 94, QStringLiteral("Ok"));
    ok.resultadoModal = ResultadoModal::Ok;
    auto &cancelar = m.botao(QStringLiteral("Button2"), nullptr, 128, 264, 94, QStringLiteral("Cancelar"));
    cancelar.resultadoModal = ResultadoModal::Cancelar;

    // Tab order: down the first column, then the second, the letter, the buttons.
    definirOrdemTab({&eFlag(0), &eFlag(1), &eFlag(2), &eFlag(3), &eFlag(4), &eFlag(5), &abc, &ok, &cancelar});

    eFlag(0).onKeyPress = [this](Tecla &t) { eFlag1KeyPress(t); };
    eFlag(1).onKeyPress = [this](Tecla &t) { eFlag2KeyPress(t); };
    for (int i = 2; i < 5; ++i)
        eFlag(i).onKeyPress = [this](Tecla &t) { eFlag3KeyPress(t); };
    eFlag(5).onKeyPress = [this](Tecla &t) { eFlag6KeyPress(t); };
    abc.onKeyPress = [this](Tecla &t) { eFlagAbcKeyPress(t); };
}

EditTexto &TFormFlags::eFlag(int i) const { return obter<EditTexto>(QStringLiteral("eFlag%1").arg(i + 1)); }

void TFormFlags::aceitarDigitos(Tecla &t)
{
    if (t.caractere == Enter) {
        t.caractere = QChar();
        focarProximo();
        return;
    }
    const bool digito = t.caractere >= QLatin1Char('0') && t.caractere <= QLatin1Char('9');
    // Backspace arrives here as a character too, so without this exception a typed digit could not
    // be erased.
    if (!digito && t.caractere != Retrocesso)
        t.caractere = QChar();
}

void TFormFlags::eFlagAbcKeyPress(Tecla &t)
{
    if (t.caractere == Enter) {
        t.caractere = QChar();
        focarProximo();
    }
}

void TFormFlags::preencher(const std::array<int, 6> &flags, const QString &letra)
{
    for (int i = 0; i < 6; ++i)
        eFlag(i).setTexto(QString::number(flags[i]));
    // indexOf gives -1 for a letter outside the list, the same as no selection.
    eFlagAbc().setItemIndex(letra.isEmpty() ? -1 : eFlagAbc().itens().indexOf(letra));
}

int TFormFlags::flag(int i) const
{
    const QString &t = eFlag(i).texto();
    return t.isEmpty() ? 0 : FormatoNumero::paraInteiro(t);
}

QString TFormFlags::letra() const
{
    return eFlagAbc().itemIndex() > 0 ? eFlagAbc().texto() : QString();
}
