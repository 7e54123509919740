#pragma once
// Brings the schema of a store or support database up to date from the numbered
// migration scripts (src/stores/sql/migracoes/NNN_<description>.<kind>.sql), in order.
// The module itself never changes a schema; this tool does, on request.
//
// Call order: construct with the scripts folder and the kind of database; then either
// criar(file) for a new database file (never over an existing one) or migrar(location)
// for an existing database, then definirLoja(location, store) to name its store. Each migration runs through isql in one script that ends by
// recording its number in versao_esquema, so a migration that fails is not recorded and
// the next run starts again from it.
//
// A database without versao_esquema is either empty (every migration is applied) or has
// the tables of migration 001 already, as every store in production has: then version 1
// is recorded without running 001. A database newer than the scripts known here, or whose
// tables are not those of its kind, is refused and left untouched.
#include <QString>
#include <QStringList>
#include <climits>
#include <functional>
#include <stdexcept>
#include <vector>

enum class TipoBanco { Loja, Matriz, Suporte };

// A refusal or a failure; the database is left as it was before the migration that failed.
class FalhaMigracao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The database was not touched: newer than the scripts, of another kind, or an existing
// file where a new one was asked for.
class RecusaMigracao : public FalhaMigracao {
public:
    using FalhaMigracao::FalhaMigracao;
};

struct Migracao {
    int numero = 0;
    QString nome;        // "002_indices"
    QStringList scripts; // the files of this kind of database, store before head store
};

class Migrador {
public:
    struct Opcoes {
        QString pastaScripts;
        QString isql = QStringLiteral("isql-fb");
        // Empty: ISC_USER / ISC_PASSWORD of the environment, else SYSDBA (in-process).
        QString usuario, senha;
    };

    Migrador(Opcoes opcoes, TipoBanco tipo);

    // "loja", "matriz" or "suporte"; false for anything else.
    static bool lerTipo(const QString &texto, TipoBanco &tipo);

    // The migrations of this kind of database, in order, and the number of the last one.
    const std::vector<Migracao> &conhecidas() const { return migracoes_; }
    int ultimaConhecida() const { return migracoes_.empty() ? 0 : migracoes_.back().numero; }

    // Schema version of the database: 0 without versao_esquema.
    int versao(const QString &banco) const;

    // Applies the pending migrations up to `ate`; returns the version the database ends on.
    int migrar(const QString &banco, int ate = INT_MAX);
    // A new database file with every migration up to `ate`; an existing file is refused.
    // The file is built beside the destination and moved in only when complete.
    void criar(const QString &arquivo, int ate = INT_MAX);

    // Writes which store a store database is (its identity, migration 003 on): `loja`
    // exactly as the store registry spells it, bound into the statement. An unknown name,
    // a support database or one older than 003 is refused and left untouched.
    void definirLoja(const QString &banco, const QString &loja) const;
    // Refuses (RecusaMigracao) a store name the registry does not know.
    static void conferirLoja(const QString &loja);

    // One line per thing done, for the report.
    std::function<void(const QString &)> reportar;

private:
    struct Estado {
        bool temVersao = false;
        int versao = 0;
        bool vazio = true;       // no table of its own at all
        bool temEsquema = false; // the tables (and procedure) of migration 001 of its kind
    };
    Estado lerEstado(const QString &banco) const;
    void executarIsql(const QString &banco, const QString &texto, const QString &etapa) const;
    QString lerArquivo(const QString &caminho) const;
    void avisar(const QString &linha) const;

    Opcoes opcoes_;
    TipoBanco tipo_;
    std::vector<Migracao> migracoes_;
};
