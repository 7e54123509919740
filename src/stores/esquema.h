#pragma once
// The schema version a database must have for this module, and the check activation makes.
// Versions are numbered migrations (src/stores/sql/migracoes, applied by migrar_banco);
// the module reads the version table and never changes a schema itself.
#include <QString>

class ParConsulta;

namespace Esquema {

// The last migration of each kind of database this module relies on.
inline constexpr int VersaoLoja = 4;    // 004: the price history
inline constexpr int VersaoSuporte = 1;

// Version of the database the query pair's connection is on: 0 for a database that has
// no version table yet.
int versao(ParConsulta &q);

// The notice for a database older than the module needs, empty when it is not older.
QString aviso(const QString &local, int versao, int necessaria);

} // namespace Esquema
