// The workbook reader alone on the import's walk over a 10,000-row workbook, beside the
// floor of `unzip -p` of the sheet piped through a streaming XML parse, and the reader's
// peak memory. See README.md.
#include "common/erros.h"
#include "common/workbookreader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <xlsxwriter.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLinhas = 10000;
constexpr int kColunas = 16; // code, store, six prices, six flags, class letter, note

// A workbook shaped like the ones the import reads: a header row, then per row a code
// (number), a store (shared text), six prices, six S/N flags, a class letter and a note.
void gravarPlanilha(const QString &caminho)
{
    const char *lojas[] = {"DUNMIR", "KALVERIN", "LUÇENTRA", "FERVANTO"};
    lxw_workbook *livro = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    const char *rotulos[kColunas] = {"Código", "Empresa", "P1", "P2", "P3", "P4", "P5", "P6",
                                     "F1", "F2", "F3", "F4", "F5", "F6", "ABC", "OBS"};
    for (int c = 0; c < kColunas; ++c)
        worksheet_write_string(folha, 0, lxw_col_t(c), rotulos[c], nullptr);
    for (int l = 1; l <= kLinhas; ++l) {
        worksheet_write_number(folha, lxw_row_t(l), 0, 1000000 + l, nullptr);
        worksheet_write_string(folha, lxw_row_t(l), 1, lojas[l % 4], nullptr);
        for (int p = 0; p < 6; ++p)
            worksheet_write_number(folha, lxw_row_t(l), lxw_col_t(2 + p), 10.0 + l * 0.01 + p, nullptr);
        for (int f = 0; f < 6; ++f)
            worksheet_write_string(folha, lxw_row_t(l), lxw_col_t(8 + f), (l + f) % 3 ? "S" : "N", nullptr);
        worksheet_write_string(folha, lxw_row_t(l), 14, "A", nullptr);
        worksheet_write_string(folha, lxw_row_t(l), 15, QByteArray("obs ").append(QByteArray::number(l)).constData(),
                               nullptr);
    }
    if (workbook_close(livro) != LXW_NO_ERROR) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(caminho));
        std::exit(1);
    }
}

QString letras(int coluna)
{
    QString s;
    for (int c = coluna; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// The import's walk: from the row after the header, every cell of the row by address,
// then the code cell again, until the first blank code cell. Returns the rows read.
int lerComoAImportacao(const QString &caminho)
{
    std::vector<QString> colunas;
    for (int c = 1; c <= kColunas; ++c)
        colunas.push_back(letras(c));
    WorkbookReader leitor(caminho);
    leitor.selecionarPlanilha(1);
    const int total = leitor.linhasNaPlanilha();
    int linha = 1, lidas = 0;
    double soma = 0;
    for (;;) {
        ++linha;
        const QString numero = QString::number(linha);
        for (const QString &c : colunas) {
            const CelulaPlanilha v = leitor.celula(c + numero);
            soma += v.numero + v.texto.size();
        }
        ++lidas;
        const CelulaPlanilha codigo = leitor.celula(colunas[0] + numero);
        if (codigo.vazia())
            break;
    }
    if (soma == 0 || total < lidas - 1)
        std::fprintf(stderr, "leitura inesperada\n");
    return lidas;
}

// The floor: the sheet's XML from stdin, every token read and nothing kept.
int analisarEntrada()
{
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly))
        return 1;
    QXmlStreamReader xml(&entrada);
    qint64 elementos = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elementos;
    if (xml.hasError()) {
        std::fprintf(stderr, "XML: %s\n", qPrintable(xml.errorString()));
        return 1;
    }
    return elementos > 0 ? 0 : 1;
}

// Wall time of a shell command, in milliseconds.
double executar(const QByteArray &comando)
{
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/bash", "bash", "-c", comando.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::fprintf(stderr, "falhou: %s\n", comando.constData());
        std::exit(1);
    }
    return ms;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--xml"))
        return analisarEntrada();
    if (args.value(1) == QLatin1String("--ler")) {
        try {
            // Peak memory before and after the reading: what the reader itself adds.
            struct rusage antes {}, depois {};
            getrusage(RUSAGE_SELF, &antes);
            const bool certo = lerComoAImportacao(args.value(2)) == kLinhas + 1;
            getrusage(RUSAGE_SELF, &depois);
            if (args.value(3) == QLatin1String("--memoria"))
                std::printf("%ld %ld\n", antes.ru_maxrss, depois.ru_maxrss);
            return certo ? 0 : 1;
        } catch (const ErroModulo &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
            return 1;
        }
    }

    const int vezes = std::max(1, args.value(1, QStringLiteral("10")).toInt());
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("lista.xlsx"));
    gravarPlanilha(caminho);
    std::printf("planilha de %d linhas x %d colunas: %lld bytes\n", kLinhas, kColunas,
                static_cast<long long>(QFile(caminho).size()));

    const QByteArray eu = QFile::encodeName(app.applicationFilePath());
    const QByteArray arquivo = QFile::encodeName(caminho);
    const QByteArray leitura = "'" + eu + "' --ler '" + arquivo + "'";
    const QByteArray piso = "unzip -p '" + arquivo + "' xl/worksheets/sheet1.xml | '" + eu + "' --xml";

    // Both sides start a process, so each pays the same start-up; one warm-up run each.
    executar(leitura);
    executar(piso);
    std::vector<double> modulo, chao;
    for (int i = 0; i < vezes; ++i) {
        modulo.push_back(executar(leitura));
        chao.push_back(executar(piso));
    }
    long antes = 0, depois = 0;
    if (FILE *f = popen((leitura + " --memoria").constData(), "r")) {
        if (std::fscanf(f, "%ld %ld", &antes, &depois) != 2)
            antes = depois = 0;
        pclose(f);
    }

    const double m = mediana(modulo), p = mediana(chao);
    std::printf("leitura de %d linhas (reader): module %.1f ms, floor %.1f ms, ratio %.2f\n", kLinhas, m, p, m / p);
    std::printf("por linha (reader): %.2f us\n", m * 1000.0 / kLinhas);
    std::printf("memória de pico (reader): %ld kB no processo, %ld kB antes da leitura, a leitura acrescenta %ld kB\n",
                depois, antes, depois - antes);
    return 0;
}
