#include "bancosteste.h"
#include "stores/conexao.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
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

QAtomicInt proximoNumero;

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
struct sigaction acoesAnteriores[std::size(SinaisFatais)];

void removerCopias()
{
    if (!pastaParaRemover[0])
        return;
    if (DIR *d = opendir(pastaParaRemover)) {
        char caminho[sizeof pastaParaRemover + 256];
        while (const dirent *e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            std::snprintf(caminho, sizeof caminho, "%s/%s", pastaParaRemover, e->d_name);
            unlink(caminho);
        }
        closedir(d);
    }
    rmdir(pastaParaRemover);
    pastaParaRemover[0] = 0;
}

void aoSinalFatal(int sinal)
{
    removerCopias();
    for (std::size_t i = 0; i < std::size(SinaisFatais); ++i)
        if (SinaisFatais[i] == sinal)
            sigaction(sinal, &acoesAnteriores[i], nullptr);
    raise(sinal); // delivered to the earlier handler once this one returns
}

void removerAoAbortar(const QString &pasta)
{
    const QByteArray local = QFile::encodeName(pasta);
    if (std::size_t(local.size()) >= sizeof pastaParaRemover)
        return;
    std::memcpy(pastaParaRemover, local.constData(), std::size_t(local.size()) + 1);
    terminarAnterior = std::set_terminate([] {
        removerCopias();
        if (terminarAnterior)
            terminarAnterior();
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
    static const QString caminho = [] {
        if (!pasta.isValid())
            falhar(QStringLiteral("não foi possível criar a pasta temporária: ") + pasta.errorString());
        QFile::setPermissions(pasta.path(), TodosLeemEscrevem | QFile::ExeOwner | QFile::ExeGroup
                                                | QFile::ExeOther);
        removerAoAbortar(pasta.path());
        return pasta.path();
    }();
    return caminho;
}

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
    QFile::setPermissions(destino, TodosLeemEscrevem);
    return destino;
}

QSqlQuery executarConsulta(QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        falhar(QStringLiteral("prepare falhou: %1\n  SQL: %2").arg(q.lastError().text(), sql));
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString nome = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        q.bindValue(nome, it.value());
    }
    if (!q.exec())
        falhar(QStringLiteral("%1\n  SQL: %2\n  parâmetros: %3")
                   .arg(q.lastError().text(), sql, descrever(params)));
    return q;
}

QVariantMap registro(const QSqlQuery &q)
{
    QVariantMap linha;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        linha.insert(r.fieldName(i), r.value(i));
    return linha;
}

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

QSqlDatabase BancosTeste::abrir(const QString &caminho, const QString &nomeConexao, const QString &usuario)
{
    const QString nome = nomeConexao.isEmpty()
                             ? QStringLiteral("bancosteste-%1").arg(proximoNumero.fetchAndAddRelaxed(1) + 1)
                             : nomeConexao;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    db.setDatabaseName(caminho);
    db.setUserName(usuario);
    db.setPassword(QStringLiteral("masterkey"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open())
        falhar(QStringLiteral("não foi possível abrir %1: %2").arg(caminho, db.lastError().text()));
    return db;
}

void BancosTeste::fechar(QSqlDatabase &db)
{
    const QString nome = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome);
}

void BancosTeste::conectar(Conexao &c, const QString &caminho)
{
    c.setLocal(caminho);
    c.adicionarParametro(QStringLiteral("user_name=SYSDBA"));
    c.conectar();
}

bool BancosTeste::servidorDisponivel()
{
    return !qEnvironmentVariableIsEmpty("FIREBIRD_TEST_HOST") && !qEnvironmentVariableIsEmpty("FIREBIRD_TEST_USER")
           && qEnvironmentVariableIsSet("FIREBIRD_TEST_PASSWORD");
}

void BancosTeste::inserir(QSqlDatabase &db, const QString &tabela, const QVariantMap &colunas)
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

void BancosTeste::inserirProduto(QSqlDatabase &db, int codigo, int codigoReferencia, const QVariantMap &extra)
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
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        valores.insert(it.key().toUpper(), it.value());
    inserir(db, QStringLiteral("Produtos"), valores);
}

int BancosTeste::executar(QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = executarConsulta(db, sql, params);
    return q.numRowsAffected();
}

QVariantMap BancosTeste::linha(QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = executarConsulta(db, sql, params);
    return q.next() ? registro(q) : QVariantMap();
}

QList<QVariantMap> BancosTeste::linhas(QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = executarConsulta(db, sql, params);
    QList<QVariantMap> resultado;
    while (q.next())
        resultado << registro(q);
    return resultado;
}

int BancosTeste::contar(QSqlDatabase &db, const QString &tabelaOuSql, const QVariantMap &params)
{
    const QString texto = tabelaOuSql.trimmed();
    const bool soNome = !texto.contains(QLatin1Char(' '));
    return linhas(db, soNome ? QStringLiteral("SELECT 1 FROM ") + texto : texto, params).size();
}

namespace {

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

QStringList BancosTeste::colunas(QSqlDatabase &db, const QString &tabela)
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

QStringList BancosTeste::conteudo(QSqlDatabase &db,
                                  const std::function<QString(const QString &, const QVariant &)> &texto)
{
    QStringList r;
    for (const QVariantMap &t : linhas(db, QStringLiteral("select trim(rdb$relation_name) as n from rdb$relations "
                                                          "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                                          "order by 1"))) {
        const QString tabela = t.value(QStringLiteral("N")).toString();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select * from \"%1\"").arg(tabela)))
            throw FalhaBancoTeste(q.lastError().text().toStdString());
        QStringList linhasTabela;
        while (q.next()) {
            QStringList campos;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) {
                const QVariant v = q.value(i);
                campos << rec.fieldName(i) + QLatin1Char('=')
                              + (texto ? texto(rec.fieldName(i), v) : v.isNull() ? QStringLiteral("<nulo>") : v.toString());
            }
            linhasTabela << campos.join(QLatin1Char(';'));
        }
        linhasTabela.sort();
        r << tabela + QLatin1Char(':') << linhasTabela;
    }
    return r;
}

QStringList BancosTeste::semTabela(QStringList conteudo, const QString &tabela)
{
    const int inicio = conteudo.indexOf(tabela + QLatin1Char(':'));
    if (inicio < 0)
        return conteudo;
    int fim = inicio + 1;
    while (fim < conteudo.size() && !conteudo[fim].endsWith(QLatin1Char(':')))
        ++fim;
    conteudo.erase(conteudo.begin() + inicio, conteudo.begin() + fim);
    return conteudo;
}
