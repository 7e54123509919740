// The store summary footer reading another store whose rows a second attachment holds
// changed and uncommitted: the reads see the last committed state without waiting for the
// lock, no error comes up, and the connection is back on the selected store. "TOTAL GERAL"
// with a store across a relay whose attachment breaks between two totals and in the middle
// of that store's reads.
#include "worksheet/camposplanilha.h"
#include "linhatravada.h"
#include "stores/janelateste.h"
#include "stores/proxytcp.h"
#include "summary/areapromocao.h"
#include "summary/resumoloja.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {
// The lock statements below write 1000001 out in their SQL, so a change here must be made in those
// strings too.
constexpr int Familia = 1000001;
}

class TstFalhasResumo : public QObject {
    Q_OBJECT

private slots:
    void linhaTravadaNaLeitura_data();
    void linhaTravadaNaLeitura();
    void anexoQuebradoNoTotalGeral();
};

// Each row holds one update that is run and left uncommitted while the footer reads. Its key has
// to match a row that linhaTravadaNaLeitura inserts (order 1, entry 1, product 1000001), because
// an update that matches nothing locks nothing and the case would pass without testing anything.
void TstFalhasResumo::linhaTravadaNaLeitura_data()
{
    QTest::addColumn<QString>("trava");
    QTest::newRow("pedidos_mestre") << QStringLiteral("update pedidos_mestre set tipo_pedido = 'OUTRO' where pedido = 1");
    // The uncommitted quantity is 5 and the committed one 2, so a read that saw the pending change
    // would show 5 in Label32 where the test expects 2.
    QTest::newRow("pedidos_produtos") << QStringLiteral("update pedidos_produtos set quantidade = 5 where cod_pedido = 1");
    QTest::newRow("entradas") << QStringLiteral("update entradas set quant = 9 where id = 1");
    QTest::newRow("entradaresumo") << QStringLiteral("update entradaresumo set quantidade = 9 where id = 1000001");
    QTest::newRow("produtos") << QStringLiteral("update produtos set estoque_atual = 9 where codigo = 1000001");
}

void TstFalhasResumo::linhaTravadaNaLeitura()
{
    QFETCH(QString, trava);
    JanelaTeste j({QStringLiteral("FERVANTO"), QStringLiteral("MIRTO")});
    TFormPrincipal &f = *j.f;
    ResumoLoja::instalar(f);
    AreaPromocao::instalar(f);
    f.locais.LerConfiguracaoBanco(j.pasta());
    // The store list and the connection are set separately here. Both must name FERVANTO, since
    // the last checks expect the connection to return to it.
    f.lista(Campo::eLojas).setItemIndex(int(Lojas::nomes().indexOf(QStringLiteral("FERVANTO"))));
    f.AIBZEK.desconectar();
    BancosTeste::conectar(f.AIBZEK, j.banco(QStringLiteral("FERVANTO")));
    f.edit(Campo::eCodigo).setTexto(QString::number(Familia));
    f.rotulo(Campo::lblCodigo).setCaption(QString::number(Familia) + QLatin1Char(' '));

    {
        // The rows are written and this connection closed before the locking one opens, so the
        // pending update finds its row and is the only change left open.
        BancoTeste db = j.abrirLoja(QStringLiteral("MIRTO"));
        BancosTeste::executar(db, QStringLiteral("insert into pedidos_mestre (pedido, data, tipo_pedido)"
                                                 " values (1, current_date - 20, 'VENDA')"));
        BancosTeste::inserir(db, QStringLiteral("pedidos_produtos"),
                             {{"cod_pedido", 1}, {"codigo", Familia}, {"codigo_referencia", Familia},
                              {"quantidade", 2.0}, {"valor_unitario", 10.0}, {"custo", 6.0}, {"tipo_pagamento", 2}});
        BancosTeste::executar(db, QStringLiteral("insert into entradas (id, codpro, data, quant, obs, fornecedor, cod_fornecedor)"
                                                 " values (1, :c, current_date - 30, 6, 'LANCAMENTO NF', 'MIRTO', 101)"),
                              {{"c", Familia}});
        BancosTeste::executar(db, QStringLiteral("insert into entradaresumo (id, data, quantidade, estoque_anterior)"
                                                 " values (:c, current_date - 30, 6, 1)"),
                              {{"c", Familia}});
        BancosTeste::inserirProduto(db, Familia, Familia, {{"Estoque_Atual", 100.0}});
        BancosTeste::fechar(db);
    }
    LinhaTravada travada(j.abrirLoja(QStringLiteral("MIRTO")), trava);
    // A failed update would hold no lock, so the case stops here instead of passing for nothing.
    QVERIFY2(travada.erro().isEmpty(), qPrintable(travada.erro()));

    QElapsedTimer t;
    t.start();
    f.clicar(f.caixa(QStringLiteral("cMirto")));
    // The click runs on this thread and the lock is released only after it returns. A read that
    // waited for the lock could therefore not be freed by the test, and the time limit would show
    // it.
    QVERIFY(t.elapsed() < 5000);
    travada.liberar();

    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    // The committed sale: two units in the 30-day count.
    QCOMPARE(f.rotulo(Campo::Label32).caption(), QStringLiteral("2"));
    // This text stands for a code without arrivals. Any other caption shows that the arrival was
    // found although a row may be locked.
    QVERIFY(f.rotulo(Campo::LblUltimaChegada).caption() != QStringLiteral("Não houve lançamentos desse código"));
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
    QVERIFY(!j.dialogos.cursorEsperaAtivo());
}

// Every store through the tests' server, MIRTO across the relay. Its kept attachment cut
// between two totals is made anew and the total is the same; cut while its reads are under
// way (the server then refusing new connections), the total names MIRTO and leaves nothing
// behind, the window's connection still on its store and attached; with the server back
// the total is whole again.
void TstFalhasResumo::anexoQuebradoNoTotalGeral()
{
    // The relay passes on TCP traffic, so this case needs a real server and its login, which come
    // from the environment.
    if (!BancosTeste::servidorDisponivel())
        QSKIP("FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD não definidos");
    QStringList lojas = Lojas::nomes();
    // FERVANTO goes to the front and the other stores keep their order. All of them are created
    // because the total reads every store.
    lojas.move(lojas.indexOf(QStringLiteral("FERVANTO")), 0);
    JanelaTeste j(lojas);
    TFormPrincipal &f = *j.f;
    ResumoLoja::instalar(f);
    AreaPromocao::instalar(f);
    // The sales are 1 unit in FERVANTO and 2 in MIRTO, so 3 means both were read, and 1 would mean
    // that MIRTO was left out.
    for (const auto &[loja, pedido, quant] : {std::tuple{"FERVANTO", 1, 1.0}, std::tuple{"MIRTO", 2, 2.0}}) {
        BancoTeste db = j.abrirLoja(QLatin1String(loja));
        BancosTeste::executar(db, QStringLiteral("insert into pedidos_mestre (pedido, data, tipo_pedido)"
                                                 " values (:p, current_date - 20, 'VENDA')"),
                              {{"p", pedido}});
        BancosTeste::inserir(db, QStringLiteral("pedidos_produtos"),
                             {{"cod_pedido", pedido}, {"codigo", Familia}, {"codigo_referencia", Familia},
                              {"quantidade", quant}, {"valor_unitario", 10.0}, {"custo", 6.0}, {"tipo_pagamento", 2}});
        BancosTeste::fechar(db);
    }

    ProxyTcp proxy;
    const QString servidor = qEnvironmentVariable("FIREBIRD_TEST_HOST") + QLatin1Char(':');
    // Firebird takes "host/port:path", so MIRTO alone goes through the relay's local port while
    // the other stores use the server directly.
    const QString mirto = QStringLiteral("127.0.0.1/%1:").arg(proxy.porta()) + j.banco(QStringLiteral("MIRTO"));
    {
        // The inner block matters: at its end the text stream flushes and the file closes, so the
        // configuration is complete on disk before LerConfiguracaoBanco reads it.
        QFile ini(QDir(j.pasta()).filePath(QStringLiteral("dbconfig.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream t(&ini);
        t << "[DB]\r\nSUPORTE=" << j.suporte << "\r\n";
        for (const Loja &l : Lojas::Tabela)
            t << Lojas::chave(l) << '='
              << (Lojas::nome(l) == QLatin1String("MIRTO") ? mirto : servidor + j.banco(Lojas::nome(l))) << "\r\n";
    }
    f.locais.LerConfiguracaoBanco(j.pasta());
    Conexao &c = f.AIBZEK;
    // The connection is dropped and its old parameters cleared before the server login is added,
    // so nothing from the window's first setup is mixed in.
    c.desconectar();
    c.limparParametros();
    c.adicionarParametro(QStringLiteral("user_name=") + qEnvironmentVariable("FIREBIRD_TEST_USER"));
    c.adicionarParametro(QStringLiteral("password=") + qEnvironmentVariable("FIREBIRD_TEST_PASSWORD"));
    const QString fervanto = servidor + j.banco(QStringLiteral("FERVANTO"));
    c.setLocal(fervanto);
    c.conectar();
    f.edit(Campo::eCodigo).setTexto(QString::number(Familia));
    f.rotulo(Campo::lblCodigo).setCaption(QString::number(Familia) + QLatin1Char(' '));
    QStringList mensagens;
    f.aplicacao().setTratadorErros([&](const std::exception &e) { mensagens << mensagemErro(e); });
    // Every total, failed or not, must leave the window's connection attached to FERVANTO, so
    // these checks are part of the click itself.
    const auto total = [&] {
        f.clicar(f.caixa(Campo::cTotal));
        QCOMPARE(c.local(), fervanto);
        QVERIFY(c.conectado());
    };

    total();
    QVERIFY2(mensagens.isEmpty(), qPrintable(mensagens.join('\n')));
    QCOMPARE(f.rotulo(Campo::Label32).caption(), QStringLiteral("3"));

    // The cut comes while no read is running. The next total meets a dead attachment and must
    // still give 3 without a message.
    proxy.cortar();
    total();
    QVERIFY2(mensagens.isEmpty(), qPrintable(mensagens.join('\n')));
    QCOMPARE(f.rotulo(Campo::Label32).caption(), QStringLiteral("3"));

    // The observer runs on the reading threads, one call at a time.
    bool cortou = false;
    // MIRTO's first statement on entradaresumo triggers the cut, and the flag keeps it to once.
    // New connections are refused before the live ones are cut, otherwise a quick reconnect could
    // succeed and hide the failure.
    c.observar([&](const QString &local, const QString &sql, const auto &) {
        if (!cortou && local == mirto && sql.contains(QLatin1String("entradaresumo"))) {
            cortou = true;
            proxy.recusar(true);
            proxy.cortar();
        }
    });
    total();
    // The observer refers to locals of this function, so it is removed before the checks that may
    // return early.
    c.observar({});
    QVERIFY(cortou);
    QCOMPARE(mensagens.size(), 1);
    QVERIFY2(mensagens[0].contains(QStringLiteral("MIRTO")), qPrintable(mensagens[0]));
    // FERVANTO's unit is gone as well: a failed total shows 0, not the 1 already available from
    // the store that worked.
    QCOMPARE(f.rotulo(Campo::Label32).caption(), QStringLiteral("0"));
    QCOMPARE(f.rotulo(Campo::LblUltimaChegada).caption(), QString());

    proxy.recusar(false);
    mensagens.clear();
    total();
    QVERIFY2(mensagens.isEmpty(), qPrintable(mensagens.join('\n')));
    QCOMPARE(f.rotulo(Campo::Label32).caption(), QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TstFalhasResumo)
#include "tst_falhasresumo.moc"
