// "Desfazer lote" in a scripted session of the built host on the demo chain: a workbook
// imported, run in calculate mode, the run undone from its result window; every demo
// database then holds what its copy taken before the run holds, table by table.
#include "bancosteste.h"
#include "batch/diariolote.h"
#include "hostteste.h"
#include "planilhaslote.h"
#include "semdiario.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

// Every row of every table of a database but the journal's, each value in its exact
// journal text.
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
};

void TstSessaoDesfazer::importarExecutarDesfazer()
{
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    QString host;
    const QString erro = prepararSessaoDemo(pasta.path(), QStringLiteral(CALCULOS_CONSTRUIR_DEMO),
                                            QStringLiteral(CALCULOS_HOST), QStringLiteral(CALCULOS_PLUGIN), host);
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

QTEST_GUILESS_MAIN(TstSessaoDesfazer)
#include "tst_sessaodesfazer.moc"
