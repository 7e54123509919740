// The export's workbook: one sheet, the labels in row 1, one row per item, every cell the
// text it was given; read back through the reader, as the user's next import would.
#include "common/erros.h"
#include "common/workbookreader.h"
#include "common/workbookwriter.h"

#include <QTemporaryDir>
#include <QtTest>

class TstWorkbookWriter : public QObject {
    Q_OBJECT

private slots:
    void linhasDeTextos();
    void listaVazia();
    void falhas_data();
    void falhas();
};

void TstWorkbookWriter::linhasDeTextos()
{
    QTemporaryDir dir;
    // The export names the file; an .xls name still holds an .xlsx workbook.
    const QString caminho = dir.filePath(QStringLiteral("precos.xls"));
    const QStringList rotulos = {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Valor Base")};
    const QList<QStringList> itens = {
        {QStringLiteral("1234567"), QStringLiteral("PNEU ARO 18 Ç"), QStringLiteral("12,50")},
        {QStringLiteral("5234567"), QString(), QStringLiteral("0,00")},
        {QStringLiteral("0001234"), QStringLiteral("=A1"), QStringLiteral("-1.234,56")},
    };
    int proximo = 0;
    WorkbookWriter::gravar(caminho, rotulos, [&](QStringList &linha) {
        if (proximo == itens.size())
            return false;
        linha = itens[proximo++];
        return true;
    });

    WorkbookReader leitor(caminho);
    QCOMPARE(leitor.formato(), WorkbookReader::Formato::Xlsx);
    QCOMPARE(leitor.quantidadePlanilhas(), 1);
    leitor.selecionarPlanilha(1);
    QCOMPARE(leitor.linhasNaPlanilha(), 4);
    for (int l = 1; l <= 5; ++l)
        for (int c = 1; c <= 4; ++c) {
            const QString esperado = l == 1 && c <= 3 ? rotulos[c - 1]
                                     : l >= 2 && l <= 4 && c <= 3 ? itens[l - 2][c - 1]
                                                                  : QString();
            const CelulaPlanilha lida = leitor.celula(l, c);
            // Texts that look like numbers or formulas stay texts; empty texts leave the cell empty.
            QCOMPARE(lida.tipo, esperado.isEmpty() ? CelulaPlanilha::Tipo::Vazia : CelulaPlanilha::Tipo::Texto);
            QCOMPARE(lida.texto, esperado);
        }
}

void TstWorkbookWriter::listaVazia()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("vazia.xlsx"));
    WorkbookWriter::gravar(caminho, {}, [](QStringList &) { return false; });
    WorkbookReader leitor(caminho);
    QCOMPARE(leitor.quantidadePlanilhas(), 1);
    leitor.selecionarPlanilha(1);
    QVERIFY(leitor.celula(QStringLiteral("A1")).vazia());
}

void TstWorkbookWriter::falhas_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("folder that does not exist") << "nao/existe/precos.xlsx" << "x";
    QTest::newRow("text longer than a cell holds") << "longo.xlsx" << QString(32768, QLatin1Char('x'));
}

// A failure is an error, and leaves no half-written file under the chosen name.
void TstWorkbookWriter::falhas()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, texto);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(arquivo);
    bool primeira = true;
    QVERIFY_THROWS_EXCEPTION(EPlanilhaError, WorkbookWriter::gravar(caminho, {QStringLiteral("A")}, [&](QStringList &l) {
        l = {texto};
        return std::exchange(primeira, false);
    }));
    QVERIFY(!QFile::exists(caminho));
}

QTEST_GUILESS_MAIN(TstWorkbookWriter)
#include "tst_workbookwriter.moc"
