// "Desfazer lote" in a scripted session of the built host on the demo chain: a workbook
// imported, run in calculate mode, the run undone from its result window; every demo
// database then holds what its copy taken before the run holds, table by table.
#include "bancosteste.h"
#include "batch/arquivolista.h"
#include "batch/diariolote.h"
#include "batch/listalote.h"
#include "hostteste.h"
#include "planilhaslote.h"
#include "semdiario.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

namespace {

// Runs one end-to-end scenario: it builds the demo databases and a workbook in a temporary folder,
// takes a text snapshot of each database, and drives the host through a script that imports,
// calculates, undoes and tries to undo again. The host's output is split into sections at the "##
// " marks the script echoes, and the messages are checked there. The snapshots are then taken
// again and must match the first ones, so they have to be made before the host starts.
QString u(const char *t) { return QString::fromUtf8(t); }

// Every row of every table of a database but the journal's, each value in its exact
// journal text.
// The last run's journal in the store database at that path, every item without its rows.
DiarioLote::Diario ultimoDiario(const QString &banco)
{
    Conexao c(QStringLiteral("diarioTeste"));
    BancosTeste::conectar(c, banco);
    ParConsulta q(c, QStringLiteral("qryDiario"));
    const std::optional<DiarioLote::Diario> d = DiarioLote::ultimo(q);
    c.desconectar();
    return d.value_or(DiarioLote::Diario{});
}

QStringList tudo(const QString &banco)
{
    BancoTeste db = BancosTeste::abrir(banco);
    // The price history only grows: the run and the undo each add their rows.
    const QStringList r = BancosTeste::semTabela(BancosTeste::conteudo(db, [](const QString &campo, const QVariant &v) {
        const DiarioLote::Coluna c = DiarioLote::coluna(campo, v);
        return c.nulo ? QStringLiteral("<nulo>") : c.valor;
    }), QStringLiteral("HISTORICO_PRECOS"));
    BancosTeste::fechar(db);
    return semDiario(r);
}

} // namespace

class TstSessaoDesfazer : public QObject {
    Q_OBJECT

private slots:
    void importarExecutarDesfazer();
    // "Parar" (the script's `parar N`) in the middle of an import, of the run and of its undo.
    void pararNoMeio();
};

void TstSessaoDesfazer::importarExecutarDesfazer()
{
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    QString host;
    const QString erro = prepararSessaoDemo(pasta.path(), host);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));

    gravarMapeamentoLote(pasta.path(), {"LINHA/Cabecalho=1", "ABA/Aba=1", "COLUNA/Codigo=A", "COLUNA/Empresa=B",
                                        "COLUNA/Flag1=F", "NORMAL/Preco1=C", "NORMAL/Preco2=D", "50000/Preco1=E",
                                        "50000/EntraSaiTabela=G"});
    const QString entrada = pasta.filePath(QStringLiteral("precos.xlsx"));
    const QVariant N;
    gravarPlanilhaLote(entrada, {
        {"Código", "Loja", "P1", "P2", "P50-1", "Flag", "S/N"},
        {1010101, "DUNMIR", 45.9, 44, 43.5, 2, "S"},
        {1010202, "DUNMIR", 50, 48, N, 1},
    });

    // The copy of every demo database before the run.
    const QStringList bancos = QDir(pasta.path()).entryList({QStringLiteral("*.fdb")}, QDir::Files);
    QVERIFY(bancos.contains(QStringLiteral("dunmir.fdb")));
    QMap<QString, QStringList> antes;
    for (const QString &b : bancos)
        antes[b] = tudo(pasta.filePath(b));

    const QString roteiro = QStringLiteral(R"(loja DUNMIR
foco eCodigo
digitar 1010101
tecla Enter
dialogos
responder modal roteiro
clicar Button5
responder modal ok
responder arquivo %1
clicar TFrmLote.Button1
dialogos
responder sim
responder modal roteiro
clicar btCalcular
eco ## resultado
mostrar DBGrid1 btDesfazer
dialogos
responder sim
clicar btDesfazer
eco ## desfeito
mostrar lblDesfazer
dialogos
clicar btDesfazer
eco ## de novo
dialogos
fechar
)")
                                .arg(entrada);
    const ExecucaoHost r = executarRoteiroDemo(host, pasta.path(), roteiro, 120000);
    QCOMPARE(r.codigo, 0);
    QVERIFY2(!r.saida.contains(QLatin1String("erro na linha")), qPrintable(r.saida));
    // What each part of the session printed.
    const QMap<QString, QStringList> secoes = secoesDaSaida(r.saida);
    const QStringList resultado = secoes.value(QStringLiteral("resultado"));
    QVERIFY2(resultado.filter(QStringLiteral("Calculado=SIM")).size() == 3, qPrintable(r.saida));
    QVERIFY(resultado.contains(QStringLiteral("btDesfazer = Desfazer lote")));

    const QStringList desfeito = secoes.value(QStringLiteral("desfeito"));
    QVERIFY2(desfeito.contains(QStringLiteral("lblDesfazer = 1010101: DESFEITO; 5010101: DESFEITO; 1010202: DESFEITO")),
             qPrintable(desfeito.join('\n')));
    QVERIFY2(desfeito.contains(u("pergunta (Desfazer lote): Desfazer as alterações do lote em 3 itens? -> Sim")),
             qPrintable(desfeito.join('\n')));
    QVERIFY(desfeito.contains(u("informação (Desfazer lote): Lote desfeito em 3 de 3 itens.")));
    QVERIFY2(secoes.value(QStringLiteral("de novo")).filter(u("já foi desfeito")).size() == 1, qPrintable(r.saida));

    for (const QString &b : bancos)
        QVERIFY2(tudo(pasta.filePath(b)) == antes[b], qPrintable(b));

    // The run's journal stays in the store's database, marked undone.
    BancoTeste db = BancosTeste::abrir(pasta.filePath(QStringLiteral("dunmir.fdb")));
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("select * from diario_lote where desfeito_em is not null")), 1);
    QCOMPARE(BancosTeste::contar(db, QStringLiteral("select * from diario_lote_item where desfeito = 'S'")), 3);
    BancosTeste::fechar(db);
}

void TstSessaoDesfazer::pararNoMeio()
{
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    QString host;
    const QString erro = prepararSessaoDemo(pasta.path(), host);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    gravarMapeamentoLote(pasta.path(), {"LINHA/Cabecalho=1", "ABA/Aba=1", "COLUNA/Codigo=A", "COLUNA/Empresa=B",
                                        "COLUNA/Flag1=E", "NORMAL/Preco1=C", "NORMAL/Preco2=D"});
    // Three items, one per row.
    const QString lista = pasta.filePath(QStringLiteral("lista.xlsx"));
    gravarPlanilhaLote(lista, {{"Código", "Loja", "P1", "P2", "Flag"}, {1010101, "DUNMIR", 45.9, 44, 2}, {1010202, "DUNMIR", 50, 48, 1},
                               {1010303, "DUNMIR", 60, 58, 1}});
    // Another workbook, whose import is stopped after its first row.
    const QString outra = pasta.filePath(QStringLiteral("outra.xlsx"));
    gravarPlanilhaLote(outra, {{"Código", "Loja", "P1", "P2", "Flag"}, {1010404, "DUNMIR", 10, 9, 1},
                               {1010505, "DUNMIR", 11, 10, 1}, {1010606, "DUNMIR", 12, 11, 1}});
    const QString dunmir = pasta.filePath(QStringLiteral("dunmir.fdb"));
    const QStringList antes = tudo(dunmir);

    const QString execucao = QStringLiteral(R"(loja DUNMIR
foco eCodigo
digitar 1010101
tecla Enter
responder modal roteiro
clicar Button5
responder modal ok
responder arquivo %1
clicar TFrmLote.Button1
responder modal ok
responder arquivo %2
parar 1
clicar TFrmLote.Button1
eco ## importacao
mostrar TFrmLote.DBGrid1 eQtd btParar
dialogos
responder sim
parar 2
responder modal roteiro
clicar btCalcular
eco ## execucao
mostrar DBGrid1
mostrar btPararLote
dialogos
fechar
)")
                                 .arg(lista, outra);
    ExecucaoHost r = executarRoteiroDemo(host, pasta.path(), execucao, 120000);
    QCOMPARE(r.codigo, 0);
    QVERIFY2(!r.saida.contains(QLatin1String("erro na linha")), qPrintable(r.saida));
    QMap<QString, QStringList> secoes = secoesDaSaida(r.saida);
    // The stopped import left the list of the first one.
    const QString importacao = secoes.value(QStringLiteral("importacao")).join('\n');
    QVERIFY2(importacao.contains(QStringLiteral("DBGrid1 = 3 linhas")) && importacao.contains(QStringLiteral("eQtd = Qtd.: 3"))
                 && !importacao.contains(QStringLiteral("1010404")) && importacao.contains(QStringLiteral("btParar = Parar [oculto]")),
             qPrintable(importacao));
    QVERIFY2(importacao.contains(u("Importação interrompida na linha 2 de 4; a lista ficou como estava antes dela.")),
             qPrintable(importacao));
    const QString execucaoSaida = secoes.value(QStringLiteral("execucao")).join('\n');
    QVERIFY2(execucaoSaida.contains(u("Lote interrompido no item 2 de 3.\\r2 itens foram executados; os demais ficaram como estavam.")),
             qPrintable(execucaoSaida));
    QVERIFY2(execucaoSaida.contains(QStringLiteral("btPararLote = Parar [oculto]")), qPrintable(execucaoSaida));

    // The list file and the journal are those of a run of the first two items.
    ListaLote itens;
    ArquivoLista::ler(itens, ArquivoLista::arquivoPadrao());
    QCOMPARE(itens.total(), 3);
    QCOMPARE(itens.texto(0, Lote::Calculado), QStringLiteral("SIM"));
    QCOMPARE(itens.texto(1, Lote::Calculado), QStringLiteral("SIM"));
    QVERIFY(itens.vazio(2, Lote::Calculado));
    const DiarioLote::Diario diario = ultimoDiario(dunmir);
    QVERIFY(diario.fim.isValid());
    QVERIFY(!diario.estaDesfeito);
    QVERIFY(!diario.itens.empty());
    // Only committed items have journal rows: both lie before the stop.
    for (const DiarioLote::Item &i : diario.itens)
        QVERIFY2(i.linha < 2, qPrintable(QString::number(i.codigo)));
    // The tables: the first two products written, 1010303 as it was.
    const QStringList depois = tudo(dunmir);
    QVERIFY(depois != antes);
    const auto linhasDe = [](const QStringList &t, const QString &codigo) { return t.filter(codigo); };
    QCOMPARE(linhasDe(depois, QStringLiteral("1010303")), linhasDe(antes, QStringLiteral("1010303")));
    QVERIFY(linhasDe(depois, QStringLiteral("1010202")) != linhasDe(antes, QStringLiteral("1010202")));

    // The undo stopped after its first item keeps the journal; the next one undoes the rest.
    const QString desfazer = QStringLiteral(R"(loja DUNMIR
foco eCodigo
digitar 1010101
tecla Enter
responder modal roteiro
clicar Button5
responder sim
parar 1
clicar btDesfazer
eco ## parado
dialogos
responder sim
clicar btDesfazer
eco ## resto
dialogos
clicar btFechar
)");
    r = executarRoteiroDemo(host, pasta.path(), desfazer, 120000);
    QCOMPARE(r.codigo, 0);
    QVERIFY2(!r.saida.contains(QLatin1String("erro na linha")), qPrintable(r.saida));
    secoes = secoesDaSaida(r.saida);
    const int n = static_cast<int>(diario.itens.size());
    QVERIFY2(secoes.value(QStringLiteral("parado"))
                 .contains(u("informação (Desfazer lote): Desfazer interrompido no item 1 de %1: 1 itens desfeitos. "
                             "\"Desfazer lote\" de novo desfaz os que faltam.").arg(n)),
             qPrintable(r.saida));
    // The item the stopped undo restored counts as undone by the earlier attempt.
    QVERIFY2(secoes.value(QStringLiteral("resto"))
                 .contains(u("informação (Desfazer lote): Lote desfeito em %1 de %1 itens; 1 já tinham sido desfeitos na "
                             "tentativa anterior.")
                               .arg(n)),
             qPrintable(r.saida));
    QVERIFY(ultimoDiario(dunmir).estaDesfeito);
    QVERIFY(tudo(dunmir) == antes);
}

// No GUI application is needed in this process: the windows belong to the host, which runs
// separately.
QTEST_GUILESS_MAIN(TstSessaoDesfazer)
#include "tst_sessaodesfazer.moc"
