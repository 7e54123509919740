#pragma once
// The batch operation of the worksheet (Button5, "Automático") and the notes window
// (Button1). The worksheet reaches the batch only through TFormPrincipal::acoes.ExecutarLote
// and the Button1 handler that `instalar` puts there.
#include "batch/estadolote.h"
#include "batch/execucaolote.h"

#include <functional>
#include <memory>

class TFormPrincipal;
class TFrmLote;
namespace DiarioLote {
class Gravador;
}

class OperacaoLote {
public:
    explicit OperacaoLote(TFormPrincipal &f) : f_(f) {}

    // Puts the batch operation and the notes window into the worksheet; the operation
    // lives as long as the worksheet.
    static void instalar(TFormPrincipal &f);
    // The run's hooks as "Executar" has them: its journal (returned; also on the save's
    // cleanup of the worksheet) and the price history of the items the save does not write.
    static std::shared_ptr<DiarioLote::Gravador> ligarGanchos(TFormPrincipal &f, GanchosItemLote &ganchos);

    // The store name the batch works for: the eLojas text, with LUÇENTRA written
    // LUCENTRA and BERVINAG written BERVINA.
    static QString nomeLojaLote(const QString &loja);
    // The other way round: the store as the worksheet's eLojas spells it.
    static QString nomeLojaPlanilha(const QString &lojaLote);

    // The batch operation: the batch window for the selected store, then the run.
    void Button5Click();
    // The notes window, modal.
    void Button1Click();

    EstadoLote estado;
    // The run of a closed batch window (its list, options and ExecucaoSolicitada), from
    // step 3 of the operation on: `instalar` puts ExecucaoLote here. Empty: closing the
    // window only gives the focus back to eCodigo.
    std::function<void(TFrmLote &)> ExecutarLista;
    // Called with each batch window before it is shown, the result window too (tests,
    // scripted sessions).
    std::function<void(TFrmLote &)> aoCriarJanela;
    // Per-item points of the run where a journal can record rows.
    GanchosItemLote ganchos;

private:
    TFormPrincipal &f_;
};
