// Writes the fuzz targets' seed corpus (tests/fuzz/corpus, kept in the repository):
//   cmake --build build --target gerar_corpus_fuzz && build/tests/fuzz/gerar_corpus_fuzz tests/fuzz/corpus
// Every seed is made here, from the shapes the readers meet.
#include "batch/arquivolista.h"
#include "batch/listalote.h"
#include "planilhasteste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>

using namespace planilhasteste;

namespace {

// Corpus folder, set by main before any generator runs; gravar resolves every seed path against
// it.
QDir raiz;

void gravar(const char *alvo, const QString &nome, const QByteArray &dados)
{
    // Creates the target's folder when needed and succeeds if it exists. A seed of the same name
    // is overwritten; files under other names stay.
    raiz.mkpath(QString::fromLatin1(alvo));
    QFile f(raiz.filePath(QString::fromLatin1(alvo) + QLatin1Char('/') + nome));
    // A short write counts as a failure too, so a truncated seed does not pass unnoticed.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size()) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Seeds of the INI target: three lines (section, key, value to write), then the file.
void inifile()
{
    // Mixes CRLF endings, blanks around '=' and after a value, and an empty line, so a write has
    // untouched text to preserve.
    const QByteArray arquivo1 = "[Conexao]\r\nServidor=127.0.0.1\r\nBanco = /dados/loja.fdb \r\n\r\n[Outra]\r\nchave=1\r\n";
    // Section and key differ from the file in case alone, so the write must find the existing
    // "Banco".
    gravar("inifile", "escreve-existente", "conexao\nBANCO\n/dados/nova.fdb\n" + arquivo1);
    gravar("inifile", "escreve-nova-secao", "Colunas\nCodigo\nA\n" + arquivo1);
    gravar("inifile", "comentarios", "s\nk\nv\n; comentário\n[s]\n;k=0\nk=1\n[S]\nk=2\n");
    // Section A appears twice, as [A] and [a], and x exists just in the second, while [B] has an x
    // that must keep its value 2.
    gravar("inifile", "secao-repetida", "A\nx\n9\n[A]\ny=1\n[B]\nx=2\n[a]\nx=3\n");
    gravar("inifile", "acentos", "Preços\nÁrea\nçã\n[Preços]\nÁrea=antigo\n");
    // An empty value and nothing after the three lines, so the write starts from an empty file.
    gravar("inifile", "vazio", "s\nk\n\n");
    gravar("inifile", "linhas-estranhas", "s\nk\nv\n[sem fim\n=sem chave\n  [ s ]  \n k =  v  \nsem igual\n\r\n\r");
}

void formatonumero()
{
    const char *textos[] = {"1.234,56", "-3", "12.5", "", "-", "0,005", "1.234.567,891", "99999999999999",
                            "abc", "1e5", " 7 ", "2,675", "-0,00", "1,2,3", "12.345.6"};
    int i = 0;
    // Numbers follow the array order, texto-00 to texto-14; inserting a text in the middle renames
    // the seeds after it.
    for (const char *t : textos)
        gravar("formatonumero", QStringLiteral("texto-%1").arg(i++, 2, 10, QLatin1Char('0')), t);
    const double numeros[] = {2.675, 1.005, -1234.5, 0.1, 1e14, 999.995, 5e-324};
    i = 0;
    for (double v : numeros) {
        // Nine bytes is the least the target reads as a number: eight for the double in the
        // machine's byte order, one for the options.
        QByteArray b(9, '\0');
        std::memcpy(b.data(), &v, sizeof v);
        // The top bit asks for thousands. The target takes the whole byte modulo 5 for the
        // decimals, so i = 2 gives 2 decimals, while i = 1 gives byte 129 and therefore 4.
        b[8] = char(i % 5 | (i % 2 ? 0x80 : 0));
        gravar("formatonumero", QStringLiteral("numero-%1").arg(i++, 2, 10, QLatin1Char('0')), b);
    }
}

void planilha(const QString &temp)
{
    // The library writes to a path, so the workbook is made in the temporary folder and read back
    // as bytes.
    const QString x = temp + QStringLiteral("/x.xlsx");
    lxw_workbook *livro = workbook_new(QFile::encodeName(x).constData());
    lxw_worksheet *f = workbook_add_worksheet(livro, nullptr);
    worksheet_write_string(f, 0, 0, "Código", nullptr);
    worksheet_write_string(f, 0, 1, "Empresa", nullptr);
    for (int l = 1; l <= 5; ++l) {
        worksheet_write_number(f, lxw_row_t(l), 0, 1000000 + l, nullptr);
        worksheet_write_string(f, lxw_row_t(l), 1, l % 2 ? "DUNMIR" : "TARMELO", nullptr);
        worksheet_write_number(f, lxw_row_t(l), 2, 9.99 * l, nullptr);
        // The formula is stored with a ready result, 19.98, which is what a reader that does not
        // calculate can return.
        worksheet_write_formula_num(f, lxw_row_t(l), 3, "=C2*2", nullptr, 19.98);
        worksheet_write_boolean(f, lxw_row_t(l), 4, l % 2, nullptr);
    }
    workbook_add_worksheet(livro, nullptr);
    // Closing is what writes the file, so it must come before ler(x).
    workbook_close(livro);
    gravar("planilha", "xlsxwriter.xlsx", ler(x));

    // Three shared texts: index 0 is plain, 1 is split into the runs B and C, and 2 carries a
    // phonetic reading beside its D.
    const QByteArray textos = "<sst><si><t>A</t></si><si><r><t>B</t></r><r><t>C</t></r></si>"
                              "<si><t>D</t><rPh><t>d</t></rPh></si></sst>";
    // Cells with and without references, so positions must be counted where r is absent, then a
    // jump from the second row to row 9. L9 has a formula but no stored value.
    const QByteArray dados =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><t>E</t></is></c></row>"
        "<row><c><v>1.5E+3</v></c><c t=\"b\"><v>1</v></c><c t=\"str\"><f>A1</f><v>x</v></c><c t=\"e\"><v>#N/A</v></c></row>"
        "<row r=\"9\"><c r=\"K9\" t=\"inlineStr\"><is><r><t>F</t></r><rPh><t>f</t></rPh></is></c><c r=\"L9\"><f>1</f></c></row>";
    struct Caso {
        const char *nome;
        Partes partes;
    };
    // The odd packages: index 7 where the shared texts end at 2, elements nested 70 deep, and a
    // zip with no workbook inside.
    const Caso casos[] = {
        {"formas.xlsx", pacoteXlsx({planilhaXml(dados, "<dimension ref=\"A1:L9\"/>")}, textos)},
        {"ordem.xlsx", pacoteXlsx({planilhaXml("<row><c><v>3</v></c></row>"), planilhaXml("<row><c><v>1</v></c></row>")},
                                  {}, {2, 1})},
        {"indice-fora.xlsx", pacoteXlsx({planilhaXml("<row><c t=\"s\"><v>7</v></c></row>")}, textos)},
        {"aninhado.xlsx", pacoteXlsx({planilhaXml(QByteArray("<x>").repeated(70) + QByteArray("</x>").repeated(70))})},
        {"sem-livro.xlsx", {{QStringLiteral("a.txt"), "a"}}},
    };
    for (const Caso &c : casos) {
        const QString caminho = temp + QLatin1Char('/') + QString::fromLatin1(c.nome);
        gravarZip(caminho, c.partes);
        gravar("planilha", QString::fromLatin1(c.nome), ler(caminho));
    }
    gravar("planilha", "antiga.xls",
           conteudoXls({{QStringLiteral("Lista"),
                         {{1, 1, QStringLiteral("Código")}, {2, 1, 1234567.0}, {2, 2, QStringLiteral("LUÇENTRA")}, {3, 3, 2.5}}},
                        {QStringLiteral("Dois"), {{1, 1, 1.0}}}}));
    // The target saves every input as fuzz.planilha, so the extension given here never reaches the
    // reader; it sees the content alone.
    gravar("planilha", "texto.csv", "Código;Empresa\n1234567;DUNMIR\n");
}

// Seeds of the list file target: lists the module writes, and the shapes it reads besides.
void arquivolista(const QString &temp)
{
    ListaLote lista;
    int l = lista.acrescentar();
    lista.definir(l, Lote::Codigo, 1010101);
    // The quote, ampersand and angle brackets must be escaped in the XML to come back unchanged.
    lista.definir(l, Lote::Produto, QStringLiteral("PARAFUSO SEXTAVADO 1/4\" AÇO & <ZINCADO>"));
    lista.definir(l, Lote::Valor, 45.9);
    // Equal to 0.0 under ==, so only the target's bitwise comparison notices a lost sign.
    lista.definir(l, Lote::Perc, -0.0);
    // This sum is 0.30000000000000004, not 0.3; writing too few digits would change its bits.
    lista.definir(l, Lote::NovoPreco1, 0.1 + 0.2);
    lista.definir(l, Lote::Calculado, QStringLiteral("SIM"));
    lista.definir(l, Lote::Flag1, 1);
    l = lista.acrescentar();
    lista.definir(l, Lote::Codigo, 1010202);
    lista.definir(l, Lote::CodRef, 1010101);
    lista.definir(l, Lote::Lucro, 5e-324);
    // XML turns a raw line break or tab inside an attribute into a space, so these survive only as
    // character references.
    lista.definir(l, Lote::Obs, QStringLiteral("linha\r\nquebrada\tcom tab"));
    // An item with no field set, to check that empties come back as empties.
    lista.acrescentar();
    const QString caminho = temp + QStringLiteral("/CalcTemp.xml");
    ArquivoLista::gravar(lista, caminho, {{QStringLiteral("Simulacao"), QStringLiteral("S")},
                                          {QStringLiteral("CalculadoAntes"), QStringLiteral("S-N")}});
    gravar("arquivolista", "gravada.xml", ler(caminho));
    ArquivoLista::gravar(ListaLote(), caminho);
    gravar("arquivolista", "vazia.xml", ler(caminho));
    // Written by hand for what gravar may not produce: a field name in capitals, an extra field,
    // blanks around a number, and a row using Obs without declaring it.
    gravar("arquivolista", "formas.xml",
           "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
           "<FIELD attrname=\"Codigo\" fieldtype=\"i4\"/><FIELD attrname=\"VALOR\" fieldtype=\"r8\"/>"
           "<FIELD attrname=\"Outro\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS><PARAMS LCID=\"1046\"/></METADATA>"
           "<ROWDATA><ROW RowState=\"4\" Codigo=\" 7 \" VALOR=\"1e308\" Outro=\"x\"/><ROW Obs=\"&#233;\"/></ROWDATA>"
           "</DATAPACKET>");
    // Codigo is declared r8 here, against i4 in the seed above.
    gravar("arquivolista", "tipo-trocado.xml",
           "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"Codigo\" fieldtype=\"r8\"/></FIELDS></METADATA>"
           "<ROWDATA/></DATAPACKET>");
}

// Seeds of the script target: every command of the scripted sessions, on the worksheet
// and in the batch window, with the lines that fail among them.
void roteiro()
{
    gravar("roteiro", "planilha",
           "# a worksheet without a database\n"
           "loja DUNMIR\nfoco eCodigo\ndigitar 1010101\ntecla Enter\ntecla F5\ntecla F6\ntecla Tab\ntecla ShiftTab\n"
           "foco VlCalculado1\ndigitar 45,90\ntecla Backspace\ntecla Esc\nfoco?\nclicar chCalculado\n"
           "responder sim\nresponder nao\nclicar btGravar\nmostrar janela eCodigo VlCalculado1 eCusto lblProduto\n"
           "dialogos\neco fim\n");
    // Answers are given before the click that needs them. The target cuts scripts at 40 lines of
    // 200 characters, so a longer seed would lose its end; this one has 30.
    gravar("roteiro", "lote",
           "responder modal roteiro\nclicar Button5\nclicar Button8\ndigitar 1010101\ntecla Enter\ndigitar 1010202\n"
           "tecla Enter\ntecla Esc\nfoco TFrmLote.DBGrid1[1].NovoPreco1\ndigitar 45,90\ntecla Enter\n"
           "foco DBGrid1[2].Flag1\ndigitar 1\ntecla Enter\nmostrar TFrmLote.DBGrid1 DBGrid1[1] DBGrid1[2].Flag1 eQtd\n"
           "responder arquivo CalcTemp.xml\nclicar Button3\nclicar Button2\nresponder arquivo CalcTemp.xml\n"
           "clicar Button4\nclicar btFiltro\nclicar Filtrarnocalculado1\nresponder arquivo lista.xlsx\nclicar Button1\n"
           "responder sim\nresponder modal roteiro\nclicar btCalcular\nmostrar DBGrid1\nfechar\ndialogos\n");
    gravar("roteiro", "modais",
           "responder modal ok\nresponder modal cancelar\nclicar Button5\nclicar Button5\n"
           "responder modal roteiro\nclicar FrmLote.Button5\nescolher eRegra50 Preço Anterior\ncapturar tela.png\n"
           "fechar\nfechar\nescolher eLojas NINGUEM\n");
    // Missing arguments, unknown names, row 0, and a row number too large for 32 bits, with blank
    // and bare comment lines between. The script must still reach its end.
    gravar("roteiro", "erros",
           "desconhecido\nfoco\nfoco NaoExiste\nfoco DBGrid1[0].Codigo\nfoco DBGrid1[99999999999].X\ntecla F13\n"
           "responder talvez\nresponder arquivo\nresponder modal\nmostrar\nmostrar X.Y.Z\nclicar []\ndigitar\n"
           "escolher\n\t  \n#\neco\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <pasta do corpus>\n", argv[0]);
        return 2;
    }
    raiz = QDir(QString::fromLocal8Bit(argv[1]));
    // Holds the intermediate files and is removed when main returns; by then their bytes are
    // already in the corpus.
    QTemporaryDir temp;
    inifile();
    formatonumero();
    planilha(temp.path());
    arquivolista(temp.path());
    roteiro();
    return 0;
}
