// The client layer under the connection: a write that meets a row another attachment
// holds waits for the lock timeout and fails by itself, a read of its own is read-only,
// values keep their types both ways, failures say their kind by their ISC codes, and a row
// finds a column by its name in any case, a value its place by its name.
#include "bancosteste.h"
#include "common/erros.h"
#include "stores/conexao.h"
#include "stores/firebird.h"
#include "stores/parconsulta.h"

#include <QElapsedTimer>
#include <QtTest>

Q_DECLARE_METATYPE(Parametros)

class TstFirebird : public QObject {
    Q_OBJECT

private slots:
    void linhaTravadaEsgotaAEspera();
    void leituraSomenteLeitura();
    void valoresIdaEVolta();
    void muitasDatasEHoras();
    void tipoDaFalha_data();
    void tipoDaFalha();
    void colunaPeloNome_data();
    void colunaPeloNome();
    void valorPeloNome_data();
    void valorPeloNome();
};

void TstFirebird::linhaTravadaEsgotaAEspera()
{
    const QString loja = BancosTeste::novaLoja();
    Conexao dono(QStringLiteral("dono")), outro(QStringLiteral("outro"));
    BancosTeste::conectar(dono, loja);
    BancosTeste::conectar(outro, loja);
    ParConsulta qd(dono, QStringLiteral("q")), qo(outro, QStringLiteral("q"));
    const QString insere = QStringLiteral("insert into Tabela (codigo, promocao, loja) values (1, '50000', 'T')");
    const QString muda = QStringLiteral("update Tabela set loja = :l where codigo = 1");
    qd.executar(insere);

    outro.setEsperaMaxima(std::chrono::milliseconds(1000));
    {
        Transacao t(dono);
        qd.executar(muda, {{QStringLiteral("l"), QStringLiteral("D")}});
        QElapsedTimer relogio;
        relogio.start();
        try {
            qo.executar(muda, {{QStringLiteral("l"), QStringLiteral("O")}});
            QFAIL("a linha travada foi gravada");
        } catch (const EDatabaseError &e) {
            // The wait ended by itself, in the server's lock timeout (it counts whole
            // seconds, so only the upper end is sure); there is nothing that cancels.
            QVERIFY2(relogio.elapsed() < 4000, qPrintable(QString::number(relogio.elapsed())));
            QCOMPARE(tipoFalha(e), FalhaBanco::DadosTravados);
            QVERIFY(e.mensagem().startsWith(Conexao::mensagemEmUso()));
        }
    }
    // The holder rolled back: the same statement goes through on the same attachment.
    QVERIFY(outro.conectado());
    QCOMPARE(qo.executar(muda, {{QStringLiteral("l"), QStringLiteral("O")}}), 1);
    QCOMPARE(qd.primeira(QStringLiteral("select loja from Tabela where codigo = 1")).value(0).toString(),
             QStringLiteral("O"));
}

void TstFirebird::leituraSomenteLeitura()
{
    Conexao c(QStringLiteral("leitura"));
    BancosTeste::conectar(c, BancosTeste::novaLoja());
    ParConsulta q(c, QStringLiteral("q"));
    q.executar(QStringLiteral("insert into Tabela (codigo, promocao, loja) values (1, '50000', 'T')"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.selecionar(QStringLiteral(
                                                 "update Tabela set loja = 'X' where codigo = 1 returning loja")));
    // Inside an operation's transaction the same statement writes.
    Transacao t(c);
    QCOMPARE(q.primeira(QStringLiteral("update Tabela set loja = 'X' where codigo = 1 returning loja")).value(0),
             QVariant(QStringLiteral("X")));
    t.commit();
}

void TstFirebird::valoresIdaEVolta()
{
    Conexao c(QStringLiteral("valores"));
    BancosTeste::conectar(c, BancosTeste::novaLoja());
    ParConsulta q(c, QStringLiteral("q"));
    const QDateTime hora(QDate(2024, 2, 29), QTime(13, 45, 12, 345));
    const Registro r = q.primeira(
        QStringLiteral("select cast(:i as integer) i, cast(:b as bigint) b, cast(:d as double precision) d, "
                       "cast(:n as numeric(9,2)) n, cast(:t as varchar(20)) t, cast(:c as char(3)) c, "
                       "cast(:h as timestamp) h, cast(:dt as date) dt, cast(:x as integer) x, "
                       "cast(:x as varchar(3)) xt, ':nao' literal from rdb$database"),
        {{QStringLiteral("i"), 7}, {QStringLiteral("b"), qlonglong(1) << 40}, {QStringLiteral("d"), 0.1},
         {QStringLiteral("n"), 12.345}, {QStringLiteral("t"), QStringLiteral("ação")},
         {QStringLiteral("c"), QStringLiteral("ab")}, {QStringLiteral(":h"), hora},
         {QStringLiteral("dt"), hora.date()}, {QStringLiteral("x"), QVariant()}});
    QCOMPARE(r.value(QStringLiteral("I")), QVariant(7));
    QCOMPARE(r.value(QStringLiteral("b")), QVariant(qlonglong(1) << 40));
    QCOMPARE(r.value(QStringLiteral("D")), QVariant(0.1));
    // A scaled numeric comes back as a double, rounded half up to its scale on the way in.
    QCOMPARE(r.value(QStringLiteral("N")).metaType(), QMetaType::fromType<double>());
    QCOMPARE(r.value(QStringLiteral("N")).toDouble(), 12.35);
    QCOMPARE(r.value(QStringLiteral("T")), QVariant(QStringLiteral("ação")));
    // A CHAR keeps its padding up to the bytes of its UTF-8 length.
    QCOMPARE(r.value(QStringLiteral("C")).toString().trimmed(), QStringLiteral("ab"));
    QVERIFY(r.value(QStringLiteral("C")).toString().startsWith(QStringLiteral("ab ")));
    QCOMPARE(r.value(QStringLiteral("H")), QVariant(hora));
    QCOMPARE(r.value(QStringLiteral("DT")), QVariant(hora.date()));
    QVERIFY(r.isNull(QStringLiteral("x")));
    QCOMPARE(r.value(QStringLiteral("X")).metaType(), QMetaType::fromType<int>());
    QCOMPARE(r.field(QStringLiteral("XT")).metaType(), QMetaType::fromType<QString>());
    QCOMPARE(r.value(QStringLiteral("LITERAL")).toString().trimmed(), QStringLiteral(":nao"));
    QCOMPARE(r.count(), 11);
    QCOMPARE(r.indexOf(QStringLiteral("dt")), 7);
    QVERIFY(!r.contains(QStringLiteral("nenhuma")));
    QVERIFY(!r.value(QStringLiteral("nenhuma")).isValid());
}

// Many timestamps, some alike, read twice: each comes back as its own local date and time
// (timestamps made once are kept by their raw value, and two values must never share one).
void TstFirebird::muitasDatasEHoras()
{
    Conexao c(QStringLiteral("datas"));
    BancosTeste::conectar(c, BancosTeste::novaLoja());
    ParConsulta q(c, QStringLiteral("q"));
    const QString sql = QStringLiteral(
        "with recursive n (i) as (select 0 from rdb$database union all select i + 1 from n where i < 999) "
        "select i, dateadd(mod(i, 700) * 7919 second to timestamp '2026-02-27 23:00:00.0001') h from n");
    const QDateTime base(QDate(2026, 2, 27), QTime(23, 0));
    for (int vez = 0; vez < 2; ++vez) {
        const std::vector<Registro> linhas = q.selecionar(sql);
        QCOMPARE(int(linhas.size()), 1000);
        for (const Registro &r : linhas) {
            const int i = r.value(0).toInt();
            QCOMPARE(r.value(1).toDateTime(), base.addSecs(qint64(i % 700) * 7919));
        }
    }
}

void TstFirebird::tipoDaFalha_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<int>("tipo");
    const QString ausente = QDir::tempPath() + QStringLiteral("/calculos-nao-existe.fdb");
    QTest::newRow("arquivo ausente") << ausente << QString() << int(FalhaBanco::ArquivoAusente);
    if (BancosTeste::servidorDisponivel()) {
        const QString servidor = qEnvironmentVariable("FIREBIRD_TEST_HOST") + QLatin1Char(':');
        QTest::newRow("senha recusada") << servidor + BancosTeste::novaLoja() << QStringLiteral("errada")
                                        << int(FalhaBanco::LoginRecusado);
        QTest::newRow("servidor ausente") << QStringLiteral("127.0.0.1/1:") + ausente << QString()
                                          << int(FalhaBanco::ConexaoPerdida);
    }
}

void TstFirebird::tipoDaFalha()
{
    QFETCH(QString, local);
    QFETCH(QString, senha);
    QFETCH(int, tipo);
    Conexao c(QStringLiteral("falha"));
    c.setLocal(local);
    c.adicionarParametro(QStringLiteral("user_name=") + qEnvironmentVariable("FIREBIRD_TEST_USER", QStringLiteral("SYSDBA")));
    if (!senha.isEmpty())
        c.adicionarParametro(QStringLiteral("password=") + senha);
    try {
        c.conectar();
        QFAIL("conectou");
    } catch (const EDatabaseError &e) {
        QVERIFY2(int(tipoFalha(e)) == tipo, qPrintable(e.mensagem()));
        QVERIFY(!e.mensagem().isEmpty());
    }
    QVERIFY(c.falhouAgora(local));
}

void TstFirebird::colunaPeloNome_data()
{
    QTest::addColumn<QStringList>("colunas");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("posicao");
    QStringList muitas;
    for (int i = 0; i < 90; ++i)
        muitas << QStringLiteral("COLUNA_%1").arg(i);
    const QStringList produto{QStringLiteral("CODIGO"), QStringLiteral("DESPESA"), QStringLiteral("DESP_NORMAL")};
    QTest::newRow("another case") << produto << QStringLiteral("despesa") << 1;
    QTest::newRow("unknown") << produto << QStringLiteral("desp") << -1;
    QTest::newRow("the first of two alike") << QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")}
                                            << QStringLiteral("a") << 1;
    QTest::newRow("ninety columns") << muitas << QStringLiteral("coluna_87") << 87;
    QTest::newRow("accented name") << QStringList{QStringLiteral("X"), QStringLiteral("PREÇO")} << QStringLiteral("preço") << 1;
    // The Kelvin sign folds to "k": a name outside ASCII can match one inside it.
    QTest::newRow("folding into ASCII") << QStringList{QStringLiteral("X"), QStringLiteral("K")} << QStringLiteral("\u212A")
                                        << 1;
}

void TstFirebird::colunaPeloNome()
{
    QFETCH(QStringList, colunas);
    QFETCH(QString, nome);
    QFETCH(int, posicao);
    auto c = std::make_shared<Registro::Colunas>();
    QList<QVariant> valores;
    for (const QString &n : colunas) {
        c->push_back({n, QMetaType::fromType<int>()});
        valores << int(valores.size());
    }
    const Registro r(c, valores);
    QCOMPARE(r.indexOf(nome), posicao);
    QCOMPARE(r.value(nome), posicao < 0 ? QVariant() : QVariant(posicao));
}

void TstFirebird::valorPeloNome_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<Parametros>("parametros");
    QTest::addColumn<QVariantList>("esperado");
    const QString dois = QStringLiteral("select cast(:a as integer) a, cast(:b as integer) b from rdb$database");
    QTest::newRow("missing: NULL") << dois << Parametros{{"a", 1}} << QVariantList{1, QVariant()};
    QTest::newRow("extra: ignored") << dois << Parametros{{"z", 9}, {"b", 2}, {"a", 1}} << QVariantList{1, 2};
    QTest::newRow("with or without the colon") << dois << Parametros{{":b", 2}, {"a", 1}} << QVariantList{1, 2};
    QTest::newRow("the first of two alike") << dois << Parametros{{"a", 1}, {":a", 7}, {"a", 8}, {"b", 2}}
                                            << QVariantList{1, 2};
    QTest::newRow("another case: not the name") << dois << Parametros{{"A", 1}, {"b", 2}} << QVariantList{QVariant(), 2};
    QTest::newRow("one name, three places")
        << QStringLiteral("select cast(:a as integer) x, cast(:b as integer) y, cast(:a as integer) z, "
                          "cast(:a as integer) w from rdb$database")
        << Parametros{{"b", 2}, {"a", 1}} << QVariantList{1, 2, 1, 1};
    QTest::newRow("a name that starts another") << QStringLiteral("select cast(:ab as integer) x, cast(:a as integer) y from rdb$database")
                                                << Parametros{{"a", 1}, {"ab", 2}} << QVariantList{2, 1};
    // As many as the history's insert, given in the reverse of their order.
    QStringList colunas;
    Parametros muitos;
    QVariantList esperado;
    for (int i = 0; i < 90; ++i) {
        colunas << QStringLiteral("cast(:p%1 as integer) c%1").arg(i);
        esperado << (i == 45 ? QVariant() : QVariant(i));
    }
    for (int i = 89; i >= 0; --i)
        if (i != 45)
            muitos.push_back({QStringLiteral("p%1").arg(i), i});
    QTest::newRow("ninety, one missing") << QStringLiteral("select %1 from rdb$database").arg(colunas.join(QStringLiteral(", ")))
                                         << muitos << esperado;
}

// Each value goes to every place its name has in the text; a name no place has is ignored,
// a place no value names is NULL, the first value under a name wins, and names are exact.
void TstFirebird::valorPeloNome()
{
    QFETCH(QString, sql);
    QFETCH(Parametros, parametros);
    QFETCH(QVariantList, esperado);
    Conexao c(QStringLiteral("valores"));
    BancosTeste::conectar(c, BancosTeste::novaLoja());
    ParConsulta q(c, QStringLiteral("q"));
    // Twice: the second run binds a statement prepared by the first.
    for (int vez = 0; vez < 2; ++vez) {
        const Registro r = q.primeira(sql, parametros);
        QCOMPARE(r.count(), int(esperado.size()));
        for (int i = 0; i < r.count(); ++i) {
            QCOMPARE(r.isNull(i), esperado[i].isNull());
            if (!esperado[i].isNull())
                QCOMPARE(r.value(i).toInt(), esperado[i].toInt());
        }
    }
}

QTEST_GUILESS_MAIN(TstFirebird)
#include "tst_firebird.moc"
