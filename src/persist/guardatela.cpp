#include "persist/guardatela.h"
#include "worksheet/camposplanilha.h"
#include "forms/dialogs.h"
#include "worksheet/formprincipal.h"

GuardaTela::~GuardaTela()
{
    if (std::uncaught_exceptions() <= excecoes_)
        return;
    try {
        f_.dialogs().cursorEspera(false);
        f_.painel(Campo::Panel1).setVisible(false);
    } catch (...) {
        // Already unwinding: the first failure is the one to report.
    }
}
