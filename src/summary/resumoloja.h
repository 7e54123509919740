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
#include "common/erros.h"
#include "forms/nomecampo.h"

#include <QString>
#include <functional>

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
    // Summary of one store (hourglass and clearing are the caller's).
    void ResumirLoja(const QString &loja);
    void TotalGeral();
    // Status texts, the sales query and the accumulation into the grid.
    void ColherVendas(int referencia);
    // Runs the reads with the connection on the store's database, and back; a database
    // that names another store is refused before anything is read there.
    void NaLoja(const QString &loja, const std::function<void()> &ler);
    // The last arrival; false, touching nothing, when the family has none. Only the
    // summary of one store moves the worksheet's entry date to it.
    enum class DataEntrada { Mover, Manter };
    bool ColherChegadas(int referencia, DataEntrada dataEntrada);
    void MostrarSemChegada();
    // The two arrivals before the last one.
    void ColherChegadasAnteriores(int referencia);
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
