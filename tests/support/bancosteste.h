#pragma once
// Fresh embedded Firebird databases for tests, copied from the templates the build makes
// (store, head store, support), and small helpers to fill and read them.
//
// Every failure (missing template, refused statement) throws FalhaBancoTeste whose what()
// holds the statement, its parameters and the database's message, so a test stops at the
// line that went wrong instead of carrying on with an empty table. Expected refusals are
// checked with QVERIFY_THROWS_EXCEPTION(FalhaBancoTeste, ...); an unexpected one ends the
// test program (Qt Test 6.4 rethrows what escapes a test function) and the message is
// printed as the program terminates.
//
// Parameters are bound by name: a key "codigo" (or ":codigo") fills ":codigo".
// Rows come back keyed by the column names as Firebird reports them, which is upper case
// for unquoted names and aliases: linha(db, "select nome from produtos ...")["NOME"].
#include <QList>
#include <QString>
#include <functional>
#include <QVariantMap>
#include <memory>
#include <stdexcept>

class AnexoFirebird;
class Conexao;

class FalhaBancoTeste : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A test's attachment to a database, through the module's own client layer. Copies share
// the attachment; it detaches with the last copy, or at BancosTeste::fechar(). Between
// transaction() and commit() or rollback() every helper's statement on it joins that
// transaction; otherwise each statement commits by itself.
class BancoTeste {
public:
    BancoTeste() = default;
    // Attaches to the location (a path, in-process, or "server:path"); FalhaBancoTeste
    // when it cannot.
    BancoTeste(const QString &local, const QString &usuario, const QString &senha);

    bool isOpen() const { return bool(anexo_); }
    bool transaction();
    bool commit();
    bool rollback();
    AnexoFirebird &anexo() const;

private:
    std::shared_ptr<AnexoFirebird> anexo_;
};

class BancosTeste {
public:
    // Path of a new copy of the store template (with matriz, the head store's, which also
    // holds the stored procedure). Each call gives a file of its own, readable and
    // writable by everyone so a Firebird server could open it too; all copies live in one
    // temporary folder removed when the process ends.
    static QString novaLoja(bool matriz = false);
    static QString novoSuporte();

    // Folder of the template databases built with the project.
    static QString diretorioModelos();

    // Opens an embedded attachment (UTF-8 texts) to the file. The name only tells it apart
    // in messages; a user name other than SYSDBA works embedded, with the rights of PUBLIC.
    static BancoTeste abrir(const QString &caminho, const QString &nomeConexao = {},
                              const QString &usuario = QStringLiteral("SYSDBA"));

    // Detaches (when no other copy holds the attachment), so the file is free for another
    // process; db is left closed.
    static void fechar(BancoTeste &db);

    // Points one of the module's connections at the file, embedded as SYSDBA, and connects.
    static void conectar(Conexao &c, const QString &caminho);

    // Whether a Firebird server is at hand: FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER and
    // FIREBIRD_TEST_PASSWORD set, as scripts/testar.sh does.
    static bool servidorDisponivel();

    // INSERT INTO tabela (keys) VALUES (:keys); an invalid QVariant is written as NULL.
    static void inserir(BancoTeste &db, const QString &tabela, const QVariantMap &colunas);

    // A product row with harmless values in every column the module reads; extra overrides
    // or adds columns (names matched without regard to case). The price table follows the
    // code's range ("NR", "50" .. "90").
    static void inserirProduto(BancoTeste &db, int codigo, int codigoReferencia,
                               const QVariantMap &extra = {});

    // Runs any statement; returns the number of rows it changed.
    static int executar(BancoTeste &db, const QString &sql, const QVariantMap &params = {});

    // First row of the query, or an empty map when it returns none.
    static QVariantMap linha(BancoTeste &db, const QString &sql, const QVariantMap &params = {});
    static QList<QVariantMap> linhas(BancoTeste &db, const QString &sql,
                                     const QVariantMap &params = {});

    // Number of rows: of the table when given a bare table name, otherwise of the rows the
    // query returns (so pass "select * from ... where ...", not "select count(*)").
    static int contar(BancoTeste &db, const QString &tabelaOuSql, const QVariantMap &params = {});

    // "NAME kind" of every column of the table, in column order, with the kinds "integer",
    // "float", "text", "date", "time" and "timestamp" as the system tables report them.
    static QStringList colunas(BancoTeste &db, const QString &tabela);

    // Every row of every user table, to compare a database before and after: "TABLE:"
    // then one "COLUMN=text;..." line per row, rows sorted. `texto` writes a value (its
    // toString() when not given; NULL as "<nulo>").
    static QStringList conteudo(BancoTeste &db,
                                const std::function<QString(const QString &, const QVariant &)> &texto = {});
    // What conteudo gives without one table's block (a table that only grows, like the
    // price history, when a test compares a database with itself before).
    static QStringList semTabela(QStringList conteudo, const QString &tabela);
};
