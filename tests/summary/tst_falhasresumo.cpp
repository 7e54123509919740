// The store summary footer reading another store whose rows a second attachment holds
// changed and uncommitted: the reads see the last committed state without waiting for the
// lock, no error comes up, and the connection is back on the selected store.
#include "worksheet/camposplanilha.h"
#include "linhatravada.h"
#include "stores/janelateste.h"
#include "summary/areapromocao.h"
#include "summary/resumoloja.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {
constexpr int Familia = 1000001;
}

class TstFalhasResumo : public QObject {
    Q_OBJECT

private slots:
    void linhaTravadaNaLeitura_data();
    void linhaTravadaNaLeitura();
};

void TstFalhasResumo::linhaTravadaNaLeitura_data()
{
    QTest::addColumn<QString>("trava");
    QTest::newRow("pedidos_mestre") << QStringLiteral("update pedidos_mestre set tipo_pedido = 'OUTRO' where pedido = 1");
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
    f.lista(Campo::eLojas).setItemIndex(int(Lojas::nomes().indexOf(QStringLiteral("FERVANTO"))));
    f.AIBZEK.desconectar();
    BancosTeste::conectar(f.AIBZEK, j.banco(QStringLiteral("FERVANTO")));
    f.edit(Campo::eCodigo).setTexto(QString::number(Familia));
    f.rotulo(Campo::lblCodigo).setCaption(QString::number(Familia) + QLatin1Char(' '));

    {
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
    QVERIFY2(travada.erro().isEmpty(), qPrintable(travada.erro()));

    QElapsedTimer t;
    t.start();
    f.clicar(f.caixa(QStringLiteral("cMirto")));
    QVERIFY(t.elapsed() < 5000);
    travada.liberar();

    QVERIFY2(j.erros.isEmpty(), qPrintable(j.erros.join('\n')));
    // The committed sale: two units in the 30-day count.
    QCOMPARE(f.rotulo(Campo::Label32).caption(), QStringLiteral("2"));
    QVERIFY(f.rotulo(Campo::LblUltimaChegada).caption() != QStringLiteral("Não houve lançamentos desse código"));
    QCOMPARE(j.bancoConectado(), JanelaTeste::canonico(j.banco(QStringLiteral("FERVANTO"))));
    QVERIFY(!j.dialogos.cursorEsperaAtivo());
}

QTEST_GUILESS_MAIN(TstFalhasResumo)
#include "tst_falhasresumo.moc"
