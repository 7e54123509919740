// Writes the fuzz targets' seed corpus (tests/fuzz/corpus, kept in the repository):
//   cmake --build build --target gerar_corpus_fuzz && build/tests/fuzz/gerar_corpus_fuzz tests/fuzz/corpus
// Every seed is made here, from the shapes the readers meet.
#include "planilhasteste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>

using namespace planilhasteste;

namespace {

QDir raiz;

void gravar(const char *alvo, const QString &nome, const QByteArray &dados)
{
    raiz.mkpath(QString::fromLatin1(alvo));
    QFile f(raiz.filePath(QString::fromLatin1(alvo) + QLatin1Char('/') + nome));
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
    const QByteArray arquivo1 = "[Conexao]\r\nServidor=127.0.0.1\r\nBanco = /dados/loja.fdb \r\n\r\n[Outra]\r\nchave=1\r\n";
    gravar("inifile", "escreve-existente", "conexao\nBANCO\n/dados/nova.fdb\n" + arquivo1);
    gravar("inifile", "escreve-nova-secao", "Colunas\nCodigo\nA\n" + arquivo1);
    gravar("inifile", "comentarios", "s\nk\nv\n; comentário\n[s]\n;k=0\nk=1\n[S]\nk=2\n");
    gravar("inifile", "secao-repetida", "A\nx\n9\n[A]\ny=1\n[B]\nx=2\n[a]\nx=3\n");
    gravar("inifile", "acentos", "Preços\nÁrea\nçã\n[Preços]\nÁrea=antigo\n");
    gravar("inifile", "vazio", "s\nk\n\n");
    gravar("inifile", "linhas-estranhas", "s\nk\nv\n[sem fim\n=sem chave\n  [ s ]  \n k =  v  \nsem igual\n\r\n\r");
}

void formatonumero()
{
    const char *textos[] = {"1.234,56", "-3", "12.5", "", "-", "0,005", "1.234.567,891", "99999999999999",
                            "abc", "1e5", " 7 ", "2,675", "-0,00", "1,2,3", "12.345.6"};
    int i = 0;
    for (const char *t : textos)
        gravar("formatonumero", QStringLiteral("texto-%1").arg(i++, 2, 10, QLatin1Char('0')), t);
    const double numeros[] = {2.675, 1.005, -1234.5, 0.1, 1e14, 999.995, 5e-324};
    i = 0;
    for (double v : numeros) {
        QByteArray b(9, '\0');
        std::memcpy(b.data(), &v, sizeof v);
        b[8] = char(i % 5 | (i % 2 ? 0x80 : 0));
        gravar("formatonumero", QStringLiteral("numero-%1").arg(i++, 2, 10, QLatin1Char('0')), b);
    }
}

void planilha(const QString &temp)
{
    const QString x = temp + QStringLiteral("/x.xlsx");
    lxw_workbook *livro = workbook_new(QFile::encodeName(x).constData());
    lxw_worksheet *f = workbook_add_worksheet(livro, nullptr);
    worksheet_write_string(f, 0, 0, "Código", nullptr);
    worksheet_write_string(f, 0, 1, "Empresa", nullptr);
    for (int l = 1; l <= 5; ++l) {
        worksheet_write_number(f, lxw_row_t(l), 0, 1000000 + l, nullptr);
        worksheet_write_string(f, lxw_row_t(l), 1, l % 2 ? "DUNMIR" : "TARMELO", nullptr);
        worksheet_write_number(f, lxw_row_t(l), 2, 9.99 * l, nullptr);
        worksheet_write_formula_num(f, lxw_row_t(l), 3, "=C2*2", nullptr, 19.98);
        worksheet_write_boolean(f, lxw_row_t(l), 4, l % 2, nullptr);
    }
    workbook_add_worksheet(livro, nullptr);
    workbook_close(livro);
    gravar("planilha", "xlsxwriter.xlsx", ler(x));

    const QByteArray textos = "<sst><si><t>A</t></si><si><r><t>B</t></r><r><t>C</t></r></si>"
                              "<si><t>D</t><rPh><t>d</t></rPh></si></sst>";
    const QByteArray dados =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><t>E</t></is></c></row>"
        "<row><c><v>1.5E+3</v></c><c t=\"b\"><v>1</v></c><c t=\"str\"><f>A1</f><v>x</v></c><c t=\"e\"><v>#N/A</v></c></row>"
        "<row r=\"9\"><c r=\"K9\" t=\"inlineStr\"><is><r><t>F</t></r><rPh><t>f</t></rPh></is></c><c r=\"L9\"><f>1</f></c></row>";
    struct Caso {
        const char *nome;
        Partes partes;
    };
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
    gravar("planilha", "texto.csv", "Código;Empresa\n1234567;DUNMIR\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <pasta do corpus>\n", argv[0]);
        return 2;
    }
    raiz = QDir(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir temp;
    inifile();
    formatonumero();
    planilha(temp.path());
    return 0;
}
