#include "batch/operacaolote.h"
#include "batch/diariolote.h"
#include "batch/execucaolote.h"
#include "batch/historicolote.h"
#include "batch/tfrmlog.h"
#include "batch/tfrmlote.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "stores/lojas.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

void OperacaoLote::instalar(TFormPrincipal &f)
{
    auto op = std::make_shared<OperacaoLote>(f);
    f.acoes.ExecutarLote = [op] { op->Button5Click(); };
    auto diario = ligarGanchos(f, op->ganchos);
    // The operation owns this hook: it refers to the operation by pointer, not by a share
    // that would keep the operation alive for ever.
    OperacaoLote *self = op.get();
    op->ExecutarLista = [self, diario, &f](TFrmLote &janela) {
        ExecucaoLote execucao(f, self->estado, self->ganchos);
        execucao.aoCriarJanela = [self, diario, &f](TFrmLote &resultado) {
            diario->concluir();
            resultado.UsuarioSessao = f.UsuarioSessao;
            resultado.direitos = f.direitos;
            // A preview wrote nothing: nothing of it to undo here.
            resultado.botao(QStringLiteral("btDesfazer")).setEnabled(diario->gravou());
            if (self->aoCriarJanela)
                self->aoCriarJanela(resultado);
        };
        execucao.executar(janela);
    };
    f.botao(Campo::Button1).onClick = [op] { op->Button1Click(); };
}

std::shared_ptr<DiarioLote::Gravador> OperacaoLote::ligarGanchos(TFormPrincipal &f, GanchosItemLote &ganchos)
{
    // Every run keeps its journal, so "Desfazer lote" can put its rows back.
    auto diario = std::make_shared<DiarioLote::Gravador>(f.qryGeral, [&f] {
        return DiarioLote::Gravador::Cabecalho{nomeLojaLote(f.lista(Campo::eLojas).texto()), f.AIBZEK.local(),
                                               f.UsuarioSessao, f.sessao.planilhaLote()};
    });
    // The price history of the items the save does not write.
    auto historico = std::make_shared<HistoricoLote>(f);
    ganchos.inicio = [diario](const ListaLote &l) { diario->iniciar(l); };
    ganchos.antes = [diario](const ListaLote &l, int linha) { diario->antes(l, linha); };
    ganchos.antesDeConfirmar = [diario, historico](const ListaLote &l, int linha) {
        historico->antesDeConfirmar(l, linha);
        diario->antesDeConfirmar(l, linha);
    };
    f.acoes.AntesDaLimpezaPromocoes = [diario](const QStringList &promocoes) { diario->antesDaLimpeza(promocoes); };
    return diario;
}

QString OperacaoLote::nomeLojaLote(const QString &loja)
{
    // The store's key in dbconfig.ini.
    const Loja *l = Lojas::porNome(loja);
    return l ? Lojas::chave(*l) : loja;
}

QString OperacaoLote::nomeLojaPlanilha(const QString &lojaLote)
{
    for (const QString &loja : Lojas::nomes())
        if (nomeLojaLote(loja) == lojaLote)
            return loja;
    return lojaLote;
}

void OperacaoLote::Button5Click()
{
    // The run lives as long as the operation; however it ends, none of its marks stays.
    const SessaoCalculo::Lote lote(f_.sessao);
    TFrmLote janela(f_.aplicacao(), estado, f_.AIBZEK, f_.ambiente().pastaExecutavel);
    janela.LojaLote = nomeLojaLote(f_.lista(Campo::eLojas).texto());
    janela.UsuarioSessao = f_.UsuarioSessao;
    janela.direitos = f_.direitos;
    janela.janelaAbaixo = &f_;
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
