// Scripted sessions on the demo chain that open the windows about a price: the
// composition of the worksheet's price (F7) and the price history (F8), read through
// their grids, compared with the saved calculation and exported.
#include "hostteste.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

namespace {

// The cells of one printed grid row: "GRADE[N] = CAMPO=texto; CAMPO=texto".
QMap<QString, QString> celulas(const QString &linha)
{
    // Only the text after the first " = " is split, so the grid's name and row number never become
    // a cell. "G[1] = A=1; B=2" gives A→1 and B→2.
    QMap<QString, QString> r;
    const int igual = linha.indexOf(QStringLiteral(" = "));
    for (const QString &c : linha.mid(igual + 3).split(QStringLiteral("; "))) {
        // The first "=" ends the field's name; a later one stays in the cell's text.
        const int i = c.indexOf(QLatin1Char('='));
        r.insert(c.left(i), c.mid(i + 1));
    }
    return r;
}

// Rows keep the order in which they were printed, which the history's order check relies on. The
// "[" in the prefix keeps out the grid's own line without a row number and grids whose names
// merely begin the same.
QList<QMap<QString, QString>> linhasDaGrade(const QStringList &saida, const QString &grade)
{
    QList<QMap<QString, QString>> r;
    for (const QString &l : saida)
        if (l.startsWith(grade + QLatin1Char('[')))
            r << celulas(l);
    return r;
}

// The fields a section showed, by name, without their state marks.
QMap<QString, QString> camposMostrados(const QStringList &secao)
{
    // The value ends at its first space, which drops the marks but also the rest of a text of
    // several words. That suits figures; window titles and labels are therefore compared as whole
    // lines instead.
    QMap<QString, QString> r;
    for (const QString &l : secao) {
        const int i = l.indexOf(QStringLiteral(" = "));
        // Lines without the separator, or with nothing before it, are no fields and are passed
        // over.
        if (i > 0)
            r.insert(l.left(i), l.mid(i + 3).section(QLatin1Char(' '), 0, 0));
    }
    return r;
}

// Reads a figure as the windows show it: "1.234,56" becomes 1234.56. A text that is no number, an
// empty one included, gives 0.
double numero(QString texto)
{
    // The thousands dots must go before the comma becomes a dot; in the other order the decimal
    // point would be removed too, and "12,50" would read as 1250.
    return texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

} // namespace

// Both tests run on one demo chain, built once before them. The composition script changes a rate
// on the worksheet without pressing F5; the history script does press it, so its checks compare
// two listings from the same session rather than a fixed number of rows.
class TstJanelasPreco : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void composicao();
    void historico();

private:
    // Needs host_ and the chain in pasta_, so it can be used only after initTestCase has
    // succeeded.
    ExecucaoHost sessao(const QString &roteiro) { return executarRoteiroDemo(host_, pasta_.path(), roteiro); }

    QTemporaryDir pasta_;
    QString host_;
};

// Qt Test runs this before the other slots and skips them if a check here fails, so they can take
// the chain and the host for granted.
void TstJanelasPreco::initTestCase()
{
    QVERIFY(pasta_.isValid());
    const QString erro = construirCadeiaDemo(pasta_.path(), QStringLiteral(CALCULOS_CONSTRUIR_DEMO));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    host_ = copiarHost(pasta_.path(), QStringLiteral(CALCULOS_HOST), QStringLiteral(CALCULOS_PLUGIN));
    QVERIFY(!host_.isEmpty());
}

// The composition of the brake pad's price: the sides add up to what the worksheet shows;
// a changed IPI rate shows in the comparison with the saved calculation, with the cost's
// move; the grid goes to a workbook.
void TstJanelasPreco::composicao()
{
    const QString planilha = pasta_.filePath(QStringLiteral("composicao.xlsx"));
    // The answers to the modal window and to the file dialog are given before the key or click
    // that opens each one. The lines after F7 then act inside the composition window, until Esc
    // returns to the worksheet. The worksheet's figures are printed before F7, with the IPI
    // already at 8, as the reference for the grid.
    const ExecucaoHost r = sessao(QStringLiteral("foco eCodigo\ndigitar 1010101\ntecla Enter\n"
                                                 "foco eIPI_Entrada\ndigitar 8\ntecla Enter\n"
                                                 "eco ## planilha\nmostrar eValorFabrica eCusto eLucro VlCalculado2\n"
                                                 "responder modal roteiro\ntecla F7\n"
                                                 "eco ## composicao\nmostrar janela grdComposicao\n"
                                                 "clicar btComparar\neco ## comparacao\nmostrar lblComparacao grdComposicao\n"
                                                 "responder arquivo %1\nclicar btExportar\ntecla Esc\n"
                                                 "eco ## fim\nmostrar janela\ndialogos\n")
                                      .arg(planilha));
    QCOMPARE(r.codigo, 0);
    const QMap<QString, QStringList> s = secoesDaSaida(r.saida);
    const QMap<QString, QString> ws = camposMostrados(s.value(QStringLiteral("planilha")));
    QVERIFY2(s.value(QStringLiteral("composicao")).contains(QString::fromUtf8("janela = Composição do preço [visível]")), qPrintable(r.tudo()));

    const auto linhas = linhasDaGrade(s.value(QStringLiteral("composicao")), QStringLiteral("grdComposicao"));
    QVERIFY(linhas.size() > 20);
    // Finds a row by section and stage together. If there is none, the empty map yields empty
    // texts, which fail the comparison with a printed figure.
    const auto linha = [&](const QString &secao, const QString &etapa) {
        for (const auto &l : linhas)
            if (l.value(QStringLiteral("Secao")) == secao && l.value(QStringLiteral("Etapa")) == etapa)
                return l;
        return QMap<QString, QString>{};
    };
    // Figures are compared as text, so both windows must also format them alike. Running costs are
    // read from Acumulado, the margin and the price from Valor.
    QCOMPARE(linha(QStringLiteral("Compra"), QString::fromUtf8("Valor de fábrica")).value(QStringLiteral("Acumulado")), ws.value(QStringLiteral("eValorFabrica")));
    QCOMPARE(linha(QStringLiteral("Venda"), QString::fromUtf8("Custo de saída")).value(QStringLiteral("Acumulado")), ws.value(QStringLiteral("eCusto")));
    QCOMPARE(linha(QStringLiteral("Margem"), QStringLiteral("Margem")).value(QStringLiteral("Valor")), ws.value(QStringLiteral("eLucro")));
    QCOMPARE(linha(QStringLiteral("Escada"), QString::fromUtf8("Preço 30 dias")).value(QStringLiteral("Valor")), ws.value(QStringLiteral("VlCalculado2")));
    QCOMPARE(linha(QStringLiteral("Compra"), QStringLiteral("IPI")).value(QStringLiteral("Taxa")), QStringLiteral("8,00"));

    const QStringList comparacao = s.value(QStringLiteral("comparacao"));
    // value(0) gives an empty text if the label was not printed, so the check below fails with a
    // message instead of reading past the list's end.
    const QString resumo = comparacao.filter(QStringLiteral("lblComparacao = ")).value(0);
    QVERIFY2(resumo.contains(QString::fromUtf8("IPI 5,00% → 8,00%")), qPrintable(resumo));
    const auto comparadas = linhasDaGrade(comparacao, QStringLiteral("grdComposicao"));
    for (const auto &l : comparadas)
        if (l.value(QStringLiteral("Secao")) == QLatin1String("Compra") && l.value(QStringLiteral("Etapa")) == QLatin1String("IPI")) {
            QCOMPARE(l.value(QStringLiteral("TaxaAnterior")), QStringLiteral("5,00"));
            QCOMPARE(l.value(QStringLiteral("Alterado")), QStringLiteral("*"));
        } else if (l.value(QStringLiteral("Etapa")) == QString::fromUtf8("Custo de saída") && l.value(QStringLiteral("Secao")) == QLatin1String("Venda")) {
            const double antes = numero(l.value(QStringLiteral("ValorAnterior")));
            // Raising the IPI from 5 to 8 must raise the cost, so the saved one is lower. The test
            // against 0 also rejects a missing figure, which numero reads as 0.
            QVERIFY(antes > 0 && antes < numero(ws.value(QStringLiteral("eCusto"))));
            QVERIFY2(resumo.contains(QString::fromUtf8("Custo de saída: %1 → %2").arg(l.value(QStringLiteral("ValorAnterior")), ws.value(QStringLiteral("eCusto")))), qPrintable(resumo));
        }
    QVERIFY(QFile::exists(planilha));
    QVERIFY(s.value(QStringLiteral("fim")).contains(QString::fromUtf8("janela = Cálculos de Produtos [visível]")));
}

// The demo history of the brake pad, newest first, ends at the prices the worksheet shows;
// a save puts its row on top, with the new prices, the session user and "planilha"; the
// chart holds every row.
void TstJanelasPreco::historico()
{
    const QString planilha = pasta_.filePath(QStringLiteral("historico.xlsx"));
    // The history is opened twice in one session, by F8 before the save and by the button after
    // it. The worksheet is printed between typing 52,90 and pressing F5, so that section holds the
    // figures the new row must carry.
    const ExecucaoHost r = sessao(QStringLiteral("foco eCodigo\ndigitar 1010101\ntecla Enter\n"
                                                 "responder modal roteiro\ntecla F8\n"
                                                 "eco ## antes\nmostrar janela lblAviso grfHistorico grdHistorico\nfechar\n"
                                                 "foco VlCalculado1\ndigitar 52,90\ntecla Enter\n"
                                                 "eco ## planilha\nmostrar VlCalculado1 VlCalculado2 eCusto eLucro\ntecla F5\n"
                                                 "responder modal roteiro\nclicar btHistorico\n"
                                                 "eco ## depois\nmostrar grfHistorico grdHistorico\n"
                                                 "responder arquivo %1\nclicar btExportar\nclicar btFechar\n"
                                                 "eco ## fim\nmostrar janela\n")
                                      .arg(planilha));
    QCOMPARE(r.codigo, 0);
    const QMap<QString, QStringList> s = secoesDaSaida(r.saida);
    const QStringList antes = s.value(QStringLiteral("antes"));
    QVERIFY2(antes.contains(QString::fromUtf8("janela = Histórico de preços [visível]")), qPrintable(r.tudo()));
    QVERIFY(antes.contains(QStringLiteral("lblAviso = ")));
    const auto linhasAntes = linhasDaGrade(antes, QStringLiteral("grdHistorico"));
    // The row count also sets the points expected of the chart: price, cost, margin and one origin
    // marker per row, so 12 rows make 48.
    QVERIFY(linhasAntes.size() >= 12);
    QSet<QString> origens;
    // Times are shown to the minute, so neighbouring rows may be equal; only a later time below an
    // earlier one fails.
    for (int i = 0; i < linhasAntes.size(); ++i) {
        origens << linhasAntes[i].value(QStringLiteral("Origem"));
        if (i > 0)
            QVERIFY(QDateTime::fromString(linhasAntes[i - 1].value(QStringLiteral("DataHora")), QStringLiteral("dd/MM/yyyy hh:mm"))
                    >= QDateTime::fromString(linhasAntes[i].value(QStringLiteral("DataHora")), QStringLiteral("dd/MM/yyyy hh:mm")));
    }
    // Equality of sets demands that each of the three origins occurs and that no other does.
    QCOMPARE(origens, (QSet<QString>{QStringLiteral("planilha"), QStringLiteral("lote"), QStringLiteral("desfazer")}));
    // Price 1, cost and margin over every row, and the markers of the three origins.
    QVERIFY(antes.contains(QString::fromUtf8("grfHistorico = 6 séries, %1 pontos").arg(linhasAntes.size() * 4)));

    const QMap<QString, QString> ws = camposMostrados(s.value(QStringLiteral("planilha")));
    const QStringList depois = s.value(QStringLiteral("depois"));
    const auto linhasDepois = linhasDaGrade(depois, QStringLiteral("grdHistorico"));
    // One save adds exactly one row; this also guarantees that first() below has a row to return.
    QCOMPARE(linhasDepois.size(), linhasAntes.size() + 1);
    const auto &nova = linhasDepois.first();
    QCOMPARE(nova.value(QStringLiteral("Origem")), QStringLiteral("planilha"));
    QCOMPARE(nova.value(QStringLiteral("Usuario")), QStringLiteral("DEMO"));
    QCOMPARE(nova.value(QStringLiteral("Loja")), QStringLiteral("DUNMIR"));
    QCOMPARE(nova.value(QStringLiteral("Preco1")), ws.value(QStringLiteral("VlCalculado1")));
    QCOMPARE(nova.value(QStringLiteral("Preco2")), ws.value(QStringLiteral("VlCalculado2")));
    QCOMPARE(nova.value(QStringLiteral("Custo")), ws.value(QStringLiteral("eCusto")));
    QCOMPARE(nova.value(QStringLiteral("Margem")), ws.value(QStringLiteral("eLucro")));
    // Every older row must come back unchanged in all its cells and in the same order.
    QCOMPARE(linhasDepois.mid(1), linhasAntes);
    QVERIFY(QFile::exists(planilha));
    QVERIFY(s.value(QStringLiteral("fim")).contains(QString::fromUtf8("janela = Cálculos de Produtos [visível]")));
}

// No GUI application is needed here, since the windows under test belong to the host program that
// the scripts drive.
QTEST_GUILESS_MAIN(TstJanelasPreco)
#include "tst_janelaspreco.moc"
