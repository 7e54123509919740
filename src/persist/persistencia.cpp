/*
 * Attaches the parts of the saving subsystem to one worksheet, handing the same form to each
 * installer in a fixed sequence.
 */
#include "persist/persistencia.h"
#include "persist/flagsproduto.h"
#include "persist/gravacaocalculo.h"
#include "persist/quantidadespromocao.h"
#include "persist/tabelapromocao.h"
#include "persist/janelaspreco.h"

void Persistencia::instalar(TFormPrincipal &f)
{
    GravacaoCalculo::instalar(f);
    TabelaPromocao::instalar(f);
    QuantidadesPromocao::instalar(f);
    FlagsProduto::instalar(f);
    JanelasPreco::instalar(f);
}
