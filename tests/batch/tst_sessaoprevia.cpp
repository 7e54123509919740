// A preview's result table in a scripted session of the built host on the demo chain: a
// workbook with a price cut of 97 % and a price below cost, an unknown code and a row of
// another store; the import's report, the preview read from its grid, "Gravar esta
// simulação" writing what the preview showed, the undo's outcome per item, and the
// export of the result with numeric cells.
#include "bancosteste.h"
#include "common/workbookreader.h"
#include "hostteste.h"
#include "planilhaslote.h"

#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

namespace {

// "gradeResultado[n] = A=x; B=y; ..." lines as maps of column to text, by code.
QMap<QString, QMap<QString, QString>> linhasPorCodigo(const QStringList &secao)
{
    QMap<QString, QMap<QString, QString>> r;
    for (const QString &l : secao.filter(QRegularExpression(QStringLiteral("^gradeResultado\\[\\d+\\] = ")))) {
        QMap<QString, QString> c;
        for (const QString &celula : l.section(QStringLiteral(" = "), 1).split(QStringLiteral("; "))) {
            const int igual = celula.indexOf(QLatin1Char('='));
            c[celula.left(igual)] = celula.mid(igual + 1);
        }
        r[c.value(QStringLiteral("Codigo"))] = c;
    }
    return r;
}

QString dinheiro(double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

// The six prices and the cost of sale of a product, as the grid shows them.
QStringList precosNoBanco(BancoTeste &db, int codigo)
{
    const QVariantMap p = BancosTeste::linha(
        db, QStringLiteral("select dunmir1, dunmir2, dunmir3, dunmir4, dunmir5, dunmir6, custo_saida from produtos "
                           "where codigo = %1").arg(codigo));
    QStringList r;
    for (int i = 1; i <= 6; ++i)
        r << dinheiro(p.value(QStringLiteral("DUNMIR%1").arg(i)).toDouble());
    r << dinheiro(p.value(QStringLiteral("CUSTO_SAIDA")).toDouble());
    return r;
}

QStringList precosNaGrade(const QMap<QString, QString> &linha, const char *prefixo, const char *custo)
{
    QStringList r;
    for (int i = 1; i <= 6; ++i)
        r << linha.value(QLatin1String(prefixo) + QString::number(i));
    r << linha.value(QLatin1String(custo));
    return r;
}

} // namespace

class TstSessaoPrevia : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void previaGravadaEDesfeita();

private:
    QMap<QString, QStringList> executar(const QString &roteiro);
    QTemporaryDir pasta_;
    QString host_;
};

void TstSessaoPrevia::initTestCase()
{
    QVERIFY(pasta_.isValid());
    const QString erroDemo = construirCadeiaDemo(pasta_.path(), QStringLiteral(CALCULOS_CONSTRUIR_DEMO));
    QVERIFY2(erroDemo.isEmpty(), qPrintable(erroDemo));
    host_ = copiarHost(pasta_.path(), QStringLiteral(CALCULOS_HOST), QStringLiteral(CALCULOS_PLUGIN));
    QVERIFY(!host_.isEmpty());
    qputenv("CALCULOS_PASTA_LISTA", pasta_.filePath(QStringLiteral("ListaCalculo")).toUtf8());
}

QMap<QString, QStringList> TstSessaoPrevia::executar(const QString &roteiro)
{
    const ExecucaoHost r = executarRoteiroDemo(host_, pasta_.path(), roteiro);
    QMap<QString, QStringList> secoes = secoesDaSaida(r.saida);
    secoes[QStringLiteral("inicio")] = secoes.take(QString());
    secoes[QStringLiteral("codigo")] << QString::number(r.codigo);
    if (qEnvironmentVariableIsSet("MOSTRAR_SESSAO"))
        qDebug().noquote() << r.saida << r.erros;
    return secoes;
}

void TstSessaoPrevia::previaGravadaEDesfeita()
{
    gravarMapeamentoLote(pasta_.path(), {"LINHA/Cabecalho=1", "ABA/Aba=1", "COLUNA/Codigo=A", "COLUNA/Empresa=B",
                                         "NORMAL/Preco1=C"});
    const QString planilha = pasta_.filePath(QStringLiteral("precos.xlsx"));
    gravarPlanilhaLote(planilha, {
        {"Código", "Loja", "P1"},
        {3030101, "DUNMIR", 15.40},
        {1010303, "DUNMIR", 0.50},
        {1010101, "DUNMIR", 45.90},
        {4999999, "DUNMIR", 10},
        {1010202, "KALVERIN", 12},
    });
    const QString banco = pasta_.filePath(QStringLiteral("dunmir.fdb"));
    const QList<int> codigos{3030101, 1010303, 1010101};
    QMap<int, QStringList> antes;
    BancoTeste db = BancosTeste::abrir(banco);
    for (int c : codigos)
        antes[c] = precosNoBanco(db, c);
    BancosTeste::fechar(db);

    const QString exportada = pasta_.filePath(QStringLiteral("resultado.xlsx"));
    auto s = executar(QStringLiteral(R"(loja DUNMIR
foco eCodigo
digitar 1010101
tecla Enter
dialogos
responder modal roteiro
clicar Button5
responder modal ok
responder arquivo %1
clicar TFrmLote.Button1
eco ## importada
dialogos
clicar eSimular
responder sim
responder modal roteiro
clicar btCalcular
eco ## previa
mostrar gradeResultado lblResultado btGravarSimulacao
clicar chSoAviso
eco ## avisos
mostrar gradeResultado
clicar chSoAviso
responder arquivo %2
clicar btExportarResultado
eco ## exportada
dialogos
responder sim
responder modal roteiro
clicar btGravarSimulacao
eco ## gravada
mostrar gradeResultado lblResultado btGravarSimulacao
fechar
eco ## fim
dialogos
)").arg(planilha, exportada));
    QCOMPARE(s.value("codigo"), QStringList{"0"});

    // The import's report, and the rows it did not take beside the list.
    const QString rejeitados = pasta_.filePath(QStringLiteral("ListaCalculo/CalcTemp-rejeitados.xlsx"));
    QVERIFY2(s.value("importada").contains(QString::fromUtf8(
                 "pergunta (Confirmação): 5 linhas lidas: 3 na lista, 1 código não encontrado, 0 abaixo do preço mínimo, "
                 "1 de outra loja\\rAbrir as linhas não importadas (%1)? -> Não").arg(rejeitados)),
             qPrintable(s.value("importada").join('\n')));
    WorkbookReader r(rejeitados);
    r.selecionarPlanilha(1);
    QCOMPARE(r.linhasNaPlanilha(), 3);
    QCOMPARE(r.celula(QStringLiteral("B2")).texto, QStringLiteral("4999999"));
    QCOMPARE(r.celula(QStringLiteral("C2")).texto, QString::fromUtf8("código não encontrado"));
    QCOMPARE(r.celula(QStringLiteral("A3")).numero, 6.0);
    QCOMPARE(r.celula(QStringLiteral("C3")).texto, QStringLiteral("de outra loja"));
    QCOMPARE(r.celula(QStringLiteral("E3")).texto, QStringLiteral("KALVERIN"));

    // The preview: every price before and after, the largest change first (the price of
    // 0,50), the cut of 97 % flagged too.
    const QStringList previa = s.value("previa");
    const auto p = linhasPorCodigo(previa);
    QCOMPARE(p.keys(), (QStringList{"1010101", "1010303", "3030101"}));
    QVERIFY2(previa.filter(QRegularExpression(QStringLiteral("^gradeResultado\\[1\\] = Codigo=1010303;"))).size() == 1,
             qPrintable(previa.join('\n')));
    QVERIFY2(p["3030101"].value("Aviso").contains(QString::fromUtf8("variação de -97")), qPrintable(previa.join('\n')));
    QVERIFY2(p["1010303"].value("Aviso").contains(QString::fromUtf8("abaixo do custo de saída")), qPrintable(previa.join('\n')));
    QVERIFY(p["1010101"].value("Aviso").isEmpty());
    for (int c : codigos)
        QCOMPARE(precosNaGrade(p[QString::number(c)], "Antes", "CustoAntes"), antes[c]);
    QVERIFY(previa.contains(QStringLiteral("lblResultado = 3 itens: 3 gravados, 0 não gravados, 2 com aviso")));
    QVERIFY(previa.contains(QString::fromUtf8("btGravarSimulacao = Gravar esta simulação")));
    QCOMPARE(linhasPorCodigo(s.value("avisos")).keys(), (QStringList{"1010303", "3030101"}));

    // The export: the table as shown, its prices as numbers.
    WorkbookReader e(exportada);
    e.selecionarPlanilha(1);
    QCOMPARE(e.linhasNaPlanilha(), 4);
    QCOMPARE(e.celula(QStringLiteral("A2")).texto, QStringLiteral("1010303"));
    QCOMPARE(e.celula(QStringLiteral("H2")).tipo, CelulaPlanilha::Tipo::Numero);
    QCOMPARE(dinheiro(e.celula(QStringLiteral("H2")).numero), p["1010303"].value("Depois1"));

    // Applied: the same question as any run, the rows the preview showed written.
    const QStringList fim = s.value("fim");
    QVERIFY2(fim.contains(QString::fromUtf8("pergunta (Confirmação): Deseja calcular todos os 3 itens? -> Sim")),
             qPrintable(fim.join('\n')));
    const auto g = linhasPorCodigo(s.value("gravada"));
    QCOMPARE(g.keys(), p.keys());
    QVERIFY(s.value("gravada").contains(QStringLiteral("btGravarSimulacao = Gravar esta simulação [oculto]")));
    db = BancosTeste::abrir(banco);
    for (int c : codigos) {
        const QString k = QString::number(c);
        QCOMPARE(g[k].value("Resultado"), QStringLiteral("SIM"));
        QCOMPARE(precosNaGrade(g[k], "Depois", "CustoDepois"), precosNaGrade(p[k], "Depois", "CustoDepois"));
        QCOMPARE(precosNoBanco(db, c), precosNaGrade(p[k], "Depois", "CustoDepois"));
    }
    BancosTeste::fechar(db);

    // "Desfazer lote" from a new batch window: each item's outcome in the same table, and
    // the rows back as they were.
    s = executar(QStringLiteral(R"(loja DUNMIR
foco eCodigo
digitar 1010101
tecla Enter
responder modal roteiro
clicar Button5
responder sim
clicar btDesfazer
eco ## desfeita
mostrar gradeResultado lblResultado lblDesfazer
fechar
)"));
    const auto d = linhasPorCodigo(s.value("desfeita"));
    QCOMPARE(d.keys(), p.keys());
    for (const auto &l : d)
        QCOMPARE(l.value("Desfazer"), QStringLiteral("DESFEITO"));
    QVERIFY2(s.value("desfeita").contains(QString::fromUtf8(
                 "lblResultado = 3 itens: 3 gravados, 0 não gravados, 0 com aviso; desfazer: 3 DESFEITO, 0 ALTERADO, 0 NÃO GRAVADO")),
             qPrintable(s.value("desfeita").join('\n')));
    QVERIFY(!s.value("desfeita").filter(QStringLiteral("lblDesfazer = ")).isEmpty());
    db = BancosTeste::abrir(banco);
    for (int c : codigos)
        QCOMPARE(precosNoBanco(db, c), antes[c]);
    BancosTeste::fechar(db);
}

QTEST_GUILESS_MAIN(TstSessaoPrevia)
#include "tst_sessaoprevia.moc"
