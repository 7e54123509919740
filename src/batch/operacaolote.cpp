#include "batch/operacaolote.h"
#include "batch/execucaolote.h"
#include "batch/tfrmlog.h"
#include "batch/tfrmlote.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

void OperacaoLote::instalar(TFormPrincipal &f)
{
    auto op = std::make_shared<OperacaoLote>(f);
    f.acoes.ExecutarLote = [op] { op->Button5Click(); };
    // The operation holds this handler: a shared owner here would keep the operation alive
    // after the worksheet is gone.
    op->ExecutarLista = [o = op.get(), &f](TFrmLote &janela) {
        ExecucaoLote execucao(f, o->estado, o->ganchos);
        execucao.aoCriarJanela = o->aoCriarJanela;
        execucao.executar(janela);
    };
    f.botao(Campo::Button1).onClick = [op] { op->Button1Click(); };
}

QString OperacaoLote::nomeLojaLote(const QString &loja)
{
    if (loja == QString::fromUtf8("LUÇENTRA"))
        return QStringLiteral("LUCENTRA");
    if (loja == QLatin1String("BERVINAG"))
        return QStringLiteral("BERVINA");
    return loja;
}

void OperacaoLote::Button5Click()
{
    f_.FlagLote = true;
    f_.FlagPromocoesLote = false;
    // The batch-run flag lives as long as the operation, however it ends.
    struct FimOperacao {
        TFormPrincipal &f;
        ~FimOperacao() { f.FlagLote = false; }
    } fim{f_};
    TFrmLote janela(f_.aplicacao(), estado, f_.AIBZEK, f_.ambiente().pastaExecutavel);
    janela.LojaLote = nomeLojaLote(f_.lista(Campo::eLojas).texto());
    janela.botao(QStringLiteral("btCalcular")).setEnabled(false);
    estado.ListaComPrecos = false;
    // Only "Executar" of this window runs the list, not one of an earlier window.
    estado.ExecucaoSolicitada = false;
    if (aoCriarJanela)
        aoCriarJanela(janela);
    f_.dialogs().executarModal(janela);
    // The run takes over from here; without it the operation ends as for a window closed
    // without "Executar".
    if (ExecutarLista)
        ExecutarLista(janela);
    else
        f_.setFocus(f_.edit(Campo::eCodigo));
}

void OperacaoLote::Button1Click()
{
    TFrmLog notas(f_.aplicacao());
    f_.dialogs().executarModal(notas);
}
