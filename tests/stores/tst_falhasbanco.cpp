// Faults of the database under a user's session: the store's server going away and coming
// back (through a relay the test can cut, so the shared server keeps running for the other
// tests), rows another attachment holds locked when a save writes them, and a store file
// replaced by something that is not a database. Each ends with a clear message, nothing
// half-written and the worksheet usable on the selected store.
#include "bancadagravacao.h"
#include "bancosteste.h"
#include "linhatravada.h"
#include "stores/janelateste.h"
#include "stores/proxytcp.h"

#include "common/erros.h"
#include "forms/dialogosroteiro.h"
#include "plugin/registroerros.h"
#include "stores/conexao.h"
#include "stores/firebird.h"
#include "stores/mensagensbanco.h"
#include "stores/lojas.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"
#include "worksheet/selecaoloja.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <QFile>
#include <QtTest>
#include <chrono>
#include <ibase.h>
#include <vector>

Q_DECLARE_METATYPE(std::vector<long>)

namespace {

constexpr int Ref = 1000001;

// Prices the save writes over the loaded ones (1 .. 6), so a row shows whether it was.
void prepararGravacao(BancadaGravacao &b)
{
    TFormPrincipal &f = b.f();
    const char *const campos[] = {Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3,
                                  Campo::VlCalculado4, Campo::VlBalcao5,    Campo::VlBalcao6};
    for (int i = 0; i < 6; ++i)
        f.num(QLatin1String(campos[i])).setValor(100 + i);
    b.zerarImpostosVenda(50);
    f.num(Campo::eCusto).setValor(60);
    f.num(Campo::eLucro).setValor(40);
    f.sessao.marcarAlteracao();
}

// The store's state as a save leaves it: the product's first price, its history rows and
// the promotion rows the save clears.
struct Estado {
    double preco1;
    int calculos;
    int nulos;
    bool operator==(const Estado &o) const { return preco1 == o.preco1 && calculos == o.calculos && nulos == o.nulos; }
};
char *toString(const Estado &e)
{
    return qstrdup(qPrintable(QStringLiteral("preço1 %1, Calculo %2, NULO %3").arg(e.preco1).arg(e.calculos).arg(e.nulos)));
}
Estado lerEstado(BancoTeste &db)
{
    return {BancosTeste::linha(db, QStringLiteral("select dunmir1 from Produtos where codigo = :c"), {{"c", Ref}})
                .value(QStringLiteral("DUNMIR1"))
                .toDouble(),
            BancosTeste::contar(db, QStringLiteral("Calculo")),
            BancosTeste::contar(db, QStringLiteral("select * from Tabela where promocao = 'NULO'"))};
}
const Estado Intocado{1.0, 1, 1};

// A family with a history row and a promotion row the save clears, loaded on the worksheet.
void prepararLoja(BancadaGravacao &b)
{
    b.inserirFamilia(Ref, {7000001});
    BancosTeste::inserir(b.db(), QStringLiteral("Calculo"),
                         {{QStringLiteral("CODIGO"), Ref}, {QStringLiteral("USUARIO"), QStringLiteral("ANTES")}});
    BancosTeste::inserir(b.db(), QStringLiteral("Tabela"),
                         {{QStringLiteral("CODIGO"), 9000099}, {QStringLiteral("PROMOCAO"), QStringLiteral("NULO")},
                          {QStringLiteral("LOJA"), QStringLiteral("QUILMAR")}});
}

QString textosDe(const DialogosRoteiro &d) { return d.textos().join(QLatin1Char('\n')); }

// A connection of the test's own to the file through the tests' server.
BancoTeste abrirNoServidor(const QString &banco, const QString &nome)
{
    Q_UNUSED(nome);
    return BancoTeste(qEnvironmentVariable("FIREBIRD_TEST_HOST") + QLatin1Char(':') + banco,
                      qEnvironmentVariable("FIREBIRD_TEST_USER"), qEnvironmentVariable("FIREBIRD_TEST_PASSWORD"));
}

// The window's connection on the store through the tests' server at local; the server
// opens the file alone, so the bench's own embedded attachment is closed first.
void conectarNoServidor(BancadaGravacao &b, const QString &local)
{
    BancosTeste::fechar(b.db());
    Conexao &c = b.f().AIBZEK;
    c.desconectar();
    c.limparParametros();
    c.adicionarParametro(QStringLiteral("user_name=") + qEnvironmentVariable("FIREBIRD_TEST_USER"));
    c.adicionarParametro(QStringLiteral("password=") + qEnvironmentVariable("FIREBIRD_TEST_PASSWORD"));
    c.setLocal(local);
    b.f().locais.BancoLoja[Lojas::nomes().indexOf(QStringLiteral("FERVANTO"))] = local;
    c.conectar();
}

} // namespace

class TstFalhasBanco : public QObject {
    Q_OBJECT

private slots:
    void servidorCaiEVolta_data();
    void servidorCaiEVolta();
    void matrizCortadaEntreCargas_data();
    void matrizCortadaEntreCargas();
    void linhaTravadaNaGravacao_data();
    void linhaTravadaNaGravacao();
    void arquivoQueNaoEBanco();
    void arquivoTrocadoDepoisDaCarga_data();
    void arquivoTrocadoDepoisDaCarga();
    void lojaQueNaoAbre_data();
    void lojaQueNaoAbre();
    void mensagemPorCodigo_data();
    void mensagemPorCodigo();
};

namespace {

// The error dialog of a database failure and its log entry: the clerk's sentence first,
// the client's text below it, both in the dialog and in ZEKError.log, and nothing else.
void conferirUmaMensagem(BancadaGravacao &b, const QString &frase, const QString &textoCliente)
{
    const QStringList textos = b.d().textos();
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos.front().startsWith(frase + QLatin1Char('\n')), qPrintable(textos.front()));
    QVERIFY2(textos.front().contains(textoCliente), qPrintable(textos.front()));
    QVERIFY(!textos.front().contains(qEnvironmentVariable("FIREBIRD_TEST_PASSWORD", QStringLiteral("masterkey"))));
    QFile log(QDir(b.f().ambiente().pastaExecutavel).filePath(RegistroErros::NomeArquivo()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray conteudo = log.readAll();
    QVERIFY2(conteudo.contains(RegistroErros::paraWindows1252(QStringLiteral("Descrição............: ") + frase + QStringLiteral("\r\n"))),
             conteudo.constData());
    QVERIFY(conteudo.contains(RegistroErros::paraWindows1252(textoCliente)));
}

} // namespace

void TstFalhasBanco::servidorCaiEVolta_data()
{
    QTest::addColumn<bool>("noMeio");
    QTest::newRow("entre duas ações") << false;
    QTest::newRow("no meio da gravação") << true;
}

// The store's server stops and starts again. The relay stands for the network path to it:
// cutting every relayed connection is what the module sees of a server that went down (its
// attachment answers no more and its open transaction is gone, rolled back by the server),
// and the relay taking new connections again is the server back. Cutting from the statement
// hook, after the save changed the product row and before its history row, is a stop in the
// middle of a save.
void TstFalhasBanco::servidorCaiEVolta()
{
    if (!BancosTeste::servidorDisponivel())
        QSKIP("FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD não definidos");
    QFETCH(bool, noMeio);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    prepararLoja(b);
    ProxyTcp proxy;
    const QString local = QStringLiteral("127.0.0.1/%1:").arg(proxy.porta()) + b.banco();
    conectarNoServidor(b, local);
    Conexao &c = f.AIBZEK;
    b.carregar(Ref);
    prepararGravacao(b);
    BancoTeste direto = abrirNoServidor(b.banco(), QStringLiteral("direto"));

    bool cortou = false;
    if (noMeio)
        c.observar([&](const QString &, const QString &sql, const auto &) {
            if (!cortou && sql.contains(QLatin1String("Into Calculo"), Qt::CaseInsensitive)) {
                cortou = true;
                proxy.cortar();
            }
        });
    else
        proxy.cortar();
    f.teclar(Qt::Key_F5);
    c.observar({});
    QVERIFY(!noMeio || cortou);

    // A clear message, the attachment not passing for open, nothing of the save written.
    // The connection stays on the store (the broken attachment is closed; a save that comes
    // back from the head store's database attaches anew at once).
    QCOMPARE(b.d().textos().size(), 1);
    QVERIFY2(b.d().textos().front().contains(QLatin1String("Error reading data from the connection")),
             qPrintable(textosDe(b.d())));
    QCOMPARE(c.local(), local);
    QCOMPARE(lerEstado(direto), Intocado);
    QVERIFY(f.sessao.calculoAlterado());

    // The user chooses the store again, loads the product and saves: a new attachment.
    b.d().limpar();
    f.lista(Campo::eLojas).escolher(Lojas::nomes().indexOf(QStringLiteral("FERVANTO")));
    QVERIFY2(b.d().textos().isEmpty(), qPrintable(textosDe(b.d())));
    QVERIFY(c.conectado());
    b.carregar(Ref);
    prepararGravacao(b);
    f.teclar(Qt::Key_F5);
    QVERIFY2(b.d().textos().isEmpty(), qPrintable(textosDe(b.d())));
    QVERIFY(c.conectado());
    const Estado depois = lerEstado(direto);
    QCOMPARE(depois.preco1, 100.0);
    QCOMPARE(depois.nulos, 0);
    QVERIFY(depois.calculos >= 2);
    c.desconectar();
    BancosTeste::fechar(direto);
}

void TstFalhasBanco::matrizCortadaEntreCargas_data()
{
    QTest::addColumn<bool>("servidorFora");
    QTest::newRow("anexo cortado, servidor no ar") << false;
    QTest::newRow("servidor fora do ar") << true;
}

// The head store's database across the relay, its attachment kept between two loads and
// cut in between. With the server still there the second load makes a new attachment and
// shows the head store's prices with no message; with the server gone it shows the one
// message of a head store that does not open, and the connection is back on the store.
void TstFalhasBanco::matrizCortadaEntreCargas()
{
    if (!BancosTeste::servidorDisponivel())
        QSKIP("FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD não definidos");
    QFETCH(bool, servidorFora);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {7000001});
    QString &matriz = f.locais.BancoLoja[Lojas::nomes().indexOf(QLatin1String(Lojas::Matriz))];
    {
        BancoTeste db = BancosTeste::abrir(matriz);
        BancosTeste::inserirProduto(db, Ref, Ref, {{"Dunmir1", 41.5}, {"Dunmir6", 46.5}});
        BancosTeste::inserir(db, QStringLiteral("Calculo"), {{QStringLiteral("CODIGO"), Ref}, {QStringLiteral("LUCRO"), 12.0}});
        BancosTeste::fechar(db);
    }
    std::optional<ProxyTcp> proxy(std::in_place);
    matriz = QStringLiteral("127.0.0.1/%1:").arg(proxy->porta()) + matriz;
    Conexao &c = f.AIBZEK;
    c.limparParametros();
    c.adicionarParametro(QStringLiteral("user_name=") + qEnvironmentVariable("FIREBIRD_TEST_USER"));
    c.adicionarParametro(QStringLiteral("password=") + qEnvironmentVariable("FIREBIRD_TEST_PASSWORD"));
    const QString loja = c.local();

    std::vector<QString> locais;
    c.observar([&](const QString &local, const QString &, const auto &) { locais.push_back(local); });
    const auto cargaMostra = [&](double preco1, double preco6) {
        b.carregar(Ref);
        QCOMPARE(f.num(CamposPlanilha::Escada[0].matriz).valor(), preco1);
        QCOMPARE(f.num(CamposPlanilha::Escada[5].matriz).valor(), preco6);
        QCOMPARE(c.local(), loja);
        QVERIFY(c.conectado());
    };
    cargaMostra(41.5, 46.5);
    QVERIFY2(b.d().textos().isEmpty(), qPrintable(textosDe(b.d())));
    QVERIFY(std::count(locais.begin(), locais.end(), matriz) == 1);
    for (const CamposPlanilha::LinhaPreco &l : CamposPlanilha::Escada)
        f.num(l.matriz).setValor(0);

    // The relay gone is a server whose port no longer answers; what the client says of the
    // head store then, as the message tells it.
    QString frase, textoCliente;
    if (servidorFora) {
        proxy.reset();
        try {
            AnexoFirebird(matriz, qEnvironmentVariable("FIREBIRD_TEST_USER"), qEnvironmentVariable("FIREBIRD_TEST_PASSWORD"));
            QFAIL("o anexo abriu com o servidor fora do ar");
        } catch (const EDatabaseError &e) {
            QCOMPARE(tipoFalha(e), FalhaBanco::ConexaoPerdida);
            frase = mensagemFalha(tipoFalha(e), f.locais.nomeBanco(matriz), matriz);
            textoCliente = e.mensagem();
        }
    }
    else
        proxy->cortar();
    locais.clear();
    b.d().limpar();
    if (!servidorFora) {
        cargaMostra(41.5, 46.5);
        QVERIFY2(b.d().textos().isEmpty(), qPrintable(textosDe(b.d())));
        // One statement on the head store: the new attachment runs it again, unseen.
        QCOMPARE(std::count(locais.begin(), locais.end(), matriz), 1);
        return;
    }
    f.setFocus(f.edit(Campo::eCodigo));
    f.digitar(QString::number(Ref));
    f.teclar(Qt::Key_Return);
    c.observar({});
    conferirUmaMensagem(b, frase, textoCliente);
    QCOMPARE(c.local(), loja);
    QVERIFY(c.conectado());
}

void TstFalhasBanco::linhaTravadaNaGravacao_data()
{
    QTest::addColumn<QString>("trava");
    QTest::addColumn<bool>("servidor");
    const std::pair<const char *, const char *> travas[] = {
        {"Produtos", "update Produtos set dunmir6 = 7 where codigo = 1000001"},
        {"Calculo", "update Calculo set usuario = 'OUTRO' where codigo = 1000001"},
        {"Tabela", "update Tabela set loja = 'OUTRO' where codigo = 9000099"}};
    for (const auto &[tabela, sql] : travas)
        QTest::newRow(tabela) << QString::fromLatin1(sql) << false;
    // The cancel travels to the server as well.
    QTest::newRow("Calculo, no servidor") << QString::fromLatin1(travas[1].second) << true;
}

// Another user's attachment changed a row the save writes and has not committed. The
// driver's transactions wait on such a lock for as long as it is held; the module bounds
// the wait, so the user gets a message instead of a window that hangs.
void TstFalhasBanco::linhaTravadaNaGravacao()
{
    QFETCH(QString, trava);
    QFETCH(bool, servidor);
    if (servidor && !BancosTeste::servidorDisponivel())
        QSKIP("FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD não definidos");
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    prepararLoja(b);
    QString local = b.banco();
    BancoTeste leitura;
    if (servidor) {
        local = qEnvironmentVariable("FIREBIRD_TEST_HOST") + QLatin1Char(':') + b.banco();
        conectarNoServidor(b, local);
        leitura = abrirNoServidor(b.banco(), QStringLiteral("leitura"));
    } else {
        leitura = b.db();
    }
    b.carregar(Ref);
    prepararGravacao(b);
    f.AIBZEK.setEsperaMaxima(std::chrono::milliseconds(700));

    LinhaTravada travada(servidor ? abrirNoServidor(b.banco(), QStringLiteral("outro")) : BancosTeste::abrir(b.banco()),
                         trava);
    QVERIFY2(travada.erro().isEmpty(), qPrintable(travada.erro()));
    QElapsedTimer t;
    t.start();
    f.teclar(Qt::Key_F5);
    QVERIFY(t.elapsed() < 5000);
    travada.liberar();

    const QStringList textos = b.d().textos();
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos.front().contains(Conexao::mensagemEmUso()), qPrintable(textos.front()));
    QCOMPARE(lerEstado(leitura), Intocado);
    QVERIFY(f.sessao.calculoAlterado());
    QVERIFY(f.AIBZEK.conectado());
    QCOMPARE(f.AIBZEK.local(), local);

    // The lock gone, the same save goes through on the same attachment.
    b.d().limpar();
    f.teclar(Qt::Key_F5);
    QVERIFY2(b.d().textos().isEmpty(), qPrintable(textosDe(b.d())));
    QCOMPARE(lerEstado(leitura).preco1, 100.0);
    QCOMPARE(lerEstado(leitura).nulos, 0);
    f.AIBZEK.desconectar();
    if (servidor)
        BancosTeste::fechar(leitura);
}

// FERVANTO's file is replaced by bytes that are no database before the user switches to it:
// the choice fails with the database's message, the connection is on no other store's
// file, and the next choice works.
void TstFalhasBanco::arquivoQueNaoEBanco()
{
    JanelaTeste j;
    SelecaoLoja::instalar(*j.f);
    j.f->ativar();
    j.escolherLoja(QStringLiteral("DUNMIR"));
    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));

    const QString loja = j.banco(QStringLiteral("FERVANTO"));
    QVERIFY(QFile::remove(loja));
    {
        QFile lixo(loja);
        QVERIFY(lixo.open(QIODevice::WriteOnly));
        lixo.write(QByteArray(64 * 1024, '\x5a'));
    }
    j.escolherLoja(QStringLiteral("FERVANTO"));
    QCOMPARE(j.erros.size(), 1);
    QVERIFY(!j.f->AIBZEK.conectado());
    QCOMPARE(j.f->AIBZEK.local(), loja);
    QCOMPARE(j.f->LojaSelecionada, QStringLiteral("DUNMIR"));

    j.escolherLoja(QStringLiteral("DUNMIR"));
    QCOMPARE(j.erros.size(), 1);
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("DUNMIR"))));
    QCOMPARE(j.f->LojaSelecionada, QStringLiteral("DUNMIR"));
}

void TstFalhasBanco::arquivoTrocadoDepoisDaCarga_data()
{
    QTest::addColumn<bool>("mesmoArquivo");
    QTest::newRow("outro arquivo no lugar") << false;
    QTest::newRow("conteúdo sobrescrito") << true;
}

// The store's file changes under the open attachment between the load and the save.
// Another file put in its place is not seen: the attachment holds the file it opened (the
// system keeps it until closed), so the save goes there whole and the next attachment meets
// the new file (arquivoQueNaoEBanco). Bytes written over the file itself are read by the
// save: it fails with the database's message. Either way nothing crashes and the next store
// choice works.
void TstFalhasBanco::arquivoTrocadoDepoisDaCarga()
{
    QFETCH(bool, mesmoArquivo);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    prepararLoja(b);
    BancosTeste::fechar(b.db());
    b.carregar(Ref);
    prepararGravacao(b);
    if (!mesmoArquivo)
        QVERIFY(QFile::remove(b.banco()));
    {
        QFile lixo(b.banco());
        QVERIFY(lixo.open(QIODevice::ReadWrite));
        const qint64 n = mesmoArquivo ? lixo.size() : 64 * 1024;
        lixo.write(QByteArray(n, '\x5a'));
    }
    f.teclar(Qt::Key_F5);
    if (mesmoArquivo) {
        QCOMPARE(b.d().textos().size(), 1);
        QVERIFY2(b.d().textos().front().contains(QLatin1String("database file appears corrupt")), qPrintable(textosDe(b.d())));
        QVERIFY(f.sessao.calculoAlterado());
    } else {
        QVERIFY2(b.d().textos().isEmpty(), qPrintable(textosDe(b.d())));
    }
    QCOMPARE(f.AIBZEK.local(), b.banco());

    b.d().limpar();
    f.lista(Campo::eLojas).escolher(Lojas::nomes().indexOf(QStringLiteral("DUNMIR")));
    QVERIFY2(b.d().textos().isEmpty(), qPrintable(textosDe(b.d())));
    QVERIFY(f.AIBZEK.conectado());
    QCOMPARE(f.LojaSelecionada, QStringLiteral("DUNMIR"));
    QVERIFY(f.AIBZEK.local() != b.banco());
    QCOMPARE(f.Qry_Geral.primeira(QStringLiteral("select count(*) from rdb$database")).value(0).toInt(), 1);
}

void TstFalhasBanco::lojaQueNaoAbre_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("textoCliente");
    QTest::newRow("arquivo ausente") << "ausente" << int(FalhaBanco::ArquivoAusente) << "I/O error";
    QTest::newRow("servidor fora do ar") << "porta fechada" << int(FalhaBanco::ConexaoPerdida)
                                         << "Unable to complete network request";
    QTest::newRow("senha recusada") << "senha" << int(FalhaBanco::LoginRecusado) << "password";
    QTest::newRow("arquivo aberto por outro programa") << "em uso" << int(FalhaBanco::ArquivoEmUso)
                                                       << "engine instance";
}

// The user chooses FERVANTO and its database does not open: one dialog, the sentence of
// its kind naming the store and its location over the client's text, the same in the log;
// the choice can be made again once the cause is gone.
void TstFalhasBanco::lojaQueNaoAbre()
{
    QFETCH(QString, caso);
    QFETCH(int, tipo);
    QFETCH(QString, textoCliente);
    const bool servidor = caso == QLatin1String("senha") || caso == QLatin1String("em uso");
    if (servidor && !BancosTeste::servidorDisponivel())
        QSKIP("FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD não definidos");
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    Conexao &c = f.AIBZEK;
    QString local = b.banco();
    QString senha = qEnvironmentVariable("FIREBIRD_TEST_PASSWORD");
    if (caso == QLatin1String("ausente"))
        local = QDir::tempPath() + QStringLiteral("/calculos-loja-que-nao-existe.fdb");
    else if (caso == QLatin1String("porta fechada"))
        local = QStringLiteral("127.0.0.1/1:") + b.banco();
    else
        local = qEnvironmentVariable("FIREBIRD_TEST_HOST") + QLatin1Char(':') + b.banco();
    if (caso == QLatin1String("senha"))
        senha = QStringLiteral("errada");
    // "em uso": the bench's own embedded attachment keeps the file while the server is asked
    // for it, as a program on the file itself does.
    c.desconectar();
    c.limparParametros();
    c.adicionarParametro(QStringLiteral("user_name=") + qEnvironmentVariable("FIREBIRD_TEST_USER", QStringLiteral("SYSDBA")));
    c.adicionarParametro(QStringLiteral("password=") + senha);
    const int fervanto = Lojas::nomes().indexOf(QStringLiteral("FERVANTO"));
    f.locais.BancoLoja[fervanto] = local;

    f.lista(Campo::eLojas).escolher(fervanto);
    const QString frase = mensagemFalha(FalhaBanco(tipo), QStringLiteral("da loja FERVANTO"), local);
    QVERIFY(frase.contains(QLatin1String("FERVANTO")));
    conferirUmaMensagem(b, frase, textoCliente);
    QVERIFY(!c.conectado());

    // The next action on the worksheet tries the store again and meets the same cause:
    // the same one message, no follow-up of a closed connection.
    b.d().limpar();
    f.setFocus(f.edit(Campo::eCodigo));
    f.digitar(QString::number(Ref));
    f.teclar(Qt::Key_Return);
    conferirUmaMensagem(b, frase, textoCliente);
}

void TstFalhasBanco::mensagemPorCodigo_data()
{
    QTest::addColumn<std::vector<long>>("codigos");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("frase");
    const QString s = QStringLiteral("O banco da loja FERVANTO (srv:/dados/fervanto.fdb)");
    QTest::newRow("disco cheio") << std::vector<long>{isc_io_error, isc_io_write_err} << int(FalhaBanco::DiscoCheio)
                                 << s + " não pôde gravar: falta espaço no disco do servidor. Libere espaço e tente de novo.";
    QTest::newRow("deadlock") << std::vector<long>{isc_deadlock} << int(FalhaBanco::Impasse)
                              << s + " cancelou esta gravação: outra conexão gravava os mesmos dados ao mesmo tempo. "
                                     "Nada foi gravado; tente de novo.";
    QTest::newRow("conflito de gravação") << std::vector<long>{isc_deadlock, isc_update_conflict}
                                          << int(FalhaBanco::DadosTravados) << Conexao::mensagemEmUso();
    QTest::newRow("arquivo em uso") << std::vector<long>{isc_io_error, isc_instance_conflict}
                                    << int(FalhaBanco::ArquivoEmUso)
                                    << s + " está aberto por outro programa: feche esse programa (ou abra o banco pelo "
                                           "servidor no dbconfig.ini) e escolha a loja de novo.";
    QTest::newRow("outra falha") << std::vector<long>{isc_random} << int(FalhaBanco::Outra) << QString();
}

// Kinds that cannot be brought about here, told by their codes: the error handler shows
// and logs the sentence of the kind over the client's text, and a failure of no known
// kind as it stands.
void TstFalhasBanco::mensagemPorCodigo()
{
    QFETCH(std::vector<long>, codigos);
    QFETCH(int, tipo);
    QFETCH(QString, frase);
    const EDatabaseError e(QStringLiteral("texto do cliente"), codigos);
    QCOMPARE(int(tipoFalha(e)), tipo);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    f.AIBZEK.desconectar();
    f.AIBZEK.setLocal(QStringLiteral("srv:/dados/fervanto.fdb"));
    f.locais.BancoLoja[Lojas::nomes().indexOf(QStringLiteral("FERVANTO"))] = f.AIBZEK.local();
    RegistroErros::RegistrarErro(f, e);
    if (frase.isEmpty()) {
        QCOMPARE(b.d().textos().size(), 1);
        QVERIFY(b.d().textos().front().startsWith(QStringLiteral("texto do cliente\r")));
        return;
    }
    conferirUmaMensagem(b, frase, QStringLiteral("texto do cliente"));
    // Explained once: a second pass leaves the message as it is.
    const EDatabaseError explicada = f.AIBZEK.explicar(e, f.AIBZEK.local());
    QCOMPARE(f.AIBZEK.explicar(explicada, f.AIBZEK.local()).mensagem(), explicada.mensagem());
}

QTEST_GUILESS_MAIN(TstFalhasBanco)
#include "tst_falhasbanco.moc"
