// Benchmarks of the window activation and of a product load against the Firebird server
// on 127.0.0.1 (FIREBIRD_TEST_HOST / FIREBIRD_TEST_USER / FIREBIRD_TEST_PASSWORD, as
// scripts/firebird-servidor.sh sets them). Prints the median, the fastest and the slowest
// of the repeated runs, in milliseconds.
//
//   bench_carregamento [repetições]
#include "bancosteste.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "stores/lojas.h"
#include "stores/permissoes.h"
#include "stores/precospadrao.h"
#include "stores/trocatemporaria.h"
#include "summary/areapromocao.h"
#include "worksheet/carregamentoproduto.h"
#include "worksheet/formprincipal.h"
#include "worksheet/selecaoloja.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Servidor {
    QString host, usuario, senha;
    // The password is not checked here, so an empty one is accepted and sent as it is; a missing
    // host or user is enough to stop the run.
    bool valido() const { return !host.isEmpty() && !usuario.isEmpty(); }
    // Gives the host:path form that Firebird clients take for a remote database. The path is the
    // one the embedded connection filled, so the server has to see the same file system.
    QString local(const QString &arquivo) const { return host + QLatin1Char(':') + arquivo; }
};

// An unset variable arrives as a null string, which valido() treats like an empty one.
Servidor doAmbiente()
{
    return {qEnvironmentVariable("FIREBIRD_TEST_HOST"), qEnvironmentVariable("FIREBIRD_TEST_USER"),
            qEnvironmentVariable("FIREBIRD_TEST_PASSWORD")};
}

// Runs the work n times (after one warm-up run) and prints median, min and max.
void medir(const char *nome, int n, const std::function<void()> &trabalho)
{
    // The work runs n + 1 times in all, so it must be repeatable and leave the state the next run
    // starts from.
    trabalho();
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        trabalho();
        // Whole nanoseconds divided by 1e6 keep the fraction of a millisecond: 1,250,000 ns is
        // stored as 1.25.
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // Needs n of at least 1, which main ensures. With an even n the upper of the two middle values
    // is taken: for 30 runs, index 15, the 16th fastest.
    std::printf("%-44s mediana %8.2f ms   mín %8.2f   máx %8.2f   (%d execuções)\n", nome, ms[ms.size() / 2],
                ms.front(), ms.back(), n);
    // Shows each result before the next measurement starts, even when the output goes to a pipe.
    std::fflush(stdout);
}

// A family with a member in every promotion table, its last calculation and log rows.
// The embedded connection that fills a file is closed before the server opens the file.
class ConexaoLocal {
public:
    explicit ConexaoLocal(const QString &arquivo) : db(BancosTeste::abrir(arquivo)) {}
    // Closing in the destructor also covers an insert that throws halfway through the filling.
    ~ConexaoLocal() { BancosTeste::fechar(db); }
    QSqlDatabase db;
};

void preencherLoja(const QString &arquivo, bool matriz)
{
    ConexaoLocal local(arquivo);
    QSqlDatabase &db = local.db;
    BancosTeste::inserirProduto(db, 1000001, 1000001,
                                {{"Nome", "PNEU 90/90-18"}, {"Filo", "M"}, {"Dunmir1", 199.9}, {"Dunmir2", 205.9},
                                 {"Dunmir3", 209.9}, {"Dunmir4", 215.9}, {"Dunmir5", 219.9}, {"Dunmir6", 229.9},
                                 {"Estoque_Atual", 42.0}, {"Custo_Saida", 120.0}});
    // These five pass 1000001 as their reference, as the regular product above does with its own
    // code, which makes a family of six.
    for (int c : {5000001, 6000001, 7000001, 8000001, 9000001})
        BancosTeste::inserirProduto(db, c, 1000001, {{"Dunmir1", 189.9}});
    BancosTeste::inserir(db, QStringLiteral("Tabela"),
                         {{"Codigo", 5000001}, {"Promocao", "50000"}, {"CodRef", 1000001}});
    BancosTeste::inserir(db, QStringLiteral("Calculo"),
                         {{"Codigo", 1000001}, {"Lucro", 18.5}, {"Nota_Fiscal", 1000.0}, {"Pedido", 1000.0},
                          {"IPI", 10.0}, {"ICM_Entrada", 12.0}, {"Vlr_Filial", 130.0}, {"Novo_Calculo", "S"}});
    // Only the store gets log rows: 20 of them, one per day from now back to 19 days ago.
    if (!matriz)
        for (int i = 0; i < 20; ++i)
            BancosTeste::inserir(db, QStringLiteral("log_calculo"),
                                 {{"codigo", 1000001}, {"usuario", "ANA"},
                                  {"data_hora", QDateTime::currentDateTime().addDays(-i)}});
}

void preencherSuporte(const QString &arquivo)
{
    ConexaoLocal local(arquivo);
    QSqlDatabase &db = local.db;
    const char *const nomes[] = {"PERMISSAO_CALCULO_50000", "PERMISSAO_CALCULO", "PERMISSAO_CALCULO_PROMOCOES",
                                 "PERMISSAO_CALCULO_NEGATIVO"};
    int id = 0;
    // The four permissions get IDs 1 to 4 and the same text, which lists ANA, the session user
    // that main sets.
    for (const char *n : nomes)
        BancosTeste::inserir(db, QStringLiteral("Propriedade"),
                             {{"ID", ++id}, {"NOME", QString::fromUtf8(n)},
                              {"VALOR", QStringLiteral("CODIGOS: [10;20], USUARIOS: ANA;JOSE")}});
    // 300 default prices, from 0.9 to 299.9, give the activation a list of some length to read.
    for (int i = 0; i < 300; ++i)
        BancosTeste::inserir(db, QStringLiteral("VALORES_PADRAO"), {{"VALOR", i + 0.9}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so medir never gets an empty
    // series; without an argument the count is 30.
    const int n = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 30;
    const Servidor srv = doAmbiente();
    if (!srv.valido()) {
        std::fprintf(stderr, "Defina FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD "
                             "(scripts/firebird-servidor.sh iniciar ARQUIVO).\n");
        // Exit code 2 stands for missing settings, before any database is created; failures later
        // on return 1.
        return 2;
    }

    const QString matriz = BancosTeste::novaLoja(true), loja = BancosTeste::novaLoja(),
                  suporte = BancosTeste::novoSuporte();
    preencherLoja(matriz, true);
    preencherLoja(loja, false);
    preencherSuporte(suporte);
    // Declared before the form, so the folder and its dbconfig.ini outlive it: the file is read
    // again during the measurements.
    QTemporaryDir pasta;
    {
        // The inner block ends before the form exists: the stream is destroyed first and flushes
        // into the still open file, which then closes complete on disk.
        QFile ini(QDir(pasta.path()).filePath(QStringLiteral("dbconfig.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        QTextStream s(&ini);
        s << "[DB]\r\nSUPORTE=" << srv.local(suporte) << "\r\nDUNMIR=" << srv.local(matriz)
          << "\r\nFERVANTO=" << srv.local(loja) << "\r\n";
    }

    DialogosRoteiro dialogos;
    Aplicacao aplicacao(dialogos);
    QStringList erros;
    // Exceptions handed to this callback are collected, not rethrown, so a failing run does not
    // stop the program; the list is examined at the end. It is captured by reference and must
    // outlive the form.
    AmbientePrincipal amb{pasta.path(), [&](TFormPrincipal &, const std::exception &e) { erros << e.what(); }};
    TFormPrincipal f(aplicacao, amb);
    f.UsuarioSessao = QStringLiteral("ANA");
    f.AIBZEK.adicionarParametro(QStringLiteral("user_name=") + srv.usuario);
    f.AIBZEK.adicionarParametro(QStringLiteral("password=") + srv.senha);
    f.AIBZEK.setLocal(srv.local(loja));
    SelecaoLoja::instalar(f);
    CarregamentoProduto::instalar(f);
    AreaPromocao::instalar(f);
    try {
        f.AIBZEK.conectar();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Não foi possível conectar ao servidor: %s\n", e.what());
        return 1;
    }
    f.caixa(QStringLiteral("eRodape")).setChecked(false);
    f.ativar();
    ListaSuspensa &lojas = f.lista(QStringLiteral("eLojas"));
    // Picked by its text, so the position in the list does not matter. The name matches the
    // FERVANTO key written to dbconfig.ini.
    lojas.escolher(lojas.itens().indexOf(QStringLiteral("FERVANTO")));

    std::printf("Servidor %s, loja FERVANTO, %d repetições\n", qPrintable(srv.host), n);
    medir("ativação da janela (uma visita ao suporte)", n, [&] { f.ativar(); });
    // For comparison: a visit to the support database for each read, as five switches.
    medir("mesmas leituras em cinco visitas", n, [&] {
        // Read first, because every visit below takes the support location from f.locais.
        f.locais.LerConfiguracaoBanco(pasta.path());
        const auto visitar = [&](const std::function<void()> &ler) {
            // Each call makes its own switch and goes back before returning, so the five reads pay
            // for five round trips between the databases.
            TrocaTemporaria t(f.AIBZEK, f.locais.BancoSuporte);
            ler();
            t.voltar();
        };
        visitar([&] { f.ListaPrecosPadrao = PrecosPadrao::Ler(f.Qry_Geral); });
        visitar([&] { f.direitos.PermissaoCalculo50000 = Permissoes::LerPermissao(f.Qry_Geral, QLatin1String(Permissoes::Calculo50000), f.UsuarioSessao); });
        visitar([&] { f.direitos.PermissaoCalculo = Permissoes::LerPermissao(f.Qry_Geral, QLatin1String(Permissoes::Calculo), f.UsuarioSessao); });
        visitar([&] { f.direitos.PermissaoPromocoes = Permissoes::LerPermissaoPromocoes(f.Qry_Geral, f.UsuarioSessao, f.direitos.PromocoesRestritas); });
        visitar([&] { f.direitos.PermissaoNegativo = Permissoes::LerPermissao(f.Qry_Geral, QLatin1String(Permissoes::Negativo), f.UsuarioSessao); });
    });
    medir("carga de um produto (código + Enter)", n, [&] {
        // Enter moves the focus out of eCodigo, so each run has to put it back before typing.
        f.setFocus(f.edit(QStringLiteral("eCodigo")));
        f.digitar(QStringLiteral("1000001"));
        f.teclar(Qt::Key_Return);
    });
    medir("carga de um produto no lote", n, [&] {
        // Set only around the load, so that the same keystrokes run in batch mode and the form is
        // back in interactive mode after each run.
        f.FlagLote = true;
        f.setFocus(f.edit(QStringLiteral("eCodigo")));
        f.digitar(QStringLiteral("1000001"));
        f.teclar(Qt::Key_Return);
        f.FlagLote = false;
    });
    // The timings are already printed by now; the exit code tells a caller that some runs failed
    // and the figures do not measure clean loads.
    if (!erros.isEmpty()) {
        std::fprintf(stderr, "Erros durante a medição:\n%s\n", qPrintable(erros.join('\n')));
        return 1;
    }
    return 0;
}
