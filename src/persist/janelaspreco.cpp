/*
 * Opens the price windows from the worksheet's two buttons, composition and history. A click first
 * needs a positive whole product code; the window is then a local object that lives just until its
 * modal run returns.
 */
#include "persist/janelaspreco.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "persist/tfrmcomposicao.h"
#include "persist/tfrmhistorico.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

namespace {

template <class Janela>
void abrir(TFormPrincipal &f)
{
    if (!FormatoNumero::inteiroPositivo(f.edit(Campo::eCodigo).texto())) {
        f.dialogs().mensagem(TipoMensagem::Informacao, QString::fromUtf8("Informe o código do produto na planilha."));
        return;
    }
    Janela janela(f);
    f.dialogs().executarModal(janela);
}

} // namespace

namespace JanelasPreco {

void fecharComEsc(Form &janela)
{
    janela.onKeyPress = [&janela](Tecla &t) {
        // Character 27 is Escape; it is blanked before the result is set, and other keys pass
        // unchanged.
        if (t.caractere == QChar(27)) {
            t.caractere = QChar();
            janela.setResultadoModal(ResultadoModal::Cancelar);
        }
    };
}

void instalar(TFormPrincipal &f)
{
    f.botao(Campo::btComposicao).onClick = [&f] { abrir<TFrmComposicao>(f); };
    f.botao(Campo::btHistorico).onClick = [&f] { abrir<TFrmHistorico>(f); };
}

} // namespace JanelasPreco
