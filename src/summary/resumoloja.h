#pragma once
// The store summary footer: how the loaded product's family sold, was transferred and
// arrived in one store (the checked radio button cDunmir .. cTarmelo), read through the
// shared connection, which goes back to the database it was on before anything is
// reported. Also the general view (Button7, the sections of panCompras), the grand total
// of all stores (cTotal) and the percentage refresh on a click on Grupo.
//
// The grid cells are running totals: every addition starts from the value the cell shows
// and is rounded to what the cell shows (counts to units, money to cents).
//
// "TOTAL GERAL": the family's figures of every store of the registry, in registry order,
// added into the same cells, one visit to each store's database (the store the connection
// is on is read in place, as for the summary of one store); the arrival cells show
// the last store (in that order) that has a last arrival; the promotion area, the stock
// and the worksheet's entry date stay those of the selected store, the one the worksheet
// saves into. A store that fails leaves no partial total: the footer is cleared and the
// error (ETotalGeral) names the store.
//
// The general view and "TOTAL GERAL" read their stores side by side (LeituraParalela: a
// thread and an attachment per store, the shared connection left where it is) and then
// show them here, on the calling thread, one store after the other in their order, as if
// each had been read at that moment: the same cells, the same sums, and a store that
// failed fails at the step its reading failed.
#include "common/erros.h"
#include "forms/nomecampo.h"
#include "stores/registro.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Conexao;
class TFormPrincipal;
struct SecaoGeral;

// "TOTAL GERAL" stopped at a store whose figures could not be read.
class ETotalGeral : public ErroModulo {
public:
    using ErroModulo::ErroModulo;
    QString nomeClasse() const override { return QStringLiteral("ETotalGeral"); }
};

class ResumoLoja {
public:
    // Installs acoes.AtualizarRodape and acoes.LimparRodape, the shared mouse-up handler
    // of the fourteen radio buttons, Button7 and the click on Grupo. Runs before
    // AreaPromocao::instalar, which chains the promotion area's clearing onto the footer's.
    static void instalar(TFormPrincipal &f);

    explicit ResumoLoja(TFormPrincipal &f) : f_(f) {}

    // Mouse-up of every store radio button: the summary of the checked store, or the grand
    // total when cTotal is checked. The product load calls it through acoes.AtualizarRodape.
    void cDunmirMouseUp();
    // Button7: the summary of ten stores in a row, five of them kept in panCompras.
    void RodapeGeral();
    // Arrival cells empty, every grid cell "0", then the promotion area (display only).
    void LimparRodape();
    // Click on Grupo: the three percentages again from the sales and profit cells shown.
    void AtualizarPercentuais();

    // The statements of the summary, for the benchmark's bare runs and query plans: the
    // sales of a family (:Codigo), its last arrival and its earlier arrivals (:codigo).
    static const char *const SqlVendas;
    static const char *const SqlUltimaChegada;
    static const char *const SqlChegadasAnteriores;

private:
    // The rows of a store's summary, part by part in the order they are shown: read there
    // and then on the shared connection (the summary of one store), or handed out from
    // what another thread read beforehand (lerLojas), where a part whose reading failed
    // throws that error when its turn comes.
    enum class Parte { Vendas, UltimaChegada, ChegadasAnteriores, Familia };
    using Leitor = std::function<std::vector<Registro>(Parte)>;
    static std::vector<Registro> ler(Conexao &conexao, Parte parte, int referencia);
    // Every store's parts, read side by side; with soComChegada the earlier arrivals are
    // read only where there is a last arrival ("TOTAL GERAL" shows them only then). With
    // familiaEmLugar the store the connection is on also reads the family, last, and
    // familiaEmLugar says which store that is (none when the connection is on none).
    std::vector<Leitor> lerLojas(const std::vector<QString> &lojas, int referencia, const std::vector<Parte> &partes,
                                 bool soComChegada, std::optional<std::size_t> *familiaEmLugar = nullptr);

    // Summary of one store (hourglass and clearing are the caller's); read in place, or
    // from `lido` when given.
    void ResumirLoja(const QString &loja, const Leitor *lido = nullptr);
    void TotalGeral();
    // Status texts, the sales query and the accumulation into the grid.
    void ColherVendas(const Leitor &ler);
    // Runs the reads with the connection on the store's database, and back; a database
    // that names another store is refused before anything is read there.
    void NaLoja(const QString &loja, const std::function<void()> &ler);
    static void conferirLoja(Conexao &conexao, const QString &loja, const QString &local);
    // The last arrival; false, touching nothing, when the family has none. Only the
    // summary of one store moves the worksheet's entry date to it.
    enum class DataEntrada { Mover, Manter };
    bool ColherChegadas(const Leitor &ler, DataEntrada dataEntrada);
    void MostrarSemChegada();
    // The two arrivals before the last one.
    void ColherChegadasAnteriores(const Leitor &ler);
    void CopiarParaSecao(const SecaoGeral &s);
    void LimparSecao(const SecaoGeral &s);
    void MostrarPercentuais();

    // The running total of a grid cell: shown value + valor, rounded to the cell's decimals.
    void somar(NomeCampo celula, double valor, int decimais);
    double valorCelula(NomeCampo celula) const;
    int referenciaCarregada() const;
    bool codigoValido() const;

    TFormPrincipal &f_;
};
