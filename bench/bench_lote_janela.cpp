// The batch as a clerk runs it, with its windows on the screen (the off-screen platform),
// on the demo chain, against the same work without widgets:
//
//   import <n> rows (window|headless): module <ms> ms, floor <ms> ms, ratio <x.xx>, peak +<MB> MB|+<MB> MB
//   batch calculate mode, <n> items, with journal (window): module <ms> ms/item, floor <ms> ms/item, ratio <x.xx>,
//       peak +<MB> MB, journal <KB> KB/item
//   undo of <n> items (window): module <ms> ms/item, floor <ms> ms/item, ratio <x.xx>, peak +<MB> MB
//
// import: "Importar Excel" of the batch window (its rows from a workbook of demo product
// codes, repeated: the demo has few products) with the window shown; floor: the same
// import of a window without a view. An import without a view runs first, unmeasured, so
// that both measured ones find the statements prepared and the pages read. batch: "Executar" of that window, the run with its
// journal and the worksheet shown; floor: the same list run without widgets and without
// the journal (a '#' line: the same run with the worksheet shown). undo: "Desfazer lote"
// of that run from its result window, shown; floor: the run that made it. Peak: the growth of the resident memory over the work's start.
// One pass each, in-process on the demo databases.
//
//   bench_lote_janela [itens]   (default 20000)
#include "medicao.h"
#include "modulotest.h"

#include "batch/diariolote.h"
#include "stores/registro.h"
#include "batch/execucaolote.h"
#include "batch/tfrmlote.h"
#include "construtordemo.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "stores/parconsulta.h"
#include "ui/vistaform.h"
#include "worksheet/formprincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <xlsxwriter.h>

using namespace Lote;

namespace {

using Medicao::cronometrar;

const QString Loja = QStringLiteral("DUNMIR");

// Resident memory now and its peak since the last reset, in MB.
double memoria(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(int(qstrlen(campo))).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The peak growth over the start of `trabalho`, in MB, and its time in ms.
std::pair<double, double> medir(const std::function<void()> &trabalho)
{
    QFile r(QStringLiteral("/proc/self/clear_refs"));
    if (r.open(QIODevice::WriteOnly))
        r.write("5"); // resets the peak
    r.close();
    const double antes = memoria("VmRSS:");
    const double ms = cronometrar(trabalho);
    return {ms, memoria("VmHWM:") - antes};
}

class Bancada {
public:
    explicit Bancada(int itens) : itens_(itens)
    {
        demo::ConstrutorDemo(pasta_.path(), QStringLiteral(CALCULOS_TEMPLATES_DIR)).construir();
        qputenv("CALCULOS_PASTA_LISTA", QDir(pasta_.path()).filePath(QStringLiteral("ListaCalculo")).toUtf8());
        {
            QFile ini(QDir(pasta_.path()).filePath(QStringLiteral("config_columns.ini")));
            if (!ini.open(QIODevice::WriteOnly))
                throw std::runtime_error("config_columns.ini");
            QTextStream(&ini) << "[LINHA]\r\nCabecalho=1\r\n[ABA]\r\nAba=1\r\n[COLUNA]\r\nCodigo=A\r\nEmpresa=B\r\nFlag1=E\r\n"
                                 "[NORMAL]\r\nPreco1=C\r\nPreco2=D\r\n";
        }
        modulo_ = montarModulo(pasta_.path());
        TFormPrincipal &f = modulo_->form();
        f.UsuarioSessao = QStringLiteral("DEMO");
        f.AIBZEK.limparParametros();
        f.AIBZEK.adicionarParametro(QStringLiteral("user_name=DEMO"));
        f.AIBZEK.adicionarParametro(QStringLiteral("password="));
        f.AIBZEK.setLocal(QDir(pasta_.path()).filePath(QStringLiteral("dunmir.fdb")));
        f.AIBZEK.conectar();
        f.caixa(QStringLiteral("eRodape")).setChecked(false);
        f.ativar();
        ListaSuspensa &lojas = f.lista(QStringLiteral("eLojas"));
        lojas.escolher(lojas.itens().indexOf(Loja));
        planilha_ = QDir(pasta_.path()).filePath(QStringLiteral("lista.xlsx"));
        gravarPlanilha();
        d().limpar();
    }

    // The import of a window without a view: its time and peak.
    std::pair<double, double> importarSemJanela(TFrmLote &janela)
    {
        janela.LojaLote = Loja;
        janela.LerConfiguracaoColunas();
        d().responderArquivo(planilha_);
        const auto r = medir([&] { janela.importarPlanilha(); });
        conferirLista(janela);
        return r;
    }

    // The first import of the session, not measured.
    void aquecer()
    {
        EstadoLote estado;
        TFrmLote janela(modulo_->form().aplicacao(), estado, modulo_->form().AIBZEK, pasta_.path());
        importarSemJanela(janela);
        conferir();
    }

    // The import of a window without a view, then the run of its list without widgets
    // and without the journal.
    void semJanela()
    {
        TFormPrincipal &f = modulo_->form();
        EstadoLote estado;
        TFrmLote janela(f.aplicacao(), estado, f.AIBZEK, pasta_.path());
        importacaoPiso_ = importarSemJanela(janela);
        estado.ExecucaoSolicitada = true;
        const auto executar = [&] {
            d().responderPergunta(true);
            f.sessao.iniciarLote();
            ExecucaoLote(f, estado).executar(janela);
            f.sessao.encerrarItensLote();
        };
        // A run takes the closed window's items over: each run here gets the list again.
        const std::vector<ListaLote::Item> itens = janela.csDados.itens();
        {
            // The same list with the worksheet shown: the window's own part of the run.
            VistaForm planilha(f);
            planilha.show();
            QCoreApplication::processEvents();
            execucaoJanelaSemDiario_ = medir(executar);
        }
        janela.csDados.substituir(itens);
        execucaoPiso_ = medir(executar);
        conferir();
    }

    // The clerk's path: the batch window and the worksheet shown, "Importar Excel",
    // "Executar" (the run with its journal), then "Desfazer lote" from the result window.
    void comJanela()
    {
        TFormPrincipal &f = modulo_->form();
        VistaForm planilha(f);
        planilha.show();
        QCoreApplication::processEvents();
        QElapsedTimer relogio;
        qint64 inicioExecucao = 0;
        double picoExecucao = 0;
        d().responderModal([&](Form &form) {
            auto &janela = dynamic_cast<TFrmLote &>(form);
            VistaForm vista(janela);
            vista.show();
            QCoreApplication::processEvents();
            janela.LerConfiguracaoColunas();
            d().responderArquivo(planilha_);
            importacaoJanela_ = medir([&] { janela.importarPlanilha(); });
            conferirLista(janela);
            d().responderPergunta(true);
            QFile r(QStringLiteral("/proc/self/clear_refs"));
            if (r.open(QIODevice::WriteOnly))
                r.write("5");
            r.close();
            picoExecucao = memoria("VmRSS:");
            relogio.start();
            janela.btCalcularClick();
            return ResultadoModal::Ok;
        });
        d().responderModal([&](Form &form) {
            inicioExecucao = relogio.elapsed();
            execucaoJanela_ = {double(inicioExecucao), memoria("VmHWM:") - picoExecucao};
            diario_ = bytesDoDiario();
            auto &resultado = dynamic_cast<TFrmLote &>(form);
            VistaForm vista(resultado);
            vista.show();
            QCoreApplication::processEvents();
            d().responderPergunta(true);
            desfazer_ = medir([&] { resultado.btDesfazerClick(); });
            return ResultadoModal::Cancelar;
        });
        TFormPrincipal::chamar(f.acoes.ExecutarLote);
        conferir();
    }

    void imprimir() const
    {
        const double n = itens_;
        std::printf("import %d rows (window|headless): module %.0f ms, floor %.0f ms, ratio %.2f, peak +%.0f MB|+%.0f MB"
                    " (target <= 1.5)\n",
                    itens_, importacaoJanela_.first, importacaoPiso_.first, importacaoJanela_.first / importacaoPiso_.first,
                    importacaoJanela_.second, importacaoPiso_.second);
        std::printf("batch calculate mode, %d items, with journal (window): module %.2f ms/item, floor %.2f ms/item"
                    " (headless, no journal), ratio %.2f, peak +%.0f MB (floor +%.0f MB), journal %.2f KB/item"
                    " (targets <= 1.3, <= 50 MB, <= 2 KB)\n",
                    itens_, execucaoJanela_.first / n, execucaoPiso_.first / n, execucaoJanela_.first / execucaoPiso_.first,
                    execucaoJanela_.second, execucaoPiso_.second, diario_ / 1024.0 / n);
        std::printf("# batch calculate mode, %d items, without journal (window): %.2f ms/item, ratio %.2f to the floor,"
                    " peak +%.0f MB\n",
                    itens_, execucaoJanelaSemDiario_.first / n, execucaoJanelaSemDiario_.first / execucaoPiso_.first,
                    execucaoJanelaSemDiario_.second);
        std::printf("undo of %d items (window): module %.2f ms/item, floor %.2f ms/item (the run), ratio %.2f,"
                    " peak +%.0f MB (target <= 1.0)\n",
                    itens_, desfazer_.first / n, execucaoJanela_.first / n, desfazer_.first / execucaoJanela_.first,
                    desfazer_.second);
        std::fflush(stdout);
    }

private:
    DialogosRoteiro &d() const { return *modulo_->dialogosRoteiro(); }

    // What the last run's journal holds in the store database: the texts of its rows as
    // stored, each integer column at its size, the run's and items' rows alike.
    qint64 bytesDoDiario()
    {
        ParConsulta q(modulo_->form().AIBZEK, QStringLiteral("qryBench"));
        Transacao t(modulo_->form().AIBZEK);
        const Registro r = q.primeira(QStringLiteral(
            "select sum(octet_length(r.tabela) + 1 + octet_length(r.valores) + 20)"
            " from diario_lote_registro r where r.lote = (select max(id) from diario_lote)"));
        const Registro itens = q.primeira(QStringLiteral(
            "select count(*) from diario_lote_item i where i.lote = (select max(id) from diario_lote)"));
        // An item row: four integers and its time.
        return r.value(0).toLongLong() + itens.value(0).toLongLong() * 24;
    }

    // The regular products of the demo store, repeated until the workbook has `itens_` rows.
    void gravarPlanilha()
    {
        ParConsulta q(modulo_->form().AIBZEK, QStringLiteral("qryBench"));
        std::vector<std::pair<int, double>> produtos;
        Transacao t(modulo_->form().AIBZEK);
        for (const Registro &r : q.selecionar(QStringLiteral("select Codigo, Dunmir1 from Produtos where Codigo = Codigo_Referencia "
                                                               "and Codigo < 2000000 and Dunmir1 > 0 order by Codigo")))
            produtos.emplace_back(r.value(0).toInt(), r.value(1).toDouble());
        if (produtos.empty())
            throw std::runtime_error("a loja de demonstração não tem produtos");
        lxw_workbook *livro = workbook_new(QFile::encodeName(planilha_).constData());
        lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
        const char *titulos[] = {"Codigo", "Loja", "P1", "P2", "Flag"};
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(folha, 0, lxw_col_t(c), titulos[c], nullptr);
        for (int l = 1; l <= itens_; ++l) {
            const auto &[codigo, preco] = produtos[size_t(l - 1) % produtos.size()];
            worksheet_write_number(folha, lxw_row_t(l), 0, codigo, nullptr);
            worksheet_write_string(folha, lxw_row_t(l), 1, "DUNMIR", nullptr);
            worksheet_write_number(folha, lxw_row_t(l), 2, preco * (1.01 + (l % 5) * 0.01), nullptr);
            worksheet_write_number(folha, lxw_row_t(l), 3, preco * 0.98, nullptr);
            worksheet_write_number(folha, lxw_row_t(l), 4, 1 + l % 3, nullptr);
        }
        if (workbook_close(livro) != LXW_NO_ERROR)
            throw std::runtime_error("planilha não gravada");
        std::fprintf(stderr, "# %zu produtos de demonstração repetidos em %d linhas\n", produtos.size(), itens_);
    }

    void conferirLista(TFrmLote &janela) const
    {
        if (janela.csDados.total() != itens_)
            throw std::runtime_error("itens importados: " + std::to_string(janela.csDados.total()));
    }

    // Any message shown but the questions, the end beep and the windows means something
    // else was measured.
    void conferir() const
    {
        for (const RegistroDialogo &r : d().registros())
            if (r.tipo != QLatin1String("pergunta") && r.tipo != QLatin1String("bip") && r.tipo != QLatin1String("modal")
                && r.tipo != QLatin1String("abrir") && !r.texto.startsWith(QStringLiteral("Lote desfeito em %1 de").arg(itens_))
                // The import's report with every row taken, and the undo naming the run it undoes.
                && !r.texto.endsWith(QString::fromUtf8(" na lista, 0 códigos não encontrados, 0 abaixo do preço mínimo, 0 de outra loja"))
                && !r.texto.startsWith(QStringLiteral("Lote de ")))
                throw std::runtime_error(("o módulo mostrou: " + r.texto).toStdString());
        d().limpar();
    }

    int itens_;
    QTemporaryDir pasta_;
    QString planilha_;
    std::unique_ptr<Modulo> modulo_;
    std::pair<double, double> importacaoPiso_, importacaoJanela_, execucaoPiso_, execucaoJanela_, execucaoJanelaSemDiario_,
        desfazer_;
    qint64 diario_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int itens = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20000;
    try {
        Bancada b(itens);
        b.aquecer();
        // The clerk's path first: the undo puts the store back for the floor's run.
        b.comJanela();
        b.semJanela();
        b.imprimir();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_lote_janela: %s\n", e.what());
        return 1;
    }
    return 0;
}
