#pragma once
// Opening the module, as the host's call of CallProc does it: creates the worksheet with
// its owner, tells the host the module is open, connects the worksheet to the session's
// database and shows it. A failing step ends the opening with the error's message in an
// information dialog; a window already created stays with its owner, not shown.
#include "plugin/modulo.h"

#include <QString>

class QObject;

// What the host hands over.
struct SessaoHost {
    QString Caption;
    QObject *Owner = nullptr; // the host's owner component: a QWidget, or null
    int ValorHost = 0;
    QString Database;
    QString User;
    QString Password;
};

namespace EntradaModulo {

// The options of a call from the host: folder of the running executable, a view unless
// the application cannot show widgets or asks for none (property "calculos.semJanela"),
// scripted dialogs when it runs a script (property "calculos.roteiro").
OpcoesModulo opcoesDoHost(QObject *owner);

// Runs CallProc's steps. Returns the module (owned by the owner, or by the application
// when there is none), or null when not even the worksheet could be created.
Modulo *CallProc(const SessaoHost &sessao, const OpcoesModulo &opcoes);

// Calls the host executable's SetLibOpen with the value; any failure is silent.
void NotificarHost(int valorHost);

} // namespace EntradaModulo
