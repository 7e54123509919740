// Cell values of workbooks as the import reads them: empty, a number or a text, by sheet
// number and address, from .xlsx (written by libxlsxwriter or by hand for the shapes it
// does not produce) and .xls; and the clear error every broken or hostile file must give.
#include "common/erros.h"
#include "common/workbookreader.h"
#include "planilhasteste.h"

#include <QTemporaryDir>
#include <QtTest>

#include <xlsxwriter.h>

#include <functional>

using namespace planilhasteste;
using Tipo = CelulaPlanilha::Tipo;

// These let cells and limits be columns of the data tables below, which hold their values in
// QVariant.
Q_DECLARE_METATYPE(CelulaPlanilha)
Q_DECLARE_METATYPE(LimitesPlanilha)

namespace {

CelulaPlanilha numero(double v) { return CelulaPlanilha::deNumero(v); }
CelulaPlanilha texto(const QString &t) { return CelulaPlanilha::deTexto(t); }
CelulaPlanilha vazia() { return {}; }

// Gives a failed comparison something readable to print. Seventeen significant digits are enough
// to tell any two different finite doubles apart, so two numbers that differ in the last bit do
// not print alike.
QString descrever(const CelulaPlanilha &c)
{
    switch (c.tipo) {
    case Tipo::Vazia:
        return QStringLiteral("vazia");
    case Tipo::Numero:
        return QStringLiteral("número %1").arg(c.numero, 0, 'g', 17);
    case Tipo::Texto:
        return QStringLiteral("texto \"%1\"").arg(c.texto);
    }
    // Reached only by a tipo outside the three cases; the switch has no default, so a compiler can
    // warn when a new kind of cell is added and not described here.
    return {};
}

// Numbers are compared exactly, with no tolerance: the reader must arrive at the same double the
// compiler makes of the literal. The field a kind of cell does not use is compared as well, so a
// number cell that carries a leftover text is not equal to numero(v).
bool iguais(const CelulaPlanilha &a, const CelulaPlanilha &b)
{
    return a.tipo == b.tipo && a.numero == b.numero && a.texto == b.texto;
}

// The first check prints both cells when they differ; the second catches what the description
// leaves out, such as a text left in a number cell. `lida` is evaluated twice, so every use also
// reads the same cell a second time. It expands to two statements and needs braces under an if or
// a for.
#define COMPARAR_CELULA(lida, esperada) QCOMPARE(descrever(lida), descrever(esperada)); QVERIFY(iguais(lida, esperada))

// Shared strings in the order the hand-written sheets below refer to them.
const QByteArray kTextos =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"4\" uniqueCount=\"4\">"
    "<si><t>DUNMIR</t></si>"
    "<si><r><rPr><b/></rPr><t>Preço </t></r><r><t xml:space=\"preserve\">Ç 1 </t></r></si>"
    "<si><t>ルビ</t><rPh sb=\"0\" eb=\"2\"><t>るび</t></rPh></si>"
    "<si><t/></si>"
    "</sst>";

} // namespace

// Except for the address test, the tests write a workbook into dir_, open a WorkbookReader on it,
// select a sheet counted from 1 and only then ask for rows and cells. The functions ending in
// _data fill the table that the function of the same name runs through, one row at a time.
class TstWorkbookReader : public QObject {
    Q_OBJECT

private slots:
    void init();

    void enderecos_data();
    void enderecos();
    void arquivoDoXlsxwriter();
    void formasEscritasAMao_data();
    void formasEscritasAMao();
    void planilhasNaOrdemDaPastaDeTrabalho();
    void linhasLidasParaFrenteEDeNovo();
    void linhasNaPlanilhaSemDimensao();
    void xls();
    void formatoPeloConteudo();
    void erros_data();
    void erros();

private:
    QString caminho(const QString &nome) const { return dir_->filePath(nome); }
    // Writes the package in the test's directory and returns its full path, ready for the reader's
    // constructor; erros() ignores the path because it already has it.
    QString xlsx(const QString &nome, const Partes &partes)
    {
        const QString c = caminho(nome);
        // QVERIFY leaves a function with a bare return, which does not compile in one that returns
        // a QString, so a failed write aborts the whole run here.
        if (!gravarZip(c, partes))
            qFatal("zip não gravado");
        return c;
    }

    // Owns the directory and the files in it; a path from caminho() is good only until the next
    // init().
    std::unique_ptr<QTemporaryDir> dir_;
};

void TstWorkbookReader::init() { dir_ = std::make_unique<QTemporaryDir>(); }

void TstWorkbookReader::enderecos_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<int>("linha"); // 0: not an address
    QTest::addColumn<int>("coluna");
    QTest::newRow("A1") << "A1" << 1 << 1;
    QTest::newRow("K12") << "K12" << 12 << 11;
    QTest::newRow("lower case") << "k12" << 12 << 11;
    // Column letters count in base 26 with A as 1: AA is 1 * 26 + 1 = 27.
    QTest::newRow("AA10000") << "AA10000" << 10000 << 27;
    // XFD is 24 * 676 + 6 * 26 + 4 = 16384, and 1048576 is 2 to the power of 20. The two rows
    // after this go one past each bound: XFE would be column 16385, and A1048577 one row too many.
    QTest::newRow("last cell") << "XFD1048576" << 1048576 << 16384;
    QTest::newRow("column past XFD") << "XFE1" << 0 << 0;
    QTest::newRow("row past the last") << "A1048577" << 0 << 0;
    QTest::newRow("row 0") << "A0" << 0 << 0;
    QTest::newRow("no row") << "K" << 0 << 0;
    QTest::newRow("no column") << "12" << 0 << 0;
    // The dollar form belongs to formulas; an address here is letters followed by digits and
    // nothing else.
    QTest::newRow("absolute") << "$K$12" << 0 << 0;
    QTest::newRow("blank") << "" << 0 << 0;
    QTest::newRow("trailing text") << "K12x" << 0 << 0;
}

void TstWorkbookReader::enderecos()
{
    QFETCH(QString, endereco);
    QFETCH(int, linha);
    QFETCH(int, coluna);
    int l = 0, c = 0;
    // The expected row doubles as the expected answer: 0 stands for a refusal. The output numbers
    // are compared only after a success, so nothing here fixes what they hold after a refused
    // address.
    QCOMPARE(WorkbookReader::lerEndereco(endereco, l, c), linha != 0);
    if (linha) {
        QCOMPARE(l, linha);
        QCOMPARE(c, coluna);
    }
}

// The ordinary shape: shared strings, numbers, a formula with its cached result, booleans.
void TstWorkbookReader::arquivoDoXlsxwriter()
{
    const QString c = caminho(QStringLiteral("xlsxwriter.xlsx"));
    // The library takes the path as bytes, so the name goes through the encoding used for file
    // names. The temporary array lives until the end of this statement, which covers the call.
    lxw_workbook *livro = workbook_new(QFile::encodeName(c).constData());
    lxw_worksheet *um = workbook_add_worksheet(livro, "Lista");
    lxw_worksheet *dois = workbook_add_worksheet(livro, "Outra");
    // libxlsxwriter counts rows and columns from 0 and the reader from 1: (1, 5) below is F2 and
    // (2, 10) is K3.
    worksheet_write_string(um, 0, 0, "Código", nullptr);
    worksheet_write_string(um, 0, 1, "Empresa", nullptr);
    worksheet_write_number(um, 1, 0, 1234567, nullptr);
    worksheet_write_string(um, 1, 1, "LUÇENTRA", nullptr);
    worksheet_write_number(um, 1, 2, 12.5, nullptr);
    worksheet_write_number(um, 1, 3, -0.000123, nullptr);
    worksheet_write_number(um, 1, 4, 1e20, nullptr);
    // The library does not calculate; the last argument is stored as the cached result. 25 is what
    // C2 * 2 gives with 12.5 in C2, and it is the value the reader must return for F2.
    worksheet_write_formula_num(um, 1, 5, "=C2*2", nullptr, 25);
    worksheet_write_boolean(um, 1, 6, 1, nullptr);
    worksheet_write_string(um, 2, 10, "fim", nullptr);
    worksheet_write_number(dois, 4, 0, 7, nullptr);
    // Closing is what writes the file and frees the workbook with its sheets, so it has to come
    // before the reader opens the path, and the sheet pointers are of no use after it.
    QCOMPARE(workbook_close(livro), LXW_NO_ERROR);

    WorkbookReader leitor(c);
    QCOMPARE(leitor.formato(), WorkbookReader::Formato::Xlsx);
    QCOMPARE(leitor.quantidadePlanilhas(), 2);
    leitor.selecionarPlanilha(1);
    QCOMPARE(leitor.linhasNaPlanilha(), 3);
    // A boolean comes back as a number, so G2 is 1. H2 lies past the last cell of its row, A3
    // before the only cell of its row and A4 below the last row: all three are empty cells, not
    // errors.
    const QList<QPair<QString, CelulaPlanilha>> esperadas = {
        {"A1", texto("Código")},   {"B1", texto("Empresa")}, {"A2", numero(1234567)},
        {"B2", texto("LUÇENTRA")}, {"C2", numero(12.5)},     {"D2", numero(-0.000123)},
        {"E2", numero(1e20)},      {"F2", numero(25)},       {"G2", numero(1)},
        {"H2", vazia()},           {"K3", texto("fim")},     {"A3", vazia()},
        {"A4", vazia()},
    };
    for (const auto &[endereco, celula] : esperadas) {
        COMPARAR_CELULA(leitor.celula(endereco), celula);
    }
    // A1 holds a text on the first sheet and nothing on this one, so a value kept from the sheet
    // read before would show.
    leitor.selecionarPlanilha(2);
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A5")), numero(7));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A1")), vazia());
}

// `dados` goes inside <sheetData> as it stands. A cell with t="s" holds an index into kTextos
// counted from 0, so the indexes 0 to 3 are the valid ones.
void TstWorkbookReader::formasEscritasAMao_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<CelulaPlanilha>("esperada");

    QTest::newRow("shared string") << QByteArray("<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c></row>") << "B1"
                                   << texto("DUNMIR");
    // The runs "Preço " and "Ç 1 " are joined as they are: the blank between them and the one at
    // the end must both survive.
    QTest::newRow("shared rich-text runs") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>") << "A1"
                                           << texto("Preço Ç 1 ");
    // The <rPh> part is a reading aid for the characters, not part of the text; taking every <t>
    // under <si> would give ルビるび.
    QTest::newRow("shared string without its phonetic run")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>2</v></c></row>") << "A1" << texto("ルビ");
    // An empty string is still a text cell, different from a cell with no value: the expected kind
    // is Texto, not Vazia.
    QTest::newRow("shared empty string") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>") << "A1"
                                         << texto("");
    QTest::newRow("inline string")
        << QByteArray("<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>Fervanto &amp; cia</t></is></c></row>") << "C3"
        << texto("Fervanto & cia");
    QTest::newRow("inline rich text, phonetic run left out")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><t>12</t></r><r><rPr/><t>34</t></r>"
                      "<rPh><t>x</t></rPh></is></c></row>")
        << "A1" << texto("1234");
    // Neither the row nor the cell has an r attribute, so the cell falls on A1; the <ok> inside
    // CDATA is text and must not be taken for an element.
    QTest::newRow("inline CDATA") << QByteArray("<row><c t=\"inlineStr\"><is><t><![CDATA[<ok>]]></t></is></c></row>")
                                  << "A1" << texto("<ok>");
    QTest::newRow("integer") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1234567</v></c></row>") << "A1"
                             << numero(1234567);
    QTest::newRow("explicit n type") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"n\"><v>-12.75</v></c></row>") << "A1"
                                     << numero(-12.75);
    // Seventeen digits leave no room for a shortcut in the conversion: the result must equal the
    // compiler's double for the same literal to the last bit.
    QTest::newRow("exponent") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1.2345678901234501E-2</v></c></row>") << "A1"
                              << numero(1.2345678901234501E-2);
    QTest::newRow("exponent with plus") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1E+21</v></c></row>") << "A1"
                                        << numero(1e21);
    QTest::newRow("lower-case exponent") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>2.5e3</v></c></row>") << "A1"
                                         << numero(2500);
    QTest::newRow("leading point") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>.5</v></c></row>") << "A1" << numero(0.5);
    QTest::newRow("blanks around") << QByteArray("<row r=\"1\"><c r=\"A1\"><v> 42 </v></c></row>") << "A1" << numero(42);
    QTest::newRow("boolean true") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c></row>") << "A1"
                                  << numero(1);
    QTest::newRow("boolean false") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>0</v></c></row>") << "A1"
                                   << numero(0);
    // B1 is not in the sheet, so the formula could not give 19.98 if it were calculated; the
    // number can only come from <v>.
    QTest::newRow("formula, cached number")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><f>B1*2</f><v>19.98</v></c></row>") << "A1" << numero(19.98);
    QTest::newRow("formula, cached text")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>B1&amp;\"x\"</f><v>7x</v></c></row>") << "A1"
        << texto("7x");
    // With no <v> there is nothing to return, and the cell is empty rather than 0.
    QTest::newRow("formula without cached value") << QByteArray("<row r=\"1\"><c r=\"A1\"><f>B1</f></c></row>") << "A1"
                                                  << vazia();
    // An Excel error in a cell is not an error of the reading: its code comes back as a text, and
    // whoever uses the cell decides what to do with it.
    QTest::newRow("error value") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>")
                                 << "A1" << texto("#DIV/0!");
    QTest::newRow("styled cell without value") << QByteArray("<row r=\"1\"><c r=\"A1\" s=\"3\"/></row>") << "A1"
                                               << vazia();
    // Only the first cell gives its address, C2; the next two count on from it to D2 and E2.
    QTest::newRow("cells without r follow the one before")
        << QByteArray("<row r=\"2\"><c r=\"C2\"><v>3</v></c><c><v>4</v></c><c t=\"inlineStr\"><is><t>E</t></is></c></row>")
        << "E2" << texto("E");
    QTest::newRow("first cell without r is column A")
        << QByteArray("<row r=\"2\"><c><v>1</v></c><c><v>2</v></c></row>") << "B2" << numero(2);
    // The count goes on from the number in r, not from how many rows were read: after row 5 comes
    // 6, though it is the second <row>.
    QTest::newRow("rows without r follow the one before")
        << QByteArray("<row r=\"5\"><c r=\"A5\"><v>5</v></c></row><row><c><v>6</v></c></row>") << "A6" << numero(6);
    QTest::newRow("first row without r is row 1") << QByteArray("<row><c><v>1</v></c></row>") << "A1" << numero(1);
    QTest::newRow("missing row in between")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"9\"><c r=\"A9\"><v>9</v></c></row>") << "A5"
        << vazia();
    // The foreign element holds a cell that also calls itself A1, with 99. The whole element must
    // be skipped with what is inside it; looking for <c> at any depth would find the wrong value
    // first. <extLst> does the same after the value.
    QTest::newRow("unknown elements skipped")
        << QByteArray("<row r=\"1\"><x:ext xmlns:x=\"urn:x\"><c r=\"A1\"><v>99</v></c></x:ext>"
                      "<c r=\"A1\"><v>1</v><extLst/></c></row>")
        << "A1" << numero(1);
}

void TstWorkbookReader::formasEscritasAMao()
{
    QFETCH(QByteArray, dados);
    QFETCH(QString, endereco);
    QFETCH(CelulaPlanilha, esperada);
    // The shared strings go into the package for all rows, including those whose cells do not
    // refer to them.
    WorkbookReader leitor(xlsx(QStringLiteral("mao.xlsx"), pacoteXlsx({planilhaXml(dados)}, kTextos)));
    leitor.selecionarPlanilha(1);
    COMPARAR_CELULA(leitor.celula(endereco), esperada);
}

// Sheet numbers follow the workbook's <sheets> list, not the part files' names; chart
// sheets are not worksheets and do not take a number.
void TstWorkbookReader::planilhasNaOrdemDaPastaDeTrabalho()
{
    auto uma = [](int n) {
        return planilhaXml("<row r=\"1\"><c r=\"A1\"><v>" + QByteArray::number(n) + "</v></c></row>");
    };
    // The first sheet lands in sheet3.xml with 30, the second in sheet1.xml with 10 and the third
    // in sheet2.xml with 20. Read in the order of the part names they would come out as 10, 20,
    // 30.
    Partes partes = pacoteXlsx({uma(30), uma(10), uma(20)}, {}, {3, 1, 2});
    // A chart sheet listed second.
    for (auto &[nome, conteudo] : partes) {
        // The pair is bound by reference, so the change goes into `partes` itself. The text
        // searched for must match what pacoteXlsx writes to the letter, since replace() leaves the
        // content alone when it finds nothing.
        if (nome == QLatin1String("xl/workbook.xml"))
            conteudo.replace("<sheet name=\"Plan2\"", "<sheet name=\"Grafico\" sheetId=\"9\" r:id=\"rId9\"/><sheet name=\"Plan2\"");
        // The type of the relationship is what tells a chart sheet from a worksheet. No part is
        // added for its target, so the reader has to pass over it without needing its content.
        if (nome == QLatin1String("xl/_rels/workbook.xml.rels"))
            conteudo.replace("</Relationships>",
                             "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                             "relationships/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>");
    }
    WorkbookReader leitor(xlsx(QStringLiteral("ordem.xlsx"), partes));
    // The workbook now lists four sheets and three of them count; Plan2 keeps number 2 although
    // the chart sheet stands before it.
    QCOMPARE(leitor.quantidadePlanilhas(), 3);
    for (int n = 1; n <= 3; ++n) {
        leitor.selecionarPlanilha(n);
        COMPARAR_CELULA(leitor.celula(QStringLiteral("A1")), numero(n == 1 ? 30 : n == 2 ? 10 : 20));
    }
}

// The import's walk: each row's cells in any order, the code cell again, the next row; a
// row above the ones passed starts the sheet again and still reads right.
void TstWorkbookReader::linhasLidasParaFrenteEDeNovo()
{
    QByteArray dados;
    // Rows 2 to 400, the even ones only, each with a number in A and an inline text in C. Column B
    // and the odd rows are left out of the XML, so the walk meets gaps of both kinds.
    for (int l = 2; l <= 400; l += 2)
        dados += "<row r=\"" + QByteArray::number(l) + "\"><c r=\"A" + QByteArray::number(l) + "\"><v>"
                 + QByteArray::number(l) + "</v></c><c r=\"C" + QByteArray::number(l) + "\" t=\"inlineStr\"><is><t>L"
                 + QByteArray::number(l) + "</t></is></c></row>";
    WorkbookReader leitor(xlsx(QStringLiteral("linhas.xlsx"), pacoteXlsx({planilhaXml(dados)})));
    leitor.selecionarPlanilha(1);
    // Goes two rows past the last one with data. Column 3 is asked for before 2 and 1, so the
    // cells of the current row must stay available after a later one was read.
    for (int l = 1; l <= 402; ++l) {
        const bool temDados = l % 2 == 0 && l <= 400;
        COMPARAR_CELULA(leitor.celula(l, 3), temDados ? texto(QStringLiteral("L%1").arg(l)) : vazia());
        COMPARAR_CELULA(leitor.celula(l, 2), vazia());
        COMPARAR_CELULA(leitor.celula(l, 1), temDados ? numero(l) : vazia());
        COMPARAR_CELULA(leitor.celula(l, 1), temDados ? numero(l) : vazia());
    }
    // The walk ended at row 402, so this goes back. C9 then goes back one row more, to one that
    // does not exist, C398 jumps far ahead, and A2 returns nearly to the start.
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A10")), numero(10));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("C9")), vazia());
    COMPARAR_CELULA(leitor.celula(QStringLiteral("C398")), texto("L398"));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A2")), numero(2));
    // Selecting the sheet again starts it over too.
    leitor.selecionarPlanilha(1);
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A400")), numero(400));
    // Asked when the reader already stands on the last row: the count must be that of the whole
    // sheet and not of what is left ahead.
    QCOMPARE(leitor.linhasNaPlanilha(), 400);
}

// Row counts with and without a <dimension>. Without one the last row present counts, 17 here;
// with one its last row does, 250, even though the same data end at 17; a sheet with no rows gives
// 0.
void TstWorkbookReader::linhasNaPlanilhaSemDimensao()
{
    const QByteArray dados = "<row r=\"3\"><c r=\"A3\"><v>1</v></c></row><row r=\"17\"><c r=\"B17\"><v>2</v></c></row>";
    WorkbookReader leitor(xlsx(QStringLiteral("dim.xlsx"),
                               pacoteXlsx({planilhaXml(dados), planilhaXml(dados, "<dimension ref=\"A1:K250\"/>"),
                                           planilhaXml({})})));
    const QList<int> linhas = {17, 250, 0};
    for (int n = 1; n <= 3; ++n) {
        leitor.selecionarPlanilha(n);
        QCOMPARE(leitor.linhasNaPlanilha(), linhas[n - 1]);
    }
    // Counting rows and moving through the other sheets must not leave the first one at its end:
    // B17 is in its last row.
    leitor.selecionarPlanilha(1);
    COMPARAR_CELULA(leitor.celula(QStringLiteral("B17")), numero(2));
}

void TstWorkbookReader::xls()
{
    const QString c = caminho(QStringLiteral("antiga.xls"));
    // The same text stands in B2 and B3, so both cells must give it whether the string table holds
    // it once or twice. K3 stretches the sheet to 11 columns, which puts D2 inside its extent but
    // without a cell.
    QVERIFY(gravarXls(c, {{QStringLiteral("Lista"),
                           {{1, 1, QStringLiteral("Código")},
                            {1, 2, QStringLiteral("Empresa")},
                            {2, 1, 1234567.0},
                            {2, 2, QStringLiteral("LUÇENTRA")},
                            {2, 3, 12.5},
                            {3, 2, QStringLiteral("LUÇENTRA")},
                            {3, 11, -0.25}}},
                          {QStringLiteral("Outra"), {{5, 1, 7.0}}}}));
    WorkbookReader leitor(c);
    QCOMPARE(leitor.formato(), WorkbookReader::Formato::Xls);
    QCOMPARE(leitor.quantidadePlanilhas(), 2);
    leitor.selecionarPlanilha(1);
    QCOMPARE(leitor.linhasNaPlanilha(), 3);
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A1")), texto("Código"));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A2")), numero(1234567));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("B2")), texto("LUÇENTRA"));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("C2")), numero(12.5));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("B3")), texto("LUÇENTRA"));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("K3")), numero(-0.25));
    COMPARAR_CELULA(leitor.celula(QStringLiteral("D2")), vazia());
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A4")), vazia());
    // Outside the sheet in both directions: 3 rows by 11 columns hold data, and Z900 is column 26
    // of row 900. It reads as empty, as a gap inside the sheet does.
    COMPARAR_CELULA(leitor.celula(QStringLiteral("Z900")), vazia());
    leitor.selecionarPlanilha(2);
    COMPARAR_CELULA(leitor.celula(QStringLiteral("A5")), numero(7));
}

// A name's extension says nothing: each file is read by what it holds.
void TstWorkbookReader::formatoPeloConteudo()
{
    const QString xlsComoXlsx = caminho(QStringLiteral("na-verdade-xls.xlsx"));
    QVERIFY(gravarXls(xlsComoXlsx, {{QStringLiteral("P"), {{1, 1, 5.0}}}}));
    const QString xlsxComoXls = xlsx(QStringLiteral("na-verdade-xlsx.xls"),
                                     pacoteXlsx({planilhaXml("<row r=\"1\"><c r=\"A1\"><v>6</v></c></row>")}));
    // This reader is still open while the second one is opened and read below, so the two formats
    // are in use side by side in one process.
    WorkbookReader a(xlsComoXlsx);
    a.selecionarPlanilha(1);
    QCOMPARE(a.formato(), WorkbookReader::Formato::Xls);
    COMPARAR_CELULA(a.celula(QStringLiteral("A1")), numero(5));
    WorkbookReader b(xlsxComoXls);
    b.selecionarPlanilha(1);
    QCOMPARE(b.formato(), WorkbookReader::Formato::Xlsx);
    COMPARAR_CELULA(b.celula(QStringLiteral("A1")), numero(6));
}

// `conteudo` is either the bytes of the file or a word that erros() turns into a file. The words
// and prefixes must be spelled the same in both functions: one that erros() does not know is
// written out as plain text and gets the error of a file that is no workbook.
void TstWorkbookReader::erros_data()
{
    QTest::addColumn<QByteArray>("conteudo"); // the file's bytes
    QTest::addColumn<int>("planilha");
    QTest::addColumn<LimitesPlanilha>("limites");
    QTest::addColumn<QString>("mensagem"); // a fragment of the error's message

    // Files are built as zips in erros() from these sheet contents when `conteudo` starts
    // with "xlsx:"; other contents are written as they are.
    const LimitesPlanilha padrao;
    // erros() takes what follows the prefix as a complete sheet part, so the rows are wrapped
    // here.
    auto celulas = [](const QByteArray &linha) { return "xlsx:" + planilhaXml(linha); };

    QTest::newRow("text file") << QByteArray("Código;Empresa\n1234567;DUNMIR\n") << 1 << padrao
                               << "não é uma planilha do Excel";
    QTest::newRow("empty file") << QByteArray() << 1 << padrao << "não é uma planilha do Excel";
    QTest::newRow("zip cut short") << QByteArray("xlsx-cortado") << 1 << padrao << "danificada";
    QTest::newRow("zip without a workbook") << QByteArray("zip-sem-livro") << 1 << padrao << "falta a pasta de trabalho";
    QTest::newRow("sheet 0") << celulas("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>") << 0 << padrao
                             << "A planilha 0 não existe";
    QTest::newRow("sheet past the last") << celulas("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>") << 2 << padrao
                                         << "A planilha 2 não existe";
    QTest::newRow("XML cut short") << celulas("<row r=\"1\"><c r=\"A1\"><v>1</v></c>") << 1 << padrao << "XML inválido";
    QTest::newRow("XML malformed") << celulas("<row r=\"1\"><c r=\"A1\"><v>1</c></v></row>") << 1 << padrao
                                   << "XML inválido";
    // The table in kTextos has 4 texts, numbered 0 to 3, so 4 is the first index past its end.
    QTest::newRow("shared-string index out of range") << celulas("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>")
                                                      << 1 << padrao << "texto compartilhado 4, e a tabela tem 4";
    QTest::newRow("negative shared-string index") << celulas("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>")
                                                  << 1 << padrao << "texto compartilhado -1";
    // A decimal comma is refused whatever the language of the system, rather than read as 12 or
    // 125.
    QTest::newRow("not a number") << celulas("<row r=\"1\"><c r=\"A1\"><v>12,5</v></c></row>") << 1 << padrao
                                  << "número inválido \"12,5\" em A1";
    // Common number parsers accept "inf", so a check that the conversion succeeded is not enough
    // to refuse it.
    QTest::newRow("infinite number") << celulas("<row r=\"1\"><c r=\"A1\"><v>inf</v></c></row>") << 1 << padrao
                                     << "número inválido";
    QTest::newRow("unknown cell type") << celulas("<row r=\"1\"><c r=\"A1\" t=\"q\"><v>1</v></c></row>") << 1 << padrao
                                       << "tipo de célula desconhecido";
    QTest::newRow("rows out of order")
        << celulas("<row r=\"5\"><c><v>1</v></c></row><row r=\"3\"><c><v>1</v></c></row>") << 1 << padrao
        << "fora de ordem";
    QTest::newRow("column past XFD") << celulas("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>") << 1 << padrao
                                     << "referência de célula inválida";
    // XFD is column 16384, so the cell counted on from it would be 16385. Counting must meet the
    // same bound as a written address.
    QTest::newRow("cells without r past XFD")
        << celulas("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>") << 1 << padrao
        << "referência de célula inválida";
    // The elements are all closed in the right order, so only the depth can be the reason for the
    // refusal.
    QTest::newRow("deeply nested XML")
        << celulas("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + QByteArray("<x>").repeated(100000)
                   + QByteArray("</x>").repeated(100000))
        << 1 << padrao << "aninhados além de 64 níveis";
    QByteArray entidades = "<!ENTITY e0 \"xxxxxxxxxx\">";
    // e0 is 10 characters and each entity repeats the one before ten times: e1 gives 100, and e9,
    // the one the cell uses, 10 billion. The file itself stays under a kilobyte of definitions.
    for (int i = 1; i < 10; ++i)
        entidades += "<!ENTITY e" + QByteArray::number(i) + " \"" + ("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    QTest::newRow("entity expansion")
        << "xlsx:<?xml version=\"1.0\"?><!DOCTYPE worksheet [" + entidades
               + "]><worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&e9;</t></is></c></row>"
                 "</sheetData></worksheet>"
        << 1 << padrao << "XML inválido";

    // Low bounds, so that small files can pass them: 1 MiB for a sheet and for the shared strings,
    // 1000 characters for a cell and 5000 for the texts of a row.
    LimitesPlanilha pequenos;
    pequenos.bytesPlanilha = 1 << 20;
    pequenos.bytesTextos = 1 << 20;
    pequenos.caracteresCelula = 1000;
    pequenos.caracteresLinha = 5000;
    QTest::newRow("zip bomb in a sheet") << QByteArray("bomba-planilha") << 1 << pequenos << "grande demais";
    // Within the sheet's bound, but one run of blanks the XML reader would hold whole.
    QTest::newRow("zip bomb in one XML token") << QByteArray("bomba-planilha") << 1 << padrao << "sem terminar";
    // One entry takes 17 bytes and is repeated 1048576 times, about 17 MiB against the bound of 1
    // MiB.
    QTest::newRow("zip bomb in the shared strings") << QByteArray("bomba-textos") << 1 << pequenos << "grande demais";
    QTest::newRow("cell text too long")
        << celulas("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(1001, 'x') + "</t></is></c></row>")
        << 1 << pequenos << "mais de 1000 caracteres";
    // Each text has 999 characters and fits the bound of a cell. Five make 4995 and still fit the
    // row; the sixth brings it to 5994, over 5000.
    QByteArray largos;
    for (int i = 0; i < 6; ++i)
        largos += "<c t=\"inlineStr\"><is><t>" + QByteArray(999, 'x') + "</t></is></c>";
    QTest::newRow("row texts too long") << celulas("<row r=\"1\">" + largos + "</row>") << 1 << pequenos
                                        << "textos demais";
    // A sheet whose relationship names a part that is no worksheet reads no rows from it.
    QTest::newRow("sheet pointing at the relationships part") << QByteArray("alvo:_rels/workbook.xml.rels") << 1 << padrao
                                                              << "não é uma planilha";
    QTest::newRow("sheet pointing at the workbook") << QByteArray("alvo:workbook.xml") << 1 << padrao
                                                    << "não é uma planilha";
    QTest::newRow("worksheet without its data")
        << QByteArray("xlsx:<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>") << 1
        << padrao << "sem os dados das linhas";
    QByteArray atributos;
    // The names differ, a0 to a79999, because a repeated attribute would make the XML malformed
    // and bring another error than the one expected.
    for (int i = 0; i < 80000; ++i)
        atributos += " a" + QByteArray::number(i) + "=\"1\"";
    QTest::newRow("row with too many attributes") << celulas("<row r=\"1\"" + atributos + "><c r=\"A1\"><v>1</v></c></row>")
                                                 << 1 << padrao << "mais de 256 atributos";
    QTest::newRow("xls cut short") << QByteArray("xls-cortado") << 1 << padrao << "danificada";
    // Two cells whose dimensions claim 65536 rows by 256 columns.
    // Files on which FreeXL itself reads outside its memory or sets aside gigabytes (found
    // by fuzzing): refused by the check of their structure, and were one to pass it, the
    // library's crash would stay in the child process that runs it.
    QTest::newRow("xls that crashes FreeXL") << QByteArray("arquivo:planilha/achado-freexl-leitura-invalida.xls") << 1
                                             << padrao << "danificada";
    QTest::newRow("xls whose mini stream claims 4 GB")
        << QByteArray("arquivo:planilha/achado-tamanho-enorme-abb805.xls") << 1 << padrao << "danificada";
    // The .xls error names the place by row and column numbers, where the .xlsx one above gives
    // the address A1.
    QTest::newRow("xls number not finite") << QByteArray("xls-nan") << 1 << padrao << "número inválido na linha 2, coluna 1";
    // 65536 rows by 256 columns are 16777216 positions for two stored cells: the refusal must come
    // from the extent declared, not from the cells present.
    QTest::newRow("xls claiming a huge sheet") << QByteArray("xls-enorme") << 1 << padrao << "declaram mais de";
}

// Brings the row's content to disk as ruim.xlsx, then takes the reader through every step and
// expects one of them to fail with the message. Some branches write the package themselves; the
// others only replace `conteudo`, which is written further down.
void TstWorkbookReader::erros()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(int, planilha);
    QFETCH(LimitesPlanilha, limites);
    QFETCH(QString, mensagem);

    const QString c = caminho(QStringLiteral("ruim.xlsx"));
    const QByteArray umaCelula = planilhaXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    if (conteudo.startsWith("xlsx:")) {
        // Drops the five characters of the prefix. The string table goes along so that the rows on
        // indexes out of range have a table of known size to miss.
        xlsx(QStringLiteral("ruim.xlsx"), pacoteXlsx({conteudo.mid(5)}, kTextos));
    } else if (conteudo == "xlsx-cortado") {
        // Written under another name so that ruim.xlsx does not exist yet and the shortened bytes
        // get written below.
        xlsx(QStringLiteral("inteiro.xlsx"), pacoteXlsx({umaCelula}));
        QFile f(caminho(QStringLiteral("inteiro.xlsx")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A zip keeps its directory at the end, so the first half still begins like a zip but has
        // lost the list of its parts.
        conteudo = f.readAll().left(f.size() / 2);
    } else if (conteudo == "zip-sem-livro") {
        xlsx(QStringLiteral("ruim.xlsx"), {{QStringLiteral("leiame.txt"), "nada"}});
    } else if (conteudo == "bomba-planilha") {
        // A few kilobytes that inflate to 16 MB of blanks between rows.
        xlsx(QStringLiteral("ruim.xlsx"),
             pacoteXlsx({planilhaXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + QByteArray(16 << 20, ' '))}));
    } else if (conteudo == "bomba-textos") {
        // The only cell is a number and refers to no shared string; the table itself must be what
        // is refused.
        xlsx(QStringLiteral("ruim.xlsx"),
             pacoteXlsx({umaCelula}, "<sst>" + QByteArray("<si><t>x</t></si>").repeated(1 << 20) + "</sst>"));
    } else if (conteudo.startsWith("alvo:")) {
        Partes partes = pacoteXlsx({umaCelula});
        // Targets in this part are relative to xl/, so "workbook.xml" makes the sheet point at the
        // workbook's own part.
        for (auto &p : partes)
            if (p.first == QLatin1String("xl/_rels/workbook.xml.rels"))
                p.second.replace("worksheets/sheet1.xml", conteudo.mid(5));
        xlsx(QStringLiteral("ruim.xlsx"), partes);
    } else if (conteudo == "xls-cortado") {
        // The header of a compound file takes 512 bytes, so 700 keep it whole and leave 188 bytes
        // of what follows: enough to be recognized as .xls, not enough to be read.
        conteudo = conteudoXls({{QStringLiteral("P"), {{1, 1, 1.0}}}}).left(700);
    } else if (conteudo.startsWith("arquivo:")) {
        // CORPUS_FUZZ must be a string literal given by the build, since the compiler joins it to
        // the "/" here. The rest of the path follows the eight characters of the prefix.
        QFile f(QStringLiteral(CORPUS_FUZZ "/") + QString::fromUtf8(conteudo.mid(8)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        conteudo = f.readAll();
    } else if (conteudo == "xls-nan") {
        conteudo = conteudoXls({{QStringLiteral("P"), {{1, 1, 1.0}, {2, 1, qQNaN()}}}});
    } else if (conteudo == "xls-enorme") {
        conteudo = conteudoXls({{QStringLiteral("P"), {{1, 1, 1.0}, {65536, 256, 2.0}}}});
    }
    // True for the contents that are bytes already and for those replaced above; a package written
    // as ruim.xlsx must not be overwritten by the word that named it.
    if (!QFile::exists(c)) {
        // The file is closed when this block ends, so all its bytes are on disk before the reader
        // opens it.
        QFile f(c);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // The error may come from opening the file, from choosing the sheet, from counting rows or
    // from reading cells; the test does not ask which. Rows 1 to 3 are read because some faults
    // lie past the first cell, such as the number in row 2 of the "xls-nan" file.
    try {
        WorkbookReader leitor(c, limites);
        leitor.selecionarPlanilha(planilha);
        leitor.linhasNaPlanilha();
        for (int l = 1; l <= 3; ++l)
            for (int col = 1; col <= 3; ++col)
                leitor.celula(l, col);
        // Reached when nothing threw, and leaves the function with a failure. An exception of
        // another type is not caught below and fails the test too: a broken file must give an
        // EPlanilhaError.
        QFAIL("no error");
    } catch (const EPlanilhaError &e) {
        QVERIFY2(e.mensagem().contains(mensagem), qPrintable(e.mensagem()));
    }
}

QTEST_GUILESS_MAIN(TstWorkbookReader)
#include "tst_workbookreader.moc"
