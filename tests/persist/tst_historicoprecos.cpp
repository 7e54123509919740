// The price history of a save: one row per product code the save wrote, with the prices
// and cost of that product row, its origin ("planilha", or "lote" with the workbook for a
// batch item), in the save's transaction; a database without the table saves as before.
// The reader gives one code's rows of a period, newest first.
#include "bancadagravacao.h"
#include "bancosteste.h"
#include "forms/grade.h"
#include "forms/grafico.h"
#include "persist/historicoprecos.h"
#include "persist/tfrmhistorico.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

#include <QtTest>

namespace {

// The reference code the tests build their rows on; Ref + 1 serves once as a neighbouring code
// that a read of Ref must leave out.
constexpr int Ref = 1000001;

// Fills the form with distinct prices, 100, 105, 110 and so on along Escada, so a price stored in
// the wrong column shows up in a comparison. The first value is also the 100.0 that
// bancoSemHistorico expects in DUNMIR1, so the two must change together.
void precos(TFormPrincipal &f, BancadaGravacao &b)
{
    for (size_t i = 0; i < CamposPlanilha::Escada.size(); ++i)
        f.num(CamposPlanilha::Escada[i].calculado).setValor(100 + 5.0 * double(i));
    b.zerarImpostosVenda(50);
    f.num(Campo::eCusto).setValor(60);
    f.num(Campo::eLucro).setValor(40);
}

} // namespace

// Each test builds its own BancadaGravacao. The later tests write to historico_precos after
// bancoSemHistorico has dropped it, so they rely on the bench giving them a database that still
// has the table.
class TstHistoricoPrecos : public QObject {
    Q_OBJECT

private slots:
    void linhasDaGravacao_data();
    void linhasDaGravacao();
    void bancoSemHistorico();
    void periodoMaisNovasPrimeiro();
    void janelaDoPeriodo();
};

// Qt Test runs linhasDaGravacao once for each row added here, so the same save is checked both as
// a single worksheet and as a batch item.
void TstHistoricoPrecos::linhasDaGravacao_data()
{
    QTest::addColumn<bool>("lote");
    QTest::newRow("planilha") << false;
    QTest::newRow("lote") << true;
}

void TstHistoricoPrecos::linhasDaGravacao()
{
    QFETCH(bool, lote);
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    // Ref and three more codes make a family of four, hence the four history rows expected below.
    b.inserirFamilia(Ref, {5000001, 6000001, 7000001});
    b.carregar(Ref);
    precos(f, b);
    f.UsuarioSessao = QStringLiteral("ANA");
    // Declared outside the if so that a batch item, once built on the session, stays alive through
    // the save and the checks; a local inside the if would be destroyed before GravarCalculo ran.
    std::optional<SessaoCalculo::ItemLote> itemLote;
    if (lote)
        itemLote.emplace(f.sessao);
    f.sessao.usarPlanilhaLote(lote ? QStringLiteral("/planilhas/maio.xlsx") : QString());
    // The lower bound for DATA_HORA has to be taken before the save; the millisecond taken off
    // leaves some slack for the >= check.
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1);
    f.acoes.GravarCalculo();

    const auto linhas = BancosTeste::linhas(b.db(), QStringLiteral("select * from historico_precos order by codigo"));
    QCOMPARE(linhas.size(), 4);
    // In ascending order, to pair by index with the rows that the query sorts by codigo.
    const int codigos[] = {Ref, 5000001, 6000001, 7000001};
    for (int i = 0; i < 4; ++i) {
        const QVariantMap &h = linhas[i];
        QCOMPARE(h[QStringLiteral("CODIGO")].toInt(), codigos[i]);
        // Expected values are read back from the rows the same save wrote, not repeated as
        // constants: prices and cost come from Produtos, while LUCRO comes from Calculo.
        const QVariantMap p = b.linha(QStringLiteral("select * from Produtos where codigo = :c"), {{"c", codigos[i]}});
        const QVariantMap c = b.linha(QStringLiteral("select * from Calculo where codigo = :c"), {{"c", codigos[i]}});
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(h[QStringLiteral("PRECO%1").arg(n)].toDouble(), p[QStringLiteral("DUNMIR%1").arg(n)].toDouble());
        QCOMPARE(h[QStringLiteral("CUSTO_SAIDA")].toDouble(), p[QStringLiteral("CUSTO_SAIDA")].toDouble());
        QCOMPARE(h[QStringLiteral("LUCRO")].toDouble(), c[QStringLiteral("LUCRO")].toDouble());
        QCOMPARE(h[QStringLiteral("ORIGEM")].toString(), lote ? QStringLiteral("lote") : QStringLiteral("planilha"));
        QCOMPARE(h[QStringLiteral("PLANILHA")].toString(), f.sessao.planilhaLote().isNull() ? QString(QLatin1String("")) : f.sessao.planilhaLote());
        QCOMPARE(h[QStringLiteral("USUARIO")].toString(), QStringLiteral("ANA"));
        QCOMPARE(h[QStringLiteral("LOJA")].toString(), QStringLiteral("FERVANTO"));
        QVERIFY(h[QStringLiteral("DATA_HORA")].toDateTime() >= antes);
        // One save, one moment.
        QCOMPARE(h[QStringLiteral("DATA_HORA")], linhas[0][QStringLiteral("DATA_HORA")]);
    }
}

// Not migrated yet: the save writes what it always wrote and no error comes up.
void TstHistoricoPrecos::bancoSemHistorico()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    // The drop is committed before the load and the save, so both work on a database that no
    // longer has the table.
    BancosTeste::executar(b.db(), QStringLiteral("drop table historico_precos"));
    b.db().commit();
    b.inserirFamilia(Ref, {});
    b.carregar(Ref);
    precos(f, b);
    f.acoes.GravarCalculo();
    QCOMPARE(b.linha(QStringLiteral("select dunmir1 from Produtos where codigo = :c"), {{"c", Ref}})[QStringLiteral("DUNMIR1")].toDouble(), 100.0);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Calculo")), 1);
    QCOMPARE(f.painel(Campo::Panel1).caption(), QStringLiteral("Final de Gravação: código %1").arg(Ref));
    // Without the table the reader must report its absence and return an empty list, not throw.
    HistoricoPrecos h(f.Qry_Geral);
    QVERIFY(!h.existe());
    QVERIFY(h.ler(Ref, QDateTime(QDate(2000, 1, 1), QTime()), QDateTime::currentDateTime()).empty());
    // The window says what is missing.
    TFrmHistorico janela(f);
    QVERIFY(janela.obter<Rotulo>(QStringLiteral("lblAviso")).caption().contains(QLatin1String("migrar_banco")));
    QCOMPARE(janela.grade().linhas(), 0);
}

void TstHistoricoPrecos::periodoMaisNovasPrimeiro()
{
    BancadaGravacao b;
    HistoricoPrecos h(b.f().Qry_Geral);
    const QDate dia(2026, 3, 10);
    // Five dates ten days apart, each written for both codes with price 1 running from 10 to 14.
    // As the two codes share dates and prices, a read that ignored the code would return six rows
    // instead of three.
    for (int i = 0; i < 5; ++i)
        for (int codigo : {Ref, Ref + 1}) {
            PontoHistorico p;
            p.codigo = codigo;
            p.quando = QDateTime(dia.addDays(i * 10), QTime(9, 30));
            p.origem = OrigemHistorico::Planilha;
            p.precos = {10.0 + i, 11, 12, 13, 14, 15};
            p.custo = 8;
            h.gravar(p);
        }
    // Both bounds fall exactly on a stored moment and both count: days 10, 20 and 30 give prices
    // 11, 12 and 13, returned as 13, 12, 11.
    const auto r = h.ler(Ref, QDateTime(dia.addDays(10), QTime(9, 30)), QDateTime(dia.addDays(30), QTime(9, 30)));
    QCOMPARE(r.size(), size_t(3));
    QCOMPARE(r[0].precos[0], 13.0);
    QCOMPARE(r[2].precos[0], 11.0);
    QCOMPARE(r[0].codigo, Ref);
    // The margin of price 1 over the cost.
    QCOMPARE(r[1].lucro, 33.33);
}

// The window's period: the grid's rows newest first and the chart's points oldest first,
// each origin's markers on the price-1 values.
void TstHistoricoPrecos::janelaDoPeriodo()
{
    BancadaGravacao b;
    TFormPrincipal &f = b.f();
    b.inserirFamilia(Ref, {});
    b.carregar(Ref);
    HistoricoPrecos h(f.Qry_Geral);
    // Dates are relative to today because the window is first checked with the period it opens
    // with, and all four rows, the oldest 100 days back, must fall inside it.
    const QDate dia = QDate::currentDate().addDays(-100);
    const QString origens[] = {OrigemHistorico::Planilha, OrigemHistorico::Lote, OrigemHistorico::Planilha, OrigemHistorico::Desfazer};
    for (int i = 0; i < 4; ++i) {
        PontoHistorico p;
        p.codigo = Ref;
        p.quando = QDateTime(dia.addDays(i * 20), QTime(10, 0));
        p.origem = origens[i];
        p.precos = {20.0 + i, 21, 22, 23, 24, 25};
        p.custo = 10;
        h.gravar(p);
    }
    TFrmHistorico janela(f);
    QCOMPARE(janela.grade().linhas(), 4);
    // Row 0 is the newest point, i = 3, so its price 1 is 20 + 3 and its origin is the last in the
    // list.
    QCOMPARE(janela.grade().texto(0, janela.grade().coluna(QStringLiteral("Preco1"))), QStringLiteral("23,00"));
    QCOMPARE(janela.grade().texto(0, janela.grade().coluna(QStringLiteral("Origem"))), QStringLiteral("desfazer"));

    // Rows lie on days 0, 20, 40 and 60, so days 10 to 40 keep the middle two, priced 21 and 22.
    // The row at 10:00 on the end date is kept, so that date counts beyond its midnight.
    janela.obter<SeletorData>(QStringLiteral("dtInicio")).setData(dia.addDays(10));
    janela.obter<SeletorData>(QStringLiteral("dtFim")).setData(dia.addDays(40));
    janela.clicar(janela.obter<Botao>(QStringLiteral("btFiltrar")));
    QCOMPARE(janela.grade().linhas(), 2);
    const auto &series = janela.grafico().series();
    // Price 1, cost and margin, then one series for each origin found in the period; "desfazer"
    // gets none because its row on day 60 is filtered out.
    QCOMPARE(series.size(), size_t(5));
    QCOMPARE(series[0].nome, QString::fromUtf8("Preço 1"));
    QCOMPARE(series[0].pontos.size(), size_t(2));
    QCOMPARE(series[0].pontos[0].valor, 21.0);
    QCOMPARE(series[0].pontos[0].rotulo, OrigemHistorico::Lote);
    QCOMPARE(series[1].pontos[1].valor, 10.0);
    // (22 - 10) / 22 = 54.55%, at index 1 because the chart runs oldest first.
    QCOMPARE(series[2].pontos[1].valor, 54.55); // the margin of 22 over 10
    QCOMPARE(series[3].nome, QStringLiteral("Origem: planilha"));
    QCOMPARE(series[4].nome, QStringLiteral("Origem: lote"));
    QCOMPARE(series[4].pontos.size(), size_t(1));
    // Two points in each of the first three series plus one marker for each of the two origins: 2
    // + 2 + 2 + 1 + 1 = 8.
    QCOMPARE(janela.grafico().caption(), QString::fromUtf8("5 séries, 8 pontos"));
}

// This main creates a QCoreApplication, so the forms used above have to work without a GUI
// application.
QTEST_GUILESS_MAIN(TstHistoricoPrecos)
#include "tst_historicoprecos.moc"
