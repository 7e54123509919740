// A batch item that meets rows another attachment holds locked: the item stops with a clear
// message, nothing of it is written (the item is one transaction) and the worksheet stays
// on the selected store, usable.
#include "bancadagravacao.h"
#include "bancosteste.h"
#include "stores/proxytcp.h"
#include "linhatravada.h"

#include "batch/execucaolote.h"
#include "batch/tfrmlote.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "stores/lojas.h"
#include "worksheet/formprincipal.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>

using namespace Lote;

namespace {

// Every row of every table, to compare before and after.
QStringList tudo(BancoTeste &db) { return BancosTeste::conteudo(db); }

// One run of one item that writes flags, purchase flags, a price with the previous prices
// kept, and the history row: the batch window filled, "Executar", the question answered Yes,
// and, when the run is expected to end well, its result window closed.
void executarItem(BancadaGravacao &b, bool *resultadoMostrado)
{
    b.d().responderModal([&](Form &form) {
        auto &j = static_cast<TFrmLote &>(form);
        const int l = j.csDados.acrescentar();
        j.csDados.definir(l, Empresa, j.LojaLote);
        j.csDados.definir(l, ABC, QStringLiteral("-"));
        j.csDados.definir(l, Obs, QStringLiteral("-"));
        j.csDados.definir(l, RegraPrecoCalculo, 0);
        j.csDados.definir(l, Codigo, 1000001);
        j.csDados.definir(l, CodRef, 1000001);
        j.csDados.definir(l, Flag1, QStringLiteral("7"));
        j.csDados.definir(l, Compras1, QStringLiteral("8"));
        j.csDados.definir(l, NovoPreco1, 50.0);
        j.csDados.postar(l);
        j.caixa(QStringLiteral("eSalvarPrecos")).setChecked(true);
        j.estado().ListaComPrecos = true;
        j.btCalcularClick();
        return j.resultadoModal();
    });
    b.d().responderPergunta(true);
    if (resultadoMostrado)
        b.d().responderModal([resultadoMostrado](Form &) {
            *resultadoMostrado = true;
            return ResultadoModal::Cancelar;
        });
    b.f().clicar(b.f().botao(QStringLiteral("Button5")));
}

} // namespace

class TstFalhasLote : public QObject {
    Q_OBJECT

private slots:
    void linhaTravadaNoItem_data();
    void linhaTravadaNoItem();
    void conexaoPerdidaNoMeio();
};

void TstFalhasLote::linhaTravadaNoItem_data()
{
    QTest::addColumn<QString>("trava");
    QTest::newRow("Produtos") << QStringLiteral("update Produtos set dunmir6 = 9 where codigo = 1000001");
    QTest::newRow("n_promocao") << QStringLiteral("update n_promocao set flag2 = 5 where produto = 1000001");
    QTest::newRow("n_compras") << QStringLiteral("update n_compras set observacao = 'X' where produto = 1000001");
    QTest::newRow("preco_anterior") << QStringLiteral("update preco_anterior set promocao_n = 1 where codigo_promocional = 1000001");
    QTest::newRow("Calculo") << QStringLiteral("update Calculo set usuario = 'OUTRO' where codigo = 1000001");
}

void TstFalhasLote::linhaTravadaNoItem()
{
    QFETCH(QString, trava);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    BancosTeste::inserir(b.db(), QStringLiteral("n_promocao"), {{QStringLiteral("PRODUTO"), 1000001}});
    BancosTeste::inserir(b.db(), QStringLiteral("n_compras"), {{QStringLiteral("PRODUTO"), 1000001}});
    BancosTeste::inserir(b.db(), QStringLiteral("preco_anterior"),
                         {{QStringLiteral("CODIGO_PROMOCIONAL"), 1000001}, {QStringLiteral("DATA"), QDate(2020, 1, 1)}});
    BancosTeste::inserir(b.db(), QStringLiteral("Calculo"),
                         {{QStringLiteral("CODIGO"), 1000001}, {QStringLiteral("USUARIO"), QStringLiteral("ANTES")}});
    QTemporaryDir pasta;
    qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());
    b.f().AIBZEK.setEsperaMaxima(std::chrono::milliseconds(700));
    const QStringList antes = tudo(b.db());

    LinhaTravada travada(BancosTeste::abrir(b.banco()), trava);
    QVERIFY2(travada.erro().isEmpty(), qPrintable(travada.erro()));
    QElapsedTimer t;
    t.start();
    executarItem(b, nullptr);
    QVERIFY(t.elapsed() < 5000);
    travada.liberar();

    const QString textos = b.d().textos().join(QLatin1Char('\n'));
    QVERIFY2(textos.contains(Conexao::mensagemEmUso()), qPrintable(textos));
    QCOMPARE(tudo(b.db()), antes);
    TFormPrincipal &f = b.f();
    QVERIFY(!f.sessao.emLote() && !f.sessao.itemLote());
    QVERIFY(f.AIBZEK.conectado());
    QCOMPARE(f.AIBZEK.local(), b.banco());

    // The lock gone, the same run goes through.
    b.d().limpar();
    bool resultadoMostrado = false;
    executarItem(b, &resultadoMostrado);
    QVERIFY2(resultadoMostrado, qPrintable(b.d().textos().join(QLatin1Char('\n'))));
    QVERIFY(tudo(b.db()) != antes);
    QCOMPARE(b.linha(QStringLiteral("select flag1 from n_promocao where produto = 1000001")).value("FLAG1").toString(),
             QStringLiteral("7"));
}

// The store's server goes away in the middle of a run (the relay cut while the second
// item's save writes its history row) and comes back: one error box that says where the
// run stopped, how many items were saved and that "Desfazer lote" can undo them.
void TstFalhasLote::conexaoPerdidaNoMeio()
{
    if (!BancosTeste::servidorDisponivel())
        QSKIP("FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD não definidos");
    BancadaGravacao b;
    for (int c : {1000001, 1000002, 1000003})
        b.inserirFamilia(c, {});
    QTemporaryDir pasta;
    qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());
    ProxyTcp proxy;
    const QString local = QStringLiteral("127.0.0.1/%1:").arg(proxy.porta()) + b.banco();
    // The server opens the file alone: the bench's own embedded attachment goes first.
    BancosTeste::fechar(b.db());
    TFormPrincipal &f = b.f();
    Conexao &c = f.AIBZEK;
    c.desconectar();
    c.limparParametros();
    c.adicionarParametro(QStringLiteral("user_name=") + qEnvironmentVariable("FIREBIRD_TEST_USER"));
    c.adicionarParametro(QStringLiteral("password=") + qEnvironmentVariable("FIREBIRD_TEST_PASSWORD"));
    c.setLocal(local);
    f.locais.BancoLoja[Lojas::nomes().indexOf(QStringLiteral("FERVANTO"))] = local;
    c.conectar();

    int historicos = 0;
    c.observar([&](const QString &, const QString &sql, const auto &) {
        if (sql.contains(QLatin1String("Into Calculo"), Qt::CaseInsensitive) && ++historicos == 2) {
            proxy.recusar(true);
            proxy.cortar();
        }
    });
    b.d().responderModal([&](Form &form) {
        auto &j = static_cast<TFrmLote &>(form);
        for (int codigo : {1000001, 1000002, 1000003}) {
            const int l = j.csDados.acrescentar();
            j.csDados.definir(l, Empresa, j.LojaLote);
            j.csDados.definir(l, ABC, QStringLiteral("-"));
            j.csDados.definir(l, Obs, QStringLiteral("-"));
            j.csDados.definir(l, RegraPrecoCalculo, 0);
            j.csDados.definir(l, Codigo, codigo);
            j.csDados.definir(l, CodRef, codigo);
            j.csDados.definir(l, NovoPreco1, 50.0);
            j.csDados.postar(l);
        }
        j.estado().ListaComPrecos = true;
        j.btCalcularClick();
        return j.resultadoModal();
    });
    b.d().responderPergunta(true);
    f.clicar(f.botao(QStringLiteral("Button5")));
    c.observar({});
    QCOMPARE(historicos, 2);
    const auto caixas = [&b] {
        QStringList r;
        for (const RegistroDialogo &d : b.d().registros())
            if (d.tipo != QLatin1String("pergunta") && d.tipo != QLatin1String("bip") && d.tipo != QLatin1String("modal"))
                r << d.tipo + QStringLiteral(": ") + d.texto;
        return r;
    };
    const QStringList vistas = caixas();
    QVERIFY2(vistas.size() == 1, qPrintable(vistas.join('\n')));
    QVERIFY2(vistas[0].startsWith(QLatin1String("erro: ")), qPrintable(vistas[0]));
    for (const QString &parte : {QStringLiteral("item 2 de 3"), QStringLiteral("1000002"), QStringLiteral("1 item"),
                                 QStringLiteral("\"Desfazer lote\"")})
        QVERIFY2(vistas[0].contains(parte), qPrintable(vistas[0]));

    // The server back, the user chooses the store again: no second box, the store
    // connected again and usable.
    proxy.recusar(false);
    f.lista(QStringLiteral("eLojas")).escolher(Lojas::nomes().indexOf(QStringLiteral("FERVANTO")));
    QVERIFY2(caixas() == vistas, qPrintable(caixas().join("\n")));
    QVERIFY(c.conectado());
    QCOMPARE(c.local(), local);
    QCOMPARE(f.Qry_Geral.primeira(QStringLiteral("select count(*) from Calculo"), {}).value(0).toInt(), 1);
    b.carregar(1000003);
    QVERIFY(!f.sessao.emLote() && !f.sessao.itemLote());
    c.desconectar();
}

QTEST_MAIN(TstFalhasLote)
#include "tst_falhaslote.moc"
