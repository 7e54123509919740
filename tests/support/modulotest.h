#pragma once
// The module as the plug-in composes it, for tests: the worksheet with every subsystem
// installed, scripted dialogs, no widgets. Nothing is connected and nothing is shown;
// the test points AIBZEK where it needs and drives the fields.
//
//     auto m = montarModulo(pasta);
//     TFormPrincipal &f = m->form();
//     DialogosRoteiro &d = *m->dialogosRoteiro();
#include "plugin/modulo.h"

#include <QString>
#include <memory>

// pastaExecutavel stands for the host executable's folder (dbconfig.ini, ZEKError.log);
// empty gives a fresh temporary folder that lives as long as the test program.
std::unique_ptr<Modulo> montarModulo(const QString &pastaExecutavel = QString());

// A fresh empty temporary folder, removed when the test program ends.
QString novaPastaTeste();
