// "Desfazer lote" on an embedded store database: a run in either mode undone leaves every
// table as it was, a row changed after the run is kept and reported, a failed run is
// undone up to the failing item, a run that stops after an item's commit is undone up to
// that item, a second undo or another store refuses, and a database without the journal's
// tables runs batches and says what the undo needs.
#include "bancadagravacao.h"
#include "bancosteste.h"

#include "batch/arquivolista.h"
#include "batch/diariolote.h"
#include "batch/estadolote.h"
#include "batch/execucaolote.h"
#include "batch/tfrmlote.h"
#include "forms/dialogosroteiro.h"
#include "semdiario.h"
#include "stores/esquema.h"
#include "stores/parconsulta.h"
#include "worksheet/formprincipal.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Lote;

namespace {

const QString Nao = QString::fromUtf8("NÃO");
using Valores = std::vector<std::pair<Campo, QVariant>>;

Valores item(int codigo, int referencia, Valores extra = {})
{
    Valores v{{Codigo, codigo}, {CodRef, referencia}, {ABC, "-"}, {Obs, "-"}, {RegraPrecoCalculo, 0}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
}

// Three items of three families, each writing a flag and a price.
std::vector<Valores> tresItens()
{
    return {item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}}), item(1000002, 1000002, {{Flag1, "2"}, {NovoPreco1, 60.0}}),
            item(1000003, 1000003, {{Flag1, "3"}, {NovoPreco1, 70.0}})};
}

void preencher(TFrmLote &j, const std::vector<Valores> &itens)
{
    for (const Valores &v : itens) {
        const int l = j.csDados.acrescentar();
        j.csDados.definir(l, Empresa, j.LojaLote);
        for (const auto &[c, x] : v)
            j.csDados.definir(l, c, x);
        j.csDados.postar(l);
    }
}

// Every row of every table but the journal's, each value in its exact journal text, rows
// sorted.
QStringList tudo(BancoTeste &db)
{
    // The price history only grows: the run and the undo each add their rows.
    const QStringList r = BancosTeste::semTabela(BancosTeste::conteudo(db, [](const QString &campo, const QVariant &v) {
        const DiarioLote::Coluna c = DiarioLote::coluna(campo, v);
        return c.nulo ? QStringLiteral("<nulo>") : c.valor;
    }), QStringLiteral("HISTORICO_PRECOS"));
    db.commit();
    return semDiario(r);
}

// The six prices and the cost of each product row, by code.
QMap<int, QString> precosProdutos(BancoTeste &db)
{
    QMap<int, QString> r;
    for (const QVariantMap &l : BancosTeste::linhas(db, QStringLiteral("select codigo, dunmir1 as p1, dunmir2 as p2, dunmir3 as p3, "
                                                                   "dunmir4 as p4, dunmir5 as p5, dunmir6 as p6, custo_saida as c from produtos")))
        r.insert(l[QStringLiteral("CODIGO")].toInt(), QStringList{l[QStringLiteral("P1")].toString(), l[QStringLiteral("P2")].toString(),
                                                                  l[QStringLiteral("P3")].toString(), l[QStringLiteral("P4")].toString(),
                                                                  l[QStringLiteral("P5")].toString(), l[QStringLiteral("P6")].toString(),
                                                                  l[QStringLiteral("C")].toString()}
                                                          .join(QLatin1Char(';')));
    db.commit();
    return r;
}

// The last price-history row of each code from that origin, as precosProdutos writes a
// product row; every row of the batch names its workbook.
QMap<int, QString> ultimosDoHistorico(BancoTeste &db, const QString &origem)
{
    QMap<int, QString> r;
    for (const QVariantMap &l : BancosTeste::linhas(db, QStringLiteral("select * from historico_precos where origem = :origem order by data_hora"),
                                                    {{QStringLiteral("origem"), origem}})) {
        QStringList t;
        for (int i = 1; i <= 6; ++i)
            t << l[QStringLiteral("PRECO%1").arg(i)].toString();
        t << l[QStringLiteral("CUSTO_SAIDA")].toString();
        r.insert(l[QStringLiteral("CODIGO")].toInt(), t.join(QLatin1Char(';')));
        if (origem == QLatin1String("lote") && l[QStringLiteral("PLANILHA")].toString() != QLatin1String("/planilhas/lote.xlsx"))
            r.insert(l[QStringLiteral("CODIGO")].toInt(), QStringLiteral("sem a planilha"));
    }
    db.commit();
    return r;
}

// The last run's journal as the undo reads it from the tables, every item with its rows.
DiarioLote::Diario diario(BancadaGravacao &b)
{
    ParConsulta q(b.f().AIBZEK, QStringLiteral("qryTeste"));
    std::optional<DiarioLote::Diario> d = DiarioLote::ultimo(q);
    if (!d)
        return {};
    for (DiarioLote::Item &i : d->itens)
        DiarioLote::lerRegistros(q, *d, i);
    return *d;
}

struct Opcoes {
    bool naoCalcular = false;
    bool salvarPrecos = true;
    bool simular = false;
};

// A batch operation through Button5: the window filled, "Executar", Yes; the result
// window runs `naJanela` (the undo, or nothing) before it closes.
struct Sessao {
    BancadaGravacao &b;
    QTemporaryDir pasta;
    bool resultadoMostrado = false;
    bool desfazerHabilitado = false;
    QString desfechos;

    explicit Sessao(BancadaGravacao &bancada) : b(bancada)
    {
        qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());
        if (b.f().UsuarioSessao.isEmpty())
            b.f().UsuarioSessao = QStringLiteral("ANA");
    }

    void executar(const std::vector<Valores> &itens, const Opcoes &o = {})
    {
        b.d().responderModal([&](Form &form) {
            auto &j = static_cast<TFrmLote &>(form);
            preencher(j, itens);
            j.caixa(QStringLiteral("eNaoCalcular")).setChecked(o.naoCalcular);
            j.caixa(QStringLiteral("eSalvarPrecos")).setChecked(o.salvarPrecos);
            j.caixa(QStringLiteral("eSimular")).setChecked(o.simular);
            j.estado().ListaComPrecos = true;
            j.estado().UltimaPlanilha = QStringLiteral("/planilhas/lote.xlsx");
            j.btCalcularClick();
            return j.resultadoModal();
        });
        b.d().responderPergunta(true);
        b.d().responderModal([this](Form &form) {
            auto &j = static_cast<TFrmLote &>(form);
            resultadoMostrado = true;
            desfazerHabilitado = j.botao(QStringLiteral("btDesfazer")).enabled();
            return ResultadoModal::Cancelar;
        });
        b.f().clicar(b.f().botao(QStringLiteral("Button5")));
    }

    // "Desfazer lote" in a batch window opened by Button5, its questions answered in turn.
    void desfazer(bool sim = true) { desfazer(std::vector<bool>{sim}); }
    void desfazer(const std::vector<bool> &respostas)
    {
        b.d().responderModal([this, respostas](Form &form) {
            auto &j = static_cast<TFrmLote &>(form);
            for (bool sim : respostas)
                b.d().responderPergunta(sim);
            j.clicar(j.botao(QStringLiteral("btDesfazer")));
            const Rotulo &r = j.obter<Rotulo>(QStringLiteral("lblDesfazer"));
            desfechos = r.visible() ? r.caption() : QString();
            return ResultadoModal::Cancelar;
        });
        b.f().clicar(b.f().botao(QStringLiteral("Button5")));
    }

    QString ultimaMensagem() const { return b.d().textos().isEmpty() ? QString() : b.d().textos().back(); }
};

} // namespace

class TstDesfazerLote : public QObject {
    Q_OBJECT

private slots:
    void desfazTudo_data();
    void desfazTudo();
    void linhaAlteradaDepois_data();
    void linhaAlteradaDepois();
    void falhaNoMeio();
    void paradaAposConfirmar();
    void outraLoja();
    void bancoSemDiario();
    void cadaExecucaoUmLote();
    void diarioAdulterado_data();
    void diarioAdulterado();
    void direitos_data();
    void direitos();
    void interrompidoERepetido();
    void textosExatos();
    void linhas90000DaFamilia();
    void diarioAnteriorA006();
    void lotesAntigosPodados();
    void referenciasEmCadeia();
};

void TstDesfazerLote::desfazTudo_data()
{
    QTest::addColumn<bool>("naoCalcular");
    QTest::newRow("calcular") << false;
    QTest::newRow("somente preços") << true;
}

void TstDesfazerLote::desfazTudo()
{
    QFETCH(bool, naoCalcular);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {5000001, 7000001}, {{"custo_saida", 7.25}, {"ultima_chegada", QDate(2024, 2, 29)}});
    b.inserirFamilia(1000002, {});
    b.inserirFamilia(1000003, {});
    // Rows a save may touch beyond its family, and ones the run must not lose.
    BancosTeste::inserir(b.db(), QStringLiteral("tabela"),
                         {{"codigo", 1000009}, {"promocao", "NULO"}, {"codref", 1000009}, {"valor1", 0.1 + 0.2}});
    BancosTeste::inserir(b.db(), QStringLiteral("n_promocao"), {{"produto", 1000002}, {"flag1", 4}, {"flag_abc", "B"}});
    BancosTeste::inserir(b.db(), QStringLiteral("preco_anterior"), {{"codigo_promocional", 1000001}, {"produto", 1000001}, {"preco1", 1.0 / 3}});
    const QStringList antes = tudo(b.db());
    const QMap<int, QString> precosAntes = precosProdutos(b.db());

    Sessao s(b);
    s.executar({item(1000001, 1000001,
                     {{Flag1, "1"}, {Compras1, "C1"}, {Origem, 1}, {Quantidade, "4"}, {RegraPrecoCalculo, 1}, {NovoPreco1, 100.0},
                      {NovoPreco2, 90.0}, {Preco3, 30.0}, {Preco4, 40.0}, {Preco5, 50.0}, {Preco6, 60.0}, {Tabela, "S"}}),
                item(5000001, 1000001, {{NovoPreco1, 80.5}, {NovoPreco2, 70.0}, {NovoPreco3, 60.0}, {NovoPreco4, 50.0},
                                        {NovoPreco5, 40.0}, {NovoPreco6, 30.0}, {RegraPrecoCalculo, 1}, {Tabela, "S"}}),
                item(1000002, 1000002, {{Flag2, "2"}, {ABC, "A"}, {Tabela, "N"}, {NovoPreco1, 123.45}}),
                // Writes nothing: no entry in the journal.
                item(1000003, 1000003, {{NovoPreco1, 80.0}, {Calculado, Nao}})},
               {naoCalcular});
    QVERIFY2(s.resultadoMostrado, qPrintable(b.d().textos().join('\n')));
    QVERIFY(s.desfazerHabilitado);
    QVERIFY(tudo(b.db()) != antes);

    const DiarioLote::Diario d = diario(b);
    QCOMPARE(d.loja, QStringLiteral("FERVANTO"));
    QCOMPARE(d.local, b.banco());
    QCOMPARE(d.planilha, QStringLiteral("/planilhas/lote.xlsx"));
    QVERIFY(d.inicio.isValid() && d.fim >= d.inicio && !d.usuario.isEmpty());
    // Price-only mode writes the prices of an item the import rejected, too.
    QCOMPARE(d.itens.size(), size_t(naoCalcular ? 4 : 3));
    int limpezas = 0;
    for (const DiarioLote::Item &i : d.itens)
        for (const DiarioLote::Registro &r : i.registros) {
            // An altered row keeps only the columns the item changed.
            if (r.antes && r.depois)
                for (size_t c = 0; c < r.antes->size(); ++c)
                    QVERIFY2((*r.antes)[c] != (*r.depois)[c], qPrintable(r.tabela + ' ' + (*r.antes)[c].nome));
            // The void row outside every family goes into the journal of the one item whose
            // save deleted it, whole.
            if (r.tabela == QLatin1String("Tabela") && r.chave == 1000009) {
                ++limpezas;
                QVERIFY(r.antes && !r.depois && r.antes->size() > 10);
            }
        }
    QCOMPARE(limpezas, naoCalcular ? 0 : 1);

    // The price history: every product row the run gave new prices has a "lote" row, the
    // last of its code with the prices the row ended with.
    const QMap<int, QString> precosLote = precosProdutos(b.db());
    const QMap<int, QString> lote = ultimosDoHistorico(b.db(), QStringLiteral("lote"));
    for (auto it = precosLote.cbegin(); it != precosLote.cend(); ++it)
        if (it.value() != precosAntes.value(it.key()))
            QCOMPARE(lote.value(it.key()), it.value());
    QVERIFY(!lote.isEmpty());
    for (int codigo : lote.keys())
        QCOMPARE(lote.value(codigo), precosLote.value(codigo));

    // No leaves everything as the run left it.
    s.desfazer(false);
    QVERIFY(tudo(b.db()) != antes);
    const int n = naoCalcular ? 4 : 3;
    QCOMPARE(s.ultimaMensagem(), QString::fromUtf8("Desfazer as alterações do lote em %1 itens?").arg(n));
    // Which run it is comes first.
    const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    QVERIFY2(b.d().textos().contains(QString::fromUtf8("Lote de ANA gravado de %1 a %2, planilha /planilhas/lote.xlsx: "
                                                       "%3 itens alterados de 4 da lista.")
                                         .arg(d.inicio.toString(formato), d.fim.toString(formato))
                                         .arg(n)),
             qPrintable(b.d().textos().join('\n')));

    s.desfazer();
    QCOMPARE(tudo(b.db()), antes);
    QCOMPARE(s.desfechos, QStringLiteral("1000001: DESFEITO; 5000001: DESFEITO; 1000002: DESFEITO")
                              + (naoCalcular ? QStringLiteral("; 1000003: DESFEITO") : QString()));
    QCOMPARE(s.ultimaMensagem(), QStringLiteral("Lote desfeito em %1 de %1 itens.").arg(n));
    QVERIFY(diario(b).estaDesfeito);
    // Each code the run wrote has a "desfazer" row with the prices put back.
    const QMap<int, QString> desfeitos = ultimosDoHistorico(b.db(), QStringLiteral("desfazer"));
    for (int codigo : lote.keys())
        QCOMPARE(desfeitos.value(codigo), precosAntes.value(codigo));
    for (int codigo : desfeitos.keys())
        QCOMPARE(desfeitos.value(codigo), precosAntes.value(codigo));

    // One undo per run; the journal and the list file stay.
    s.desfazer();
    QVERIFY2(s.ultimaMensagem().contains(QString::fromUtf8("já foi desfeito")), qPrintable(s.ultimaMensagem()));
    QCOMPARE(tudo(b.db()), antes);
    ListaLote lista;
    ArquivoLista::ler(lista, ArquivoLista::arquivoPadrao());
    QCOMPARE(lista.total(), 4);
}

void TstDesfazerLote::linhaAlteradaDepois_data()
{
    QTest::addColumn<QString>("alteracao");
    QTest::addColumn<QString>("desfecho");
    QTest::newRow("outro valor") << "update produtos set dunmir1 = 99 where codigo = 1000002" << "ALTERADO";
    QTest::newRow("linha excluída") << "delete from n_promocao where produto = 1000002" << "ALTERADO";
}

void TstDesfazerLote::linhaAlteradaDepois()
{
    QFETCH(QString, alteracao);
    QFETCH(QString, desfecho);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    b.inserirFamilia(1000002, {});
    const QStringList antes = tudo(b.db());
    const auto preco1 = [&b](int codigo) {
        return b.linha(QStringLiteral("select dunmir1 from produtos where codigo = :c"), {{"c", codigo}}).value("DUNMIR1").toDouble();
    };
    const double antes1 = preco1(1000001), antes2 = preco1(1000002);
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}}), item(1000002, 1000002, {{Flag1, "2"}, {NovoPreco1, 60.0}})},
               {true, false});
    QVERIFY(s.resultadoMostrado);
    const double gravado2 = preco1(1000002);
    QVERIFY(gravado2 != antes2);
    BancosTeste::executar(b.db(), alteracao);

    s.desfazer();
    QCOMPARE(s.desfechos, QStringLiteral("1000001: DESFEITO; 1000002: ") + desfecho);
    // The second item is left as it is; the first is back as before.
    QCOMPARE(preco1(1000001), antes1);
    QCOMPARE(preco1(1000002), alteracao.startsWith("update") ? 99.0 : gravado2);
    QVERIFY(tudo(b.db()) != antes);
    const QString m = s.ultimaMensagem();
    QVERIFY2(m.contains(QStringLiteral("Lote desfeito em 1 de 2 itens.")) && m.contains(QStringLiteral("1000002: ")), qPrintable(m));
    QVERIFY2(alteracao.startsWith("update") ? m.contains(QStringLiteral("Produtos 1000002: DUNMIR1 = 99 (o lote gravou %1)").arg(gravado2))
                                            : m.contains(QString::fromUtf8("n_promocao 1000002: linha excluída depois do lote")),
             qPrintable(m));
}

void TstDesfazerLote::falhaNoMeio()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    b.inserirFamilia(1000002, {});
    b.inserirFamilia(1000003, {});
    BancosTeste::executar(b.db(), QStringLiteral("create exception e_recusa 'compra recusada'"));
    BancosTeste::executar(b.db(), QStringLiteral("create trigger t_recusa for n_compras before insert as begin "
                                                 "if (new.flag1 = 'ERR') then exception e_recusa; end"));
    const QStringList antes = tudo(b.db());
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}}), item(1000002, 1000002, {{Flag1, "2"}, {NovoPreco1, 55.0}}),
                item(1000003, 1000003, {{Flag1, "3"}, {Compras1, "ERR"}, {NovoPreco1, 70.0}})});
    QVERIFY(!s.resultadoMostrado);
    QVERIFY(tudo(b.db()) != antes);

    // The result window's answer the failed run left queued goes to a first window.
    b.f().clicar(b.f().botao(QStringLiteral("Button5")));
    s.desfazer();
    QVERIFY2(!s.desfechos.isEmpty(), qPrintable(b.d().textos().join('\n')));
    QCOMPARE(s.desfechos, QStringLiteral("1000001: DESFEITO; 1000002: DESFEITO"));
    QCOMPARE(tudo(b.db()), antes);
}

// The run stopped as a crash would stop it, after the first item's commit and before the
// second one's: the journal holds the first item, and the second item's journal rows went
// with its transaction.
void TstDesfazerLote::paradaAposConfirmar()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {5000001});
    b.inserirFamilia(1000002, {});
    const QStringList antes = tudo(b.db());
    QTemporaryDir pasta;
    qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());

    TFormPrincipal &f = b.f();
    f.UsuarioSessao = QStringLiteral("ANA");
    EstadoLote estado;
    QStringList noDisco;
    {
        DiarioLote::Gravador gravador(f.qryGeral, [&f] {
            return DiarioLote::Gravador::Cabecalho{QStringLiteral("FERVANTO"), f.AIBZEK.local(), f.UsuarioSessao, {}};
        });
        struct Parada {};
        GanchosItemLote ganchos;
        ganchos.inicio = [&](const ListaLote &l) { gravador.iniciar(l); };
        ganchos.antes = [&](const ListaLote &l, int linha) { gravador.antes(l, linha); };
        ganchos.antesDeConfirmar = [&](const ListaLote &l, int linha) {
            gravador.antesDeConfirmar(l, linha);
            if (linha == 1) {
                noDisco = tudo(b.db());
                throw Parada{};
            }
        };
        TFrmLote janela(f.aplicacao(), estado, f.AIBZEK, {});
        janela.LojaLote = QStringLiteral("FERVANTO");
        preencher(janela, {item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}, {Tabela, "S"}}),
                           item(1000002, 1000002, {{Flag1, "2"}, {NovoPreco1, 60.0}})});
        janela.caixa(QStringLiteral("eNaoCalcular")).setChecked(true);
        estado.ListaComPrecos = true;
        estado.ExecucaoSolicitada = true;
        b.d().responderPergunta(true);
        ExecucaoLote execucao(f, estado, ganchos);
        QVERIFY_THROWS_EXCEPTION(Parada, execucao.executar(janela));
    }
    // Only the first item committed, and the database is as the stop left it.
    QCOMPARE(tudo(b.db()), noDisco);
    QVERIFY(noDisco != antes);
    const DiarioLote::Diario d = diario(b);
    QCOMPARE(d.itens.size(), size_t(1));
    QCOMPARE(d.itens[0].codigo, 1000001);
    QVERIFY(!d.itens[0].registros.empty());
    QCOMPARE(d.fim, d.itens[0].hora);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from diario_lote_item where linha = 1")), 0);
    b.db().commit();

    Sessao s(b);
    qputenv("CALCULOS_PASTA_LISTA", pasta.filePath(QStringLiteral("ListaCalculo")).toUtf8());
    s.desfazer();
    QCOMPARE(s.desfechos, QString::fromUtf8("1000001: DESFEITO"));
    QCOMPARE(tudo(b.db()), antes);
}

void TstDesfazerLote::outraLoja()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}})}, {true, false});
    QVERIFY(s.resultadoMostrado);
    const QStringList depois = tudo(b.db());
    // The journal says another store wrote it.
    BancosTeste::executar(b.db(), QStringLiteral("update diario_lote set loja = 'VANTORIX'"));
    s.desfazer();
    QVERIFY(s.desfechos.isEmpty());
    QVERIFY2(s.ultimaMensagem().contains(QStringLiteral("O lote foi gravado na loja VANTORIX")), qPrintable(s.ultimaMensagem()));
    QCOMPARE(tudo(b.db()), depois);

    // A preview writes no journal: its result window offers no undo of its own.
    Sessao p(b);
    p.executar({item(1000001, 1000001, {{Flag1, "5"}, {NovoPreco1, 70.0}})}, {true, false, true});
    QVERIFY(p.resultadoMostrado);
    QVERIFY(!p.desfazerHabilitado);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("diario_lote")), 1);
}

// A store database older than the journal's migration: the run writes as always, without
// a journal, and the undo says the database needs migrar_banco.
void TstDesfazerLote::bancoSemDiario()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    for (const char *sql : {"drop table diario_lote_registro", "drop table diario_lote_valor", "drop table diario_lote_item",
                            "drop table diario_lote"})
        BancosTeste::executar(b.db(), QString::fromLatin1(sql));
    BancosTeste::executar(b.db(), QStringLiteral("delete from versao_esquema where versao >= 5"));
    const QStringList antes = tudo(b.db());
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}})}, {true, false});
    QVERIFY2(s.resultadoMostrado, qPrintable(b.d().textos().join('\n')));
    QVERIFY(s.desfazerHabilitado);
    const QStringList depois = tudo(b.db());
    QVERIFY(depois != antes);

    s.desfazer();
    QVERIFY(s.desfechos.isEmpty());
    QVERIFY2(s.ultimaMensagem().contains(QStringLiteral("migrar_banco")), qPrintable(s.ultimaMensagem()));
    QCOMPARE(tudo(b.db()), depois);
}

// A run whose first item ends before its transaction (a price that rounds to 0) is a run
// of its own: its undo leaves the run before it as it is.
void TstDesfazerLote::cadaExecucaoUmLote()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    b.inserirFamilia(1000002, {});
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}})}, {true, false});
    QVERIFY(s.resultadoMostrado);
    const QStringList depoisDoPrimeiro = tudo(b.db());
    s.resultadoMostrado = false;
    s.executar({item(1000001, 1000001, {{NovoPreco1, 0.001}}), item(1000002, 1000002, {{Flag1, "2"}, {NovoPreco1, 60.0}})});
    QVERIFY2(s.resultadoMostrado, qPrintable(b.d().textos().join('\n')));
    QVERIFY(tudo(b.db()) != depoisDoPrimeiro);

    s.desfazer();
    QCOMPARE(s.desfechos, QStringLiteral("1000002: DESFEITO"));
    QCOMPARE(tudo(b.db()), depoisDoPrimeiro);
}

void TstDesfazerLote::diarioAdulterado_data()
{
    QTest::addColumn<QString>("alteracao"); // a statement on the journal's tables
    QTest::addColumn<QString>("mensagem");  // a fragment of the refusal
    // A column of the first item's Produtos row (DUNMIR1 went from 1 to 50), added to its
    // journal or put in place of one.
    const auto acrescentar = [](const char *coluna) {
        return QStringLiteral("update diario_lote_registro set valores = valores || ';%1' where linha = 0 and tabela = 'Produtos'")
            .arg(QLatin1String(coluna));
    };
    const auto trocar = [](const char *de, const char *para) {
        return QStringLiteral("update diario_lote_registro set valores = replace(valores, '%1', '%2') where linha = 0 and tabela = 'Produtos'")
            .arg(QLatin1String(de), QLatin1String(para));
    };
    // Each changes the first item, the one undone last, so a check made item by item
    // would already have written the other two.
    QTest::newRow("nan in a double") << trocar("DUNMIR1|d|1|", "DUNMIR1|d|nan|") << "DUNMIR1";
    QTest::newRow("text into an integer") << acrescentar("CODIGO_REFERENCIA|s|abc|abc") << "CODIGO_REFERENCIA";
    QTest::newRow("integer out of range") << acrescentar("CODIGO_REFERENCIA|i|4294967297|4294967297") << "4294967297";
    QTest::newRow("date that does not exist") << acrescentar("ULTIMA_CHEGADA|D|2024-02-30|2024-02-30") << "2024-02-30";
    QTest::newRow("double of the wrong type") << trocar("DUNMIR1|d|1|", "DUNMIR1|i|5|") << "DUNMIR1";
    QTest::newRow("text too long") << acrescentar("UNIDADE|s|UNIDADES|UNIDADES") << "UNIDADE";
    QTest::newRow("column the table has not") << acrescentar("NAOEXISTE|i|1|1") << "NAOEXISTE";
    QTest::newRow("column twice") << acrescentar("DUNMIR1|d|1|2") << "DUNMIR1";
    QTest::newRow("key column other than the key") << acrescentar("CODIGO|i|1000002|1000002") << "CODIGO";
    QTest::newRow("value missing") << trocar("DUNMIR1|d|1|", "DUNMIR1|d|") << "malformados";
    QTest::newRow("escape that means nothing") << acrescentar("NOME|s|\\x|y") << "malformados";
    QTest::newRow("row outside the item's family")
        << "update diario_lote_registro set chave = 1000002 where linha = 0 and tabela = 'Produtos'" << "1000002";
    QTest::newRow("table not of the batch")
        << "update diario_lote_registro set tabela = 'versao_esquema' where linha = 0 and tabela = 'Produtos'" << "versao_esquema";
    QTest::newRow("unknown change") << "update diario_lote_registro set mudanca = 'X' where linha = 0" << QString::fromUtf8("mudança");
    QTest::newRow("more items than the list had") << "update diario_lote set itens_lista = 2" << "3";
    QTest::newRow("item beyond the list") << "update diario_lote_item set linha = 7 where linha = 2" << "linha 8 da lista";
}

void TstDesfazerLote::diarioAdulterado()
{
    QFETCH(QString, alteracao);
    QFETCH(QString, mensagem);
    BancadaGravacao b;
    for (int c : {1000001, 1000002, 1000003})
        b.inserirFamilia(c, {}, {{"ultima_chegada", QDate(2024, 2, 29)}});
    Sessao s(b);
    s.executar(tresItens(), {true, false});
    QVERIFY(s.resultadoMostrado);
    const QStringList depois = tudo(b.db());
    QCOMPARE(diario(b).itens.size(), size_t(3));
    QVERIFY(BancosTeste::executar(b.db(), alteracao) > 0);
    b.db().commit();

    s.desfazer();
    QVERIFY(s.desfechos.isEmpty());
    const QString m = s.ultimaMensagem();
    QVERIFY2(m.contains(QString::fromUtf8("Nada foi desfeito")) && m.contains(mensagem), qPrintable(m));
    QCOMPARE(tudo(b.db()), depois);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from diario_lote where desfeito_em is null")), 1);
}

void TstDesfazerLote::direitos_data()
{
    QTest::addColumn<bool>("calcular");
    QTest::addColumn<bool>("calcular50000");
    QTest::addColumn<QString>("usuario"); // who undoes; JOSE ran the batch
    QTest::addColumn<bool>("resposta");   // to the question about the other user
    QTest::addColumn<QString>("mensagem"); // a fragment of the last message; empty: undone
    QTest::newRow("without the calculate right") << false << true << "JOSE" << true << QString::fromUtf8("permissão para calcular");
    QTest::newRow("without the 50000 right") << true << false << "JOSE" << true << "5000001";
    QTest::newRow("another user, No") << true << true << "ANA" << false << "O lote foi gravado por JOSE. Desfazer mesmo assim?";
    QTest::newRow("another user, Yes") << true << true << "ANA" << true << QString();
    QTest::newRow("the same user") << true << true << "JOSE" << true << QString();
}

void TstDesfazerLote::direitos()
{
    QFETCH(bool, calcular);
    QFETCH(bool, calcular50000);
    QFETCH(QString, usuario);
    QFETCH(bool, resposta);
    QFETCH(QString, mensagem);
    BancadaGravacao b;
    b.inserirFamilia(1000001, {5000001});
    const QStringList antes = tudo(b.db());
    b.f().UsuarioSessao = QStringLiteral("JOSE");
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}}), item(5000001, 1000001, {{NovoPreco1, 40.0}})}, {true, false});
    QVERIFY(s.resultadoMostrado);
    QCOMPARE(diario(b).usuario, QStringLiteral("JOSE"));
    const QStringList depois = tudo(b.db());

    b.f().UsuarioSessao = usuario;
    b.f().direitos.PermissaoCalculo = calcular;
    b.f().direitos.PermissaoCalculo50000 = calcular50000;
    b.d().limpar();
    if (usuario == QLatin1String("JOSE"))
        s.desfazer();
    else
        s.desfazer(std::vector<bool>{resposta, true});
    if (mensagem.isEmpty()) {
        QCOMPARE(tudo(b.db()), antes);
        QVERIFY(b.d().textos().contains(QStringLiteral("O lote foi gravado por JOSE. Desfazer mesmo assim?")) == (usuario != "JOSE"));
    } else {
        QVERIFY2(b.d().textos().join('\n').contains(mensagem), qPrintable(b.d().textos().join('\n')));
        QCOMPARE(tudo(b.db()), depois);
    }
}

// An undo stopped after some items committed (here a trigger refuses the last write, as a
// lost connection would stop it) says so; run again, it counts the items the first attempt
// restored as undone.
void TstDesfazerLote::interrompidoERepetido()
{
    BancadaGravacao b;
    for (int c : {1000001, 1000002, 1000003})
        b.inserirFamilia(c, {});
    const QStringList antes = tudo(b.db());
    Sessao s(b);
    s.executar(tresItens(), {true, false});
    QVERIFY(s.resultadoMostrado);
    BancosTeste::executar(b.db(), QStringLiteral("create exception e_parada 'conexao perdida'"));
    BancosTeste::executar(b.db(), QStringLiteral("create trigger t_parada for produtos before update as begin "
                                                 "if (new.codigo = 1000001) then exception e_parada; end"));
    s.desfazer();
    QVERIFY(s.desfechos.isEmpty());
    const QString parada = b.d().textos().join('\n');
    QVERIFY2(parada.contains(QStringLiteral("1000001")) && parada.contains(QString::fromUtf8("2 itens já foram desfeitos")),
             qPrintable(parada));
    QVERIFY(!diario(b).estaDesfeito);

    BancosTeste::executar(b.db(), QStringLiteral("drop trigger t_parada"));
    s.desfazer();
    QCOMPARE(s.desfechos, QStringLiteral("1000001: DESFEITO; 1000002: DESFEITO; 1000003: DESFEITO"));
    QVERIFY2(s.ultimaMensagem().startsWith(QStringLiteral("Lote desfeito em 3 de 3 itens"))
                 && s.ultimaMensagem().contains(QString::fromUtf8("2 já tinham sido desfeitos")),
             qPrintable(s.ultimaMensagem()));
    QCOMPARE(tudo(b.db()), antes);
}

// Values whose journal text holds its own separators, escapes, nulls beside empty texts,
// characters outside the basic plane, and a row longer than one journal row: all back
// exactly.
void TstDesfazerLote::textosExatos()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    QString longo;
    while (longo.size() < 1990)
        longo += QString::fromUtf8("ação|;\\N\\😀 ");
    longo.truncate(1990);
    if (longo.back().isHighSurrogate())
        longo.chop(1);
    BancosTeste::inserir(b.db(), QStringLiteral("n_compras"), {{"produto", 1000001}, {"flag1", "\\N"}, {"observacao", longo}});
    // Rows of the "90000" and "NULO" tables, which the save deletes whole.
    BancosTeste::inserir(b.db(), QStringLiteral("tabela"),
                         {{"codigo", 1000008}, {"promocao", "NULO"}, {"codref", 1000008}, {"nome", ""}, {"titulo", "\\N"},
                          {"classe", QString::fromUtf8("a|b;c\\d 😀")}, {"valor1", 1e-300}});
    BancosTeste::inserir(b.db(), QStringLiteral("tabela"), {{"codigo", 1000009}, {"promocao", "90000"}, {"codref", 1000001}, {"nome", "|"}});
    const QStringList antes = tudo(b.db());
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {Compras1, ";"}, {Obs, longo.mid(7) + QStringLiteral("|\\")}, {NovoPreco1, 50.0}})});
    QVERIFY2(s.resultadoMostrado, qPrintable(b.d().textos().join('\n')));
    QVERIFY(tudo(b.db()) != antes);
    QVERIFY(BancosTeste::contar(b.db(), QStringLiteral("select * from diario_lote_registro where tabela = 'n_compras'")) > 2);
    b.db().commit();
    s.desfazer();
    QCOMPARE(s.desfechos, QStringLiteral("1000001: DESFEITO"));
    QCOMPARE(tudo(b.db()), antes);
}

// More "90000" rows of a family than an IN list takes: the save deletes them all, the
// journal keeps them and the undo puts them back.
void TstDesfazerLote::linhas90000DaFamilia()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {5000001});
    BancosTeste::executar(b.db(), QStringLiteral("execute block as declare i integer = 0; begin while (i < 1600) do begin "
                                                 "insert into Tabela (Codigo, Promocao, CodRef, nome) values (20000001 + :i, '90000', "
                                                 "1000001, 'linha ' || :i); i = i + 1; end end"));
    const QStringList antes = tudo(b.db());
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}})});
    QVERIFY2(s.resultadoMostrado, qPrintable(b.d().textos().join('\n')));
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from tabela where promocao = '90000'")), 0);
    b.db().commit();
    s.desfazer();
    QCOMPARE(s.desfechos, QStringLiteral("1000001: DESFEITO"));
    QCOMPARE(tudo(b.db()), antes);
}

// A run journaled before migration 006, one row per column in diario_lote_valor, is undone
// as well.
void TstDesfazerLote::diarioAnteriorA006()
{
    BancadaGravacao b;
    for (int c : {1000001, 1000002, 1000003})
        b.inserirFamilia(c, {});
    const QStringList antes = tudo(b.db());
    Sessao s(b);
    s.executar(tresItens(), {false});
    QVERIFY(s.resultadoMostrado);
    const DiarioLote::Diario d = diario(b);
    QCOMPARE(d.itens.size(), size_t(3));
    int ordem = 0;
    for (const DiarioLote::Item &i : d.itens)
        for (const DiarioLote::Registro &r : i.registros) {
            const DiarioLote::Linha &colunas = r.antes ? *r.antes : *r.depois;
            const auto texto = [](const DiarioLote::Imagem &img, size_t c) {
                return img && !(*img)[c].nulo ? QVariant((*img)[c].valor) : QVariant(QMetaType::fromType<QString>());
            };
            for (size_t c = 0; c < colunas.size(); ++c)
                BancosTeste::executar(b.db(),
                                      QStringLiteral("insert into diario_lote_valor (lote, linha, ordem, tabela, chave, mudanca, coluna, "
                                                     "tipo, antes, depois) values (:lote, :linha, :ordem, :tabela, :chave, :mudanca, "
                                                     ":coluna, :tipo, :antes, :depois)"),
                                      {{"lote", d.id}, {"linha", i.linha}, {"ordem", ++ordem}, {"tabela", r.tabela}, {"chave", r.chave},
                                       {"mudanca", !r.antes ? "I" : !r.depois ? "E" : "A"}, {"coluna", colunas[c].nome},
                                       {"tipo", colunas[c].tipo}, {"antes", texto(r.antes, c)}, {"depois", texto(r.depois, c)}});
        }
    QVERIFY(ordem > 3);
    BancosTeste::executar(b.db(), QStringLiteral("delete from diario_lote_registro"));
    b.db().commit();
    s.desfazer();
    QCOMPARE(s.desfechos, QStringLiteral("1000001: DESFEITO; 1000002: DESFEITO; 1000003: DESFEITO"));
    QCOMPARE(tudo(b.db()), antes);
}

// A run's first item deletes, in its own transaction, the runs older than the last
// LotesAnteriores, with their items and rows; a preview deletes nothing.
void TstDesfazerLote::lotesAntigosPodados()
{
    BancadaGravacao b;
    b.inserirFamilia(1000001, {});
    const int antigos = DiarioLote::LotesAnteriores + 3;
    BancosTeste::executar(b.db(), QStringLiteral("execute block as declare i integer = 0; declare id integer; begin "
                                                 "while (i < %1) do begin id = gen_id(seq_diario_lote, 1); "
                                                 "insert into diario_lote (id, loja, itens_lista, inicio) values (:id, 'FERVANTO', 1, current_timestamp); "
                                                 "insert into diario_lote_item (lote, linha, codigo, referencia, hora) values (:id, 0, 1000001, 1000001, current_timestamp); "
                                                 "insert into diario_lote_registro (lote, linha, ordem, tabela, chave, mudanca, valores) "
                                                 "values (:id, 0, 1, 'Produtos', 1000001, 'A', 'DUNMIR1|d|1|2'); i = i + 1; end end")
                                      .arg(antigos));
    const int primeiroGuardado = BancosTeste::linha(b.db(), QStringLiteral("select max(id) as m from diario_lote")).value("M").toInt()
                                 - DiarioLote::LotesAnteriores + 1;
    Sessao s(b);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}})}, {true, false, true});
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("diario_lote")), antigos);
    s.executar({item(1000001, 1000001, {{Flag1, "1"}, {NovoPreco1, 50.0}})}, {true, false});
    QVERIFY(s.resultadoMostrado);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("diario_lote")), DiarioLote::LotesAnteriores + 1);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from diario_lote where id < %1").arg(primeiroGuardado)), 0);
    for (const char *t : {"diario_lote_item", "diario_lote_registro"})
        QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("select * from %1 where lote < %2").arg(QLatin1String(t)).arg(primeiroGuardado)), 0);
    QCOMPARE(BancosTeste::contar(b.db(), QStringLiteral("diario_lote_item")), DiarioLote::LotesAnteriores + 1);
    b.db().commit();
    // The last run is the one "Desfazer lote" takes.
    s.desfazer();
    QCOMPARE(s.desfechos, QStringLiteral("1000001: DESFEITO"));
}

// Reference codes that point on past the family's base (5000001 -> 1000001 -> 1000009 ->
// 1000008): the rows beyond it are read alike before and after the item, so none of them
// looks inserted by it, and the undo leaves them.
void TstDesfazerLote::referenciasEmCadeia()
{
    BancadaGravacao b;
    BancosTeste::inserirProduto(b.db(), 1000008, 1000008, {{"DUNMIR1", 8.0}});
    BancosTeste::inserirProduto(b.db(), 1000009, 1000008, {{"DUNMIR1", 9.0}});
    BancosTeste::inserirProduto(b.db(), 1000001, 1000009, {{"DUNMIR1", 1.0}});
    BancosTeste::inserirProduto(b.db(), 5000001, 1000001, {{"DUNMIR1", 5.0}});
    const QStringList antes = tudo(b.db());
    Sessao s(b);
    s.executar({item(5000001, 1000001, {{NovoPreco1, 50.0}})}, {true, false});
    QVERIFY2(s.resultadoMostrado, qPrintable(b.d().textos().join('\n')));
    const DiarioLote::Diario d = diario(b);
    QCOMPARE(d.itens.size(), size_t(1));
    for (const DiarioLote::Registro &r : d.itens[0].registros)
        QVERIFY2(r.antes && r.depois, qPrintable(r.tabela + ' ' + QString::number(r.chave)));
    s.desfazer();
    QCOMPARE(s.desfechos, QStringLiteral("5000001: DESFEITO"));
    QCOMPARE(tudo(b.db()), antes);
}

QTEST_GUILESS_MAIN(TstDesfazerLote)
#include "tst_desfazerlote.moc"
