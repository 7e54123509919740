/*
 * Works out a margin in percent of the price: price 80 and cost 60 give 100 − 75 = 25.
 */
#include "pricing/margem.h"
#include "pricing/planilha.h"

namespace Margem {

double sobrePreco(double preco, double custo, Arredondamento::Regra arredondar)
{
    return arredondar(100 - Planilha::dividir(custo * 100, preco));
}

} // namespace Margem
