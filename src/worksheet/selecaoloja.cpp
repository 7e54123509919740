#include "worksheet/selecaoloja.h"
#include "worksheet/camposplanilha.h"
#include "common/erros.h"
#include "stores/esquema.h"
#include "stores/conexao.h"
#include "stores/lojas.h"
#include "stores/parconsulta.h"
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
    // Failures on a store's database name the store.
    f.AIBZEK.setNomeBanco([&f](const QString &local) { return f.locais.nomeBanco(local); });
    // The handlers build a SelecaoLoja each time: all its state lives in the window.
    ListaSuspensa &lojas = f.lista(Campo::eLojas);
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
    const ListaSuspensa &lojas = f_.lista(Campo::eLojas);
    if (lojas.itemIndex() < 0)
        return;
    const QString loja = lojas.texto();
    // The attachment left stays open for the next time the connection comes back to it.
    f_.AIBZEK.trocarPara(f_.locais.daLoja(loja));
    ConferirLoja(loja);
    f_.FlagLojaBike = lojaBike(loja);
}

void SelecaoLoja::ConferirLoja(const QString &loja)
{
    Conexao &c = f_.AIBZEK;
    const QString recusa = Esquema::recusaLoja(loja, c.local(), Esquema::lojaDoBanco(f_.Qry_Geral));
    if (recusa.isEmpty())
        return;
    // Another store's database: closed before anything else reads or writes there, and
    // the activation right after the error dialog does not attach to it again.
    c.desconectar();
    c.marcarFalha(c.local());
    throw EDatabaseError(recusa);
}

void SelecaoLoja::eLojasClick()
{
    const QString mostrada = f_.lista(Campo::eLojas).texto();
    // Choosing the store again is how a user retries one whose database failed.
    if (mostrada != f_.LojaSelecionada || !f_.AIBZEK.conectado())
        TrocarLoja();
    f_.LojaSelecionada = mostrada;
    f_.setFocus(f_.edit(Campo::eCodigo));
}

void SelecaoLoja::LerSuporte()
{
    TrocaTemporaria suporte(f_.AIBZEK, f_.locais.BancoSuporte);
    // The five reads share one read-only transaction.
    Transacao leitura(f_.AIBZEK, AnexoFirebird::Modo::Leitura);
    f_.ListaPrecosPadrao = PrecosPadrao::Ler(f_.Qry_Geral);
    Permissoes::lerTodos(f_.Qry_Geral, f_.UsuarioSessao, f_.direitos);
    const int versaoSuporte = Esquema::versao(f_.Qry_Geral);
    leitura.commit();
    suporte.voltar();
    avisarEsquema(f_, f_.locais.BancoSuporte, versaoSuporte, Esquema::VersaoSuporte);
}

void SelecaoLoja::ReconectarLoja()
{
    Conexao &c = f_.AIBZEK;
    if (c.conectado() || c.local().trimmed().isEmpty())
        return;
    c.conectar();
    const ListaSuspensa &lojas = f_.lista(Campo::eLojas);
    if (lojas.itemIndex() >= 0 && c.local() == f_.locais.daLoja(lojas.texto()))
        ConferirLoja(lojas.texto());
}

void SelecaoLoja::AplicarDireitos()
{
    const bool podeGravar = f_.direitos.PermissaoCalculo;
    for (NomeCampo botao : {Campo::btGravar, Campo::btRepetir, Campo::Button5})
        f_.botao(botao).setVisible(podeGravar);
}

void SelecaoLoja::FormActivate()
{
    f_.locais.LerConfiguracaoBanco(f_.ambiente().pastaExecutavel);
    // One attempt per user action: right after the error dialog of a location that did
    // not open, the activation leaves that location alone; the next one tries again.
    Conexao &c = f_.AIBZEK;
    const bool tentarSuporte = !c.falhouAgora(f_.locais.BancoSuporte);
    const bool tentarLoja = !c.falhouAgora(c.local());
    c.esquecerFalha();

    if (tentarSuporte) {
        try {
            LerSuporte();
        } catch (...) {
            // Rights that cannot be read are not held: the save buttons go, the error
            // says why, and the activation after its dialog does not read again.
            c.marcarFalha(f_.locais.BancoSuporte);
            f_.direitos = Direitos();
            AplicarDireitos();
            throw;
        }
    }
    AplicarDireitos();
    f_.caixa(Campo::ePrecoMinimo).setChecked(true);
    f_.sessao.desmarcarPrecosDoLote();
    // A store whose database failed earlier is connected again.
    if (tentarLoja)
        ReconectarLoja();
    if (c.conectado())
        avisarEsquema(f_, c.local(), Esquema::versao(f_.Qry_Geral), Esquema::VersaoLoja);
}
