// Benchmark of the store summary footer against the Firebird server on 127.0.0.1
// (FIREBIRD_TEST_HOST / FIREBIRD_TEST_USER / FIREBIRD_TEST_PASSWORD): the summary of one
// store, the general view (ten stores) and "TOTAL GERAL" (thirteen stores), each beside
// its floor: the statements the module ran, recorded on a warm-up run and replayed bare
// through Firebird's own API (medicao.h; for the general view and the total each store's
// statements on a thread of its own, as the module reads them). Module and floor alternate. Both reach the server
// through the tests' TCP relay, first without delay, then with 20 ms each way, as a store
// across a wide-area link.
// Every store database holds a year and a month of history: 48,000 orders with 120,000
// order lines over 500 families, 10,000 arrivals. Then prints the query plan of each
// statement of the summary (isql-fb, SET PLANONLY).
//
//   bench_resumo [repetições]
//
// It uses the running server and never starts or stops one.
#include "../tests/stores/proxytcp.h"
#include "bancosteste.h"
#include "medicao.h"
#include "worksheet/camposplanilha.h"
#include "forms/aplicacao.h"
#include "forms/dialogosroteiro.h"
#include "stores/lojas.h"
#include "summary/areapromocao.h"
#include "summary/resumoloja.h"
#include "worksheet/formprincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times the summary by clicking the real form, then sets each time against the bare statements.
// main fills one model store, copies it per store and writes a dbconfig.ini that points the form
// at the copies. One Nua per copy holds its own open connection, and both sides ask for the same
// family, so their times compare. Lists indexed by store must follow the registry order, because
// one index picks the path, the connection and the configured bank. Plans are printed once the
// connections are closed, and the copies are deleted last.
constexpr int Familia = 1000007;

struct Servidor {
    QString host, usuario, senha;
    // The password is not looked at, so an empty one gets past this check.
    bool valido() const { return !host.isEmpty() && !usuario.isEmpty(); }
    // The host:file form makes the Firebird client go through the server instead of opening the
    // file itself.
    QString local(const QString &arquivo) const { return host + QLatin1Char(':') + arquivo; }
};

constexpr int AtrasoMs = 20;

// The module's run and the floor's in turns, after a warm-up run that records what the
// floor replays.
// Returns the module's median. ladoALado: the operation reads its stores side by side, and
// so does its floor.
double medir(TFormPrincipal &f, Medicao::Piso &piso, int n, const QString &operacao, bool ladoALado,
             const std::function<void()> &preparar, const std::function<void()> &trabalho)
{
    const auto replay = [&](const std::vector<Medicao::Instrucao> &g) {
        if (ladoALado)
            piso.executarPorLocal(g);
        else
            piso.executar(g);
    };
    std::vector<Medicao::Instrucao> gravadas;
    preparar();
    f.AIBZEK.observar([&gravadas](const QString &l, const QString &sql, const Parametros &p) {
        gravadas.push_back({l, sql, p});
    });
    trabalho();
    f.AIBZEK.observar({});
    replay(gravadas);
    std::vector<double> modulo, chao;
    for (int i = 0; i < n; ++i) {
        preparar();
        modulo.push_back(Medicao::cronometrar(trabalho));
        chao.push_back(Medicao::cronometrar([&] { replay(gravadas); }));
    }
    Medicao::imprimir(operacao, "server", modulo, chao);
    return Medicao::mediana(modulo);
}

// The history of one store, written by the database itself.
const char *const Historico = R"(
execute block as
  declare i integer = 0;
  declare k integer;
  declare ref integer;
  declare faixa integer;
begin
  while (i < 500) do begin
    ref = 1000000 + i;
    insert into Produtos (Codigo, Codigo_Referencia, Nome, Estoque_Atual, Dunmir1, Quant1)
      values (:ref, :ref, 'PRODUTO ' || :i, 10, 20, 1);
    k = 5;
    while (k <= 9) do begin
      insert into Produtos (Codigo, Codigo_Referencia, Nome, Dunmir1, Dunmir2, Quant1, Quant2)
        values (:k * 1000000 + :i, :ref, 'MEMBRO ' || :i, 18, 17, 2, 3);
      k = k + 1;
    end
    insert into Tabela (Codigo, Promocao, CodRef) values (5000000 + :i, '50000', :ref);
    k = 0;
    while (k < 20) do begin
      insert into entradas (id, codpro, data, quant, obs, fornecedor, cod_fornecedor)
        values (:i * 20 + :k + 1, :ref, current_date - 380 + :k * 19, 6,
                iif(mod(:k, 7) = 3, 'BALANCO', 'LANCAMENTO NF ' || :k), 'FORNECEDOR', iif(mod(:k, 7) = 3, null, 101));
      k = k + 1;
    end
    insert into entradaresumo (id, data, quantidade, estoque_anterior) values (:ref, current_date - 19, 6, 4);
    i = i + 1;
  end
  i = 1;
  while (i <= 48000) do begin
    insert into pedidos_mestre (pedido, data, tipo_pedido)
      values (:i, current_date - mod(:i * 7919, 400), iif(mod(:i, 17) = 0, 'TRANSFERENCIA', 'VENDA'));
    k = 0;
    while (k < iif(mod(:i, 2) = 0, 3, 2)) do begin
      ref = 1000000 + mod(:i * 31 + :k * 7, 500);
      faixa = mod(:i + :k, 6);
      insert into pedidos_produtos (cod_pedido, codigo, codigo_referencia, quantidade, valor_unitario, custo,
                                    tipo_pagamento)
        values (:i, iif(:faixa = 0, :ref, (4 + :faixa) * 1000000 + :ref - 1000000), :ref, 1 + mod(:i, 3),
                19.9, 12.5, 1 + mod(:i, 4));
      k = k + 1;
    end
    i = i + 1;
  end
end
)";

void preencherLoja(const QString &arquivo)
{
    BancoTeste db = BancosTeste::abrir(arquivo);
    // Sent as written: the block's own :names are its variables, not parameters.
    BancosTeste::executar(db, QString::fromLatin1(Historico));
    BancosTeste::fechar(db);
}

// The plan of each statement, from isql-fb through the server; the credentials go through
// the environment, never the command line.
void imprimirPlanos(const Servidor &s, const QString &arquivo)
{
    const QString ref = QString::number(Familia);
    // isql has no bound parameters, so the code is written into the text. The replacement is
    // case-sensitive, so the placeholder must be given exactly as the statement spells it.
    const QStringList sqls{QString::fromUtf8(ResumoLoja::SqlVendas).replace(QStringLiteral(":Codigo"), ref),
                           QString::fromUtf8(ResumoLoja::SqlUltimaChegada).replace(QStringLiteral(":codigo"), ref),
                           QString::fromUtf8(ResumoLoja::SqlChegadasAnteriores).replace(QStringLiteral(":codigo"), ref),
                           QStringLiteral("select Codigo, Dunmir1, Estoque_Atual from Produtos where Codigo_Referencia = ")
                               + ref,
                           QStringLiteral("select Codigo from Tabela where Promocao in ('50000', '60000', '70000',"
                                          " '80000', '90000') and Codigo = 5000007")};
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), s.usuario);
    env.insert(QStringLiteral("ISC_PASSWORD"), s.senha);
    isql.setProcessEnvironment(env);
    // Error messages from isql come out among the plans instead of being lost.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), s.local(arquivo)});
    // Without isql-fb only the plans are skipped; the timings are already printed and the exit
    // code does not change.
    if (!isql.waitForStarted()) {
        std::printf("isql-fb não disponível: sem planos\n");
        return;
    }
    // Has to come first: from here on isql prepares each statement and shows its plan without
    // running it.
    QString entrada = QStringLiteral("SET PLANONLY ON;\n");
    for (const QString &q : sqls)
        entrada += q + QStringLiteral(";\n");
    isql.write(entrada.toUtf8());
    // Gives isql its end of input, which makes it finish; left open, the wait below would last its
    // full 60 seconds.
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    std::printf("Planos das consultas do rodapé:\n%s\n", isql.readAll().trimmed().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    const Servidor srv{qEnvironmentVariable("FIREBIRD_TEST_HOST"), qEnvironmentVariable("FIREBIRD_TEST_USER"),
                       qEnvironmentVariable("FIREBIRD_TEST_PASSWORD")};
    if (!srv.valido()) {
        std::fprintf(stderr, "Defina FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER e FIREBIRD_TEST_PASSWORD.\n");
        return 2;
    }

    // One store's history, built once and copied for the thirteen stores.
    QElapsedTimer preparo;
    preparo.start();
    const QString modelo = BancosTeste::novaLoja();
    preencherLoja(modelo);
    std::vector<QString> arquivos;
    for (int i = 0; i < Lojas::Quantidade; ++i) {
        const QString a = QFileInfo(modelo).dir().filePath(QStringLiteral("resumo-%1.fdb").arg(i));
        QFile::remove(a);
        if (!QFile::copy(modelo, a))
            return 1;
        QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                     | QFile::ReadOther | QFile::WriteOther);
        arquivos.push_back(a);
    }
    {
        BancoTeste db = BancosTeste::abrir(modelo);
        std::printf("Por loja: %d linhas de pedido, %d pedidos, %d entradas; família %d: %d linhas (preparo %.1f s)\n",
                    BancosTeste::contar(db, QStringLiteral("pedidos_produtos")),
                    BancosTeste::contar(db, QStringLiteral("pedidos_mestre")),
                    BancosTeste::contar(db, QStringLiteral("entradas")), Familia,
                    BancosTeste::contar(db, QStringLiteral("select 1 from pedidos_produtos where codigo_referencia = %1")
                                                .arg(Familia)),
                    preparo.elapsed() / 1000.0);
        BancosTeste::fechar(db);
    }

    // Every store through the relay, so the delay can be set between runs.
    ProxyTcp relay;
    const Servidor pelaRede{QStringLiteral("127.0.0.1/%1").arg(relay.porta()), srv.usuario, srv.senha};
    QTemporaryDir pasta;
    {
        QFile ini(QDir(pasta.path()).filePath(QStringLiteral("dbconfig.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        QTextStream s(&ini);
        s << "[DB]\r\n";
        for (int i = 0; i < Lojas::Quantidade; ++i)
            s << Lojas::chave(Lojas::Tabela[std::size_t(i)]) << '=' << pelaRede.local(arquivos[std::size_t(i)]) << "\r\n";
    }

    DialogosRoteiro dialogos;
    Aplicacao aplicacao(dialogos);
    QStringList erros;
    AmbientePrincipal amb{pasta.path(), [&](TFormPrincipal &, const std::exception &e) { erros << e.what(); }};
    TFormPrincipal f(aplicacao, amb);
    f.AIBZEK.adicionarParametro(QStringLiteral("user_name=") + srv.usuario);
    f.AIBZEK.adicionarParametro(QStringLiteral("password=") + srv.senha);
    f.locais.LerConfiguracaoBanco(pasta.path());
    const int fervanto = int(Lojas::nomes().indexOf(QStringLiteral("FERVANTO")));
    f.AIBZEK.setLocal(f.locais.BancoLoja[std::size_t(fervanto)]);
    ResumoLoja::instalar(f);
    AreaPromocao::instalar(f);
    try {
        f.AIBZEK.conectar();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Não foi possível conectar ao servidor: %s\n", e.what());
        return 1;
    }
    f.edit(Campo::eCodigo).setTexto(QString::number(Familia));
    f.rotulo(Campo::lblCodigo).setCaption(QString::number(Familia) + QLatin1Char(' '));
    Botao &geral = f.botao(Campo::Button7);
    geral.setEnabled(true);

    Medicao::Piso piso({"server", pelaRede.host + QLatin1Char(':'), srv.usuario, srv.senha});
    // Fewer repetitions with the delay: a general view then takes seconds.
    const int nAtraso = std::max(3, n / 3);
    std::printf("Servidor %s pelo relé TCP, %d repetições sem atraso, %d com %d ms, mediana\n", qPrintable(srv.host), n,
                nAtraso, AtrasoMs);

    const auto semPainel = [&] { f.painel(Campo::panCompras).setVisible(false); };
    for (const int atraso : {0, AtrasoMs}) {
        relay.atrasar(std::chrono::milliseconds(atraso));
        const int r = atraso ? nAtraso : n;
        const QString sufixo = QStringLiteral(", atraso %1 ms").arg(atraso);
        const double uma = medir(f, piso, r, QStringLiteral("resumo de uma loja") + sufixo, false, semPainel,
                                 [&] { f.clicar(f.caixa(QStringLiteral("cFervanto"))); });
        const double gerais =
            medir(f, piso, r, QStringLiteral("rodapé geral") + sufixo, true, [] {}, [&] { f.clicar(geral); });
        const double total = medir(f, piso, r, QStringLiteral("total geral") + sufixo, true, semPainel,
                                   [&] { f.clicar(f.caixa(Campo::cTotal)); });
        std::printf("# rodapé geral / resumo de uma loja%s (server): %.2f\n", qPrintable(sufixo), gerais / uma);
        std::printf("# total geral / resumo de uma loja%s (server): %.2f\n", qPrintable(sufixo), total / uma);
    }
    relay.atrasar(std::chrono::milliseconds(0));
    std::printf("TOTAL GERAL Label43 = %s, Label47 = %s\n", qPrintable(f.rotulo(Campo::Label43).caption()),
                qPrintable(f.rotulo(Campo::Label47).caption()));

    f.AIBZEK.desconectar();
    imprimirPlanos(srv, arquivos[std::size_t(fervanto)]);
    for (const QString &a : arquivos)
        QFile::remove(a);
    if (!erros.isEmpty()) {
        std::fprintf(stderr, "Erros durante a medição:\n%s\n", qPrintable(erros.join('\n')));
        return 1;
    }
    return 0;
}
