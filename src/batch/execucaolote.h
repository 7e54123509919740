#pragma once
// The batch run of a closed batch window (Button5 from its step 3 on): the working list
// copied from the window, the question, the store check, every item in turn and the
// result window. Each item runs in one transaction on the selected store: its direct
// writes (flags, purchase flags, origin, promotion tables, quantities, previous prices,
// prices) and its save commit together or not at all, and its reads see its own writes.
//
// Calculate mode drives the worksheet through the same focus moves a user makes (load,
// ladder, snaps, formula) and then GravarCalculo; price-only mode ("Não calcular")
// writes the six prices straight into the product row (PrecosLote). A preview
// ("Simular (não gravar)") runs every item as the chosen mode would and rolls each
// item's transaction back: the result window shows what the run reached and the
// databases are left as they were.
//
// Every item gets a row in the run's result table (ResultadoLote): its product row as the
// item's transaction found it and as the item left it before the commit or the rollback,
// and the reason of a "NÃO". The result window of a preview offers "Gravar esta
// simulação": the same list (as it stood before the preview), mode and options, run for
// real after the run's question; an item whose prices or cost are no longer what the
// preview read is not written, and its reason says so.
//
// A failure ends the run at that item: the item is rolled back whole, earlier items stay
// committed, the worksheet is left usable and the list as it stood is written beside the
// list file as CalcTemp-erro.xml. The message names the item (its line and code) and says
// how many items were saved before it. A lost connection to the store is shown by the run
// itself in one error box (and logged); any other failure goes on to the module's error
// handling as EItemLoteError.
#include "batch/listalote.h"
#include "batch/resultadolote.h"

#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <set>

#include "common/erros.h"

class Andamento;
class TFormPrincipal;
class TFrmLote;
struct EstadoLote;

// Points where a journal of the run can record an item's rows: `inicio` runs once before
// the run's first item, outside any transaction; `antes` once the item's transaction is
// open and before its first write, `antesDeConfirmar` after its last write and before the
// commit (never in a preview). They get the working list and the item's row; a hook that
// throws fails the item like any other error.
struct GanchosItemLote {
    std::function<void(const ListaLote &)> inicio;
    std::function<void(const ListaLote &, int linha)> antes;
    std::function<void(const ListaLote &, int linha)> antesDeConfirmar;
};

// A failure that ended the run at an item: where it stopped and what was saved before,
// then the failure's own message. The log keeps the failure's own class.
class EItemLoteError : public ErroModulo {
public:
    EItemLoteError(QString mensagem, QString classe) : ErroModulo(std::move(mensagem)), classe_(std::move(classe)) {}
    QString nomeClasse() const override { return classe_; }

private:
    QString classe_;
};

class ExecucaoLote {
public:
    ExecucaoLote(TFormPrincipal &f, EstadoLote &estado, GanchosItemLote ganchos = {})
        : f_(f), estado_(estado), ganchos_(std::move(ganchos))
    {
    }

    // Steps 3 to 12 of the batch operation on the window that just closed.
    void executar(TFrmLote &janela);
    // Called with the result window before it is shown (tests, scripted sessions).
    std::function<void(TFrmLote &)> aoCriarJanela;

    // Calculado of every item as one letter each: "S" SIM, "N" NÃO, "-" empty.
    static QString letrasCalculado(const ListaLote &lista);
    // PARAMS of a list file written after a preview: Simulacao = "S", CalculadoAntes (the
    // letters of Calculado before the preview) and ImpressaoLista, the fingerprint of the
    // list as the preview left it, so a real run of that same list starts where the
    // preview started.
    static QMap<QString, QString> parametrosSimulacao(const QString &calculadoAntes, const ListaLote &depois);
    // Puts back Calculado of a list read from a preview's file when the list is still the
    // one the preview left (its fingerprint matches); any other list, or a file without a
    // fingerprint, keeps its Calculado as it is.
    static void restaurarAntesDaSimulacao(ListaLote &lista, const QMap<QString, QString> &parametros);
    // The file the list goes to when the run fails: CalcTemp-erro.xml in the list folder.
    static QString arquivoErro();

private:
    struct Opcoes {
        bool naoCalcular = false;
        bool lucroNegativo = false;
        bool salvarPrecos = false;
        bool maiorValor = false;
        bool simular = false;
        int limiteAviso = 30;
    };

    // The result table's row of an item, from the list and the item's product row before
    // and after; the reason of a "NÃO" is motivo_.
    void registrarResultado(int linha, const ImagemProduto &antes, const ImagemProduto &depois);
    // The reason of an item the import or an earlier run left "NÃO".
    QString motivoNaoAntes(int linha) const;
    // "Gravar esta simulação": the list as the preview started, the items whose product row
    // changed since the preview read it found before the first item runs.
    void prepararGravacaoDaSimulacao(const std::vector<ListaLote::Item> &itens);
    // When applying a preview: the product row is no longer what the preview read.
    bool mudouDesdeSimulacao(int linha, const ImagemProduto &agora) const;

    // Runs the items; false when the connection to the store was lost (the run has said so).
    // `parouEm`: the items done when "Parar" stopped the run after one (0: it ran to the end).
    bool executarItens(const Opcoes &o, int &parouEm);
    // Shows the progress at item `linha` when it is time to; the worksheet's fields too when
    // it holds the item whole (loaded and calculated, before its save).
    void mostrarAndamento(int linha, bool planilhaInteira);
    // What the run says of a failure at an item: the item, then what was saved before it.
    QString ondeParou(int linha, const Opcoes &o) const;
    void executarItem(int linha, const Opcoes &o);
    // Calculate mode loads and saves this item (it is neither rejected by the import nor
    // without a cash price).
    bool vaiCalcular(int linha, const Opcoes &o) const;
    // The value the calculate steps put into price field i (1 .. Lote::Precos), the field before it
    // holding `anterior`; none where the field keeps what the worksheet computed from
    // price 1 (rule 0 for prices 2 to 6, a negative new price) or, for prices 5 and 6,
    // where the field before it does.
    std::optional<double> precoDoCampo(int linha, int i, const Opcoes &o, std::optional<double> anterior) const;
    // Worked out before the item's steps: every price field ends above 0 (a value the
    // worksheet computes from a cash price above 0 is above 0).
    // Returns the first price that would not be above 0 (1 .. Lote::Precos), 0 when none.
    int precoSemValor(int linha, const Opcoes &o) const;
    // Item steps 2 to 7; returns the done mark.
    bool gravarSemCalculo(int linha);
    // The calculate steps; false: the item is left as it is (already "NÃO" by the import).
    bool passosCalculo(int linha, const Opcoes &o, bool &feito);
    void passosPrecos(int linha, const Opcoes &o, bool &feito);
    void mostrarProgresso(const char *acao, int linha);
    void limparAposFalha();
    // Shows the result window; true when its "Gravar esta simulação" closed it.
    bool mostrarResultado(bool comPrecos, const QMap<QString, QString> &parametros, const Opcoes &o);

    TFormPrincipal &f_;
    EstadoLote &estado_;
    GanchosItemLote ganchos_;
    ListaLote lista_;
    // The rows of the run's result table, in list order; the preview's while it is applied.
    std::vector<ResultadoLote::Linha> resultado_, previa_;
    QString motivo_;
    // Applying a preview: the items found changed before the run, and the families (by
    // reference code) an item of this run wrote, whose rows the run itself has moved on.
    std::set<int> alteradas_, familiasGravadas_;
    // The run's progress on the worksheet and its "Parar", while the items run.
    Andamento *andamento_ = nullptr;
    // The item in progress reached the worksheet whole (loaded and calculated).
    bool naPlanilha_ = false;
};
