#pragma once
#include <QStringList>
// The worksheet events that feed the calculation: which field exits mark the worksheet
// as changed (SessaoCalculo::marcarAlteracao) and recalculate, the override pairs of the purchase rates,
// the typed ICMS rate on the sale, the price ladder and snaps, the dollar quotation marks,
// the out-of-state prices and the paid-tax marks of the history row.
//
// Handlers are chained after what the window attached before (its key and exit handling
// stays first); a failure escapes the handler and reaches the window's error handler,
// except inside Calcular, which swallows its own.
class TFormPrincipal;

class EventosCalculo {
public:
    // The statements it runs, for the schema's tests.
    static QStringList comandos();
    // Attaches the handlers to the fields of the window.
    static void instalar(TFormPrincipal &f);

    // The paid-ICMS and paid-ST marks of the product's history row (clicks on eIcmsPago
    // and eSTPago), in a transaction of their own; nothing while the box is disabled.
    static void GravarIcmsPago(TFormPrincipal &f);
    static void GravarStPago(TFormPrincipal &f);
};
