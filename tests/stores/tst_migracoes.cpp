// Schema versions: migrar_banco applies the pending migrations in order and records them,
// takes an existing database without a version table as version 1 without recreating
// anything, refuses a database newer than its scripts or of another kind; the module's
// required versions are the last migrations; activation tells of an older database in
// the status panel and the error log.
#include "bancosteste.h"
#include "migrador.h"
#include "modulotest.h"
#include "stores/esquema.h"
#include "worksheet/formprincipal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives a fresh Migrador for one kind of database, with the scripts folder and the isql program
// taken from build definitions. The lambda keeps the bare pointer, so a list passed as relatorio
// must outlive the returned object; without one, reportar stays as the constructor left it.
Migrador migrador(TipoBanco tipo, QStringList *relatorio = nullptr)
{
    Migrador::Opcoes o;
    o.pastaScripts = QStringLiteral(CALCULOS_MIGRACOES_DIR);
    o.isql = QStringLiteral(CALCULOS_ISQL);
    o.usuario = QStringLiteral("SYSDBA");
    Migrador m(o, tipo);
    if (relatorio)
        m.reportar = [relatorio](const QString &l) { relatorio->append(l); };
    return m;
}

// Runs statements on the file and lets it go again, so another process may open it.
void executar(const QString &banco, const QStringList &sqls)
{
    BancoTeste db = BancosTeste::abrir(banco);
    for (const QString &s : sqls)
        BancosTeste::executar(db, s);
    BancosTeste::fechar(db);
}

// Takes either a bare table name, such as "Tabela", or a whole select whose rows are counted. It
// opens a connection of its own, so it sees what was committed to the file.
int contar(const QString &banco, const QString &sql)
{
    BancoTeste db = BancosTeste::abrir(banco);
    const int n = BancosTeste::contar(db, sql);
    BancosTeste::fechar(db);
    return n;
}

// Gives one row when the index exists and none when it does not. The name is in capitals because
// Firebird stores unquoted identifiers that way.
const QString IndicePromocao = QStringLiteral("select * from rdb$indices where rdb$index_name = 'IX_TABELA_PROMOCAO'");

} // namespace

class TstMigracoes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void versoesDoModulo();
    void aplicaAsPendentes();
    void bancoExistenteSemTabelaDeVersao();
    void recusas_data();
    void recusas();
    void identidadeDaLoja_data();
    void identidadeDaLoja();
    void ferramentaDeLinhaDeComando();
    void ativacaoAvisaBancoAntigo_data();
    void ativacaoAvisaBancoAntigo();

private:
    // Holds the files named through arquivo and is deleted with them when the test object goes.
    // The slots share the folder, so a new test needs a file name of its own: criar refuses an
    // existing file.
    QTemporaryDir pasta_;
    QString arquivo(const QString &nome) const { return QDir(pasta_.path()).filePath(nome); }
};

void TstMigracoes::initTestCase() { QVERIFY(pasta_.isValid()); }

void TstMigracoes::versoesDoModulo()
{
    // Adding a migration script without raising the constant in Esquema fails here, and so does
    // the reverse. Loja and Matriz are held to the same VersaoLoja, so their scripts must end at
    // the same number.
    QCOMPARE(migrador(TipoBanco::Loja).ultimaConhecida(), Esquema::VersaoLoja);
    QCOMPARE(migrador(TipoBanco::Matriz).ultimaConhecida(), Esquema::VersaoLoja);
    QCOMPARE(migrador(TipoBanco::Suporte).ultimaConhecida(), Esquema::VersaoSuporte);
    // The templates are built by the same migrations.
    QCOMPARE(migrador(TipoBanco::Matriz).versao(BancosTeste::novaLoja(true)), Esquema::VersaoLoja);
    QCOMPARE(migrador(TipoBanco::Suporte).versao(BancosTeste::novoSuporte()), Esquema::VersaoSuporte);
}

void TstMigracoes::aplicaAsPendentes()
{
    const QString banco = arquivo(QStringLiteral("pendentes.fdb"));
    migrador(TipoBanco::Loja).criar(banco, 1);
    QCOMPARE(migrador(TipoBanco::Loja).versao(banco), 1);
    // This row is there before the later migrations run; the count of 1 further down shows that
    // they neither emptied nor recreated Tabela.
    executar(banco, {QStringLiteral("insert into Tabela (Codigo, Promocao) values (5000001, '50000')")});

    const int ultima = migrador(TipoBanco::Loja).ultimaConhecida();
    QStringList relatorio;
    QCOMPARE(migrador(TipoBanco::Loja, &relatorio).migrar(banco), ultima);
    QVERIFY2(relatorio.join('\n').contains(QLatin1String("aplicada 002_indices"))
                 && relatorio.join('\n').contains(QLatin1String("aplicada 005_diario_lote")),
             qPrintable(relatorio.join('\n')));
    QCOMPARE(contar(banco, IndicePromocao), 1);
    QCOMPARE(contar(banco, QStringLiteral("Tabela")), 1);
    // The batch journal: its tables, the newest run first by its index, and the sequence.
    QCOMPARE(contar(banco, QStringLiteral("select * from rdb$relations where rdb$relation_name in "
                                          "('DIARIO_LOTE', 'DIARIO_LOTE_ITEM', 'DIARIO_LOTE_VALOR')")),
             3);
    // In rdb$indices an index type of 1 means descending, so an ascending index of the same name
    // would count 0 here.
    QCOMPARE(contar(banco, QStringLiteral("select * from rdb$indices where rdb$index_name = 'IX_DIARIO_LOTE_RECENTE'"
                                          " and rdb$index_type = 1")),
             1);
    QCOMPARE(contar(banco, QStringLiteral("select * from rdb$generators where rdb$generator_name = 'SEQ_DIARIO_LOTE'")), 1);
    // One row per version is expected, the first recorded by criar and the others by migrar. The
    // count equals the last version number as long as the scripts are numbered from 1 without
    // gaps.
    QCOMPARE(contar(banco, QStringLiteral("select * from versao_esquema")), ultima);
    // 004: the price history, empty, takes rows.
    QVERIFY2(relatorio.join('\n').contains(QLatin1String("aplicada 004_historico_precos")), qPrintable(relatorio.join('\n')));
    executar(banco, {QStringLiteral("insert into historico_precos (codigo, data_hora, origem) values (1000001, current_timestamp, 'planilha')")});
    QCOMPARE(contar(banco, QStringLiteral("select * from historico_precos where origem = 'planilha'")), 1);

    // Nothing left to do: nothing is run again.
    relatorio.clear();
    QCOMPARE(migrador(TipoBanco::Loja, &relatorio).migrar(banco), ultima);
    QVERIFY2(relatorio.join('\n').contains(QLatin1String("nada a aplicar")), qPrintable(relatorio.join('\n')));
}

// A store in production has the tables of 001 and no version table: 001 must not run
// (it would fail on the tables, or worse), its version is only recorded.
void TstMigracoes::bancoExistenteSemTabelaDeVersao()
{
    const QString banco = arquivo(QStringLiteral("producao.fdb"));
    migrador(TipoBanco::Matriz).criar(banco, 1);
    // criar records its version in versao_esquema, so dropping that table leaves the tables of 001
    // with nothing that tells their version.
    executar(banco, {QStringLiteral("drop table versao_esquema")});
    {
        BancoTeste db = BancosTeste::abrir(banco);
        // If 001 were run again over the existing tables, this product would be lost or the run
        // would fail; the count of Produtos at the end must still be 1.
        BancosTeste::inserirProduto(db, 2000000, 2000000);
        BancosTeste::fechar(db);
    }
    // Zero means that no version is recorded, not that the database is empty: the tables and a
    // product are there.
    QCOMPARE(migrador(TipoBanco::Matriz).versao(banco), 0);

    QStringList relatorio;
    QCOMPARE(migrador(TipoBanco::Matriz, &relatorio).migrar(banco), migrador(TipoBanco::Matriz).ultimaConhecida());
    const QString texto = relatorio.join('\n');
    QVERIFY2(texto.contains(QStringLiteral("versão 1 registrada sem executá-la")), qPrintable(texto));
    QVERIFY2(texto.contains(QLatin1String("aplicada 002_indices")), qPrintable(texto));
    QCOMPARE(contar(banco, QStringLiteral("Produtos")), 1);
    QCOMPARE(contar(banco, IndicePromocao), 1);
}

// The caso text chooses the branch in recusas and also names the database file, so it must be
// unique and fit for a file name.
void TstMigracoes::recusas_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("mais nova que os scripts") << "nova";
    QTest::newRow("banco de outro tipo") << "tipo";
    QTest::newRow("criar sobre um arquivo existente") << "existente";
}

void TstMigracoes::recusas()
{
    QFETCH(QString, caso);
    const QString banco = arquivo(caso + QStringLiteral(".fdb"));
    if (caso == QLatin1String("tipo")) {
        // A support database handed over as a store: no store table may be created in it.
        QVERIFY(QFile::copy(BancosTeste::novoSuporte(), banco));
        executar(banco, {QStringLiteral("drop table versao_esquema")});
        // With the version table dropped, this file has no recorded version, just like the
        // production store above. The refusal cannot rest on a version number and has to come
        // before a store script runs.
        QVERIFY_THROWS_EXCEPTION(RecusaMigracao, migrador(TipoBanco::Loja).migrar(banco));
        QCOMPARE(contar(banco, QStringLiteral("select * from rdb$relations where rdb$relation_name = 'PRODUTOS'")), 0);
        return;
    }
    QVERIFY(QFile::copy(BancosTeste::novaLoja(), banco));
    // QFile::copy carries the source's permissions over, so write access is set for the owner in
    // case the template is read-only.
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    if (caso == QLatin1String("existente")) {
        QVERIFY_THROWS_EXCEPTION(RecusaMigracao, migrador(TipoBanco::Loja).criar(banco));
        QCOMPARE(migrador(TipoBanco::Loja).versao(banco), Esquema::VersaoLoja);
        return;
    }
    // One above the last known version is the nearest number that counts as newer: with scripts up
    // to 5 the row would say 6, and versao must still give 6 after the refusal.
    const int futura = migrador(TipoBanco::Loja).ultimaConhecida() + 1;
    executar(banco, {QStringLiteral("insert into versao_esquema (versao, descricao) values (%1, 'futura')").arg(futura)});
    QVERIFY_THROWS_EXCEPTION(RecusaMigracao, migrador(TipoBanco::Loja).migrar(banco));
    QCOMPARE(migrador(TipoBanco::Loja).versao(banco), futura);
}

// The store's identity: written by name from the registry (an accented one, a name with a
// quote that is no store), only into a store database that has migration 003.
void TstMigracoes::identidadeDaLoja_data()
{
    // versao is how far criar takes the database before the identity is written. The rows at 3
    // differ by name alone, the one at 2 stops just short of migration 003, and the support row
    // counts in that database's own versions.
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("versao");
    QTest::addColumn<bool>("suporte");
    QTest::addColumn<QString>("gravada"); // empty: refused, the database as it was
    QTest::newRow("loja do registro") << QString::fromUtf8("LUÇENTRA") << 3 << false << QString::fromUtf8("LUÇENTRA");
    QTest::newRow("nome fora do registro") << QStringLiteral("DUNMIR' or '1'='1") << 3 << false << QString();
    QTest::newRow("caixa diferente do registro") << QStringLiteral("Dunmir") << 3 << false << QString();
    QTest::newRow("banco anterior à 003") << QStringLiteral("DUNMIR") << 2 << false << QString();
    QTest::newRow("banco de suporte") << QStringLiteral("DUNMIR") << 1 << true << QString();
}

void TstMigracoes::identidadeDaLoja()
{
    QFETCH(QString, loja);
    QFETCH(int, versao);
    QFETCH(bool, suporte);
    QFETCH(QString, gravada);
    const TipoBanco tipo = suporte ? TipoBanco::Suporte : TipoBanco::Loja;
    const QString banco = arquivo(QStringLiteral("identidade-%1.fdb").arg(QTest::currentDataTag()).replace(' ', '-'));
    migrador(tipo).criar(banco, versao);
    QStringList relatorio;
    if (gravada.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(RecusaMigracao, migrador(tipo, &relatorio).definirLoja(banco, loja));
        // The table is counted just where its migration was applied, since the select itself would
        // fail on an older store or a support database. Zero rows show that the refusal wrote
        // nothing.
        if (!suporte && versao >= Esquema::VersaoIdentidadeLoja)
            QCOMPARE(contar(banco, QStringLiteral("select * from identidade_loja")), 0);
        QCOMPARE(migrador(tipo).versao(banco), versao);
        return;
    }
    migrador(tipo, &relatorio).definirLoja(banco, loja);
    QVERIFY2(relatorio.join('\n').contains(loja), qPrintable(relatorio.join('\n')));
    // Written again: still one row, now naming the other store.
    migrador(tipo).definirLoja(banco, QStringLiteral("FERVANTO"));
    BancoTeste db = BancosTeste::abrir(banco);
    const auto linhas = BancosTeste::linhas(db, QStringLiteral("select loja from identidade_loja"));
    BancosTeste::fechar(db);
    QCOMPARE(linhas.size(), 1);
    QCOMPARE(linhas.front().value(QStringLiteral("LOJA")).toString(), QStringLiteral("FERVANTO"));
}

// Runs the built program on one file through calls that depend on their order: created at version
// 1, migrated and named, then marked as version 99. The exit codes expected are 0 for success, 2
// for arguments it cannot use and 3 for a refusal.
void TstMigracoes::ferramentaDeLinhaDeComando()
{
    const QString banco = arquivo(QStringLiteral("linha.fdb"));
    // Runs the tool once and returns its exit code. ISC_USER and ISC_PASSWORD are removed so that
    // the result does not depend on the machine's environment, and the channels are merged so that
    // error texts and progress lines land in one string.
    const auto rodar = [](const QStringList &args, QString *saida = nullptr) {
        QProcess p;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("ISQL"), QStringLiteral(CALCULOS_ISQL));
        amb.remove(QStringLiteral("ISC_USER"));
        amb.remove(QStringLiteral("ISC_PASSWORD"));
        p.setProcessEnvironment(amb);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(CALCULOS_MIGRAR_BANCO), args);
        p.waitForFinished(60000);
        if (saida)
            *saida = QString::fromUtf8(p.readAll());
        return p.exitCode();
    };
    QString saida;
    QCOMPARE(rodar({QStringLiteral("--criar"), QStringLiteral("--tipo"), QStringLiteral("loja"), QStringLiteral("--ate"),
                    QStringLiteral("1"), banco}),
             0);
    // An unknown store is refused before any migration runs.
    QCOMPARE(rodar({QStringLiteral("--loja"), QStringLiteral("NENHUMA"), banco}, &saida), 3);
    QVERIFY2(saida.contains(QLatin1String("loja desconhecida")), qPrintable(saida));
    QCOMPARE(migrador(TipoBanco::Loja).versao(banco), 1);
    QCOMPARE(rodar({QStringLiteral("--tipo"), QStringLiteral("loja"), QStringLiteral("--loja"), QString::fromUtf8("LUÇENTRA"),
                    banco},
                   &saida),
             0);
    QVERIFY2(saida.contains(QLatin1String("aplicada 002_indices"))
                 && saida.contains(QStringLiteral("versão 1 → %1").arg(Esquema::VersaoLoja))
                 && saida.contains(QString::fromUtf8("identidade da loja LUÇENTRA")),
             qPrintable(saida));
    QCOMPARE(contar(banco, QString::fromUtf8("select * from identidade_loja where loja = 'LUÇENTRA'")), 1);
    // --loja takes the next argument as its value, here the path, so no database is left to work
    // on.
    QCOMPARE(rodar({QStringLiteral("--loja"), banco}), 2);
    executar(banco, {QStringLiteral("insert into versao_esquema (versao, descricao) values (99, 'futura')")});
    QCOMPARE(rodar({QStringLiteral("--tipo"), QStringLiteral("loja"), banco}, &saida), 3);
    QVERIFY2(saida.contains(QLatin1String("mais nova")), qPrintable(saida));
    // The database still holds version 99, yet the code is 2 and not 3: the type is judged before
    // the file's version.
    QCOMPARE(rodar({QStringLiteral("--tipo"), QStringLiteral("nenhum"), banco}), 2);
}

void TstMigracoes::ativacaoAvisaBancoAntigo_data()
{
    QTest::addColumn<QString>("antigo"); // "", "loja", "suporte"
    QTest::newRow("bancos em dia") << QString();
    QTest::newRow("loja na versão 1") << "loja";
    QTest::newRow("suporte sem tabela de versão") << "suporte";
}

void TstMigracoes::ativacaoAvisaBancoAntigo()
{
    QFETCH(QString, antigo);
    const QString pasta = novaPastaTeste();
    const QString loja = BancosTeste::novaLoja(true);
    const QString suporte = BancosTeste::novoSuporte();
    // Taking out the last row lowers the recorded version to VersaoLoja - 1 while the tables stay
    // as they are, so the notice expected below rests on the record alone.
    if (antigo == QLatin1String("loja"))
        executar(loja, {QStringLiteral("delete from versao_esquema where versao = %1").arg(Esquema::VersaoLoja)});
    if (antigo == QLatin1String("suporte"))
        executar(suporte, {QStringLiteral("drop table versao_esquema")});
    {
        QFile ini(QDir(pasta).filePath(QStringLiteral("dbconfig.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(("[DB]\r\nSUPORTE=" + suporte + "\r\nDUNMIR=" + loja + "\r\n").toUtf8());
    }
    auto m = montarModulo(pasta);
    TFormPrincipal &f = m->form();
    BancosTeste::conectar(f.AIBZEK, loja);

    f.ativar();

    const QString status = f.painel(QStringLiteral("Panel1")).caption();
    QFile log(QDir(pasta).filePath(QStringLiteral("ZEKError.log")));
    if (antigo.isEmpty()) {
        QVERIFY2(!status.contains(QStringLiteral("versão")), qPrintable(status));
        QVERIFY(!log.exists());
        return;
    }
    // The expected text is built with the same Esquema::aviso, from the path, the version found
    // and the one required, so a change of wording does not break the test. Without a version
    // table the version found is 0.
    const QString esperado = antigo == QLatin1String("loja")
                                 ? Esquema::aviso(loja, Esquema::VersaoLoja - 1, Esquema::VersaoLoja)
                                 : Esquema::aviso(suporte, 0, Esquema::VersaoSuporte);
    QCOMPARE(status, esperado);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log is decoded as Latin-1, one byte per character. Accented letters in the notice match
    // on that condition, so a log written in UTF-8 would fail the check below.
    const QString texto = QString::fromLatin1(log.readAll());
    QVERIFY2(texto.contains(esperado), qPrintable(texto));
    // The work goes on: the rights were read and the store stays connected.
    QVERIFY(f.AIBZEK.conectado());
}

QTEST_GUILESS_MAIN(TstMigracoes)
#include "tst_migracoes.moc"
