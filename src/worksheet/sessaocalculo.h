#pragma once
// The state of a calculation session: what one step of the session leaves for a later one.
// The batch run says what it is doing (a run in progress, the item being saved, its
// workbook, the prices its price-only mode wrote); the load arms the promotion actions and
// clears the change mark that the inputs set and F5 reads; the rate fields and the save keep
// their marks between two steps. The window holds one (`TFormPrincipal::sessao`); the load,
// the calculation, the save and the batch read and change it only through these steps.
#include <QString>
#include <array>
#include <cstddef>

class SessaoCalculo {
public:
    // ---- The batch run.

    // A batch operation, from Button5 to its last window: the run is in progress from its
    // start, and every mark of the run is cleared when the operation ends, also by an
    // exception (a failure after the items, in the result window or its list file).
    class Lote {
    public:
        explicit Lote(SessaoCalculo &s) : s_(s) { s_.iniciarLote(); }
        ~Lote() { s_.limparLote(); }
        Lote(const Lote &) = delete;
        Lote &operator=(const Lote &) = delete;

    private:
        SessaoCalculo &s_;
    };

    // The save of a batch item: while it lives the save writes the batch's marks (the
    // history row's "S" and the workbook); the mark goes when the save ends, however it ends.
    class ItemLote {
    public:
        explicit ItemLote(SessaoCalculo &s) : s_(s) { s_.itemLote_ = true; }
        ~ItemLote() { s_.itemLote_ = false; }
        ItemLote(const ItemLote &) = delete;
        ItemLote &operator=(const ItemLote &) = delete;

    private:
        SessaoCalculo &s_;
    };

    // A run starts, or starts again ("Gravar esta simulação"): the load skips what only a
    // person needs and the save its minimum-price questions; no price-only prices yet.
    void iniciarLote()
    {
        lote_ = true;
        precosLote_ = false;
    }
    // The run's items are over (its result window follows): loads and saves are a person's again.
    void encerrarItensLote() { lote_ = false; }
    // No run at all: every mark of one is cleared.
    void limparLote()
    {
        lote_ = false;
        itemLote_ = false;
        planilhaLote_.clear();
        precosLote_ = false;
    }
    bool emLote() const { return lote_; }
    bool itemLote() const { return itemLote_; }

    // F5 saves as the user: no batch-item mark goes into its rows.
    void desmarcarItemLote() { itemLote_ = false; }
    // btGravar's save: neither the batch-item mark nor the batch's workbook.
    void gravacaoInterativa()
    {
        itemLote_ = false;
        planilhaLote_.clear();
    }

    // The workbook of the run's list, for its history rows and its journal.
    void usarPlanilhaLote(const QString &nome) { planilhaLote_ = nome; }
    const QString &planilhaLote() const { return planilhaLote_; }

    // The price-only mode wrote the item's prices itself: its save writes the promotion
    // rows of the family, and the item's price history is the batch's.
    void marcarPrecosDoLote() { precosLote_ = true; }
    void desmarcarPrecosDoLote() { precosLote_ = false; }
    bool precosDoLote() const { return precosLote_; }

    // ---- The promotion actions (cb50000 .. cb90000): they write only while armed. The
    // load arms them once the promotion area shows the product's family.
    void armarPromocao() { promocaoArmada_ = true; }
    void desarmarPromocao() { promocaoArmada_ = false; }
    bool promocaoArmada() const { return promocaoArmada_; }
    // Disarmed for a scope in which the boxes are set, then as they were.
    class PromocaoDesarmada {
    public:
        explicit PromocaoDesarmada(SessaoCalculo &s) : s_(s), armada_(s.promocaoArmada_) { s_.promocaoArmada_ = false; }
        ~PromocaoDesarmada() { s_.promocaoArmada_ = armada_; }
        PromocaoDesarmada(const PromocaoDesarmada &) = delete;
        PromocaoDesarmada &operator=(const PromocaoDesarmada &) = delete;

    private:
        SessaoCalculo &s_;
        bool armada_;
    };

    // ---- An input changed since the load: F5 saves only then.
    void marcarAlteracao() { calculoAlterado_ = true; }
    void limparAlteracao() { calculoAlterado_ = false; }
    bool calculoAlterado() const { return calculoAlterado_; }

    // ---- The out-of-state follow-up of a save (BERVINAG): once from eDataEntrada's entry on.
    // True the first time after the entry, and marks it done.
    bool primeiroSeguimentoForaUF()
    {
        const bool primeiro = !seguimentoForaUF_;
        seguimentoForaUF_ = true;
        return primeiro;
    }
    void reiniciarSeguimentoForaUF() { seguimentoForaUF_ = false; }
    bool seguimentoForaUF() const { return seguimentoForaUF_; }

    // ---- The last ICMS rate on the sale the user left in eICMS_Saida (0: none since the
    // product's load).
    void guardarIcmsSaida(double taxa) { icmsSaidaDigitado_ = taxa; }
    void esquecerIcmsSaida() { icmsSaidaDigitado_ = 0; }
    double icmsSaidaDigitado() const { return icmsSaidaDigitado_; }

    // ---- Purchase ICMS rate the load writes for a product without a previous calculation:
    // 6 in an interactive load, 0 from Enter in eCodigo until the load sets it. A batch run
    // presses no Enter and skips the setting: it keeps what the last load left.
    void definirIcmsEntradaPadrao(double taxa) { icmsEntradaPadrao_ = taxa; }
    double icmsEntradaPadrao() const { return icmsEntradaPadrao_; }

    // ---- Dollar quotation marks of the rates of CamposPlanilha::Dolares (eDolarNegociado,
    // eDolarCalculado, eDolarPago, eDolarRecalculado), in that order: each rate as the load
    // wrote it or as it stood when the focus last entered it. Entering a rate's date picker
    // moves the date to today only when the rate differs from its mark.
    static constexpr std::size_t MarcasDolar = 4;
    void marcarDolar(std::size_t i, double taxa) { marcasDolar_.at(i) = taxa; }
    void limparMarcasDolar() { marcasDolar_.fill(0); }
    double marcaDolar(std::size_t i) const { return marcasDolar_.at(i); }

private:
    bool lote_ = false;
    bool itemLote_ = false;
    QString planilhaLote_;
    bool precosLote_ = false;
    bool promocaoArmada_ = false;
    bool calculoAlterado_ = false;
    bool seguimentoForaUF_ = false;
    double icmsSaidaDigitado_ = 0;
    double icmsEntradaPadrao_ = 0;
    std::array<double, MarcasDolar> marcasDolar_{};
};
