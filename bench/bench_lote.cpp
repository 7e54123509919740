// The batch run, per item, against what the database itself needs for it. The module runs
// the list as "Executar" runs it (question answered Yes, the result window closed at once),
// its undo journal included: calculate mode (load, ladder, formula, save of each product)
// and price-only mode (six prices derived from a base price), on 1,000 items, then on 50
// items with 5,000 "90000" rows in Tabela. The statements it sent are recorded item by
// item on a warm-up run (the second run) and replayed bare through Firebird's own API (the floor, see
// medicao.h): one transaction per item. Every run of the module gives the items other
// prices, so each one writes and journals; before every run, the module's or the floor's,
// the "90000" rows are put back and the journal emptied (outside the clock). Module and
// floor alternate; per item:
//
//   batch <mode>, <n> items[, 5000 rows "90000"][, journal off] (<server|embedded>): module <ms> ms/item, floor <ms> ms/item, ratio <x.xx> (<s> statements/item), spread ...
//
//   bench_lote [repetições]   (default 3; each repetition runs all the items)
// BENCH_DIARIO=0 in the environment runs the batch without its journal.
#include "bancosteste.h"
#include "medicao.h"
#include "modulotest.h"

#include "batch/diariolote.h"
#include "batch/execucaolote.h"
#include "batch/operacaolote.h"
#include "batch/tfrmlote.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "worksheet/formprincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace Lote;

namespace {

using Medicao::Modo;
using Medicao::cronometrar;

constexpr int Primeiro = 1000001;

using Medicao::Instrucao;
using Medicao::Piso;
using Item = std::vector<Instrucao>;


void preencher(const QString &loja, const QString &suporte, int itens, int linhas90000)
{
    {
        BancoTeste db = BancosTeste::abrir(loja);
        BancosTeste::executar(db, QStringLiteral("delete from Tabela"));
        for (int i = 0; i < linhas90000; ++i)
            BancosTeste::inserir(db, QStringLiteral("Tabela"),
                                 {{"Codigo", 20000001 + i}, {"Promocao", "90000"}, {"CodRef", 20000001 + i}});
        for (int i = 0; i < itens; ++i)
            BancosTeste::inserirProduto(db, Primeiro + i, Primeiro + i,
                                        {{"Dunmir1", 99.9}, {"Dunmir2", 102.9}, {"Dunmir3", 104.9}, {"Dunmir4", 106.9},
                                         {"Dunmir5", 109.9}, {"Dunmir6", 114.9}, {"Custo_Saida", 60.0}});
        BancosTeste::fechar(db);
    }
    BancoTeste db = BancosTeste::abrir(suporte);
    int id = 0;
    for (const char *n : {"PERMISSAO_CALCULO_50000", "PERMISSAO_CALCULO", "PERMISSAO_CALCULO_PROMOCOES",
                          "PERMISSAO_CALCULO_NEGATIVO"})
        BancosTeste::inserir(db, QStringLiteral("Propriedade"),
                             {{"ID", ++id}, {"NOME", QLatin1String(n)}, {"VALOR", QStringLiteral("CODIGOS: [10;20], USUARIOS: ANA")}});
    for (int i = 0; i < 300; ++i)
        BancosTeste::inserir(db, QStringLiteral("VALORES_PADRAO"), {{"VALOR", i + 0.9}});
    BancosTeste::fechar(db);
}

class Bancada {
public:
    Bancada(const Modo &m, int itens, int linhas90000, bool comDiario)
        : modo_(m), itens_(itens), linhas90000_(linhas90000), comDiario_(comDiario && qgetenv("BENCH_DIARIO") != "0")
    {
        loja_ = BancosTeste::novaLoja();
        matriz_ = BancosTeste::novaLoja(true);
        suporte_ = BancosTeste::novoSuporte();
        preencher(loja_, suporte_, itens, linhas90000);
        {
            QFile ini(QDir(pasta_.path()).filePath(QStringLiteral("dbconfig.ini")));
            if (!ini.open(QIODevice::WriteOnly))
                throw std::runtime_error("dbconfig.ini");
            QTextStream s(&ini);
            s << "[DB]\r\nSUPORTE=" << m.local(suporte_) << "\r\nDUNMIR=" << m.local(matriz_)
              << "\r\nFERVANTO=" << m.local(loja_) << "\r\n";
        }
        qputenv("CALCULOS_PASTA_LISTA", QDir(pasta_.path()).filePath(QStringLiteral("ListaCalculo")).toUtf8());
        modulo_ = montarModulo(pasta_.path());
        TFormPrincipal &f = modulo_->form();
        f.UsuarioSessao = QStringLiteral("ANA");
        f.AIBZEK.limparParametros();
        f.AIBZEK.adicionarParametro(QStringLiteral("user_name=") + m.usuario);
        f.AIBZEK.adicionarParametro(QStringLiteral("password=") + m.senha);
        f.AIBZEK.setLocal(m.local(loja_));
        f.AIBZEK.conectar();
        f.caixa(QStringLiteral("eRodape")).setChecked(false);
        f.ativar();
        ListaSuspensa &lojas = f.lista(QStringLiteral("eLojas"));
        lojas.escolher(lojas.itens().indexOf(QStringLiteral("FERVANTO")));
        f.caixa(QStringLiteral("chCalculado")).setChecked(true);
        piso_ = std::make_unique<Piso>(m);
        conferir();
    }

    // One run of the whole list in the mode; with `gravadas`, the statements of each item.
    void executar(bool naoCalcular, std::vector<Item> *gravadas)
    {
        ++execucoes_;
        TFormPrincipal &f = modulo_->form();
        EstadoLote estado;
        TFrmLote janela(f.aplicacao(), estado, f.AIBZEK, pasta_.path());
        janela.LojaLote = QStringLiteral("FERVANTO");
        for (int i = 0; i < itens_; ++i) {
            const int l = janela.csDados.acrescentar();
            janela.csDados.definir(l, Codigo, Primeiro + i);
            janela.csDados.definir(l, CodRef, Primeiro + i);
            janela.csDados.definir(l, Empresa, QStringLiteral("FERVANTO"));
            janela.csDados.definir(l, ABC, QStringLiteral("-"));
            janela.csDados.definir(l, Obs, QStringLiteral("-"));
            janela.csDados.definir(l, RegraPrecoCalculo, 0);
            // Each run gives other prices, so every run writes and journals its items.
            janela.csDados.definir(l, NovoPreco1, 100.0 + ((i + execucoes_) % 7));
            janela.csDados.postar(l);
        }
        janela.caixa(QStringLiteral("eNaoCalcular")).setChecked(naoCalcular);
        estado.ExecucaoSolicitada = true;
        estado.ListaComPrecos = true;
        // The hooks as the batch operation has them: the journal and the price history.
        GanchosItemLote ganchos;
        std::shared_ptr<DiarioLote::Gravador> diario;
        if (comDiario_)
            diario = OperacaoLote::ligarGanchos(f, ganchos);
        ganchos.antes = [gravadas, antes = ganchos.antes](const ListaLote &l, int linha) {
            if (gravadas)
                gravadas->emplace_back();
            if (antes)
                antes(l, linha);
        };
        if (gravadas)
            f.AIBZEK.observar([gravadas](const QString &local, const QString &sql, const Parametros &p) {
                if (!gravadas->empty())
                    gravadas->back().push_back({local, sql, p});
            });
        modulo_->dialogosRoteiro()->responderPergunta(true);
        f.sessao.iniciarLote();
        ExecucaoLote execucao(f, estado, ganchos);
        if (diario)
            execucao.aoCriarJanela = [diario](TFrmLote &) { diario->concluir(); };
        execucao.executar(janela);
        f.AIBZEK.observar({});
        conferir();
    }

    void medir(const char *operacao, bool naoCalcular, int n)
    {
        // The recorded run is the second: the first writes what is new to the database
        // (rows inserted whole), which no later run does again.
        std::vector<Item> gravadas;
        prepararBanco();
        executar(naoCalcular, nullptr);
        prepararBanco();
        executar(naoCalcular, &gravadas);
        if (gravadas.size() != std::size_t(itens_))
            throw std::runtime_error("itens gravados: " + std::to_string(gravadas.size()));
        const auto replay = [&] {
            for (const Item &item : gravadas)
                piso_->executar(item);
        };
        prepararBanco();
        replay();
        std::vector<double> modulo, piso;
        for (int i = 0; i < n; ++i) {
            prepararBanco();
            modulo.push_back(cronometrar([&] { executar(naoCalcular, nullptr); }) / itens_);
            prepararBanco();
            piso.push_back(cronometrar(replay) / itens_);
        }
        std::size_t instrucoes = 0;
        for (const Item &it : gravadas)
            instrucoes += it.size();
        QString nome = QStringLiteral("batch %1, %2 items").arg(QLatin1String(operacao)).arg(itens_);
        if (linhas90000_)
            nome += QStringLiteral(", %1 rows \"90000\"").arg(linhas90000_);
        if (!comDiario_)
            nome += QStringLiteral(", journal off");
        Medicao::imprimir(nome, modo_.nome, modulo, piso, "ms/item", 3,
                          QStringLiteral(" (%1 statements/item)").arg(double(instrucoes) / itens_, 0, 'f', 1));
    }

private:
    // Before each run, the module's or the floor's: the "90000" rows the last one deleted
    // are back (the first item of a calculate-mode run deletes them all), and the journal
    // is empty, since the floor writes the recorded run's journal rows again under their
    // recorded keys.
    void prepararBanco()
    {
        if (!limpeza_)
            limpeza_ = std::make_unique<AnexoFirebird>(modo_.local(loja_), modo_.usuario, modo_.senha);
        limpeza_->iniciar(AnexoFirebird::Modo::Escrita);
        limpeza_->executar(QStringLiteral("delete from diario_lote"), {});
        if (linhas90000_) {
            limpeza_->executar(QStringLiteral("delete from Tabela where Promocao = '90000'"), {});
            limpeza_->executar(QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                                              "insert into Tabela (Codigo, Promocao, CodRef) values (20000001 + :i, '90000', "
                                              "20000001 + :i); i = i + 1; end end")
                                   .arg(linhas90000_),
                               {});
        }
        limpeza_->confirmar();
    }

    // Any message shown but the question and the end beep means something else was measured.
    void conferir()
    {
        for (const RegistroDialogo &d : modulo_->dialogosRoteiro()->registros())
            if (d.tipo != QLatin1String("pergunta") && d.tipo != QLatin1String("bip") && d.tipo != QLatin1String("modal"))
                throw std::runtime_error(("o módulo mostrou: " + d.texto).toStdString());
        modulo_->dialogosRoteiro()->limpar();
    }

    Modo modo_;
    int itens_, linhas90000_;
    int execucoes_ = 0;
    bool comDiario_;
    QTemporaryDir pasta_;
    QString loja_, matriz_, suporte_;
    std::unique_ptr<Modulo> modulo_;
    std::unique_ptr<Piso> piso_;
    std::unique_ptr<AnexoFirebird> limpeza_;
};

void medirModo(const Modo &m, int n)
{
    {
        Bancada b(m, 1000, 0, true);
        b.medir("calculate mode", false, n);
        b.medir("price-only mode", true, n);
    }
    Bancada b(m, 50, 5000, true);
    b.medir("calculate mode", false, n);
    b.medir("price-only mode", true, n);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    try {
        for (const Modo &m : Medicao::modos())
            medirModo(m, n);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_lote: %s\n", e.what());
        return 1;
    }
    return 0;
}
