// The transaction of one operation: statements of every query object on the location join
// it and read what it wrote, nothing is seen elsewhere before commit(), a scope left
// without commit() leaves nothing, an inner one joins the outer, and a switch to another
// database in between neither joins nor ends it.
#include "bancosteste.h"
#include "common/erros.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"
#include "stores/trocatemporaria.h"

#include <QtTest>

class TstTransacao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tudoOuNada_data();
    void tudoOuNada();
    void internaSeJuntaAExterna();
    void trocaNoMeioNaoEncerra();

private:
    int contarLinhas(BancoTeste &db) { return BancosTeste::contar(db, QStringLiteral("select * from Tabela where loja = 'T'")); }
    void inserir(ParConsulta &q, int codigo)
    {
        q.executar(QStringLiteral("insert into Tabela (codigo, promocao, loja) values (:c, '50000', 'T')"),
                   {{QStringLiteral("c"), codigo}});
    }

    std::unique_ptr<Conexao> conexao_;
    QString loja_;
    BancoTeste outra_;
};

void TstTransacao::init()
{
    loja_ = BancosTeste::novaLoja();
    conexao_ = std::make_unique<Conexao>(QStringLiteral("transacao"));
    BancosTeste::conectar(*conexao_, loja_);
    outra_ = BancosTeste::abrir(loja_);
}

void TstTransacao::cleanup()
{
    BancosTeste::fechar(outra_);
    conexao_.reset();
}

void TstTransacao::tudoOuNada_data()
{
    QTest::addColumn<int>("fim");
    QTest::newRow("commit") << 0;
    QTest::newRow("escopo sem commit") << 1;
    QTest::newRow("exceção no meio") << 2;
}

void TstTransacao::tudoOuNada()
{
    QFETCH(int, fim);
    ParConsulta a(*conexao_, QStringLiteral("a")), b(*conexao_, QStringLiteral("b"));
    try {
        Transacao t(*conexao_);
        inserir(a, 1);
        inserir(b, 2);
        // The same statement text again, with other values, in the same transaction.
        inserir(a, 3);
        // Read-your-own-writes, from the other query object too.
        QCOMPARE(b.selecionar(QStringLiteral("select codigo from Tabela where loja = 'T' order by codigo")).size(),
                 std::size_t(3));
        QCOMPARE(contarLinhas(outra_), 0);
        if (fim == 2)
            a.executar(QStringLiteral("insert into Tabela (codigo) values (:c)"), {{QStringLiteral("c"), QStringLiteral("x")}});
        if (fim == 0)
            t.commit();
    } catch (const EDatabaseError &) {
        QCOMPARE(fim, 2);
    }
    QCOMPARE(contarLinhas(outra_), fim == 0 ? 3 : 0);
    // Whatever the end, the next statement runs in a transaction of its own and commits.
    inserir(a, 9);
    QCOMPARE(contarLinhas(outra_), fim == 0 ? 4 : 1);
}

void TstTransacao::internaSeJuntaAExterna()
{
    ParConsulta q(*conexao_, QStringLiteral("q"));
    {
        Transacao externa(*conexao_);
        {
            Transacao interna(*conexao_);
            inserir(q, 1);
            interna.commit();
        }
        QCOMPARE(contarLinhas(outra_), 0);
        // The outer one ends without commit(): the inner one's work goes with it.
    }
    QCOMPARE(contarLinhas(outra_), 0);
    {
        Transacao externa(*conexao_);
        {
            Transacao interna(*conexao_);
            inserir(q, 2);
            // Left without commit(): the outer one decides.
        }
        externa.commit();
    }
    QCOMPARE(contarLinhas(outra_), 1);
}

void TstTransacao::trocaNoMeioNaoEncerra()
{
    const QString suporte = BancosTeste::novoSuporte();
    ParConsulta q(*conexao_, QStringLiteral("q"));
    Transacao t(*conexao_);
    inserir(q, 1);
    {
        TrocaTemporaria troca(*conexao_, suporte);
        // On the other database the statements run on their own.
        QCOMPARE(q.primeira(QStringLiteral("select count(*) from Propriedade")).value(0).toInt(), 0);
        troca.voltar();
    }
    inserir(q, 2);
    QCOMPARE(q.selecionar(QStringLiteral("select codigo from Tabela where loja = 'T'")).size(), std::size_t(2));
    QCOMPARE(contarLinhas(outra_), 0);
    t.commit();
    QCOMPARE(contarLinhas(outra_), 2);
}

QTEST_GUILESS_MAIN(TstTransacao)
#include "tst_transacao.moc"
