// The README's example scripts (its ```roteiro blocks) run as written on the demo chain,
// each on a fresh one, from the project's top folder as scripts/demo.sh runs them: no line
// fails, and the figures each prints are checked against the store formulas' margin rule
// and against what the worksheet loads afterwards.
#include "hostteste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#ifndef CALCULOS_README
#error "CALCULOS_README must name the project's README.md"
#endif

namespace {

QStringList exemplosDoReadme()
{
    QFile f(QStringLiteral(CALCULOS_README));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList blocos;
    QString atual;
    bool dentro = false;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!dentro && l.trimmed() == QLatin1String("```roteiro")) {
            dentro = true;
            atual.clear();
        } else if (dentro && l.trimmed() == QLatin1String("```")) {
            dentro = false;
            blocos << atual;
        } else if (dentro) {
            atual += l + QLatin1Char('\n');
        }
    }
    return blocos;
}

// "NOME = texto [marcas]" lines: the text shown, without the marks.
QMap<QString, QString> campos(const QStringList &linhas)
{
    static const QRegularExpression campo(QStringLiteral("^(\\S+) = (.*?)((?: \\[[^\\]]+\\])*)$"));
    QMap<QString, QString> r;
    for (const QString &l : linhas)
        if (const QRegularExpressionMatch m = campo.match(l); m.hasMatch())
            r.insert(m.captured(1), m.captured(2));
    return r;
}

// Every printing of a grid row ("DBGrid1[N] = Campo=texto; ..."), in the order printed.
QList<QMap<QString, QString>> linhasDeGrade(const QStringList &linhas)
{
    static const QRegularExpression linha(QStringLiteral("^DBGrid1\\[\\d+\\] = (.*)$"));
    QList<QMap<QString, QString>> r;
    for (const QString &l : linhas)
        if (const QRegularExpressionMatch m = linha.match(l); m.hasMatch()) {
            QMap<QString, QString> celulas;
            for (const QString &c : m.captured(1).split(QStringLiteral("; ")))
                celulas.insert(c.section(QLatin1Char('='), 0, 0), c.section(QLatin1Char('='), 1));
            r << celulas;
        }
    return r;
}

double numero(QString texto)
{
    bool ok = false;
    const double v = texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : std::nan("");
}

// The margin of a price over a cost: two decimals, halves to the even neighbour.
double margem(double preco, double custo)
{
    return std::nearbyint((100 - custo * 100 / preco) / 0.01) * 0.01;
}

} // namespace

class TstExemplosReadme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exemplos_data();
    void exemplos();

private:
    // A fresh demo chain in build/demo under the top folder, the host beside its dbconfig.ini.
    void novaCadeia();
    ExecucaoHost rodar(const QString &roteiro) { return executarRoteiroDemo(host_, demo_, roteiro); }
    // vlAtual1 of each code in DUNMIR, as a load shows it.
    QMap<int, QString> precosAtuais(const QList<int> &codigos);

    QTemporaryDir topo_;
    QString demo_, host_;
};

void TstExemplosReadme::initTestCase()
{
    QVERIFY(topo_.isValid());
    // The examples' paths lead from the project's top folder, where demo.sh runs them.
    QVERIFY(QDir::setCurrent(topo_.path()));
    demo_ = QDir(topo_.path()).filePath(QStringLiteral("build/demo"));
    qputenv("CALCULOS_PASTA_LISTA", QDir(topo_.path()).filePath(QStringLiteral("lista")).toUtf8());
}

void TstExemplosReadme::novaCadeia()
{
    QDir(demo_).removeRecursively();
    QVERIFY(QDir().mkpath(demo_));
    QDir(QDir(topo_.path()).filePath(QStringLiteral("lista"))).removeRecursively();
    const QString erro = construirCadeiaDemo(demo_, QStringLiteral(CALCULOS_CONSTRUIR_DEMO));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    host_ = copiarHost(demo_, QStringLiteral(CALCULOS_HOST), QStringLiteral(CALCULOS_PLUGIN));
    QVERIFY(!host_.isEmpty());
}

QMap<int, QString> TstExemplosReadme::precosAtuais(const QList<int> &codigos)
{
    QString roteiro = QStringLiteral("loja DUNMIR\n");
    for (int c : codigos)
        roteiro += QStringLiteral("eco ## %1\nfoco eCodigo\ndigitar %1\ntecla Enter\nmostrar vlAtual1\n").arg(c);
    const ExecucaoHost r = rodar(roteiro);
    const QMap<QString, QStringList> secoes = secoesDaSaida(r.saida);
    QMap<int, QString> precos;
    for (int c : codigos)
        precos.insert(c, campos(secoes.value(QString::number(c))).value(QStringLiteral("vlAtual1")));
    return precos;
}

void TstExemplosReadme::exemplos_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("roteiro");
    const QStringList blocos = exemplosDoReadme();
    // In the README's order; a new example gets its checks here.
    const char *nomes[] = {"planilha", "lote digitado", "lote importado", "filtro e exportação", "desfazer"};
    QCOMPARE(blocos.size(), int(std::size(nomes)));
    for (int i = 0; i < blocos.size(); ++i)
        QTest::newRow(nomes[i]) << i << blocos[i];
}

void TstExemplosReadme::exemplos()
{
    QFETCH(int, indice);
    QFETCH(QString, roteiro);
    novaCadeia();
    // The workbook's codes and the prices they had before any example ran.
    const QList<int> codigosPlanilha{1010101, 1010808, 3030202};
    const QMap<int, QString> antes = indice >= 2 ? precosAtuais(codigosPlanilha) : QMap<int, QString>();

    const ExecucaoHost r = rodar(roteiro);
    QVERIFY2(r.codigo == 0, qPrintable(r.tudo()));
    QVERIFY2(!r.saida.contains(QLatin1String("erro na linha")), qPrintable(r.saida));
    const QStringList linhas = r.saida.split(QLatin1Char('\n'));
    const QMap<QString, QString> mostrado = campos(linhas);
    const QList<QMap<QString, QString>> grade = linhasDeGrade(linhas);

    switch (indice) {
    case 0: {
        QVERIFY2(mostrado.value(QStringLiteral("lblProduto")).startsWith(QLatin1String("PASTILHA DE FREIO DIANTEIRA")),
                 qPrintable(r.saida));
        const double preco = numero(mostrado.value(QStringLiteral("VlCalculado1")));
        QVERIFY(preco > 1);
        QCOMPARE(mostrado.value(QStringLiteral("VlCalculado1")), mostrado.value(QStringLiteral("vlAtual1")));
        QVERIFY(std::fabs(numero(mostrado.value(QStringLiteral("eLucro")))
                          - margem(preco, numero(mostrado.value(QStringLiteral("eCusto")))))
                < 0.011);
        break;
    }
    case 1:
        QVERIFY(linhas.contains(QStringLiteral("foco = DBGrid1")));
        QCOMPARE(grade.size(), 1);
        QCOMPARE(grade[0].value(QStringLiteral("Codigo")), QStringLiteral("1010808"));
        QCOMPARE(grade[0].value(QStringLiteral("NovoPreco1")), QStringLiteral("45,90"));
        QCOMPARE(mostrado.value(QStringLiteral("eQtd")), QStringLiteral("Qtd.: 1"));
        break;
    case 2:
    case 4: {
        // The import shows the workbook's items, the result window each calculated, with
        // the margin of its new price over its cost.
        QCOMPARE(grade.size(), indice == 2 ? 6 : 3);
        const QList<QMap<QString, QString>> resultado = grade.mid(grade.size() - 3);
        QMap<int, QString> novos;
        for (const QMap<QString, QString> &item : resultado) {
            QCOMPARE(item.value(QStringLiteral("Calculado")), QStringLiteral("SIM"));
            QVERIFY(std::fabs(numero(item.value(QStringLiteral("Lucro")))
                              - margem(numero(item.value(QStringLiteral("NovoPreco1"))),
                                       numero(item.value(QStringLiteral("CustoSaida")))))
                    < 0.011);
            novos.insert(item.value(QStringLiteral("Codigo")).toInt(), item.value(QStringLiteral("NovoPreco1")));
        }
        QCOMPARE(novos.keys(), codigosPlanilha);
        QVERIFY(novos != antes);
        if (indice == 2) {
            // Saved: a load shows the new prices as the current ones.
            QCOMPARE(precosAtuais(codigosPlanilha), novos);
        } else {
            QStringList desfeitos;
            for (int c : codigosPlanilha)
                desfeitos << QStringLiteral("%1: DESFEITO").arg(c);
            QCOMPARE(mostrado.value(QStringLiteral("lblDesfazer")), desfeitos.join(QStringLiteral("; ")));
            QCOMPARE(precosAtuais(codigosPlanilha), antes);
        }
        break;
    }
    case 3:
        QCOMPARE(grade.size(), 3);
        QVERIFY2(linhas.contains(QStringLiteral("aplicativo: build/demo/nao-calculados.xlsx")), qPrintable(r.saida));
        QVERIFY(QFile::exists(QDir(demo_).filePath(QStringLiteral("nao-calculados.xlsx"))));
        break;
    }
}

QTEST_GUILESS_MAIN(TstExemplosReadme)
#include "tst_exemplosreadme.moc"
