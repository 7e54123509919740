// The workbook import of the batch window on a 10,000-row workbook against a store
// database shaped like the demo's (families of a regular product and two promotion
// members), reported per row:
//
//   import (<server|embedded>): module <ms> ms, floor <ms> ms, ratio <x.xx>
//
// module: ImportacaoPlanilha as "Importar Excel" runs it, the list filled. floor: the same
// cells read by the reader alone, plus the product statement run bare through the same
// driver on an attachment opened beforehand, prepared once, in one transaction. A '#' line
// gives the reader alone per row. On the Firebird server when FIREBIRD_TEST_HOST /
// FIREBIRD_TEST_USER / FIREBIRD_TEST_PASSWORD are set (it never starts or stops one), and
// in-process on a plain file.
//
//   bench_importacao [repetições]
#include "bancosteste.h"
#include "medicao.h"

#include "batch/importacaoplanilha.h"
#include "batch/listalote.h"
#include "common/workbookreader.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>
#include <xlsxwriter.h>

namespace {

using Medicao::Modo;
using Medicao::cronometrar;
using Medicao::mediana;

constexpr int Linhas = 10000;
constexpr int Familias = 2000;
const char *const Letras[] = {"A", "B", "C", "D", "E", "F", "G", "H"};


int referencia(int linha) { return 1000001 + linha % Familias; }

void preencherLoja(const QString &arquivo)
{
    BancoTeste db = BancosTeste::abrir(arquivo);
    db.transaction();
    for (int f = 0; f < Familias; ++f) {
        const int ref = 1000001 + f;
        BancosTeste::inserirProduto(db, ref, ref, {{"Nome", "PNEU"}, {"Dunmir1", 99.9}, {"Dunmir2", 102.9}});
        BancosTeste::inserirProduto(db, ref + 4000000, ref, {{"Dunmir1", 89.9}});
        BancosTeste::inserirProduto(db, ref + 6000000, ref, {{"Dunmir1", 79.9}});
        if (f % 4 == 0)
            BancosTeste::inserir(db, QStringLiteral("produtos_preco_minimo"), {{"produto", ref}, {"valor", 50.0}, {"valor2", 50.0}});
    }
    db.commit();
    BancosTeste::fechar(db);
}

// Code (number), store (text), NORMAL prices 1 and 2, the 50000 price 1 and its S/N,
// flag 1 and the class letter.
void gravarPlanilha(const QString &caminho)
{
    lxw_workbook *livro = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(folha, 0, lxw_col_t(c), Letras[c], nullptr);
    for (int l = 1; l <= Linhas; ++l) {
        worksheet_write_number(folha, lxw_row_t(l), 0, referencia(l), nullptr);
        worksheet_write_string(folha, lxw_row_t(l), 1, "FERVANTO", nullptr);
        worksheet_write_number(folha, lxw_row_t(l), 2, 100 + l % 50, nullptr);
        worksheet_write_number(folha, lxw_row_t(l), 3, 105 + l % 50, nullptr);
        worksheet_write_number(folha, lxw_row_t(l), 4, 90 + l % 50, nullptr);
        worksheet_write_string(folha, lxw_row_t(l), 5, l % 2 ? "S" : "N", nullptr);
        worksheet_write_string(folha, lxw_row_t(l), 6, "S", nullptr);
        worksheet_write_string(folha, lxw_row_t(l), 7, "a", nullptr);
    }
    if (workbook_close(livro) != LXW_NO_ERROR)
        throw std::runtime_error("planilha não gravada");
}

MapeamentoColunas mapeamento()
{
    MapeamentoColunas m;
    m.Cabecalho = 1;
    m.Aba = 1;
    m.Codigo = QStringLiteral("A");
    m.Empresa = QStringLiteral("B");
    m.Flag[0] = QStringLiteral("G");
    m.ABC = QStringLiteral("H");
    TTabela &n = m.Tabelas[TabNormal];
    n.Preco[0] = QStringLiteral("C");
    n.Preco[1] = QStringLiteral("D");
    n.TemPrecos = true;
    TTabela &t50 = m.Tabelas[Tab50];
    t50.Preco[0] = QStringLiteral("E");
    t50.EntraSaiTabela = QStringLiteral("F");
    t50.TemPrecos = t50.EntraTabela = true;
    return m;
}

// The reader's part of the import: every mapped cell of each row, then the code again.
void lerCelulas(const QString &planilha)
{
    WorkbookReader r(planilha);
    r.selecionarPlanilha(1);
    r.linhasNaPlanilha();
    double soma = 0;
    for (int linha = 2;; ++linha) {
        for (const char *l : Letras)
            soma += r.celula(QLatin1String(l) + QString::number(linha)).numero;
        if (r.celula(QStringLiteral("A") + QString::number(linha)).vazia())
            break;
    }
    if (soma < 0)
        std::puts("");
}

void medir(const Modo &m, const QString &arquivo, const QString &planilha, int repeticoes)
{
    const QString local = m.prefixo + arquivo;
    const MapeamentoColunas map = mapeamento();
    Conexao conexao(QStringLiteral("bench_importacao_%1").arg(QLatin1String(m.nome)));
    conexao.adicionarParametro(QStringLiteral("user_name=") + m.usuario);
    conexao.adicionarParametro(QStringLiteral("password=") + m.senha);
    conexao.adicionarParametro(QStringLiteral("lc_ctype=UTF8"));
    conexao.setLocal(local);
    conexao.conectar();
    ParConsulta consulta(conexao, QStringLiteral("Qry_Geral"));
    DialogosRoteiro dialogos;
    ListaLote lista;

    // The floor: the product statement for every row, prepared once, in one transaction.
    const QString sql = ImportacaoPlanilha::sqlProdutos(map);
    std::vector<Medicao::Instrucao> instrucoes;
    for (int l = 1; l <= Linhas + 1; ++l)
        instrucoes.push_back({local, sql, {{QStringLiteral("Codigo"), l <= Linhas ? referencia(l) : 0}}});
    Medicao::Piso chao(m);
    const auto piso = [&] { chao.executar(instrucoes); };
    piso();

    std::vector<double> modulo, pisoMs, leitor;
    int itens = 0;
    for (int i = 0; i < repeticoes; ++i) {
        modulo.push_back(cronometrar([&] {
            ImportacaoPlanilha imp(lista, consulta, dialogos, map);
            imp.LojaLote = QStringLiteral("FERVANTO");
            imp.importar(planilha);
        }));
        itens = lista.total();
        const double so = cronometrar([&] { lerCelulas(planilha); });
        leitor.push_back(so);
        pisoMs.push_back(so + cronometrar(piso));
    }
    if (itens != Linhas * 2)
        throw std::runtime_error("importação inesperada: " + std::to_string(itens) + " itens");
    for (auto *v : {&modulo, &pisoMs, &leitor})
        for (double &x : *v)
            x /= Linhas;
    Medicao::imprimir(QStringLiteral("import"), m.nome, modulo, pisoMs, "ms", 3);
    std::printf("# reader alone on the same cells (%s): %.3f ms per row\n", m.nome, mediana(leitor));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt() / 5) : 3;
    try {
        QTemporaryDir pasta;
        const QString planilha = pasta.filePath(QStringLiteral("importacao.xlsx"));
        gravarPlanilha(planilha);
        // A file of its own for each mode: the server keeps the files it opened.
        const auto novaLoja = [] {
            const QString l = BancosTeste::novaLoja();
            preencherLoja(l);
            return l;
        };
        for (const Modo &m : Medicao::modos())
            medir(m, novaLoja(), planilha, n);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_importacao: %s\n", e.what());
        return 1;
    }
    return 0;
}
