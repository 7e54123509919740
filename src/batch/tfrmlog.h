#pragma once
// "Atualizações do Sistema de Cálculo": dated notes on changes of the calculation
// system. Read-only; "Ok" or Escape closes it.
#include "forms/form.h"

class TFrmLog : public Form {
public:
    explicit TFrmLog(Aplicacao &app);

private:
    void FormKeyPress(Tecla &t);
};
