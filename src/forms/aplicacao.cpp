/*
 * Runs a handler either bare, letting errors through, or guarded, handing std::exception failures
 * to tratador_.
 */
#include "forms/aplicacao.h"

void Aplicacao::despachar(const std::function<void()> &handler)
{
    if (!handler)
        return;
    if (!tratador_ || propagar_) {
        handler();
        return;
    }
    try {
        handler();
    } catch (const std::exception &e) {
        tratador_(e);
    }
}
