#include "worksheet/selecaoloja.h"
#include "stores/esquema.h"
#include "stores/lojas.h"
#include "stores/permissoes.h"
#include "stores/precospadrao.h"
#include "stores/trocatemporaria.h"
#include "worksheet/formprincipal.h"

namespace {

// A database older than the module needs is told in the status panel and the error log;
// the work goes on, with whatever the old schema lacks failing where it is used.
void avisarEsquema(TFormPrincipal &f, const QString &local, int versao, int necessaria)
{
    const QString aviso = Esquema::aviso(local, versao, necessaria);
    if (aviso.isEmpty())
        return;
    f.MostrarStatus(aviso);
    if (f.ambiente().registrarAviso)
        f.ambiente().registrarAviso(f, aviso);
}

} // namespace

void SelecaoLoja::instalar(TFormPrincipal &f)
{
    // The handlers build a SelecaoLoja each time: all its state lives in the window.
    ListaSuspensa &lojas = f.lista(QStringLiteral("eLojas"));
    auto clique = std::move(lojas.onClick);
    lojas.onClick = [&f, clique] {
        TFormPrincipal::chamar(clique);
        SelecaoLoja(f).eLojasClick();
    };
    auto anterior = std::move(f.onActivate);
    f.onActivate = [&f, anterior] {
        TFormPrincipal::chamar(anterior);
        SelecaoLoja(f).FormActivate();
    };
}

bool SelecaoLoja::lojaBike(const QString &nomeLoja)
{
    const Loja *l = Lojas::porNome(nomeLoja);
    return l && l->bike;
}

void SelecaoLoja::TrocarLoja()
{
    const ListaSuspensa &lojas = f_.lista(QStringLiteral("eLojas"));
    if (lojas.itemIndex() < 0)
        return;
    const QString loja = lojas.texto();
    f_.AIBZEK.desconectar();
    f_.AIBZEK.setLocal(f_.locais.daLoja(loja));
    f_.AIBZEK.conectar();
    f_.FlagLojaBike = lojaBike(loja);
}

void SelecaoLoja::eLojasClick()
{
    const QString mostrada = f_.lista(QStringLiteral("eLojas")).texto();
    if (mostrada != f_.LojaSelecionada)
        TrocarLoja();
    f_.LojaSelecionada = mostrada;
    f_.setFocus(f_.edit(QStringLiteral("eCodigo")));
}

void SelecaoLoja::LerSuporte()
{
    TrocaTemporaria suporte(f_.AIBZEK, f_.locais.BancoSuporte);
    f_.ListaPrecosPadrao = PrecosPadrao::Ler(f_.Qry_Geral);
    Permissoes::lerTodos(f_.Qry_Geral, f_.UsuarioSessao, f_.direitos);
    const int versaoSuporte = Esquema::versao(f_.Qry_Geral);
    suporte.voltar();
    avisarEsquema(f_, f_.locais.BancoSuporte, versaoSuporte, Esquema::VersaoSuporte);
}

void SelecaoLoja::FormActivate()
{
    f_.locais.LerConfiguracaoBanco(f_.ambiente().pastaExecutavel);
    LerSuporte();
    if (f_.AIBZEK.conectado())
        avisarEsquema(f_, f_.AIBZEK.local(), Esquema::versao(f_.Qry_Geral), Esquema::VersaoLoja);
    const bool podeGravar = f_.direitos.PermissaoCalculo;
    for (const char *botao : {"btGravar", "btRepetir", "Button5"})
        f_.botao(QLatin1String(botao)).setVisible(podeGravar);
    f_.caixa(QStringLiteral("ePrecoMinimo")).setChecked(true);
    f_.FlagPromocoesLote = false;
}
