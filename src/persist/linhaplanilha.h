#pragma once
// The values of a row as the worksheet shows them at the moment of the write: every
// column read from the source its table names.
#include "persist/colunas.h"
#include "stores/parconsulta.h"

class TFormPrincipal;

namespace LinhaPlanilha {

// The save's own values (Fonte::Gravacao) come by column name from `daGravacao`, which
// gives exactly those columns; anything else is a fault of the caller (std::logic_error).
ValoresLinha ler(const TFormPrincipal &f, const Colunas &colunas, const Parametros &daGravacao);

} // namespace LinhaPlanilha
