#pragma once
// A keyboard-only walk through a window on the screen: real Tab key events sent to the
// widget of the focused control until the focus comes around again. For each stop it
// notes whether the focus frame surrounds that widget.
#include "forms/form.h"
#include "ui/vistaform.h"

#include <QApplication>
#include <QStringList>
#include <QtTest>

struct PercursoTeclado {
    QStringList alcancados;  // in the order reached
    QStringList semMoldura;  // reached without the focus frame drawn around them
};

// The controls the keyboard should reach now: in the tab order, enabled and visible.
inline QStringList focaveisAgora(const Form &f)
{
    QStringList r;
    for (const Controle *c : f.controles())
        if (c->focavel() && c->tabStop() && c->habilitadoDeFato() && c->visivelDeFato())
            r << c->nome();
    return r;
}

inline PercursoTeclado percorrerComTab(VistaForm &v)
{
    PercursoTeclado p;
    const auto anotar = [&] {
        const Controle *c = v.form().foco();
        if (!c)
            return false;
        if (p.alcancados.contains(c->nome()))
            return false;
        p.alcancados << c->nome();
        QWidget *w = v.widget(*c);
        const QWidget *moldura = v.findChild<QWidget *>(QStringLiteral("molduraFoco"));
        if (!w || QApplication::focusWidget() != w || !moldura || !moldura->isVisible()
            || moldura->parentWidget() != w->parentWidget() || !moldura->geometry().contains(w->geometry()))
            p.semMoldura << c->nome();
        return true;
    };
    anotar();
    for (int i = 0; i < static_cast<int>(v.form().controles().size()); ++i) {
        QWidget *w = v.form().foco() ? v.widget(*v.form().foco()) : &v;
        QTest::keyClick(w, Qt::Key_Tab);
        if (!anotar())
            break;
    }
    return p;
}
