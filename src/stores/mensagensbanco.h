#pragma once
// The clerk's words for the database failures that have a known cause: what happened to
// which database and what to do, one sentence for each kind of tipoFalha(). The client's
// own text stays below it (the administrator's clue, in the dialog and in ZEKError.log).
#include "common/erros.h"
#include "stores/firebird.h"

#include <QString>

// The sentence for that kind, about the database `banco` ("da loja FERVANTO", "de suporte";
// empty for one the module has no name for) at `local`; empty for a kind with no sentence
// (Nenhuma, Outra). A row in use keeps Conexao::mensagemEmUso().
QString mensagemFalha(FalhaBanco tipo, const QString &banco, const QString &local);

// e with its sentence over its text, codes kept, marked explained; e as it is when it was
// explained already or its kind has no sentence.
EDatabaseError explicarFalha(const EDatabaseError &e, const QString &banco, const QString &local);
