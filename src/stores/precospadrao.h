#pragma once
// The standard price list of the support database (table VALORES_PADRAO): the amounts
// shelf prices are snapped to, distinct and ascending.
#include <vector>
#include <QStringList>

class ParConsulta;

namespace PrecosPadrao {

// The statements it runs, for the schema's tests.
QStringList comandos();

// Reads the list on the connected database; rows without a value are left out.
std::vector<double> Ler(ParConsulta &q);

} // namespace PrecosPadrao
