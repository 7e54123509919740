// What the user waits for on the worksheet, measured against what the database itself
// needs for it. For each operation the module runs as the user drives it (the module's
// time), and the statements it sent, recorded on the way, run again bare through the same
// driver (the floor): one attachment per location opened beforehand, one transaction per
// location and operation, each statement text prepared once in it. Both run in turns, at
// least 15 times each, and the medians are printed:
//
//   <operation> (<server|embedded>): module <ms> ms, floor <ms> ms, ratio <x.xx>
//
// A load and exit with the worksheet's window shown is measured against the same on a
// worksheet without a window, the floor: code clicked, typed and entered, then Enter out
// of the date field, and the window painted after it.
//
// On the Firebird server (FIREBIRD_TEST_HOST / FIREBIRD_TEST_USER / FIREBIRD_TEST_PASSWORD,
// as scripts/firebird-servidor.sh sets them) and in-process on plain files. Without the
// server variables only the embedded lines are printed. With BENCH_INSTRUCOES set, the
// statements of each operation are listed on the standard error. Without a display the
// window is drawn on the offscreen platform.
//
//   bench_operacoes [repetições]
#include "bancosteste.h"
#include "medicao.h"
#include "worksheet/camposplanilha.h"
#include "modulotest.h"

#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "ui/vistaform.h"
#include "ui/vistaprincipal.h"
#include "worksheet/formprincipal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

using Medicao::Modo;
using Medicao::cronometrar;
using Medicao::mediana;

constexpr int Referencia = 1000001;
constexpr int ReferenciaGrande = 2000001;
constexpr int MembrosGrande = 1000;

using Medicao::Instrucao;
using Medicao::Piso;


// The embedded connection that fills a file is closed before the server opens the file.
class ConexaoLocal {
public:
    explicit ConexaoLocal(const QString &arquivo) : db(BancosTeste::abrir(arquivo)) {}
    ~ConexaoLocal() { BancosTeste::fechar(db); }
    BancoTeste db;
};

// A family with a member in every promotion table, its last calculation and its log rows;
// in the store also a family of a thousand members.
void preencherLoja(const QString &arquivo, bool matriz)
{
    ConexaoLocal local(arquivo);
    BancoTeste &db = local.db;
    BancosTeste::executar(db, QStringLiteral("delete from Tabela"));
    BancosTeste::inserirProduto(db, Referencia, Referencia,
                                {{"Nome", "PNEU 90/90-18"}, {"Filo", "M"}, {"Dunmir1", 199.9}, {"Dunmir2", 205.9},
                                 {"Dunmir3", 209.9}, {"Dunmir4", 215.9}, {"Dunmir5", 219.9}, {"Dunmir6", 229.9},
                                 {"Estoque_Atual", 42.0}, {"Custo_Saida", 120.0}});
    for (int c : {5000001, 6000001, 7000001, 8000001, 9000001})
        BancosTeste::inserirProduto(db, c, Referencia, {{"Dunmir1", 189.9}});
    BancosTeste::inserir(db, QStringLiteral("Tabela"), {{"Codigo", 5000001}, {"Promocao", "50000"}, {"CodRef", Referencia}});
    BancosTeste::inserir(db, QStringLiteral("Calculo"),
                         {{"Codigo", Referencia}, {"Lucro", 18.5}, {"Nota_Fiscal", 1000.0}, {"Pedido", 1000.0},
                          {"IPI", 10.0}, {"ICM_Entrada", 12.0}, {"Vlr_Filial", 130.0}, {"Novo_Calculo", "S"}});
    if (matriz)
        return;
    for (int i = 0; i < 20; ++i)
        BancosTeste::inserir(db, QStringLiteral("log_calculo"),
                             {{"codigo", Referencia}, {"usuario", "ANA"}, {"data_hora", QDateTime::currentDateTime().addDays(-i)}});
    // A thousand members in the promotion area: one in each table, as the product join
    // expects, and the rest under codes above the tables' ranges (shown in the last panel).
    BancosTeste::inserirProduto(db, ReferenciaGrande, ReferenciaGrande,
                                {{"Dunmir1", 99.9}, {"Dunmir2", 102.9}, {"Dunmir3", 104.9}, {"Dunmir4", 106.9},
                                 {"Dunmir5", 109.9}, {"Dunmir6", 114.9}});
    for (int c : {5000002, 6000002, 7000002, 8000002, 9000002})
        BancosTeste::inserirProduto(db, c, ReferenciaGrande, {{"Dunmir1", 89.9}});
    for (int i = 0; i < MembrosGrande - 6; ++i) {
        BancosTeste::inserirProduto(db, 10000001 + i, ReferenciaGrande, {{"Dunmir1", 79.9}});
        if (i % 3 == 0)
            BancosTeste::inserir(db, QStringLiteral("Tabela"), {{"Codigo", 10000001 + i}, {"Promocao", "90000"}, {"CodRef", ReferenciaGrande}});
    }
}

void preencherSuporte(const QString &arquivo)
{
    ConexaoLocal local(arquivo);
    BancoTeste &db = local.db;
    const char *const nomes[] = {"PERMISSAO_CALCULO_50000", "PERMISSAO_CALCULO", "PERMISSAO_CALCULO_PROMOCOES",
                                 "PERMISSAO_CALCULO_NEGATIVO"};
    int id = 0;
    for (const char *n : nomes)
        BancosTeste::inserir(db, QStringLiteral("Propriedade"),
                             {{"ID", ++id}, {"NOME", QString::fromUtf8(n)},
                              {"VALOR", QStringLiteral("CODIGOS: [10;20], USUARIOS: ANA;JOSE")}});
    for (int i = 0; i < 300; ++i)
        BancosTeste::inserir(db, QStringLiteral("VALORES_PADRAO"), {{"VALOR", i + 0.9}});
}

class Bancada {
public:
    // With a window the worksheet's Qt view is created and shown.
    // Without the history the store databases are as before migration 004; with
    // historicoAntes rows, their history already holds that many of other codes.
    Bancada(const Modo &m, int repeticoes, bool comJanela = false, bool semHistorico = false, int historicoAntes = 0)
        : modo_(m), n_(repeticoes)
    {
        matriz_ = BancosTeste::novaLoja(true);
        loja_ = BancosTeste::novaLoja();
        suporte_ = BancosTeste::novoSuporte();
        preencherLoja(matriz_, true);
        preencherLoja(loja_, false);
        if (historicoAntes > 0)
            for (const QString &banco : {matriz_, loja_}) {
                // Four rows a code over codes 160 apart across the bands, so a family's
                // codes fall into leaves of the index far apart, as in a store's long history.
                ConexaoLocal local(banco);
                BancosTeste::executar(
                    local.db,
                    QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                                   "insert into historico_precos (codigo, data_hora, usuario, loja, origem, preco1, "
                                   "preco2, preco3, preco4, preco5, preco6, custo_saida, lucro) values "
                                   "(1000003 + mod(:i, %2) * 160, dateadd(:i second to timestamp '2025-01-01 00:00:00'), "
                                   "'ANA', 'FERVANTO', 'planilha', 10, 11, 12, 13, 14, 15, 8, 20); i = i + 1; end end")
                        .arg(historicoAntes)
                        .arg(std::max(1, historicoAntes / 4)));
            }
        if (semHistorico)
            for (const QString &banco : {matriz_, loja_}) {
                ConexaoLocal local(banco);
                BancosTeste::executar(local.db, QStringLiteral("drop table historico_precos"));
            }
        preencherSuporte(suporte_);
        {
            QFile ini(QDir(pasta_.path()).filePath(QStringLiteral("dbconfig.ini")));
            if (!ini.open(QIODevice::WriteOnly))
                throw std::runtime_error("dbconfig.ini");
            QTextStream s(&ini);
            s << "[DB]\r\nSUPORTE=" << m.local(suporte_) << "\r\nDUNMIR=" << m.local(matriz_)
              << "\r\nFERVANTO=" << m.local(loja_) << "\r\n";
        }
        if (comJanela) {
            OpcoesModulo o;
            o.pastaExecutavel = pasta_.path();
            o.roteiro = true;
            modulo_ = std::make_unique<Modulo>(o);
            modulo_->criarJanela();
        } else {
            modulo_ = montarModulo(pasta_.path());
        }
        TFormPrincipal &f = modulo_->form();
        f.UsuarioSessao = QStringLiteral("ANA");
        f.AIBZEK.limparParametros();
        f.AIBZEK.adicionarParametro(QStringLiteral("user_name=") + m.usuario);
        f.AIBZEK.adicionarParametro(QStringLiteral("password=") + m.senha);
        f.AIBZEK.setLocal(m.local(loja_));
        f.AIBZEK.conectar();
        f.caixa(Campo::eRodape).setChecked(false);
        f.ativar();
        ListaSuspensa &lojas = f.lista(Campo::eLojas);
        lojas.escolher(lojas.itens().indexOf(QStringLiteral("FERVANTO")));
        f.caixa(Campo::chCalculado).setChecked(true);
        piso_ = std::make_unique<Piso>(m);
        if (QWidget *v = modulo_->vista()) {
            f.mostrar();
            if (!QTest::qWaitForWindowExposed(v))
                throw std::runtime_error("a janela não apareceu");
            // The activation that showing the window brings, before any measurement.
            QTest::qWait(50);
        }
        conferir();
    }

    TFormPrincipal &f() { return modulo_->form(); }

    // The module's run and the floor's, in turns; returns the two medians.
    std::pair<double, double> medir(const char *operacao, const std::function<void()> &preparar,
                                    const std::function<void()> &trabalho)
    {
        // The warm-up run records what the floor replays. A run before it does what only a
        // first one does (the history table looked up once per location), so the recorded
        // statements are those of every measured run.
        preparar();
        trabalho();
        std::vector<Instrucao> gravadas;
        preparar();
        f().AIBZEK.observar([&gravadas](const QString &l, const QString &sql, const auto &p) {
            gravadas.push_back({l, sql, p});
        });
        trabalho();
        f().AIBZEK.observar({});
        conferir();
        if (qEnvironmentVariableIsSet("BENCH_INSTRUCOES"))
            for (const Instrucao &i : gravadas)
                std::fprintf(stderr, "%s\t%s\n", operacao, qPrintable(i.sql));
        piso_->executar(gravadas);

        std::vector<double> modulo, piso;
        for (int i = 0; i < n_; ++i) {
            preparar();
            modulo.push_back(cronometrar(trabalho));
            piso.push_back(cronometrar([&] { piso_->executar(gravadas); }));
        }
        conferir();
        Medicao::imprimir(QString::fromUtf8(operacao), modo_.nome, modulo, piso);
        return {mediana(modulo), mediana(piso)};
    }

    void carregar(int codigo, bool lote)
    {
        TFormPrincipal &f = this->f();
        if (lote)
            f.sessao.iniciarLote();
        f.setFocus(f.edit(Campo::eCodigo));
        f.digitar(QString::number(codigo));
        f.teclar(Qt::Key_Return);
        f.sessao.encerrarItensLote();
    }

    // A click into eCodigo, the code typed, Enter (the load on entering eData), Enter again
    // (eData's exit: the recalculation). With a window the mouse and keys go to the
    // widgets, as a user's do, and the window paints after each of them; without one they
    // go to the model.
    void carregarESair(int codigo)
    {
        TFormPrincipal &f = this->f();
        const QString texto = QString::number(codigo);
        if (modulo_->vista()) {
            VistaForm &v = static_cast<VistaPrincipal *>(modulo_->vista())->vista();
            const auto focado = [&] { return v.widget(*f.foco()); };
            QTest::mouseClick(v.widget(f.edit(Campo::eCodigo)), Qt::LeftButton);
            QCoreApplication::processEvents();
            if (f.foco() != &f.edit(Campo::eCodigo))
                throw std::runtime_error("o clique não levou o foco a eCodigo");
            for (QChar c : texto) {
                QTest::keyClick(focado(), c.toLatin1());
                QCoreApplication::processEvents();
            }
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(focado(), Qt::Key_Return);
                QCoreApplication::processEvents();
            }
        } else {
            f.setFocus(f.edit(Campo::eCodigo));
            f.digitar(texto);
            f.teclar(Qt::Key_Return);
            f.teclar(Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        if (f.foco() == &f.edit(Campo::eCodigo) || f.foco() == &f.data(Campo::eData))
            throw std::runtime_error("Enter não saiu de eData");
    }

    // What the user leaves on the worksheet before F5: the product loaded (a save ends on
    // eCodigo, which clears the worksheet), its prices typed.
    void prepararGravacao()
    {
        carregar(Referencia, false);
        TFormPrincipal &f = this->f();
        const char *const campos[] = {Campo::VlCalculado1, Campo::VlCalculado2, Campo::VlCalculado3, Campo::VlCalculado4, Campo::VlBalcao5, Campo::VlBalcao6};
        const double precos[] = {200, 206, 210, 216, 220, 230};
        for (int i = 0; i < 6; ++i)
            f.num(QLatin1String(campos[i])).setValor(precos[i]);
        f.num(Campo::eLucro).setValor(20);
        f.botao(Campo::btGravar).setEnabled(true);
        f.sessao.marcarAlteracao();
    }

private:
    // Any error dialog means the measurement measured something else.
    void conferir()
    {
        for (const QString &t : modulo_->dialogosRoteiro()->textos())
            if (!t.isEmpty())
                throw std::runtime_error(("o módulo mostrou: " + t).toStdString());
        modulo_->dialogosRoteiro()->limpar();
    }

    Modo modo_;
    int n_;
    QTemporaryDir pasta_;
    QString matriz_, loja_, suporte_;
    std::unique_ptr<Modulo> modulo_;
    std::unique_ptr<Piso> piso_;
};

void medirModo(const Modo &m, int n)
{
    Bancada b(m, n);
    TFormPrincipal &f = b.f();
    const auto nada = [] {};
    b.medir("interactive load", nada, [&] { b.carregar(Referencia, false); });
    b.medir("activation", nada, [&] { f.ativar(); });
    b.medir("save with five linked codes", [&] { b.prepararGravacao(); }, [&] { f.teclar(Qt::Key_F5); });
    const auto lote = b.medir("batch-style load", nada, [&] { b.carregar(Referencia, true); });
    const auto grande = b.medir("family load, 1000 members", nada, [&] { b.carregar(ReferenciaGrande, true); });
    std::printf("# family load, 1000 members / batch-style load, 6 members (%s): %.2f\n", m.nome,
                grande.first / lote.first);
    std::fflush(stdout);
}

// The save with the price history against the same save on databases without the table,
// in turns; with `antes`, on a history that already holds that many rows.
void medirHistorico(const Modo &m, int n, int antes = 0)
{
    Bancada com(m, n, false, false, antes), sem(m, n, false, true);
    std::vector<double> comH, semH;
    for (int i = -1; i < n; ++i) {
        com.prepararGravacao();
        const double c = cronometrar([&] { com.f().teclar(Qt::Key_F5); });
        sem.prepararGravacao();
        const double s = cronometrar([&] { sem.f().teclar(Qt::Key_F5); });
        if (i < 0)
            continue; // warm-up
        comH.push_back(c);
        semH.push_back(s);
    }
    const double c = mediana(comH), s = mediana(semH);
    const QByteArray linhas = antes > 0 ? QStringLiteral(", %1 rows in it").arg(antes).toUtf8() : QByteArray();
    std::printf("save with the price history%s (%s): module %.2f ms, without the history %.2f ms, ratio %.2f\n",
                linhas.constData(), m.nome, c, s, c / s);
    std::fflush(stdout);
}

// The load and exit with the window against the same without one, in turns.
void medirJanela(const Modo &m, int n)
{
    Bancada semJanela(m, n), comJanela(m, n, true);
    std::vector<double> com, sem;
    for (int i = -1; i < n; ++i) {
        const double c = cronometrar([&] { comJanela.carregarESair(Referencia); });
        const double s = cronometrar([&] { semJanela.carregarESair(Referencia); });
        if (i < 0)
            continue; // warm-up
        com.push_back(c);
        sem.push_back(s);
    }
    Medicao::imprimir(QStringLiteral("load and exit with a window"), m.nome, com, sem);
}

// The rows of a store's history after years of saves, for the save's cost on it.
constexpr int HistoricoLongo = 200000;

} // namespace

int main(int argc, char **argv)
{
    // The window measurement needs a screen; without a display it is drawn offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(15, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    try {
        for (const Modo &m : Medicao::modos()) {
            medirModo(m, n);
            medirHistorico(m, n);
            medirHistorico(m, n, HistoricoLongo);
            medirJanela(m, n);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_operacoes: %s\n", e.what());
        return 1;
    }
    return 0;
}
