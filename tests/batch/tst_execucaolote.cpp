// The batch run on an embedded store database, driven through Button5 as a user runs it:
// what each mode writes (rows read back), the outcome of each item, the history row's
// batch marks, the previous prices, the store check, a failure in the middle and a preview
// that leaves every table as it was.
#include "bancadagravacao.h"
#include "bancosteste.h"

#include "batch/arquivolista.h"
#include "batch/diariolote.h"
#include "batch/execucaolote.h"
#include "forms/andamento.h"
#include "batch/tfrmlote.h"
#include "stores/parconsulta.h"
#include "common/erros.h"
#include "forms/dialogosroteiro.h"
#include "worksheet/formprincipal.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cmath>

using namespace Lote;

namespace {

// The outcome text of an item that was not calculated. It holds a non-ASCII letter, so it is
// decoded from UTF-8 explicitly.
const QString Nao = QString::fromUtf8("NÃO");

using Valores = std::vector<std::pair<Campo, QVariant>>;

struct Opcoes {
    bool naoCalcular = false;
    bool salvarPrecos = false;
    bool maiorValor = false;
    bool simular = false;
    bool comPrecos = true;
    bool lucroNegativo = true;
    QString abrir; // a list file "Abrir" reads instead of the items
    std::function<void(TFrmLote &)> aposAbrir; // what the user does to the list opened
    std::function<int(TFrmLote &)> noResultado; // what the user does in the result window
};

// What the worksheet's view would show at each update of the run's progress: the model's
// code and cash price at that moment, or only the controls the update names.
struct Atualizacoes : ObservadorForm {
    TFormPrincipal &f;
    ObservadorForm *antes;
    QStringList vistas;
    explicit Atualizacoes(TFormPrincipal &form) : f(form), antes(form.observador()) { f.setObservador(this); }
    ~Atualizacoes() override { f.setObservador(antes); }
    void controleMudou(Controle &) override {}
    void focoMudou(Controle *) override {}
    void formMudou() override {}
    void processarMensagens() override {}
    void atualizar(const std::vector<Controle *> &apenas) override
    {
        QStringList nomes;
        for (const Controle *c : apenas)
            nomes << c->nome();
        nomes.sort();
        vistas << (apenas.empty() ? f.edit(QStringLiteral("eCodigo")).texto() + QLatin1Char(' ')
                                        + f.num(QStringLiteral("VlCalculado1")).texto()
                                  : nomes.join(QLatin1Char(' ')));
    }
};

// One batch operation: the window is filled with the items, closed with "Executar", the
// question answered Yes; the result window's list is kept.
struct Execucao {
    // Held by reference: the bench must outlive this object, and two Execucao on one bench share
    // its database and its dialog queue.
    BancadaGravacao &b;
    QTemporaryDir pasta;
    ListaLote resultado;
    // Stays false when the run stops before its result window, which is how the tests recognise a
    // refused or failed run.
    bool resultadoMostrado = false;
    // Starts true, so a test that expects the button disabled can pass only after the result
    // window has really been read.
    bool executarHabilitado = true;

    // The environment variable belongs to the whole process: the Execucao built last decides the
    // list folder, even while an earlier one still exists. The folder is deleted with the object,
    // so its files must be read before that.
    explicit Execucao(BancadaGravacao &bancada) : b(bancada)
    {
        qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());
    }

    void executar(const std::vector<Valores> &itens, const Opcoes &o = {}, const QString &planilha = {})
    {
        b.d().responderModal([&](Form &form) {
            auto &j = static_cast<TFrmLote &>(form);
            if (!o.abrir.isEmpty()) {
                b.d().responderArquivo(o.abrir);
                j.Button4Click();
                if (o.aposAbrir)
                    o.aposAbrir(j);
            }
            for (const Valores &v : itens) {
                const int l = j.csDados.acrescentar();
                j.csDados.definir(l, Empresa, j.LojaLote);
                j.csDados.definir(l, ABC, QStringLiteral("-"));
                j.csDados.definir(l, Obs, QStringLiteral("-"));
                j.csDados.definir(l, RegraPrecoCalculo, 0);
                for (const auto &[c, x] : v)
                    j.csDados.definir(l, c, x);
                j.csDados.postar(l);
            }
            j.caixa(QStringLiteral("eNaoCalcular")).setChecked(o.naoCalcular);
            j.caixa(QStringLiteral("eSalvarPrecos")).setChecked(o.salvarPrecos);
            j.caixa(QStringLiteral("eMaiorValor")).setChecked(o.maiorValor);
            j.caixa(QStringLiteral("eSimular")).setChecked(o.simular);
            j.caixa(QStringLiteral("eLucroNegativo")).setChecked(o.lucroNegativo);
            j.estado().ListaComPrecos = o.comPrecos;
            j.estado().UltimaPlanilha = planilha;
            j.btCalcularClick();
            return j.resultadoModal();
        });
        b.d().responderPergunta(true);
        b.d().responderModal([this, noResultado = o.noResultado](Form &form) {
            auto &j = static_cast<TFrmLote &>(form);
            resultado.substituir(j.csDados.itens());
            resultadoMostrado = true;
            executarHabilitado = j.botao(QStringLiteral("btCalcular")).enabled();
            return noResultado ? noResultado(j) : ResultadoModal::Cancelar;
        });
        b.f().clicar(b.f().botao(QStringLiteral("Button5")));
    }

    // The outcome text of each result row, in list order. It is empty when no result window was
    // shown, so comparing it with the expected outcomes also detects a run that stopped early.
    QStringList calculado() const
    {
        QStringList r;
        for (int i = 0; i < resultado.total(); ++i)
            r << resultado.texto(i, Calculado);
        return r;
    }
};

// Code and family reference come first and the extras after them, in the order given, which is
// also the order in which executar writes them to the row.
Valores item(int codigo, int referencia, Valores extra = {})
{
    Valores v{{Codigo, codigo}, {CodRef, referencia}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
}

// Prices 1 to 6 as stored, at indexes 0 to 5: DUNMIR3 is p[2]. A column missing from the map reads
// as 0, so an expected price of 0 would not tell a stored zero from an absent row.
std::array<double, 6> precos(BancadaGravacao &b, int codigo)
{
    const QVariantMap l = b.linha(QStringLiteral("select * from produtos where codigo = :c"), {{"c", codigo}});
    std::array<double, 6> p{};
    for (int i = 0; i < 6; ++i)
        p[static_cast<size_t>(i)] = l.value(QStringLiteral("DUNMIR%1").arg(i + 1)).toDouble();
    return p;
}

// Every row of every table, to compare before and after.
QStringList tudo(BancoTeste &db) { return BancosTeste::conteudo(db); }

// For prices that come from a multiplication. 1.1 has no exact binary form, and 100.0 * 1.1 gives
// slightly more than 110, so an exact comparison could fail on a correct price.
bool perto(double a, double b) { return std::fabs(a - b) < 1e-9; }

} // namespace

class TstExecucaoLote : public QObject {
    Q_OBJECT

private slots:
    void modoCalculo();
    void precoMaiorEPreco6_data();
    void precoMaiorEPreco6();
    void regraCalculo();
    void novoPrecoNegativo_data();
    void novoPrecoNegativo();
    void precoNaoPositivo_data();
    void precoNaoPositivo();
    void somentePrecos_data();
    void somentePrecos();
    void somenteFlags();
    void conferenciaDaLoja();
    void precoAnterior();
    void falhaNoMeio_data();
    void falhaNoMeio();
    void falhaAposOsItens();
    void simulacao();
    void gravarSimulacao();
    void execucaoRealAposSimulacao_data();
    void execucaoRealAposSimulacao();
    void andamentoSoComItemInteiro_data();
    void andamentoSoComItemInteiro();
};

void TstExecucaoLote::modoCalculo()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    b.inserirFamilia(1000002, {});
    b.inserirFamilia(1000003, {});
    Execucao e(b);
    e.executar({item(1000001, 1000001,
                     {{Flag1, "1"}, {Compras1, "C1"}, {RegraPrecoCalculo, 1}, {NovoPreco1, 100.0}, {Preco2, 12.5},
                      {Preco3, 30.0}, {Preco4, 40.0}, {Preco5, 50.0}, {Preco6, 60.0}, {Tabela, "S"}}),
                // No cash price: "NÃO" without a load, after its flags went in.
                item(1000002, 1000002, {{Flag2, "2"}, {NovoPreco1, 0.0}, {NovoPreco2, 50.0}}),
                // Rejected by the import: left as it is.
                item(1000003, 1000003, {{NovoPreco1, 80.0}, {Calculado, Nao}})},
               {}, QStringLiteral("/planilhas/lote.xlsx"));
    QVERIFY2(e.resultadoMostrado, qPrintable(b.d().textos().join('\n')));
    QCOMPARE(e.calculado(), (QStringList{"SIM", Nao, Nao}));
    QVERIFY(!e.executarHabilitado);
    QVERIFY(!e.resultado.vazio(0, Lucro) && !e.resultado.vazio(0, CustoSaida));

    // Rule 1 with NovoPreco2 0 takes Preco2 (no standard prices to snap to here).
    const auto p = precos(b, 1000001);
    QCOMPARE(p[0], 100.0);
    QCOMPARE(p[1], 12.5);
    const QVariantMap h = b.linha(QStringLiteral("select * from calculo where codigo = 1000001"));
    QCOMPARE(e.resultado.real(0, CustoSaida), h.value("CUSTO_SAIDA").toDouble());
    QCOMPARE(h.value("CALCULO_LOTE").toString(), QStringLiteral("S"));
    QCOMPARE(h.value("ARQUIVO").toString(), QStringLiteral("/planilhas/lote.xlsx"));
    QCOMPARE(b.linha(QStringLiteral("select flag1 from n_promocao where produto = 1000001")).value("FLAG1").toString(), "1");
    QCOMPARE(b.linha(QStringLiteral("select flag1 from n_compras where produto = 1000001")).value("FLAG1").toString(), "C1");
    QCOMPARE(b.linha(QStringLiteral("select promocao, titulo from tabela where codigo = 1000001")).value("TITULO").toString(),
             "CALCULO EM LOTE");
    QCOMPARE(b.linha(QStringLiteral("select flag2 from n_promocao where produto = 1000002")).value("FLAG2").toString(), "2");
    QCOMPARE(precos(b, 1000002)[1], 2.0);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from calculo where codigo in (1000002, 1000003)")), 0);

    // The worksheet after the operation.
    TFormPrincipal &f = b.f();
    QVERIFY(!f.sessao.emLote() && !f.sessao.itemLote() && f.sessao.planilhaLote().isEmpty() && !f.sessao.precosDoLote());
    QVERIFY(!f.botao(QStringLiteral("btGravar")).enabled());
    QVERIFY(f.caixa(QStringLiteral("eRodape")).checked());
    QVERIFY(!f.progresso(QStringLiteral("eProgressBar")).visible());
    QCOMPARE(f.foco(), f.controle(QStringLiteral("eCodigo")));
    QVERIFY(b.d().textos().contains(QString::fromUtf8("Deseja calcular todos os 3 itens?")));
    QCOMPARE(b.d().registros().end()[-2].tipo, QStringLiteral("bip"));
}

// Price 3 has a current value of 25. With the higher-price option, a new 20 loses to it and a new
// 30 wins; without the option the new 20 is written even though it is lower. Price 6 is given as 0
// and is derived from price 5: 100 becomes 105 in a regular store and 110 in a bicycle store.
void TstExecucaoLote::precoMaiorEPreco6_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<double>("novo3");
    QTest::addColumn<bool>("maior");
    QTest::addColumn<double>("p3");
    QTest::addColumn<double>("p6");
    QTest::newRow("novo abaixo, maior mantido") << "FERVANTO" << 20.0 << true << 25.0 << 105.0;
    QTest::newRow("novo acima, maior mantido") << "FERVANTO" << 30.0 << true << 30.0 << 105.0;
    QTest::newRow("novo abaixo, sem a opção") << "FERVANTO" << 20.0 << false << 20.0 << 105.0;
    QTest::newRow("loja bike") << "VANTORIX" << 30.0 << false << 30.0 << 110.0;
}

// Runs one item under rule 1 with the row's store and option. Price 5 is checked as well, because
// the expected price 6 makes sense only if 100 was really stored there.
void TstExecucaoLote::precoMaiorEPreco6()
{
    QFETCH(QString, loja);
    QFETCH(double, novo3);
    QFETCH(bool, maior);
    QFETCH(double, p3);
    QFETCH(double, p6);
    BancadaGravacao b(loja);
    b.inserirFamilia(1000001, {});
    Execucao e(b);
    Opcoes o;
    o.maiorValor = maior;
    e.executar({item(1000001, 1000001,
                     {{RegraPrecoCalculo, 1}, {NovoPreco1, 40.0}, {NovoPreco2, 41.0}, {NovoPreco3, novo3}, {Preco3, 25.0}, {NovoPreco4, 60.0},
                      {NovoPreco5, 100.0}, {NovoPreco6, 0.0}})},
               o);
    QCOMPARE(e.calculado(), QStringList{"SIM"});
    const auto p = precos(b, 1000001);
    QCOMPARE(p[2], p3);
    QCOMPARE(p[4], 100.0);
    // Price 6 is the computed one, so it is compared with a tolerance; the others are stored as
    // they were given.
    QVERIFY2(perto(p[5], p6), qPrintable(QString::number(p[5])));
}

void TstExecucaoLote::regraCalculo()
{
    // Rule 0: only the cash price goes in; prices 2 to 6 are the ladder's.
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    Execucao e(b);
    // New prices 2 and 6 are supplied on purpose, to show that rule 0 ignores them.
    e.executar({item(1000001, 1000001, {{RegraPrecoCalculo, 0}, {NovoPreco1, 100.0}, {NovoPreco2, 77.0}, {NovoPreco6, 5.0}})});
    QCOMPARE(e.calculado(), QStringList{"SIM"});
    const auto p = precos(b, 1000001);
    QCOMPARE(p[0], 100.0);
    // The ladder's exact values are not fixed here, only its order: price 2 lies above the cash
    // price and price 6 above price 2. That also rules out the supplied 5.0 for price 6.
    QVERIFY2(p[1] > 100 && p[1] != 77.0 && p[5] > p[1], qPrintable(QString::number(p[1])));
}

void TstExecucaoLote::novoPrecoNegativo_data()
{
    QTest::addColumn<int>("preco");
    for (int i = 2; i <= 6; ++i)
        QTest::addRow("preço %d", i) << i;
}

void TstExecucaoLote::novoPrecoNegativo()
{
    // Rule 1 with a negative new price: the field keeps what the worksheet computed, never
    // the current price: prices 2 to 5 as the ladder of price 1 gave them (the prices a rule
    // 0 item of the same cash price gets), price 6 as entering it derives it from price 5.
    QFETCH(int, preco);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    b.inserirFamilia(1000002, {});
    Execucao e(b);
    Valores v{{RegraPrecoCalculo, 1}, {NovoPreco1, 100.0}, {novoPreco(preco), -3.0}};
    for (int i = 2; i <= 6; ++i)
        v.push_back({Lote::preco(i), 100.0 + 10 * i});
    e.executar({item(1000001, 1000001, {{RegraPrecoCalculo, 0}, {NovoPreco1, 100.0}}), item(1000002, 1000002, v)});
    QCOMPARE(e.calculado(), (QStringList{"SIM", "SIM"}));
    const auto p = precos(b, 1000002);
    const double esperado = preco == 6 ? p[4] * 1.05 : precos(b, 1000001)[static_cast<size_t>(preco - 1)];
    QVERIFY(esperado > 100 && esperado != 100.0 + 10 * preco);
    QVERIFY2(perto(p[static_cast<size_t>(preco - 1)], esperado), qPrintable(QString::number(p[static_cast<size_t>(preco - 1)])));
}

void TstExecucaoLote::precoNaoPositivo_data()
{
    // Rule 1 items whose fields would get a price of 0: the current prices 2 to 6 (after
    // the item's new prices) and the item's new prices.
    QTest::addColumn<QList<double>>("atuais");
    QTest::addColumn<QList<double>>("novos");
    QTest::newRow("sem preços 2 a 6") << QList<double>{0, 0, 0, 0, 0} << QList<double>{0, 0, 0, 0, 0};
    QTest::newRow("só o preço 2 falta") << QList<double>{0, 30, 40, 50, 60} << QList<double>{0, 0, 0, 0, 0};
    QTest::newRow("preço 5 abaixo do centavo") << QList<double>{20, 30, 40, 50, 60} << QList<double>{0, 0, 0, 0.004, 0};
    QTest::newRow("preço 4 falta, 5 e 6 dele") << QList<double>{20, 30, 0, 0, 0} << QList<double>{0, 0, 0, 0, 0};
}

void TstExecucaoLote::precoNaoPositivo()
{
    // The item ends "NÃO" with nothing written, not even its flags; the run goes on.
    QFETCH(QList<double>, atuais);
    QFETCH(QList<double>, novos);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    b.inserirFamilia(1000002, {});
    Execucao e(b);
    Valores v{{Flag1, "1"}, {Compras1, "C"}, {RegraPrecoCalculo, 1}, {NovoPreco1, 100.0}};
    for (int i = 2; i <= 6; ++i) {
        v.push_back({preco(i), atuais[i - 2]});
        v.push_back({novoPreco(i), novos[i - 2]});
    }
    const auto antes = precos(b, 1000001);
    e.executar({item(1000001, 1000001, v), item(1000002, 1000002, {{NovoPreco1, 50.0}})});
    QVERIFY2(e.resultadoMostrado, qPrintable(b.d().textos().join('\n')));
    QCOMPARE(e.calculado(), (QStringList{Nao, "SIM"}));
    QCOMPARE(precos(b, 1000001), antes);
    for (const char *t : {"n_promocao", "n_compras", "calculo"})
        QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from %1 where %2 = 1000001")
                                                 .arg(QLatin1String(t), QLatin1String(qstrcmp(t, "calculo") ? "produto" : "codigo"))),
                 0);
    QCOMPARE(precos(b, 1000002)[0], 50.0);
}

// Under rule 0 the new price is the base and lands in price 2, with the others derived around it:
// from 100, price 1 is 95.5 and price 6 is 110.25, which is 105 plus 5 percent. Under rule 1 the
// new price goes into price 1, and the rest come from the item's own columns.
void TstExecucaoLote::somentePrecos_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("regra");
    QTest::addColumn<double>("base");
    QTest::addColumn<QString>("calculado");
    QTest::addColumn<QList<double>>("esperados"); // empty: the row keeps 1 .. 6
    QTest::newRow("base NORMAL") << "FERVANTO" << 1000001 << 0 << 100.0 << "SIM"
                                 << QList<double>{95.5, 100, 102.5, 105, 105, 110.25};
    QTest::newRow("base 50000") << "FERVANTO" << 5000001 << 0 << 100.0 << "SIM"
                                << QList<double>{97, 100, 101.52, 103.07, 103.07, 108.22};
    // A small base shows the rounding to cents: 4.5 percent off 0.50 is 0.4775, stored as 0.48. In
    // a bicycle store price 6 is 10 percent above price 5, here 1.1 over 1.0.
    QTest::newRow("base 0,50 loja bike") << "VANTORIX" << 1000001 << 0 << 0.5 << "SIM"
                                         << QList<double>{0.48, 0.5, 0.51, 0.52, 1.0, 1.1};
    // When the derived prices come out as zeros the item is refused as a whole, and the row keeps
    // the prices it had.
    QTest::newRow("base 60000 deriva zeros") << "FERVANTO" << 6000001 << 0 << 100.0 << Nao << QList<double>{};
    // Rule 1: price 3 has neither a new nor a current price.
    QTest::newRow("regra 1 com um preço 0") << "FERVANTO" << 1000001 << 1 << 100.0 << Nao << QList<double>{};
    QTest::newRow("regra 1 completa") << "FERVANTO" << 1000001 << 1 << 100.0 << "SIM"
                                      << QList<double>{100, 2.2, 3.3, 4.4, 5.5, 6.6};
}

// Price-only mode: prices and promotion membership may be written, but no calculation is made, so
// the history table must stay empty.
void TstExecucaoLote::somentePrecos()
{
    QFETCH(QString, loja);
    QFETCH(int, codigo);
    QFETCH(int, regra);
    QFETCH(double, base);
    QFETCH(QString, calculado);
    QFETCH(QList<double>, esperados);
    BancadaGravacao b(loja);
    // The family always gets one member besides its head. When the tested code is not the head it
    // is that member, so the product exists before the run.
    b.inserirFamilia(1000001, {codigo != 1000001 ? codigo : 5000009});
    Execucao e(b);
    Opcoes o;
    o.naoCalcular = true;
    // Only this data row gives price 3 a value. In the other rule 1 row it is 0, and that single
    // missing price is enough to refuse the item.
    const bool completa = QTest::currentDataTag() == QLatin1String("regra 1 completa");
    e.executar({item(codigo, 1000001,
                     {{RegraPrecoCalculo, regra}, {NovoPreco1, base}, {Preco2, 2.2}, {Preco3, completa ? 3.3 : 0.0},
                      {Preco4, 4.4}, {Preco5, 5.5}, {Preco6, 6.6}, {Tabela, "S"}})},
               o);
    QCOMPARE(e.calculado(), QStringList{calculado});
    const auto p = precos(b, codigo);
    // With no expected list, the prices must still be the initial ones, where price i + 1 equals
    // its own number.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(p[static_cast<size_t>(i)], esperados.isEmpty() ? double(i + 1) : esperados[i]);
    // Promotion membership only for an item whose prices went in.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from tabela where codigo = %1").arg(codigo)),
             calculado == QLatin1String("SIM") ? 1 : 0);
    QVERIFY(b.d().textos().contains(
        QString::fromUtf8("Deseja apena atualizar os preços de todos os 1 itens?")));
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("calculo")), 0);
}

// A list without prices writes flags, notes and origin. The second item carries just an origin and
// reports "NÃO", yet the origin is written: in this mode that outcome does not mean the database
// was left untouched.
void TstExecucaoLote::somenteFlags()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {1000002});
    Execucao e(b);
    Opcoes o;
    o.comPrecos = false;
    e.executar({item(1000001, 1000001, {{Flag1, "7"}}), item(1000001, 1000001, {{Origem, 1}}),
                item(1000002, 1000001, {{Obs, "nota"}})},
               o);
    QCOMPARE(e.calculado(), (QStringList{"SIM", Nao, "SIM"}));
    QCOMPARE(b.linha(QStringLiteral("select flag1 from n_promocao where produto = 1000001")).value("FLAG1").toString(), "7");
    QCOMPARE(b.linha(QStringLiteral("select observacao from n_compras where produto = 1000002")).value("OBSERVACAO").toString(),
             "nota");
    // The origin goes to the whole family.
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from produtos where origem_produto = 1")), 2);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("calculo")), 0);
}

void TstExecucaoLote::conferenciaDaLoja()
{
    // The first item decides; a later item of another store runs in the selected one.
    {
        BancadaGravacao b;
        b.inserirFamilia(1000001, {});
        Execucao e(b);
        e.executar({item(1000001, 1000001, {{Empresa, "MIRTO"}, {Flag1, "7"}, {NovoPreco1, 50.0}})});
        QVERIFY(!e.resultadoMostrado);
        QVERIFY(b.d().textos().contains(QString::fromUtf8("Cálculo não realizado.")));
        QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("n_promocao")), 0);
        QVERIFY(!b.f().sessao.emLote() && !b.f().sessao.itemLote());
    }
    BancadaGravacao b;
    b.inserirFamilia(1000001, {1000002});
    Execucao e(b);
    e.executar({item(1000001, 1000001, {{NovoPreco1, 50.0}}), item(1000002, 1000001, {{Empresa, "MIRTO"}, {NovoPreco1, 60.0}})});
    QCOMPARE(e.calculado(), (QStringList{"SIM", "SIM"}));
    QCOMPARE(precos(b, 1000002)[0], 60.0);
}

// Both modes must keep the previous prices in the same way, so the same checks run on a new bench
// for each.
void TstExecucaoLote::precoAnterior()
{
    // Kept for an item that heads its family (the whole family), not for a member.
    for (bool naoCalcular : {false, true}) {
        BancadaGravacao b;
        b.inserirFamilia(1000001, {5000001}, {{"custo_saida", 7.5}, {"estoque_atual", 3}});
        // A product that is its own reference, outside the family. If the saving reached beyond
        // the family, it would appear as a third row.
        BancosTeste::inserirProduto(b.db(), 1000009, 1000009);
        Execucao e(b);
        Opcoes o;
        o.salvarPrecos = true;
        o.naoCalcular = naoCalcular;
        e.executar({item(1000001, 1000001, {{RegraPrecoCalculo, 0}, {NovoPreco1, 100.0}}),
                    item(5000001, 1000001, {{RegraPrecoCalculo, 0}, {NovoPreco1, 100.0}})},
                   o);
        QCOMPARE(e.calculado(), (QStringList{"SIM", "SIM"}));
        // Sorted by code so that the positions below are fixed. Two rows are expected, one per
        // family member, both from the head's item; the member's own item adds none.
        const auto linhas = BancosTeste::linhas(b.db(), QStringLiteral("select * from preco_anterior order by codigo_promocional"));
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[0].value("CODIGO_PROMOCIONAL").toInt(), 1000001);
        QCOMPARE(linhas[1].value("CODIGO_PROMOCIONAL").toInt(), 5000001);
        for (const QVariantMap &l : linhas) {
            QCOMPARE(l.value("PRODUTO").toInt(), 1000001);
            QCOMPARE(l.value("PRECO1").toDouble(), 1.0); // before the run
            QCOMPARE(l.value("PRECO6").toDouble(), 6.0);
            QCOMPARE(l.value("CUSTO_SAIDA").toDouble(), 7.5);
            QCOMPARE(l.value("ESTOQUE").toDouble(), 3.0);
            QCOMPARE(l.value("DATA").toDate(), QDate::currentDate());
        }
    }
}

void TstExecucaoLote::falhaNoMeio_data()
{
    QTest::addColumn<bool>("doBanco");
    QTest::addColumn<QString>("mensagem");
    // The database refuses the purchase flags, after the item's flags and before its save.
    QTest::newRow("recusa do banco") << true << "compra recusada";
    // A handler the item drives fails: the save of the second item.
    QTest::newRow("falha de um manipulador") << false << "division by zero";
}

void TstExecucaoLote::falhaNoMeio()
{
    QFETCH(bool, doBanco);
    QFETCH(QString, mensagem);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {1000002, 1000003});
    BancosTeste::executar(b.db(), QStringLiteral("create exception e_recusa 'compra recusada'"));
    BancosTeste::executar(b.db(), QStringLiteral("create trigger t_recusa for n_compras before insert as begin "
                                                 "if (new.flag1 = 'ERR') then exception e_recusa; end"));
    TFormPrincipal &f = b.f();
    if (!doBanco) {
        auto gravar = f.acoes.GravarCalculo;
        f.acoes.GravarCalculo = [&f, gravar] {
            if (f.produto.Codigo == 1000002)
                throw EMathError(QStringLiteral("Floating point division by zero"));
            gravar();
        };
    }
    Execucao e(b);
    // The second item's flags and price go in before its purchase flags fail.
    e.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}}),
                doBanco ? item(1000002, 1000001, {{Flag1, "2"}, {Compras1, "ERR"}, {NovoPreco1, 60.0}})
                        : item(1000002, 1000001, {{Flag1, "2"}, {NovoPreco1, 60.0}}),
                item(1000003, 1000001, {{Flag1, "3"}, {NovoPreco1, 70.0}})});
    QVERIFY(!e.resultadoMostrado);
    // The message names the item, its code, what was saved before it, and the failure.
    const QString textos = b.d().textos().join('\n');
    for (const QString &parte : {QString::fromUtf8("item 2 de 3 (código 1000002)"), QStringLiteral("1 item anterior"), mensagem})
        QVERIFY2(textos.contains(parte), qPrintable(textos));
    QCOMPARE(BancosTeste::linhas(b.db(), QStringLiteral("select produto from n_promocao")).size(), 1);
    QCOMPARE(precos(b, 1000001)[0], 50.0);
    QCOMPARE(precos(b, 1000002)[0], 1.0);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from calculo where codigo = 1000001")), 1);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from calculo where codigo <> 1000001")), 0);

    // The list as it stood, beside the list file.
    ListaLote erro;
    ArquivoLista::ler(erro, ExecucaoLote::arquivoErro());
    QCOMPARE(erro.total(), 3);
    QCOMPARE(erro.texto(0, Calculado), QStringLiteral("SIM"));
    QVERIFY(erro.vazio(1, Calculado));

    // The worksheet is usable again: the next save writes.
    QVERIFY(!f.sessao.emLote() && !f.sessao.itemLote() && !f.progresso(QStringLiteral("eProgressBar")).visible());
    QVERIFY(!b.d().cursorEsperaAtivo());
    b.carregar(1000003);
    f.num(QStringLiteral("VlCalculado1")).setValor(33);
    f.botao(QStringLiteral("btGravar")).setEnabled(true);
    f.clicar(f.botao(QStringLiteral("btGravar")));
    QCOMPARE(precos(b, 1000003)[0], 33.0);
    QCOMPARE(b.linha(QStringLiteral("select calculo_lote from calculo where codigo = 1000003")).value("CALCULO_LOTE").toString(),
             QString());
}

// A failure after the items (the result window, the list file it reads) still ends the
// run: the next interactive save carries none of its marks, so it writes no promotion row
// of the price-only item's family and no batch history row.
void TstExecucaoLote::falhaAposOsItens()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {5000001});
    Execucao e(b);
    Opcoes o;
    o.naoCalcular = true;
    o.noResultado = [](TFrmLote &) -> int { throw EPlanilhaError(QStringLiteral("lista ilegível")); };
    e.executar({item(1000001, 1000001, {{NovoPreco1, 100.0}})}, o, QStringLiteral("/planilhas/maio.xlsx"));
    QCOMPARE(e.calculado(), QStringList{"SIM"});
    QVERIFY(b.d().textos().join('\n').contains(QStringLiteral("lista ilegível")));

    TFormPrincipal &f = b.f();
    QVERIFY(!f.sessao.emLote() && !f.sessao.itemLote() && f.sessao.planilhaLote().isEmpty() && !f.sessao.precosDoLote());
    b.carregar(1000001);
    f.num(QStringLiteral("VlCalculado1")).setValor(33);
    f.botao(QStringLiteral("btGravar")).setEnabled(true);
    f.clicar(f.botao(QStringLiteral("btGravar")));
    QCOMPARE(precos(b, 1000001)[0], 33.0);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("Tabela")), 0);
    QCOMPARE(b.linha(QStringLiteral("select calculo_lote from calculo where codigo = 1000001")).value("CALCULO_LOTE").toString(),
             QString());
}

// A preview must report the outcomes of a real run and leave the database as it was. The items
// touch flags, purchase flags, origin, promotion membership and prices, and saving the previous
// prices is on, so many kinds of write have to be undone.
void TstExecucaoLote::simulacao()
{
    for (bool naoCalcular : {false, true}) {
        BancadaGravacao b;
        b.inserirFamilia(1000001, {});
        b.inserirFamilia(5000001, {});
        const QStringList antes = tudo(b.db());
        Execucao e(b);
        Opcoes o;
        o.simular = true;
        o.salvarPrecos = true;
        o.naoCalcular = naoCalcular;
        const std::vector<Valores> itens{
            item(1000001, 1000001, {{Flag1, "1"}, {Compras1, "C"}, {Origem, 2}, {Quantidade, "4"}, {Tabela, "S"}, {NovoPreco1, 100.0},
                                    {RegraPrecoCalculo, 1}, {Preco2, 20.0}, {Preco3, 30.0}, {Preco4, 40.0}, {Preco5, 50.0}, {Preco6, 60.0}}),
            item(5000001, 1000001, {{RegraPrecoCalculo, 0}, {NovoPreco1, 90.0}, {Tabela, "N"}}),
            item(1000001, 1000001, {{RegraPrecoCalculo, 1}, {NovoPreco1, 0.0}})};
        e.executar(itens, o);
        QCOMPARE(e.calculado(), (QStringList{"SIM", "SIM", Nao}));
        // The margin comes from the calculation, so it is expected only in the mode that
        // calculates.
        if (!naoCalcular)
            QVERIFY(!e.resultado.vazio(0, Lucro));
        QCOMPARE(tudo(b.db()), antes);

        // The file says it is a preview's, and a real run of it starts where the preview did.
        ListaLote lista;
        const auto parametros = ArquivoLista::ler(lista, ArquivoLista::arquivoPadrao());
        QCOMPARE(parametros.value("Simulacao"), QStringLiteral("S"));
        // Clears the outcomes the preview left in the list. Without this, items marked "NÃO" by
        // the preview would be passed over by the real run, as modoCalculo shows for an item that
        // arrives with that mark.
        ExecucaoLote::restaurarAntesDaSimulacao(lista, parametros);
        for (int i = 0; i < lista.total(); ++i)
            QVERIFY(lista.vazio(i, Calculado));
        o.simular = false;
        // Points the list folder at a new directory but keeps the same database, so the real run
        // starts from the state the preview had to leave intact.
        Execucao real(b);
        real.executar(itens, o);
        QCOMPARE(real.calculado(), e.calculado());
        QVERIFY(tudo(b.db()) != antes);
    }
}

// "Gravar esta simulação" runs the list the preview ran, for real. An item whose product
// row changed since the preview read it is not written and says why; the result table
// holds each item's row as the database had it before and after.
void TstExecucaoLote::gravarSimulacao()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    b.inserirFamilia(1000002, {});
    const auto p1 = precos(b, 1000001), p2 = precos(b, 1000002);
    Execucao e(b);
    Opcoes o;
    o.simular = true;
    o.naoCalcular = true;
    std::vector<ResultadoLote::Linha> previa, real;
    o.noResultado = [&](TFrmLote &j) {
        previa = j.tabelaResultado.todas();
        BancosTeste::executar(b.db(), QStringLiteral("update produtos set dunmir2 = 7 where codigo = 1000002"));
        b.d().responderPergunta(true);
        b.d().responderModal([&](Form &form) {
            real = static_cast<TFrmLote &>(form).tabelaResultado.todas();
            return ResultadoModal::Cancelar;
        });
        j.btGravarSimulacaoClick();
        return j.resultadoModal();
    };
    e.executar({item(1000001, 1000001, {{NovoPreco1, 100.0}}), item(1000002, 1000002, {{NovoPreco1, 80.0}}),
                item(1000001, 1000001, {{RegraPrecoCalculo, 1}, {NovoPreco1, 0.0}})},
               o);
    QCOMPARE(previa.size(), size_t(3));
    QCOMPARE(real.size(), size_t(3));
    const auto doItem = [](const std::vector<ResultadoLote::Linha> &t, int item) {
        return *std::find_if(t.begin(), t.end(), [&](const ResultadoLote::Linha &l) { return l.item == item; });
    };
    const std::array<double, 6> derivados{95.5, 100, 102.5, 105, 105, 110.25};
    QCOMPARE(doItem(previa, 0).antes.precos, p1);
    QCOMPARE(doItem(previa, 0).depois.precos, derivados);
    QVERIFY(doItem(previa, 1).gravado);
    QCOMPARE(doItem(previa, 2).motivo, QString::fromUtf8("preço 1 sem valor"));

    // Applied: the first item as the preview showed it, the changed one left alone.
    QVERIFY(doItem(real, 0).gravado);
    QCOMPARE(doItem(real, 0).depois.precos, derivados);
    QCOMPARE(precos(b, 1000001), derivados);
    QVERIFY(!doItem(real, 1).gravado);
    QCOMPARE(doItem(real, 1).motivo, QString::fromUtf8("preços ou custo alterados no banco desde a simulação"));
    auto alterado = p2;
    alterado[1] = 7;
    QCOMPARE(precos(b, 1000002), alterado);
    QCOMPARE(doItem(real, 1).depois.precos, alterado);
    // The run after the preview is a run like any other: its journal is there to undo.
    ParConsulta q(b.f().AIBZEK, QStringLiteral("qryTeste"));
    QVERIFY(DiarioLote::ultimo(q).has_value());
}

// The preview refuses a negative margin; the real run of the same list, opened again,
// allows it: the item runs, as it would have without the preview. The preview's marks come
// back only for the list it ran on: a list changed since, or a file written before lists
// carried a fingerprint, runs as it now stands.
void TstExecucaoLote::execucaoRealAposSimulacao_data()
{
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("a mesma lista") << "" << "SIM";
    QTest::newRow("lista mudada depois, o mesmo número de itens") << "mudada" << Nao;
    QTest::newRow("arquivo sem impressão da lista") << "semImpressao" << Nao;
}

void TstExecucaoLote::execucaoRealAposSimulacao()
{
    QFETCH(QString, mudanca);
    QFETCH(QString, esperado);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    // A last calculation with a purchase cost, so a cash price of 0,01 sells at a loss.
    BancosTeste::inserir(b.db(), QStringLiteral("Calculo"),
                         {{"Codigo", 1000001}, {"Nota_Fiscal", 1000.0}, {"Pedido", 1000.0}, {"Vlr_Filial", 130.0},
                          {"Novo_Calculo", "S"}});
    Execucao e(b);
    Opcoes o;
    o.simular = true;
    o.lucroNegativo = false;
    e.executar({item(1000001, 1000001, {{NovoPreco1, 0.01}})}, o);
    QCOMPARE(e.calculado(), QStringList{Nao});
    QVERIFY(e.resultado.real(0, Lucro) <= 0);
    const QString arquivo = e.pasta.filePath(QStringLiteral("ListaCalculo/CalcTemp.xml"));
    const QString copia = e.pasta.filePath(QStringLiteral("previa.xml"));
    QVERIFY(QFile::copy(arquivo, copia));
    if (mudanca == QLatin1String("semImpressao")) {
        ListaLote l;
        const auto p = ArquivoLista::ler(l, copia);
        QVERIFY(p.contains(QStringLiteral("CalculadoAntes")));
        ArquivoLista::gravar(l, copia, {{QStringLiteral("Simulacao"), p.value(QStringLiteral("Simulacao"))},
                                        {QStringLiteral("CalculadoAntes"), p.value(QStringLiteral("CalculadoAntes"))}});
    }

    o.simular = false;
    o.lucroNegativo = true;
    o.abrir = copia;
    if (mudanca == QLatin1String("mudada"))
        o.aposAbrir = [](TFrmLote &j) {
            j.csDados.definir(0, Produto, QStringLiteral("INEXISTENTE"));
            j.csDados.postar(0);
        };
    Execucao real(b);
    real.executar({}, o);
    QCOMPARE(real.calculado(), QStringList{esperado});
    QCOMPARE(precos(b, 1000001)[0] == 0.01, esperado == QLatin1String("SIM"));
    // The list file of a real run carries no preview marks.
    ListaLote l;
    QVERIFY(ArquivoLista::ler(l, ArquivoLista::arquivoPadrao()).isEmpty());
}

void TstExecucaoLote::andamentoSoComItemInteiro_data()
{
    QTest::addColumn<bool>("ultimoCalculado");
    QTest::addColumn<QString>("ultima");
    // The last item shows: loaded and calculated, before its save clears the fields for the
    // next code; an item that never reaches the worksheet shows its progress alone.
    QTest::newRow("calculado") << true << QStringLiteral("1000002 90,00");
    QTest::newRow("sem preço") << false << QStringLiteral("Label8 eProgressBar lblAndamentoLote");
}

void TstExecucaoLote::andamentoSoComItemInteiro()
{
    QFETCH(bool, ultimoCalculado);
    QFETCH(QString, ultima);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    b.inserirFamilia(1000002, {});
    Execucao e(b);
    Atualizacoes a(b.f());
    // A save slower than an update's interval: the progress of the item after it is due.
    const auto gravar = b.f().acoes.GravarCalculo;
    b.f().acoes.GravarCalculo = [gravar] {
        QThread::msleep(Andamento::Intervalo + 20);
        gravar();
    };
    e.executar({item(1000001, 1000001, {{NovoPreco1, 80.0}}),
                item(1000002, 1000002, {{NovoPreco1, ultimoCalculado ? 90.0 : 0.0}})});
    QCOMPARE(e.calculado(), (QStringList{"SIM", ultimoCalculado ? "SIM" : Nao}));
    QVERIFY(!a.vistas.isEmpty());
    QCOMPARE(a.vistas.last(), ultima);
    // An earlier update, on a slow machine, shows an item whole or its progress alone too.
    const QStringList possiveis{QStringLiteral("1000001 80,00"), QStringLiteral("Label8 eProgressBar lblAndamentoLote"), ultima};
    for (const QString &v : a.vistas)
        QVERIFY2(possiveis.contains(v), qPrintable(a.vistas.join(QStringLiteral(" | "))));
}

// Starts the tests on a QCoreApplication, so no display is needed: the windows are answered by the
// queued replies.
QTEST_GUILESS_MAIN(TstExecucaoLote)
#include "tst_execucaolote.moc"
