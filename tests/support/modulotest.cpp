/*
 * Builds the module for tests in scripted, windowless mode and hands out the temporary folders it
 * runs in.
 */
#include "modulotest.h"
#include "forms/dialogosroteiro.h"
#include "worksheet/formprincipal.h"

#include <QTemporaryDir>
#include <list>
#include <stdexcept>

QString novaPastaTeste()
{
    // Static, so each folder outlives the call and goes at program exit; a list builds each
    // QTemporaryDir in place.
    static std::list<QTemporaryDir> pastas;
    pastas.emplace_back();
    if (!pastas.back().isValid())
        throw std::runtime_error("montarModulo: não foi possível criar uma pasta temporária");
    return pastas.back().path();
}

std::unique_ptr<Modulo> montarModulo(const QString &pastaExecutavel)
{
    OpcoesModulo o;
    o.pastaExecutavel = pastaExecutavel.isEmpty() ? novaPastaTeste() : pastaExecutavel;
    o.roteiro = true;
    o.comJanela = false;
    auto m = std::make_unique<Modulo>(o);
    m->criarJanela();
    return m;
}
