/*
 * Writes price history points at two moments: just before an item of the run is confirmed, and
 * after an item has been undone. Both paths fill a PontoHistorico with code, moment, user, store
 * and origin and hand it to HistoricoPrecos::gravarDoProduto.
 */
#include "batch/historicolote.h"
#include "batch/operacaolote.h"
#include "batch/camposlote.h"
#include "batch/diariolote.h"
#include "batch/listalote.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

void HistoricoLote::antesDeConfirmar(const ListaLote &lista, int linha)
{
    if (!f_.sessao.precosDoLote())
        return;
    PontoHistorico p;
    p.codigo = lista.inteiro(linha, Lote::Codigo);
    p.quando = QDateTime::currentDateTime();
    p.usuario = f_.UsuarioSessao;
    p.loja = f_.lista(Campo::eLojas).texto();
    p.origem = OrigemHistorico::Lote;
    p.planilha = f_.sessao.planilhaLote();
    HistoricoPrecos(f_.Qry_Geral, &presenca_).gravarDoProduto(p);
}

void HistoricoLote::desfeito(ParConsulta &q, const QString &loja, const QString &usuario, const DiarioLote::Item &item)
{
    const HistoricoPrecos h(q);
    // Taken once before the loop, so the rows of one undone item carry the same moment. Records of
    // other tables, or without an earlier state, get no row.
    const QDateTime agora = QDateTime::currentDateTime();
    for (const DiarioLote::Registro &r : item.registros)
        if (r.tabela == QLatin1String("Produtos") && r.antes) {
            PontoHistorico p;
            p.codigo = int(r.chave);
            p.quando = agora;
            p.usuario = usuario;
            p.loja = OperacaoLote::nomeLojaPlanilha(loja); // the worksheet's spelling, as every other history row
            p.origem = OrigemHistorico::Desfazer;
            h.gravarDoProduto(p);
        }
}
