#pragma once
// The schema version a database must have for this module, and the check activation makes.
// Versions are numbered migrations (src/stores/sql/migracoes, applied by migrar_banco);
// the module reads the version table and never changes a schema itself.
#include <QString>

class ParConsulta;

namespace Esquema {

// The last migration of each kind of database this module relies on.
inline constexpr int VersaoLoja = 6;    // 006: the journal's rows by changed row (003: the store's identity, 004: the price history, 005: the batch runs' journal)
inline constexpr int VersaoSuporte = 1;
// The migration that gives a store database its identity.
inline constexpr int VersaoIdentidadeLoja = 3;
// The migration that keeps the batch runs' journal in a store database as this module
// writes it (005 made the journal, 006 its rows by changed row); on an older one a run
// writes no journal and "Desfazer lote" asks for migrar_banco.
inline constexpr int VersaoDiarioLote = 6;

// Version of the database the query pair's connection is on: 0 for a database that has
// no version table yet.
int versao(ParConsulta &q);

// The notice for a database older than the module needs, empty when it is not older.
QString aviso(const QString &local, int versao, int necessaria);

// The store the database the query pair's connection is on says it is (set by
// migrar_banco --loja); empty for a database without it or older than migration 003.
QString lojaDoBanco(ParConsulta &q);
inline constexpr const char *SqlIdentidadeLoja = "select loja from identidade_loja";

// The refusal of a store whose database names another store, empty when the database is
// that store's or names none.
QString recusaLoja(const QString &loja, const QString &local, const QString &lojaDoBanco);

} // namespace Esquema
