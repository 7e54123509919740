/*
 * Finds class name and message by a runtime cast to ErroModulo; other exceptions get "Exception"
 * and their what().
 */
#include "common/erros.h"

QString nomeClasseErro(const std::exception &e)
{
    if (auto m = dynamic_cast<const ErroModulo *>(&e))
        return m->nomeClasse();
    return QStringLiteral("Exception");
}

QString mensagemErro(const std::exception &e)
{
    if (auto m = dynamic_cast<const ErroModulo *>(&e))
        return m->mensagem();
    return QString::fromUtf8(e.what());
}
