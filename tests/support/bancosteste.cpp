/*
 * Copies template databases into one temporary folder per process and gives tests helpers to open,
 * fill and read the copies. A copy is made first, then opened through abrir or conectar, and the
 * SQL helpers work on the BancoTeste that results. Their statements go through rodar, which
 * chooses the transaction, binds the parameters and turns a database error into FalhaBancoTeste.
 * The folder path, the copy counter and the saved signal actions are state of the whole process,
 * so that the folder can be removed at normal exit as well as on an abort.
 */
#include "bancosteste.h"
#include "common/erros.h"
#include "stores/conexao.h"
#include "stores/firebird.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

#ifndef CALCULOS_TEMPLATES_DIR
#error "CALCULOS_TEMPLATES_DIR must name the folder of the template databases"
#endif

namespace {

constexpr QFile::Permissions TodosLeemEscrevem =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
    | QFile::ReadOther | QFile::WriteOther;

// Starts at 0 and is only used to make file names distinct, so relaxed ordering is enough.
QAtomicInt proximoNumero;

// Being noreturn, it can end a branch that would otherwise have to return a value, such as the
// catch in rodar.
[[noreturn]] void falhar(const QString &mensagem)
{
    throw FalhaBancoTeste(("BancosTeste: " + mensagem).toStdString());
}

QString descrever(const QVariantMap &params)
{
    QStringList partes;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        partes << it.key() + QLatin1Char('=') + (it.value().isNull() ? QStringLiteral("NULL")
                                                                      : it.value().toString());
    return partes.join(QStringLiteral(", "));
}

// A test program that aborts (an unexpected exception, a crash) runs no destructor, so
// the copies' folder is also removed from the terminate handler and the fatal signals,
// which then go on to the handlers they found (Qt Test's report, the default action).
char pastaParaRemover[4096];
std::terminate_handler terminarAnterior = nullptr;
const int SinaisFatais[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT};
// Entry i holds the action found for SinaisFatais[i]; aoSinalFatal relies on the two sharing their
// indexes.
struct sigaction acoesAnteriores[std::size(SinaisFatais)];

// Works from a fixed buffer instead of Qt objects because it also runs inside a signal handler.
// Clearing the first byte at the end makes a second call do nothing, which matters when the
// terminate handler goes on to abort() and SIGABRT brings control here again.
void removerCopias()
{
    if (!pastaParaRemover[0])
        return;
    if (DIR *d = opendir(pastaParaRemover)) {
        // The longest folder path is 4095 bytes; with the slash, a 255-byte name and the final
        // zero that makes 4352, exactly 4096 + 256.
        char caminho[sizeof pastaParaRemover + 256];
        while (const dirent *e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            std::snprintf(caminho, sizeof caminho, "%s/%s", pastaParaRemover, e->d_name);
            unlink(caminho);
        }
        closedir(d);
    }
    // Succeeds only on an empty folder, and unlink does not remove subfolders, so the copies must
    // stay directly inside it.
    rmdir(pastaParaRemover);
    pastaParaRemover[0] = 0;
}

// The earlier action has to be restored before raise; otherwise the pending signal would come
// straight back to this handler, again and again.
void aoSinalFatal(int sinal)
{
    removerCopias();
    for (std::size_t i = 0; i < std::size(SinaisFatais); ++i)
        if (SinaisFatais[i] == sinal)
            sigaction(sinal, &acoesAnteriores[i], nullptr);
    raise(sinal); // delivered to the earlier handler once this one returns
}

// Must run once per process, which the static initialiser in pastaCopias ensures. A second call
// would save aoSinalFatal as its own predecessor, and a fatal signal would then never reach the
// real earlier handler.
void removerAoAbortar(const QString &pasta)
{
    const QByteArray local = QFile::encodeName(pasta);
    // A path of 4096 bytes or more leaves no room for the final zero; no handler is installed
    // then, and removal rests on the QTemporaryDir destructor alone.
    if (std::size_t(local.size()) >= sizeof pastaParaRemover)
        return;
    // The path is stored before the handlers are installed, so they find it complete; the extra
    // byte is the terminating zero that QByteArray keeps after its data.
    std::memcpy(pastaParaRemover, local.constData(), std::size_t(local.size()) + 1);
    terminarAnterior = std::set_terminate([] {
        removerCopias();
        if (terminarAnterior)
            terminarAnterior();
        // Reached when there was no earlier handler or it returned; a terminate handler must not
        // return.
        std::abort();
    });
    for (std::size_t i = 0; i < std::size(SinaisFatais); ++i) {
        struct sigaction acao = {};
        acao.sa_handler = aoSinalFatal;
        sigemptyset(&acao.sa_mask);
        sigaction(SinaisFatais[i], &acao, &acoesAnteriores[i]);
    }
}

// One folder for the whole process: the copies must outlive every test function, and
// the folder is open to everyone so that a Firebird server process can reach the files.
const QString &pastaCopias()
{
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/calculos-teste-XXXXXX"));
    // The static initialiser runs the checks and installs the handlers on the first successful
    // call only; if falhar throws, the next call goes through it again.
    static const QString caminho = [] {
        if (!pasta.isValid())
            falhar(QStringLiteral("não foi possível criar a pasta temporária: ") + pasta.errorString());
        // QTemporaryDir creates the folder for its owner alone; the execute bits are what let
        // other users enter it.
        QFile::setPermissions(pasta.path(), TodosLeemEscrevem | QFile::ExeOwner | QFile::ExeGroup
                                                | QFile::ExeOther);
        removerAoAbortar(pasta.path());
        return pasta.path();
    }();
    return caminho;
}

// With the model "loja", the first copy of the process is named loja-1.fdb. The counter is shared
// by all models, so a "matriz" copied next becomes matriz-2.fdb. QFile::copy refuses to overwrite,
// hence the need for a fresh name each time.
QString copiarModelo(const QString &modelo)
{
    const QString origem = BancosTeste::diretorioModelos() + QLatin1Char('/') + modelo + QStringLiteral(".fdb");
    if (!QFileInfo::exists(origem))
        falhar(QStringLiteral("modelo ausente: %1 (construa o alvo calculos_templates)").arg(origem));
    const QString destino = QStringLiteral("%1/%2-%3.fdb")
                                .arg(pastaCopias(), modelo)
                                .arg(proximoNumero.fetchAndAddRelaxed(1) + 1);
    if (!QFile::copy(origem, destino))
        falhar(QStringLiteral("não foi possível copiar %1 para %2").arg(origem, destino));
    // QFile::copy carries the template's permissions over, so a read-only template would otherwise
    // give a copy that cannot be written.
    QFile::setPermissions(destino, TodosLeemEscrevem);
    return destino;
}

// Runs the work in the transaction the test opened on db, or in one of its own.
template <class Trabalho>
auto rodar(BancoTeste &db, const QString &sql, const QVariantMap &params, Trabalho trabalho)
{
    // Checked here although anexo() checks too, so that the message can name the statement.
    if (!db.isOpen())
        falhar(QStringLiteral("banco fechado\n  SQL: %1").arg(sql));
    AnexoFirebird &a = db.anexo();
    Parametros p;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        p.emplace_back(it.key(), it.value());
    // Read before iniciar, because it settles both whether this call begins a transaction and
    // whether it may end one. A transaction opened by the test is neither committed nor undone
    // here, even after an error; that stays with the test.
    const bool propria = !a.emTransacao();
    try {
        if (propria)
            a.iniciar(AnexoFirebird::Modo::Escrita);
        // The result is held until confirmar has passed, so a refused commit is reported as a
        // failure instead of returning a result.
        auto r = trabalho(a, p);
        if (propria)
            a.confirmar();
        return r;
    } catch (const EDatabaseError &e) {
        if (propria)
            a.desfazer();
        falhar(QStringLiteral("%1\n  SQL: %2\n  parâmetros: %3").arg(e.mensagem(), sql, descrever(params)));
    }
}

std::vector<Registro> registros(BancoTeste &db, const QString &sql, const QVariantMap &params)
{
    return rodar(db, sql, params, [&sql](AnexoFirebird &a, const Parametros &p) { return a.selecionar(sql, p); });
}

// The map is ordered by name and holds one value per name: two columns both called CODIGO collapse
// into the later one unless the query gives them aliases.
QVariantMap registro(const Registro &r)
{
    QVariantMap linha;
    for (int i = 0; i < r.count(); ++i)
        linha.insert(r.fieldName(i), r.value(i));
    return linha;
}

// Integer division keeps the millions: 5123456 gives 5 and so "50", while 4999999 gives 4 and
// 10000000 gives 10, both "NR".
QString tabelaDoCodigo(int codigo)
{
    switch (codigo / 1000000) {
    case 5: return QStringLiteral("50");
    case 6: return QStringLiteral("60");
    case 7: return QStringLiteral("70");
    case 8: return QStringLiteral("80");
    case 9: return QStringLiteral("90");
    default: return QStringLiteral("NR");
    }
}

} // namespace

// The environment is read at each call, and a variable set but empty counts as unset, falling back
// to the compiled-in folder.
QString BancosTeste::diretorioModelos()
{
    const QByteArray doAmbiente = qgetenv("CALCULOS_TEMPLATES_DIR");
    return doAmbiente.isEmpty() ? QStringLiteral(CALCULOS_TEMPLATES_DIR) : QString::fromLocal8Bit(doAmbiente);
}

QString BancosTeste::novaLoja(bool matriz)
{
    return copiarModelo(matriz ? QStringLiteral("matriz") : QStringLiteral("loja"));
}

QString BancosTeste::novoSuporte()
{
    return copiarModelo(QStringLiteral("suporte"));
}

BancoTeste::BancoTeste(const QString &local, const QString &usuario, const QString &senha)
{
    try {
        anexo_ = std::make_shared<AnexoFirebird>(local, usuario, senha);
    } catch (const EDatabaseError &e) {
        falhar(QStringLiteral("não foi possível abrir %1: %2").arg(local, e.mensagem()));
    }
}

// The reference is valid only while some BancoTeste still holds the attachment.
AnexoFirebird &BancoTeste::anexo() const
{
    if (!anexo_)
        falhar(QStringLiteral("banco fechado"));
    return *anexo_;
}

// False means the database refused; a closed db still throws, because FalhaBancoTeste is not an
// EDatabaseError and passes the catch. commit() behaves the same way.
bool BancoTeste::transaction()
{
    try {
        anexo().iniciar(AnexoFirebird::Modo::Escrita);
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

bool BancoTeste::commit()
{
    try {
        anexo().confirmar();
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

bool BancoTeste::rollback()
{
    anexo().desfazer();
    return true;
}

BancoTeste BancosTeste::abrir(const QString &caminho, const QString &, const QString &usuario)
{
    return BancoTeste(caminho, usuario, QStringLiteral("masterkey"));
}

// Any helper called on db afterwards fails with "banco fechado" until it is assigned a new
// attachment.
void BancosTeste::fechar(BancoTeste &db) { db = BancoTeste(); }

void BancosTeste::conectar(Conexao &c, const QString &caminho)
{
    c.setLocal(caminho);
    c.adicionarParametro(QStringLiteral("user_name=SYSDBA"));
    c.conectar();
}

// The host and user must be non-empty, but the password need only be set, so an empty one counts.
// No connection is attempted.
bool BancosTeste::servidorDisponivel()
{
    return !qEnvironmentVariableIsEmpty("FIREBIRD_TEST_HOST") && !qEnvironmentVariableIsEmpty("FIREBIRD_TEST_USER")
           && qEnvironmentVariableIsSet("FIREBIRD_TEST_PASSWORD");
}

// Names and markers come from the same key list, so they match by position: CODIGO and NOME give
// (CODIGO, NOME) VALUES (:CODIGO, :NOME). Keys must come without a colon, and they enter the SQL
// as text; only the values are bound.
void BancosTeste::inserir(BancoTeste &db, const QString &tabela, const QVariantMap &colunas)
{
    const QStringList nomes = colunas.keys();
    QStringList marcadores;
    for (const QString &n : nomes)
        marcadores << QLatin1Char(':') + n;
    executar(db,
             QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(tabela, nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))),
             colunas);
}

// Builds the row in layers: the fixed defaults, then the zero and numbered columns, then extra.
// Later layers replace earlier ones, so extra must stay last.
void BancosTeste::inserirProduto(BancoTeste &db, int codigo, int codigoReferencia, const QVariantMap &extra)
{
    QVariantMap valores{
        {QStringLiteral("CODIGO"), codigo},
        {QStringLiteral("CODIGO_REFERENCIA"), codigoReferencia},
        {QStringLiteral("NOME"), QStringLiteral("PRODUTO %1").arg(codigoReferencia)},
        {QStringLiteral("TIPO"), QString()},
        {QStringLiteral("COR"), QString()},
        {QStringLiteral("FABRICANTE"), QStringLiteral("FABRICANTE TESTE")},
        {QStringLiteral("COR_ID"), 0},
        {QStringLiteral("CLASSE_ID"), 1},
        {QStringLiteral("FABRICANTE_ID"), 1},
        {QStringLiteral("CLASSE"), QStringLiteral("ACESSORIOS")},
        {QStringLiteral("FILO"), QStringLiteral("O")},
        {QStringLiteral("UNIDADE"), QStringLiteral("UN")},
        {QStringLiteral("EAN"), QString()},
        {QStringLiteral("CEST"), QString()},
        {QStringLiteral("NCM"), QStringLiteral("87141000")},
        {QStringLiteral("TABELA"), tabelaDoCodigo(codigo)},
        {QStringLiteral("ORIGEM_PRODUTO"), 0},
        {QStringLiteral("ESTOQUE_ATUAL"), 0.0},
        {QStringLiteral("ESTOQUE_MAXIMO"), 0},
        {QStringLiteral("EMBALAGEM"), 1},
        {QStringLiteral("OBS"), QString()},
        {QStringLiteral("NOVIDADES"), QString()},
        {QStringLiteral("CFOP_DENTRO_UF"), 5102},
        {QStringLiteral("CFOP_FORA_UF"), 6102},
        {QStringLiteral("CST_ICMS"), QStringLiteral("00")},
        {QStringLiteral("CST_IPI"), QStringLiteral("53")},
        {QStringLiteral("CST_PIS"), QStringLiteral("01")},
        {QStringLiteral("CST_COFINS"), QStringLiteral("01")},
        {QStringLiteral("CAT"), 100.0},
        {QStringLiteral("DESPESA"), 17.0},
        {QStringLiteral("CALC_AUTO"), QStringLiteral("SIM")},
        {QStringLiteral("SITE"), QStringLiteral("N")},
    };
    const QStringList zeros{
        QStringLiteral("ICMS_FUF_CPF"), QStringLiteral("ICMS_FUF_CNPJ"), QStringLiteral("ICMS_DUF_CPF"),
        QStringLiteral("ICMS_DUF_CNPJ"), QStringLiteral("CUSTO_SAIDA"), QStringLiteral("CUSTO_FILIAL"),
        QStringLiteral("PRECO_FABRICA"), QStringLiteral("DESCONTO"), QStringLiteral("COMISSAO"),
        QStringLiteral("IPI"), QStringLiteral("PIS"), QStringLiteral("COFINS"),
        QStringLiteral("DOLAR_ENTRADA"), QStringLiteral("DOLAR_ENTRADA_CALCULADO")};
    for (const QString &c : zeros)
        valores.insert(c, 0.0);
    for (int i = 1; i <= 6; ++i)
        valores.insert(QStringLiteral("DUNMIR%1").arg(i), 0.0);
    for (int i = 1; i <= 4; ++i) {
        valores.insert(QStringLiteral("DUNMIRANT%1").arg(i), 0.0);
        valores.insert(QStringLiteral("PRADOLINO%1").arg(i), 0.0);
        valores.insert(QStringLiteral("QUANT%1").arg(i), 1);
    }
    // Without toUpper, a key "nome" would sit beside the default NOME and the INSERT would name
    // that column twice.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        valores.insert(it.key().toUpper(), it.value());
    inserir(db, QStringLiteral("Produtos"), valores);
}

int BancosTeste::executar(BancoTeste &db, const QString &sql, const QVariantMap &params)
{
    return rodar(db, sql, params, [&sql](AnexoFirebird &a, const Parametros &p) { return a.executar(sql, p); });
}

// Every row the query returns is fetched and only the first kept, so the query needs an ORDER BY
// when more than one can match.
QVariantMap BancosTeste::linha(BancoTeste &db, const QString &sql, const QVariantMap &params)
{
    const std::vector<Registro> r = registros(db, sql, params);
    return r.empty() ? QVariantMap() : registro(r.front());
}

QList<QVariantMap> BancosTeste::linhas(BancoTeste &db, const QString &sql, const QVariantMap &params)
{
    QList<QVariantMap> resultado;
    for (const Registro &r : registros(db, sql, params))
        resultado << registro(r);
    return resultado;
}

// A space inside the trimmed text is what marks a query: "produtos" becomes SELECT 1 FROM
// produtos, whereas "select * from produtos" runs as it is. The rows are fetched and counted here.
int BancosTeste::contar(BancoTeste &db, const QString &tabelaOuSql, const QVariantMap &params)
{
    const QString texto = tabelaOuSql.trimmed();
    const bool soNome = !texto.contains(QLatin1Char(' '));
    return linhas(db, soNome ? QStringLiteral("SELECT 1 FROM ") + texto : texto, params).size();
}

namespace {

// Codes 14 and 37 both read as "text", so a test cannot tell them apart; a code without a case,
// such as 16, comes out as "other(16)".
QString tipoDaColuna(int tipoFirebird)
{
    switch (tipoFirebird) {
    case 8: return QStringLiteral("integer");
    case 27: return QStringLiteral("float");
    case 12: return QStringLiteral("date");
    case 13: return QStringLiteral("time");
    case 35: return QStringLiteral("timestamp");
    case 14:
    case 37: return QStringLiteral("text");
    default: return QStringLiteral("other(%1)").arg(tipoFirebird);
    }
}

} // namespace

// The name is upper-cased because Firebird stores unquoted names that way, and trimmed in the
// query because system names can be padded. An unknown table gives an empty list, not a failure.
QStringList BancosTeste::colunas(BancoTeste &db, const QString &tabela)
{
    QStringList resultado;
    const auto todas = linhas(db,
                              QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME) AS nome, f.RDB$FIELD_TYPE AS tipo"
                                             "  FROM RDB$RELATION_FIELDS rf"
                                             "  JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                                             " WHERE rf.RDB$RELATION_NAME = :tabela"
                                             " ORDER BY rf.RDB$FIELD_POSITION"),
                              {{QStringLiteral("tabela"), tabela.toUpper()}});
    for (const QVariantMap &l : todas)
        resultado << l.value(QStringLiteral("NOME")).toString() + QLatin1Char(' ')
                         + tipoDaColuna(l.value(QStringLiteral("TIPO")).toInt());
    return resultado;
}

QStringList BancosTeste::conteudo(BancoTeste &db,
                                  const std::function<QString(const QString &, const QVariant &)> &texto)
{
    QStringList r;
    for (const QVariantMap &t : linhas(db, QStringLiteral("select trim(rdb$relation_name) as n from rdb$relations "
                                                          "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                                          "order by 1"))) {
        const QString tabela = t.value(QStringLiteral("N")).toString();
        QStringList linhasTabela;
        // The quotes keep the name exactly as stored. Rows are read as Registro, not through
        // linhas, so that columns keep the table's order and repeated names are not merged.
        for (const Registro &rec : registros(db, QStringLiteral("select * from \"%1\"").arg(tabela), {})) {
            QStringList campos;
            for (int i = 0; i < rec.count(); ++i) {
                const QVariant v = rec.value(i);
                // A given texto also receives NULL values and must handle them itself; "<nulo>" is
                // written only without it.
                campos << rec.fieldName(i) + QLatin1Char('=')
                              + (texto ? texto(rec.fieldName(i), v) : v.isNull() ? QStringLiteral("<nulo>") : v.toString());
            }
            linhasTabela << campos.join(QLatin1Char(';'));
        }
        // The select has no ORDER BY, so row order is not guaranteed; sorting makes two dumps
        // comparable.
        linhasTabela.sort();
        r << tabela + QLatin1Char(':') << linhasTabela;
    }
    return r;
}

// Works on its own copy of the list. From "A:", "X=1;", "B:", "Y=2;" without table A, it leaves
// "B:", "Y=2;". The name must match the title's case, and an absent table leaves the list
// unchanged.
QStringList BancosTeste::semTabela(QStringList conteudo, const QString &tabela)
{
    const int inicio = conteudo.indexOf(tabela + QLatin1Char(':'));
    if (inicio < 0)
        return conteudo;
    // Starts after the table's own title, which would otherwise end the search at once.
    int fim = inicio + 1;
    while (fim < conteudo.size() && !conteudo[fim].endsWith(QLatin1Char(':')))
        ++fim;
    conteudo.erase(conteudo.begin() + inicio, conteudo.begin() + fim);
    return conteudo;
}
