/*
 * Brings a Firebird database up to a schema version by running numbered SQL scripts through isql,
 * and can also build a new database or record which store one belongs to. The constructor turns
 * the scripts folder into an ordered list of migrations; migrar reads the state of the database
 * over its own connection, compares it with that list and runs what is pending. The version table
 * inside the database is the only record of progress, so an interrupted run resumes from the last
 * row written. criar runs migrar on a temporary file, and definirLoja needs a database that
 * already has the identity table. RecusaMigracao reports a precondition that was not met,
 * FalhaMigracao a step that broke.
 */
#include "migrador.h"
#include "common/erros.h"
#include "stores/conexao.h"
#include "stores/esquema.h"
#include "stores/lojas.h"
#include "stores/parconsulta.h"
#include "stores/firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUuid>

#include <algorithm>

namespace {

// These spellings appear in messages and are also what lerTipo accepts, so changing one changes
// the command line too.
QString nomeTipo(TipoBanco t)
{
    switch (t) {
    case TipoBanco::Loja: return QStringLiteral("loja");
    case TipoBanco::Matriz: return QStringLiteral("matriz");
    case TipoBanco::Suporte: return QStringLiteral("suporte");
    }
    return {};
}

// The script kinds a database takes, in the order they run within one migration number.
QStringList tiposDeScript(TipoBanco t)
{
    // A matriz database is a store database with additions: its own scripts come second because
    // they may build on the loja script of the same number. The constructor also uses the position
    // in this list as the sort key.
    switch (t) {
    case TipoBanco::Loja: return {QStringLiteral("loja")};
    case TipoBanco::Matriz: return {QStringLiteral("loja"), QStringLiteral("matriz")};
    case TipoBanco::Suporte: return {QStringLiteral("suporte")};
    }
    return {};
}

// A text literal of Firebird SQL.
QString literal(const QString &s)
{
    // Doubles each apostrophe so that the text cannot end the literal early: d'água becomes
    // 'd''água'. The copy is needed because replace changes the string in place.
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

// Throws when the folder is missing or the numbering is inconsistent, so an object that exists
// holds a usable list and no database has been opened yet.
Migrador::Migrador(Opcoes opcoes, TipoBanco tipo) : opcoes_(std::move(opcoes)), tipo_(tipo)
{
    // Values given by the caller win; the environment only fills the empty ones.
    if (opcoes_.usuario.isEmpty())
        opcoes_.usuario = qEnvironmentVariable("ISC_USER");
    if (opcoes_.senha.isEmpty())
        opcoes_.senha = qEnvironmentVariable("ISC_PASSWORD");

    const QDir pasta(opcoes_.pastaScripts);
    if (!pasta.exists())
        throw FalhaMigracao(QStringLiteral("pasta de migrações inexistente: %1").arg(opcoes_.pastaScripts).toStdString());
    // NNN_<description>.<kind>.sql; the description is plain, since it goes into the version row.
    static const QRegularExpression nome(QStringLiteral("^(\\d{3})_([a-z0-9_]+)\\.([a-z]+)\\.sql$"));
    // Keyed by number, so iteration is ascending and scripts of different kinds with the same
    // number fall into one migration.
    QMap<int, Migracao> porNumero;
    const QStringList tipos = tiposDeScript(tipo_);
    for (const QString &arquivo : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = nome.match(arquivo);
        // Files of other kinds are skipped silently, and so is versao_esquema.sql, which has no
        // number; migrar reads that one by name.
        if (!m.hasMatch() || !tipos.contains(m.captured(3)))
            continue;
        Migracao &mig = porNumero[m.captured(1).toInt()];
        mig.numero = m.captured(1).toInt();
        const QString nomeMig = m.captured(1) + QLatin1Char('_') + m.captured(2);
        // Scripts sharing a number must share the description as well, since they produce a single
        // version row: 004_a.loja.sql beside 004_b.matriz.sql is an error for a matriz.
        if (!mig.nome.isEmpty() && mig.nome != nomeMig)
            throw FalhaMigracao(QStringLiteral("migração %1 com dois nomes: %2 e %3").arg(mig.numero).arg(mig.nome, nomeMig).toStdString());
        mig.nome = nomeMig;
        mig.scripts << pasta.filePath(arquivo);
    }
    for (Migracao &m : porNumero) {
        // entryList returns the files by name, which need not be the running order. The complete
        // suffix of 002_x.matriz.sql is "matriz.sql", and its first section, "matriz", gives index
        // 1, after "loja" at 0.
        std::sort(m.scripts.begin(), m.scripts.end(), [&](const QString &a, const QString &b) {
            return tipos.indexOf(QFileInfo(a).completeSuffix().section(QLatin1Char('.'), 0, 0))
                   < tipos.indexOf(QFileInfo(b).completeSuffix().section(QLatin1Char('.'), 0, 0));
        });
        migracoes_.push_back(m);
    }
    // Numbers must run 1, 2, 3 without gaps for this kind: with 1, 2 and 4, index 2 holds 4 and
    // migration 3 is reported as missing. A number that has only a matriz script therefore counts
    // as a gap for a loja database.
    for (std::size_t i = 0; i < migracoes_.size(); ++i)
        if (migracoes_[i].numero != int(i) + 1)
            throw FalhaMigracao(QStringLiteral("falta a migração %1 de %2").arg(i + 1).arg(nomeTipo(tipo_)).toStdString());
}

// The match is exact, including case; on false, tipo keeps the value it had.
bool Migrador::lerTipo(const QString &texto, TipoBanco &tipo)
{
    for (TipoBanco t : {TipoBanco::Loja, TipoBanco::Matriz, TipoBanco::Suporte})
        if (texto == nomeTipo(t)) {
            tipo = t;
            return true;
        }
    return false;
}

// Progress lines are optional: without a callback they are dropped.
void Migrador::avisar(const QString &linha) const
{
    if (reportar)
        reportar(linha);
}

// Throws instead of returning empty text, because an empty script would run without error and its
// migration would be recorded as applied.
QString Migrador::lerArquivo(const QString &caminho) const
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw FalhaMigracao(QStringLiteral("não foi possível ler %1").arg(caminho).toStdString());
    return QString::fromUtf8(f.readAll());
}

// Gathers in one read-only transaction what migrar needs to choose its path: whether the version
// table exists, the highest version, whether there are user tables and whether they fit this kind.
Migrador::Estado Migrador::lerEstado(const QString &banco) const
{
    Estado e;
    try {
        // An embedded attachment holds the file: it goes at the end of this scope, before
        // isql opens it.
        AnexoFirebird db(banco, opcoes_.usuario.isEmpty() ? QStringLiteral("SYSDBA") : opcoes_.usuario, opcoes_.senha);
        db.iniciar(AnexoFirebird::Modo::Leitura);
        const auto valor = [&db](const QString &sql) {
            const std::vector<Registro> r = db.selecionar(sql);
            if (r.empty())
                throw FalhaMigracao(QStringLiteral("%1: nenhuma linha").arg(sql).toStdString());
            return r.front().value(0).toInt();
        };
        // Firebird stores unquoted identifiers in upper case, so the names passed here must be in
        // upper case.
        const auto existe = [&](const char *tabela) {
            return valor(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = '%1'")
                             .arg(QLatin1String(tabela)))
                   > 0;
        };
        e.temVersao = existe("VERSAO_ESQUEMA");
        // An existing but empty version table yields 0 through coalesce, so migration starts at 1.
        if (e.temVersao)
            e.versao = valor(QStringLiteral("select coalesce(max(versao), 0) from versao_esquema"));
        // Counts relations that are not system ones, a null flag included; a single user table or
        // view makes the database not empty.
        e.vazio = valor(QStringLiteral("select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0"))
                  == 0;
        switch (tipo_) {
        case TipoBanco::Loja: e.temEsquema = existe("PRODUTOS") && existe("CALCULO"); break;
        // A matriz has the store tables too, so the procedure is what tells it from an ordinary
        // store.
        case TipoBanco::Matriz:
            e.temEsquema = existe("PRODUTOS") && existe("CALCULO")
                           && valor(QStringLiteral("select count(*) from rdb$procedures"
                                                   " where rdb$procedure_name = 'PRODUTOS_ATUALIZA_QUANT'"))
                                  > 0;
            break;
        case TipoBanco::Suporte: e.temEsquema = existe("PROPRIEDADE") && existe("VALORES_PADRAO"); break;
        }
    } catch (const EDatabaseError &erro) {
        throw FalhaMigracao(QStringLiteral("não foi possível abrir %1: %2").arg(banco, erro.mensagem()).toStdString());
    }
    return e;
}

int Migrador::versao(const QString &banco) const { return lerEstado(banco).versao; }

// Runs the text as one isql session and throws with its output if it does not end cleanly. With
// -bail the session stops at the first error, so a version row placed at the end of the text is
// reached only when everything before it succeeded.
void Migrador::executarIsql(const QString &banco, const QString &texto, const QString &etapa) const
{
    QTemporaryFile roteiro(QDir::tempPath() + QStringLiteral("/migrar_banco-XXXXXX.sql"));
    if (!roteiro.open())
        throw FalhaMigracao(QStringLiteral("não foi possível criar o roteiro temporário").toStdString());
    roteiro.write(texto.toUtf8());
    // isql opens the file by name while it is still open here, so buffered text must reach the
    // disk first. The file is deleted when roteiro goes out of scope.
    roteiro.flush();

    QProcess isql;
    // The password goes through the environment, never the command line.
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("ISC_USER"), opcoes_.usuario.isEmpty() ? QStringLiteral("SYSDBA") : opcoes_.usuario);
    if (!opcoes_.senha.isEmpty())
        amb.insert(QStringLiteral("ISC_PASSWORD"), opcoes_.senha);
    isql.setProcessEnvironment(amb);
    // Error text joins the normal output, so the single readAll below gives the exception the
    // whole message.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-i"), roteiro.fileName()};
    // Without a database argument the script has to create or connect to one itself, as in criar.
    if (!banco.isEmpty())
        args << banco;
    isql.start(opcoes_.isql, args);
    isql.closeWriteChannel();
    if (!isql.waitForStarted())
        throw FalhaMigracao(QStringLiteral("não foi possível executar %1").arg(opcoes_.isql).toStdString());
    // No time limit: a migration over a large table may outlast the default wait of thirty
    // seconds.
    isql.waitForFinished(-1);
    const QString saida = QString::fromUtf8(isql.readAll()).trimmed();
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        throw FalhaMigracao(QStringLiteral("%1 falhou: %2").arg(etapa, saida).toStdString());
}

// Applies the migrations above the current version up to ate and returns the version reached. At
// version 2 with ate 4, scripts 3 and 4 run. Each one is recorded in its own session, so a failure
// keeps the earlier ones and the next run begins at the one that failed.
int Migrador::migrar(const QString &banco, int ate)
{
    const Estado e = lerEstado(banco);
    const int ultima = ultimaConhecida();
    // Checked before anything is written, as this list says nothing about what a newer schema
    // contains.
    if (e.versao > ultima)
        throw RecusaMigracao(QStringLiteral("%1 está na versão %2, mais nova que a %3 que esta ferramenta conhece: nada foi alterado")
                                .arg(banco)
                                .arg(e.versao)
                                .arg(ultima)
                                .toStdString());
    int versao = e.versao;
    QString prefixo; // the version table, created with the first migration that runs
    if (!e.temVersao) {
        // Without a version table there are three cases: an empty database starts from migration
        // 1, one with the expected tables is adopted below, and anything else is refused as
        // belonging to another kind.
        if (!e.vazio && !e.temEsquema)
            throw RecusaMigracao(QStringLiteral("%1 não tem as tabelas de um banco %2: nada foi alterado")
                                    .arg(banco, nomeTipo(tipo_))
                                    .toStdString());
        prefixo = lerArquivo(QDir(opcoes_.pastaScripts).filePath(QStringLiteral("versao_esquema.sql"))) + QLatin1Char('\n');
        // Adopts a database that predates version control: running migration 1 would try to create
        // tables it already has, so only its row is written, marked "(esquema existente)". The
        // loop then continues from 2.
        if (e.temEsquema && !migracoes_.empty()) {
            const Migracao &primeira = migracoes_.front();
            executarIsql(banco,
                         prefixo
                             + QStringLiteral("INSERT INTO versao_esquema (versao, descricao, aplicada_em)"
                                              " VALUES (%1, %2, CURRENT_TIMESTAMP);\nCOMMIT;\n")
                                   .arg(primeira.numero)
                                   .arg(literal(primeira.nome + QStringLiteral(" (esquema existente)"))),
                         primeira.nome);
            avisar(QStringLiteral("%1: as tabelas de %2 já existiam; versão %3 registrada sem executá-la")
                       .arg(banco, primeira.nome)
                       .arg(primeira.numero));
            // The version table now exists; leaving its script here would create it again in the
            // next migration.
            prefixo.clear();
            versao = primeira.numero;
        }
    }
    int aplicadas = 0;
    for (const Migracao &m : migracoes_) {
        if (m.numero <= versao || m.numero > ate)
            continue;
        QString texto = prefixo;
        for (const QString &s : m.scripts)
            texto += lerArquivo(s) + QLatin1Char('\n');
        // The row follows the scripts in the same session, so a migration is never recorded ahead
        // of its own statements.
        texto += QStringLiteral("INSERT INTO versao_esquema (versao, descricao, aplicada_em)"
                                " VALUES (%1, %2, CURRENT_TIMESTAMP);\nCOMMIT;\n")
                     .arg(m.numero)
                     .arg(literal(m.nome));
        executarIsql(banco, texto, m.nome);
        prefixo.clear();
        versao = m.numero;
        ++aplicadas;
        avisar(QStringLiteral("%1: aplicada %2").arg(banco, m.nome));
    }
    // An adopted database may apply nothing and still move from 0 to 1, so the version is compared
    // as well as the count.
    if (aplicadas == 0 && versao == e.versao)
        avisar(QStringLiteral("%1: na versão %2, nada a aplicar").arg(banco).arg(versao));
    else
        avisar(QStringLiteral("%1: versão %2 → %3").arg(banco).arg(e.versao).arg(versao));
    return versao;
}

// Builds under a temporary name and renames at the end, so the final name appears only once the
// migrations up to ate have succeeded.
void Migrador::criar(const QString &arquivo, int ate)
{
    if (QFileInfo::exists(arquivo))
        throw RecusaMigracao(QStringLiteral("%1 já existe: um banco existente nunca é recriado").arg(arquivo).toStdString());
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QString temporario = arquivo + QStringLiteral(".criando.fdb");
    // Clears what an interrupted earlier run may have left, since CREATE DATABASE would fail on an
    // existing file.
    QFile::remove(temporario);
    try {
        executarIsql(QString(),
                     QStringLiteral("CREATE DATABASE %1 USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n")
                         .arg(literal(temporario)),
                     QStringLiteral("CREATE DATABASE"));
        avisar(QStringLiteral("%1: criado vazio").arg(arquivo));
        migrar(temporario, ate);
    } catch (...) {
        // Any failure discards the partial database and passes the original exception on, keeping
        // its type for the caller's exit status.
        QFile::remove(temporario);
        throw;
    }
    QFile::setPermissions(temporario, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // QFile::rename does not overwrite, so a file that appeared under the final name in the
    // meantime is kept and this call fails.
    if (!QFile::rename(temporario, arquivo)) {
        QFile::remove(temporario);
        throw FalhaMigracao(QStringLiteral("não foi possível mover o banco para %1").arg(arquivo).toStdString());
    }
}

// Needs no database, so a caller can reject a misspelled name before migrating or creating
// anything.
void Migrador::conferirLoja(const QString &loja)
{
    if (!Lojas::porNome(loja))
        throw RecusaMigracao(QStringLiteral("loja desconhecida: %1 (as lojas são %2): nada foi alterado")
                                 .arg(loja, Lojas::nomes().join(QStringLiteral(", ")))
                                 .toStdString());
}

// Repeats the name check for callers that did not make it, then refuses a support database before
// connecting.
void Migrador::definirLoja(const QString &banco, const QString &loja) const
{
    conferirLoja(loja);
    if (tipo_ == TipoBanco::Suporte)
        throw RecusaMigracao(QStringLiteral("%1: só um banco de loja tem identidade de loja: nada foi alterado")
                                 .arg(banco)
                                 .toStdString());
    // A random suffix gives each call its own connection name.
    Conexao conexao(QStringLiteral("migrador-loja-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    conexao.adicionarParametro(QStringLiteral("user_name=")
                               + (opcoes_.usuario.isEmpty() ? QStringLiteral("SYSDBA") : opcoes_.usuario));
    if (!opcoes_.senha.isEmpty())
        conexao.adicionarParametro(QStringLiteral("password=") + opcoes_.senha);
    conexao.setLocal(banco);
    try {
        conexao.conectar();
        ParConsulta q(conexao, QStringLiteral("identidade"));
        const int versao = Esquema::versao(q);
        // Below this version the identity table does not exist yet; checking first gives a clear
        // refusal instead of an SQL error.
        if (versao < Esquema::VersaoIdentidadeLoja)
            throw RecusaMigracao(QStringLiteral("%1 está na versão %2, sem a identidade da loja (migração %3): "
                                                "aplique as migrações antes; nada foi alterado")
                                     .arg(banco)
                                     .arg(versao)
                                     .arg(Esquema::VersaoIdentidadeLoja)
                                     .toStdString());
        // The fixed id 1 keeps a single identity row: the first call inserts it and a later one
        // replaces the store name.
        q.executar(QStringLiteral("update or insert into identidade_loja (id, loja) values (1, :loja) matching (id)"),
                   {{QStringLiteral("loja"), loja}});
    } catch (const ErroModulo &e) {
        throw FalhaMigracao(QStringLiteral("identidade da loja em %1: %2").arg(banco, e.mensagem()).toStdString());
    }
    avisar(QStringLiteral("%1: identidade da loja %2").arg(banco, loja));
}
