// The batch run of 1,000 items, per item, against what the database itself needs for it.
// The module runs the list as Button5 would after "Executar" (question answered Yes, the
// result window closed at once): calculate mode (load, ladder, formula, save of each
// product) and price-only mode (six prices derived from a base price). The statements it
// sent are recorded item by item on a warm-up run and run again bare through the same
// driver (the floor): the attachments opened beforehand, one transaction per item, each
// statement text prepared once in it. Module and floor alternate; the medians per item:
//
//   batch <mode>, 1000 items (<server|embedded>): module <ms> ms/item, floor <ms> ms/item, ratio <x.xx>
//
//   bench_lote [repetições]   (default 3; each repetition runs all 1,000 items)
#include "bancosteste.h"
#include "medicao.h"
#include "modulotest.h"

#include "batch/execucaolote.h"
#include "batch/tfrmlote.h"
#include "forms/dialogosroteiro.h"
#include "stores/conexao.h"
#include "worksheet/formprincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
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
using Medicao::mediana;

constexpr int Itens = 1000;
constexpr int Primeiro = 1000001;

struct Instrucao {
    QString sql;
    Parametros parametros;
};
using Item = std::vector<Instrucao>;


void preencher(const QString &loja, const QString &suporte)
{
    {
        QSqlDatabase db = BancosTeste::abrir(loja);
        BancosTeste::executar(db, QStringLiteral("delete from Tabela"));
        for (int i = 0; i < Itens; ++i)
            BancosTeste::inserirProduto(db, Primeiro + i, Primeiro + i,
                                        {{"Dunmir1", 99.9}, {"Dunmir2", 102.9}, {"Dunmir3", 104.9}, {"Dunmir4", 106.9},
                                         {"Dunmir5", 109.9}, {"Dunmir6", 114.9}, {"Custo_Saida", 60.0}});
        BancosTeste::fechar(db);
    }
    QSqlDatabase db = BancosTeste::abrir(suporte);
    int id = 0;
    for (const char *n : {"PERMISSAO_CALCULO_50000", "PERMISSAO_CALCULO", "PERMISSAO_CALCULO_PROMOCOES",
                          "PERMISSAO_CALCULO_NEGATIVO"})
        BancosTeste::inserir(db, QStringLiteral("Propriedade"),
                             {{"ID", ++id}, {"NOME", QLatin1String(n)}, {"VALOR", QStringLiteral("CODIGOS: [10;20], USUARIOS: ANA")}});
    for (int i = 0; i < 300; ++i)
        BancosTeste::inserir(db, QStringLiteral("VALORES_PADRAO"), {{"VALOR", i + 0.9}});
    BancosTeste::fechar(db);
}

// The bare replay on an attachment of its own: one transaction per item, each statement
// text prepared once in it.
class Piso {
public:
    Piso(const Modo &m, const QString &local)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome_);
        db.setDatabaseName(local);
        db.setUserName(m.usuario);
        db.setPassword(m.senha);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open())
            throw std::runtime_error(("piso: " + db.lastError().text()).toStdString());
    }
    ~Piso()
    {
        QSqlDatabase::database(nome_, false).close();
        QSqlDatabase::removeDatabase(nome_);
    }

    void executar(const std::vector<Item> &itens)
    {
        QSqlDatabase db = QSqlDatabase::database(nome_, false);
        for (const Item &item : itens) {
            QHash<QString, QSqlQuery> preparadas;
            if (!db.transaction())
                throw std::runtime_error("piso: transaction");
            for (const Instrucao &ins : item)
                Medicao::executarNoPiso(preparadas, db, ins.sql, ins.parametros);
            preparadas.clear();
            db.commit();
        }
    }

private:
    const QString nome_ = QStringLiteral("piso-lote");
};

class Bancada {
public:
    explicit Bancada(const Modo &m) : modo_(m)
    {
        loja_ = BancosTeste::novaLoja();
        matriz_ = BancosTeste::novaLoja(true);
        suporte_ = BancosTeste::novoSuporte();
        preencher(loja_, suporte_);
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
        piso_ = std::make_unique<Piso>(m, m.local(loja_));
        conferir();
    }

    // One run of the whole list in the mode; with `gravadas`, the statements of each item.
    void executar(bool naoCalcular, std::vector<Item> *gravadas)
    {
        TFormPrincipal &f = modulo_->form();
        EstadoLote estado;
        TFrmLote janela(f.aplicacao(), estado, f.AIBZEK, pasta_.path());
        janela.LojaLote = QStringLiteral("FERVANTO");
        for (int i = 0; i < Itens; ++i) {
            const int l = janela.csDados.acrescentar();
            janela.csDados.definir(l, Codigo, Primeiro + i);
            janela.csDados.definir(l, CodRef, Primeiro + i);
            janela.csDados.definir(l, Empresa, QStringLiteral("FERVANTO"));
            janela.csDados.definir(l, ABC, QStringLiteral("-"));
            janela.csDados.definir(l, Obs, QStringLiteral("-"));
            janela.csDados.definir(l, RegraPrecoCalculo, 0);
            janela.csDados.definir(l, NovoPreco1, 100.0 + (i % 7));
            janela.csDados.postar(l);
        }
        janela.caixa(QStringLiteral("eNaoCalcular")).setChecked(naoCalcular);
        estado.ExecucaoSolicitada = true;
        estado.ListaComPrecos = true;
        GanchosItemLote ganchos;
        if (gravadas) {
            ganchos.antes = [gravadas](const ListaLote &, int) { gravadas->emplace_back(); };
            f.AIBZEK.observar([gravadas](const QString &, const QString &sql, const Parametros &p) {
                if (!gravadas->empty())
                    gravadas->back().push_back({sql, p});
            });
        }
        modulo_->dialogosRoteiro()->responderPergunta(true);
        f.FlagLote = true;
        ExecucaoLote(f, estado, ganchos).executar(janela);
        f.AIBZEK.observar({});
        conferir();
    }

    void medir(const char *operacao, bool naoCalcular, int n)
    {
        std::vector<Item> gravadas;
        executar(naoCalcular, &gravadas);
        if (gravadas.size() != Itens)
            throw std::runtime_error("itens gravados: " + std::to_string(gravadas.size()));
        piso_->executar(gravadas);
        std::vector<double> modulo, piso;
        for (int i = 0; i < n; ++i) {
            modulo.push_back(cronometrar([&] { executar(naoCalcular, nullptr); }) / Itens);
            piso.push_back(cronometrar([&] { piso_->executar(gravadas); }) / Itens);
        }
        const double m = mediana(modulo), p = mediana(piso);
        std::size_t instrucoes = 0;
        for (const Item &it : gravadas)
            instrucoes += it.size();
        std::printf("batch %s, %d items (%s): module %.3f ms/item, floor %.3f ms/item, ratio %.2f"
                    " (%.1f statements/item)\n",
                    operacao, Itens, modo_.nome, m, p, m / p, double(instrucoes) / Itens);
        std::fflush(stdout);
    }

private:
    // Any message shown but the question and the end beep means something else was measured.
    void conferir()
    {
        for (const RegistroDialogo &d : modulo_->dialogosRoteiro()->registros())
            if (d.tipo != QLatin1String("pergunta") && d.tipo != QLatin1String("bip") && d.tipo != QLatin1String("modal"))
                throw std::runtime_error(("o módulo mostrou: " + d.texto).toStdString());
        modulo_->dialogosRoteiro()->limpar();
    }

    Modo modo_;
    QTemporaryDir pasta_;
    QString loja_, matriz_, suporte_;
    std::unique_ptr<Modulo> modulo_;
    std::unique_ptr<Piso> piso_;
};

void medirModo(const Modo &m, int n)
{
    Bancada b(m);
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
