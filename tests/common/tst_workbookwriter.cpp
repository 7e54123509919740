// The export's workbook: one sheet, the labels in row 1, one row per item, every cell the
// text or number it was given; read back through the reader, as the user's next import would.
#include "common/erros.h"
#include "common/workbookreader.h"
#include "common/workbookwriter.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <zip.h>

namespace {

// One part of the workbook's package, as text.
QByteArray parte(const QString &caminho, const char *nome)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    QByteArray r;
    if (zip_file_t *f = zip_fopen(z, nome, 0)) {
        char buf[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            r.append(buf, static_cast<int>(n));
        zip_fclose(f);
    }
    zip_close(z);
    return r;
}

} // namespace

class TstWorkbookWriter : public QObject {
    Q_OBJECT

private slots:
    void linhasDeTextos();
    void listaVazia();
    void celulasNumericas();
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

// Numbers go in as numbers with their format, so a spreadsheet program sums them; texts
// beside them stay texts.
void TstWorkbookWriter::celulasNumericas()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("resultado.xlsx"));
    const std::vector<std::vector<CelulaEscrita>> linhas{
        {{QStringLiteral("3030101"), std::nullopt, {}}, {{}, 554.9, QStringLiteral("#,##0.00")}, {{}, -97.2, QStringLiteral("0.0")}},
        {{QStringLiteral("1010303"), std::nullopt, {}}, {{}, 0.5, QStringLiteral("#,##0.00")}, {{}, std::nullopt, {}}},
    };
    size_t i = 0;
    WorkbookWriter::gravar(caminho, {QStringLiteral("Código"), QStringLiteral("Preço"), QStringLiteral("Variação")},
                           [&](std::vector<CelulaEscrita> &l) {
                               if (i == linhas.size())
                                   return false;
                               l = linhas[i++];
                               return true;
                           });
    WorkbookReader leitor(caminho);
    leitor.selecionarPlanilha(1);
    QCOMPARE(leitor.celula(QStringLiteral("A2")).texto, QStringLiteral("3030101"));
    QCOMPARE(leitor.celula(QStringLiteral("B2")).tipo, CelulaPlanilha::Tipo::Numero);
    QCOMPARE(leitor.celula(QStringLiteral("B2")).numero, 554.9);
    QCOMPARE(leitor.celula(QStringLiteral("C2")).numero, -97.2);
    QCOMPARE(leitor.celula(QStringLiteral("B3")).numero, 0.5);
    QVERIFY(leitor.celula(QStringLiteral("C3")).vazia());
    // Each format once in the workbook's styles, whatever the number of cells that use it.
    const QByteArray estilos = parte(caminho, "xl/styles.xml");
    QCOMPARE(estilos.count("formatCode=\"#,##0.00\""), 1);
    QCOMPARE(estilos.count("formatCode=\"0.0\""), 1);

    bool primeira = true;
    QVERIFY_THROWS_EXCEPTION(EPlanilhaError, WorkbookWriter::gravar(caminho, {}, [&](std::vector<CelulaEscrita> &l) {
        l = {{{}, std::nan(""), {}}};
        return std::exchange(primeira, false);
    }));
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
