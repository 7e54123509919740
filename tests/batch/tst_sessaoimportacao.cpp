// A workbook imported into the batch window in a scripted session of the built host on
// the demo chain: several stores, families with promotion members, an unknown code and a
// minimum-price rejection; the list shown, filtered on "Não calculado", exported, and the
// exported workbook read back.
#include "bancosteste.h"
#include "batch/camposlote.h"
#include "common/workbookreader.h"
#include "hostteste.h"
#include "planilhaslote.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifndef CALCULOS_HOST
#error "CALCULOS_HOST, CALCULOS_PLUGIN and CALCULOS_CONSTRUIR_DEMO must name the built programs"
#endif

using namespace Lote;

namespace {

// Literals with accented letters go through UTF-8: ã takes two bytes there, and a Latin-1 reading
// would make two characters of it.
QString u(const char *t) { return QString::fromUtf8(t); }

// "DBGrid1[n] = A=x; B=y; ..." as a map of field to text.
QMap<QString, QString> celulas(const QString &linha)
{
    QMap<QString, QString> r;
    // Only the text after the first " = " is cut up, so "DBGrid1[1] = Codigo=1010101; Perc=10;"
    // gives "Codigo=1010101" and "Perc=10;". A value that itself holds "; " would be cut in two.
    for (const QString &c : linha.section(QStringLiteral(" = "), 1).split(QStringLiteral("; "))) {
        const int igual = c.indexOf(QLatin1Char('='));
        // The last piece still carries the semicolon that ends the line, so it is stripped here; a
        // repeated field keeps its last text.
        r[c.left(igual)] = c.mid(igual + 1).remove(QLatin1Char(';'));
    }
    return r;
}

} // namespace

// Qt Test runs initTestCase first and skips the test when it fails, so importarFiltrarExportar can
// rely on a built demo chain and a non-empty host_.
class TstSessaoImportacao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void importarFiltrarExportar();

private:
    // Shared by the demo chain, the mapping and both workbooks; the folder is removed with the
    // object, so a run starts without a mapping from an earlier one.
    QTemporaryDir pasta_;
    QString host_;
};

void TstSessaoImportacao::initTestCase()
{
    QVERIFY(pasta_.isValid());
    const QString erro = prepararSessaoDemo(pasta_.path(), host_);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

void TstSessaoImportacao::importarFiltrarExportar()
{
    // A code, B store, C/D NORMAL prices 1/2, E/F 50000 prices 1/2, G 50000 S/N,
    // H 70000 price 1, I 80000 price 1, J flag 1. Prices 2 are kept by the rule
    // "Individual" only: the dialog's Ok clears them under "Cálculo".
    gravarMapeamentoLote(pasta_.path(), {"LINHA/Cabecalho=1", "ABA/Aba=1", "COLUNA/Codigo=A", "COLUNA/Empresa=B",
                                         "COLUNA/Flag1=J", "NORMAL/Preco1=C", "NORMAL/Preco2=D",
                                         "NORMAL/RegraPrecoCalculo=1", "50000/Preco1=E", "50000/Preco2=F",
                                         "50000/EntraSaiTabela=G", "50000/RegraPrecoCalculo=1", "70000/Preco1=H",
                                         "80000/Preco1=I"});
    const QString entrada = pasta_.filePath(QStringLiteral("precos.xlsx"));
    const QString saida = pasta_.filePath(QStringLiteral("nao-calculados"));
    const QVariant N;
    gravarPlanilhaLote(entrada, {
        {"Código", "Loja", "P1", "P2", "P50-1", "P50-2", "S/N", "P70-1", "P80-1", "Flag"},
        // Price 2 of the 50000 member below the family's minimum: it and the members
        // after it are rejected.
        {1010101, "DUNMIR", 45, 44, 44, 1, "S", 46, 47},
        {1010202, "dunmir", 50, 48, 45, 44, "N"},
        {1234, "DUNMIR", 10},                  // no such family
        {1010303, "KALVERIN", 10, N, N, N, N, N, N, "S"}, // another store
        {"1010505", "DUNMIR", "12,5", N, 11},
    });
    const QString roteiro = QStringLiteral(R"(loja DUNMIR
foco eCodigo
digitar 1010101
tecla Enter
dialogos
responder modal roteiro
clicar Button5
clicar TFrmLote.eValorMinimo
responder modal ok
responder arquivo %1
clicar TFrmLote.Button1
eco ## importada
mostrar eQtd btCalcular DBGrid1
dialogos
eco ## filtrada
clicar btFiltro
clicar Filtrarnocalculado1
mostrar DBGrid1
dialogos
eco ## exportada
responder arquivo %2
clicar Button3
dialogos
clicar btFechar
)")
                                .arg(entrada, saida);
    const ExecucaoHost r = executarRoteiroDemo(host_, pasta_.path(), roteiro, 60000);
    QCOMPARE(r.codigo, 0);
    QVERIFY2(!r.saida.contains(QLatin1String("erro na linha")), qPrintable(r.saida));

    // What each part of the session printed.
    const QMap<QString, QStringList> secoes = secoesDaSaida(r.saida);
    const QRegularExpression linhaGrade(QStringLiteral("^DBGrid1\\[\\d+\\] = "));
    const auto porCodigo = [&](const QStringList &secao) {
        QMap<QString, QMap<QString, QString>> r;
        for (const QString &l : secao.filter(linhaGrade)) {
            const auto c = celulas(l);
            r[c.value(QStringLiteral("Codigo"))] = c;
        }
        return r;
    };

    // "responder modal ok" confirmed the mapping dialog through its Ok: the file was
    // written again from the dialog, every key of it.
    QFile mapeamento(QDir(pasta_.path()).filePath(QStringLiteral("config_columns.ini")));
    QVERIFY(mapeamento.open(QIODevice::ReadOnly));
    QVERIFY(mapeamento.readAll().contains("[COMPRAS]"));

    const QStringList importada = secoes.value(QStringLiteral("importada"));
    const auto itens = porCodigo(importada);
    QCOMPARE(itens.keys(), (QStringList{"1010101", "1010202", "1010505", "5010101", "5010202", "5010505", "7010101",
                                        "8010101"}));
    QVERIFY2(importada.contains(QStringLiteral("eQtd = Qtd.: 8")), qPrintable(importada.join('\n')));
    QVERIFY(importada.contains(QStringLiteral("btCalcular = Executar")));
    QVERIFY(importada.contains(u("erro: Código 1234 não encontrado")));
    QCOMPARE(itens["1010101"].value(QStringLiteral("NovoPreco2")), QStringLiteral("44,00"));
    QCOMPARE(itens["1010505"].value(QStringLiteral("NovoPreco1")), QStringLiteral("12,50"));
    QCOMPARE(itens["5010101"].value(QStringLiteral("Tabela")), QStringLiteral("S"));
    QCOMPARE(itens["5010202"].value(QStringLiteral("Tabela")), QStringLiteral("N"));
    QStringList rejeitados;
    for (auto i = itens.cbegin(); i != itens.cend(); ++i)
        if (i.value().value(QStringLiteral("Calculado")) == u("NÃO"))
            rejeitados << i.key();
    QVERIFY2(rejeitados == (QStringList{"5010101", "7010101", "8010101"}), qPrintable(importada.join(QLatin1Char(10))));

    const QStringList filtrada = secoes.value(QStringLiteral("filtrada"));
    QVERIFY2(filtrada.contains(u("mensagem: calculado = 'NÃO'")), qPrintable(filtrada.join('\n')));
    const auto mostrados = porCodigo(filtrada);
    QCOMPARE(mostrados.keys(), rejeitados);

    const QStringList exportada = secoes.value(QStringLiteral("exportada"));
    const QString gravado = saida + QStringLiteral(".xls");
    QVERIFY2(exportada.contains(QStringLiteral("aplicativo: ") + gravado), qPrintable(exportada.join('\n')));
    QVERIFY(exportada.contains(QStringLiteral("mensagem: Arquivo salvo com sucesso em: ") + gravado));

    // The exported workbook holds the filtered items with the texts the grid showed.
    WorkbookReader livro(gravado);
    QCOMPARE(livro.formato(), WorkbookReader::Formato::Xlsx);
    livro.selecionarPlanilha(1);
    QCOMPARE(livro.linhasNaPlanilha(), 4);
    QCOMPARE(livro.celula(1, Codigo + 1).texto, u("Código"));
    for (int l = 2; l <= 4; ++l) {
        const QString codigo = livro.celula(l, Codigo + 1).texto;
        QVERIFY2(mostrados.contains(codigo), qPrintable(codigo));
        const auto &grade = mostrados[codigo];
        for (auto c = grade.cbegin(); c != grade.cend(); ++c)
            QCOMPARE(livro.celula(l, indice(c.key()) + 1).texto, c.value());
    }
    QCOMPARE(livro.celula(2, NovoPreco2 + 1).texto, QStringLiteral("1,00"));
}

QTEST_GUILESS_MAIN(TstSessaoImportacao)
#include "tst_sessaoimportacao.moc"
