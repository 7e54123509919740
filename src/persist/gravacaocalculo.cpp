#include "persist/gravacaocalculo.h"
#include "worksheet/camposplanilha.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "persist/escritapromocao.h"
#include "persist/gravadorhistorico.h"
#include "persist/gravadorproduto.h"
#include "persist/guardatela.h"
#include "persist/historicoprecos.h"
#include "persist/itemgravado.h"
#include "persist/precospromocao.h"
#include "persist/tabelapromocao.h"
#include "stores/faixascodigo.h"
#include "stores/lojas.h"
#include "stores/parconsulta.h"
#include "worksheet/formprincipal.h"

#include <QDateTime>
#include <algorithm>
#include <memory>
#include <array>

namespace {

// One promotion block of a save: its table and the product's linked code in it; its four
// quantity tiers come from the quantity fields of the table's promotion panel.
struct BlocoPromocao {
    const FaixaCodigo &faixa;
    QString ProdutoCarregado::*vinculado;
    // When the block also writes the promotion row.
    enum { NuncaLinha, LinhaLote, LinhaLoteOuAutomatico } linha;
};

const std::array<BlocoPromocao, 5> Blocos{{
    {FaixasCodigo::T50000, &ProdutoCarregado::cod50, BlocoPromocao::LinhaLote},
    {FaixasCodigo::T60000, &ProdutoCarregado::cod60, BlocoPromocao::NuncaLinha},
    {FaixasCodigo::T70000, &ProdutoCarregado::cod70, BlocoPromocao::LinhaLoteOuAutomatico},
    {FaixasCodigo::T80000, &ProdutoCarregado::cod80, BlocoPromocao::LinhaLote},
    {FaixasCodigo::T90000, &ProdutoCarregado::cod90, BlocoPromocao::NuncaLinha},
}};

using CamposPlanilha::Escada;

// Whether the block also writes the linked product's promotion row.
bool escreveLinha(const TFormPrincipal &f, const BlocoPromocao &b)
{
    switch (b.linha) {
    case BlocoPromocao::LinhaLote: return f.sessao.precosDoLote();
    case BlocoPromocao::LinhaLoteOuAutomatico:
        return f.sessao.precosDoLote() || f.lista(Campo::eAutomatico).texto() == QLatin1String("SIM");
    case BlocoPromocao::NuncaLinha: break;
    }
    return false;
}

} // namespace

void GravacaoCalculo::instalar(TFormPrincipal &f)
{
    auto presenca = std::make_shared<PresencaHistorico>();
    f.acoes.GravarCalculo = [&f, presenca] { GravacaoCalculo(f, presenca.get()).GravarCalculo(); };
}

PrecosDerivados GravacaoCalculo::precosDaPlanilha() const
{
    const auto v = [this](NomeCampo campo) { return f_.num(campo).valor(); };
    PrecosDerivados r;
    for (std::size_t i = 0; i < Escada.size(); ++i)
        r.p[i] = v(Escada[i].calculado);
    r.custo = v(Campo::eCusto);
    return r;
}

void GravacaoCalculo::GravarCalculo()
{
    Dialogs &dialogos = f_.dialogs();
    const ProdutoCarregado &produto = f_.produto;
    EditTexto &eCodigo = f_.edit(Campo::eCodigo);
    const int codigo = FormatoNumero::paraInteiroOu(eCodigo.texto(), 0);
    const bool regular = FaixasCodigo::regular(codigo);
    const QString loja = f_.lista(Campo::eLojas).texto();

    // Gates: each one stops before anything is written.
    if (!f_.direitos.PermissaoCalculo50000 && FaixasCodigo::T50000.contem(codigo)) {
        dialogos.mensagem(TipoMensagem::Informacao, QStringLiteral("Usuário não tem permissão para calcular essa tabela"));
        f_.setFocus(eCodigo);
        return;
    }
    if (!f_.botao(Campo::btGravar).enabled())
        return;
    for (const BlocoPromocao &b : Blocos)
        if (!TabelaPromocao::temCodigoVinculado(produto.*b.vinculado))
            f_.rotulo(TabelaPromocao::painel(b.faixa.codigoTabela()).rotulo).setCaption(QStringLiteral("0"));
    // The first codes of the 70000 and 90000 bands are retired.
    if (codigo == FaixasCodigo::T70000.de || codigo == FaixasCodigo::T90000.de) {
        dialogos.mensagem(TipoMensagem::Simples,
                          QStringLiteral("Código de tabela inexistentes....\rTabelas promocionais 70000 e 90000 não existem mais"),
                          QStringLiteral("Erro...... "));
        f_.setFocus(eCodigo);
        return;
    }

    PrecosPromocao promocao(f_);
    const PrecosDerivados planilha = precosDaPlanilha();
    if (!f_.sessao.emLote() && (produto.Preco_Minimo > 0 || produto.Preco_Minimo2 > 0)) {
        const auto &p = planilha.p;
        if (!promocao.ConferirPrecoMinimo(FaixasCodigo::nomeDe(codigo), p[0], p[1], p[2], p[3]))
            return;
        if (regular && TabelaPromocao::temCodigoVinculado(produto.cod50)) {
            const auto d = promocao.PrecosDaTabela(QStringLiteral("50000"));
            if (!promocao.ConferirPrecoMinimo(QStringLiteral("50.000"), d[0], d[1], d[2], d[3]))
                return;
        }
        if (regular && TabelaPromocao::temCodigoVinculado(produto.cod70)) {
            // The check of the 70000 prices fixes the single 60000 price as their floor.
            promocao.PrecoUnico60000();
            const auto d = promocao.PrecosDaTabela(QStringLiteral("70000"));
            if (!promocao.ConferirPrecoMinimo(QStringLiteral("70.000"), d[0], d[1], d[2], d[3]))
                return;
        }
    }

    dialogos.cursorEspera(true);
    // A failure from here on leaves neither the hourglass nor the status panel behind.
    GuardaTela guarda(f_);
    if (!(f_.num(Campo::eLucro).valor() > 0) && !f_.direitos.PermissaoNegativo) {
        dialogos.mensagem(TipoMensagem::Simples,
                          QStringLiteral("Usuário não tem permissão para gravar cálculo com lucro negativo."));
        dialogos.cursorEspera(false);
        f_.setFocus(f_.obter<Controle>(Campo::VlCalculado2));
        return;
    }

    f_.MostrarStatus(QStringLiteral("Aguarde.... Gravando Produtos na loja ") + loja);
    // Every write of the save, up to the cleanup, commits whole or not at all: a failure
    // leaves the database and the worksheet as they were, so the same save can be retried.
    Transacao transacao(f_.AIBZEK);
    GravadorProduto gravadorProduto(f_);
    GravadorHistorico gravadorHistorico(f_);
    // The price history's rows go in at once, after the product rows.
    std::vector<PontoHistorico> historicoPrecos;
    const QDateTime quando = QDateTime::currentDateTime();
    const double cat = f_.num(Campo::eCAT).valor();
    if (cat != produto.Cat)
        gravadorProduto.PropagarCat(
            FormatoNumero::paraInteiroOu(f_.rotulo(Campo::lblCodigo).caption().trimmed(), 0), cat);

    const auto gravar = [&](const ItemGravado &item) {
        gravadorProduto.GravarProduto(item);
        gravadorHistorico.GravarHistorico(item);
        historicoPrecos.push_back(HistoricoPrecos::daGravacao(f_, item, quando));
    };
    if (regular) {
        const int q = f_.num(Campo::eQuantMaxima).inteiro();
        gravar({codigo, FaixasCodigo::Normal.codigoTabela(), {q, q, q, q}, planilha});
    }

    TabelaPromocao tabelaPromocao(f_);
    for (const BlocoPromocao &b : Blocos) {
        const QString tabela = b.faixa.codigoTabela();
        const QString &vinculado = produto.*b.vinculado;
        const bool daTabela = b.faixa.contem(codigo);
        if (!(regular && TabelaPromocao::temCodigoVinculado(vinculado)) && !daTabela)
            continue;
        const int alvo = FormatoNumero::paraInteiroOu(vinculado, 0);
        const PrecosDerivados precos = daTabela ? planilha : promocao.DerivarPrecosPromocao(tabela);
        // The tiers of the table's panel; a table with fewer fields repeats its last one
        // in the tiers beyond it, one without any saves 1.
        const std::vector<NomeCampo> &quantidades = TabelaPromocao::painel(tabela).quantidades;
        std::array<int, 4> q{};
        for (std::size_t i = 0; i < q.size(); ++i)
            q[i] = quantidades.empty() ? 1 : f_.num(quantidades[std::min(i, quantidades.size() - 1)]).inteiro();
        ItemGravado item{alvo, tabela, q, precos};
        gravar(item);

        if (escreveLinha(f_, b)) {
            // The 50000 row takes the linked code strictly: one that is not a number fails here.
            if (&b.faixa == &FaixasCodigo::T50000)
                item.codigo = FormatoNumero::paraInteiro(vinculado);
            tabelaPromocao.GravarTabelaPromocao(item);
        }
    }

    HistoricoPrecos(f_.Qry_Geral, presenca_).gravar(std::move(historicoPrecos));

    f_.MostrarStatus(QStringLiteral("Retirando as tabelas 90000 das Promoções"));
    // PXM-1 keeps its 90000 rows; every store loses its void ones.
    const bool manter90000 = loja == Lojas::nome(Lojas::Pxm1);
    if (f_.acoes.AntesDaLimpezaPromocoes)
        f_.acoes.AntesDaLimpezaPromocoes(EscritaPromocao::promocoesRetiradas(manter90000));
    EscritaPromocao(f_.qryGeral).RetirarVaziasE90000(manter90000);
    transacao.commit();

    if (loja == Lojas::nome(Lojas::Bervinag) && f_.sessao.primeiroSeguimentoForaUF()) {
        const QString &cstPis = f_.produto.cst_pis;
        if (f_.produto.cst_icms == QLatin1String("60")
            && (cstPis == QLatin1String("04") || cstPis == QLatin1String("01"))) {
            seguirForaDoEstado();
            return;
        }
    }

    const bool emLote = f_.sessao.emLote();
    if (!emLote)
        dialogos.bip(TipoBip::Informacao);
    dialogos.cursorEspera(false);
    if (emLote) {
        f_.MostrarStatus(QStringLiteral("Final de Gravação"));
        f_.painel(Campo::Panel1).setVisible(false);
        f_.setFocus(eCodigo);
        return;
    }
    // The clerk sees what was saved until the next action; entering eCodigo would hide it.
    f_.setFocus(eCodigo);
    f_.MostrarStatusAteProximaAcao(QStringLiteral("Final de Gravação: código %1").arg(codigo));
}

void GravacaoCalculo::seguirForaDoEstado()
{
    f_.MostrarStatus(QStringLiteral("Valores para fora do Estado (UF)"));
    const double fator = (f_.num(Campo::eICMS_Saida).valor() - 3) / 100;
    const bool semFora = !(f_.num(Campo::vlrFora1).valor() > 0);
    for (int i = 0; i < CamposPlanilha::PrecosPrazo; ++i) {
        EditNumero &preco = f_.num(Escada[i].calculado);
        const double v = preco.valor();
        preco.setValor(semFora ? v - v * fator : f_.num(Escada[i].fora).valor());
    }

    // The linked 50000 product is loaded the way a user would: code, date, cash price.
    EditTexto &eCodigo = f_.edit(Campo::eCodigo);
    eCodigo.setTexto(QString::number(FormatoNumero::paraInteiroOu(f_.produto.cod50, 0)));
    EditNumero &vista = f_.num(Campo::VlCalculado1);
    f_.setFocus(eCodigo);
    f_.setFocus(f_.obter<Controle>(Campo::eData));
    f_.setFocus(vista);

    f_.sessao.esquecerIcmsSaida();
    f_.num(Campo::eICMS_Saida).setValor(0);
    for (int i = 0; i < CamposPlanilha::PrecosPrazo; ++i)
        f_.num(Escada[i].calculado).setValor(f_.num(Escada[i].fora).valor());
    f_.setFocus(vista);
    vista.selecionarTudo();
}
