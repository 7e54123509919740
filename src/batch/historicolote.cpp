#include "batch/historicolote.h"
#include "batch/camposlote.h"
#include "batch/diariolote.h"
#include "batch/listalote.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

void HistoricoLote::antes(const ListaLote &lista, int linha)
{
    inicio_ = QDateTime::currentDateTime();
    HistoricoPrecos h(f_.Qry_Geral, &presenca_);
    tinha_ = h.existe() && h.precosDoProduto(lista.inteiro(linha, Lote::Codigo), precos_, custo_);
}

void HistoricoLote::antesDeConfirmar(const ListaLote &lista, int linha)
{
    if (!tinha_)
        return;
    HistoricoPrecos h(f_.Qry_Geral, &presenca_);
    const int codigo = lista.inteiro(linha, Lote::Codigo);
    std::array<double, 6> precos{};
    double custo = 0;
    if (!h.precosDoProduto(codigo, precos, custo) || (precos == precos_ && custo == custo_))
        return;
    // The save of a calculated item wrote the code's row already.
    for (const PontoHistorico &p : h.ler(codigo, inicio_, QDateTime::currentDateTime()))
        if (p.origem == OrigemHistorico::Lote)
            return;
    PontoHistorico p;
    p.codigo = codigo;
    p.quando = QDateTime::currentDateTime();
    p.usuario = f_.UsuarioSessao;
    p.loja = f_.lista(Campo::eLojas).texto();
    p.origem = OrigemHistorico::Lote;
    p.planilha = f_.PlanilhaLote;
    p.precos = precos;
    p.custo = custo;
    h.gravar(p);
}

void HistoricoLote::desfeito(ParConsulta &q, const QString &loja, const QString &usuario, const DiarioLote::Item &item)
{
    const HistoricoPrecos h(q);
    const QDateTime agora = QDateTime::currentDateTime();
    for (const DiarioLote::Registro &r : item.registros)
        if (r.tabela == QLatin1String("Produtos") && r.antes) {
            PontoHistorico p;
            p.codigo = int(r.chave);
            p.quando = agora;
            p.usuario = usuario;
            p.loja = loja;
            p.origem = OrigemHistorico::Desfazer;
            h.gravarDoProduto(p);
        }
}
