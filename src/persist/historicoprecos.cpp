#include "persist/historicoprecos.h"
#include "persist/textobanco.h"
#include "persist/itemgravado.h"
#include "pricing/calculadora.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

const char *const HistoricoPrecos::ConsultaExiste =
    "select count(*) from rdb$relations where rdb$relation_name = 'HISTORICO_PRECOS'";
const char *const HistoricoPrecos::Insercao =
    "insert into historico_precos (codigo, data_hora, usuario, loja, origem, preco1, preco2, preco3, preco4, "
    "preco5, preco6, custo_saida, lucro, planilha) values (:codigo, :data_hora, :usuario, :loja, :origem, :preco1, "
    ":preco2, :preco3, :preco4, :preco5, :preco6, :custo_saida, :lucro, :planilha)";
// Newest first along the descending index of (codigo, data_hora).
const char *const HistoricoPrecos::ConsultaPeriodo =
    "select codigo, data_hora, usuario, loja, origem, preco1, preco2, preco3, preco4, preco5, preco6, custo_saida, "
    "lucro, planilha from historico_precos where codigo = :codigo and data_hora >= :de and data_hora <= :ate "
    "order by codigo desc, data_hora desc";

PontoHistorico HistoricoPrecos::daGravacao(const TFormPrincipal &f, const ItemGravado &item, const QDateTime &quando)
{
    PontoHistorico p;
    p.codigo = item.codigo;
    p.quando = quando;
    p.usuario = f.UsuarioSessao;
    p.loja = f.lista(Campo::eLojas).texto();
    p.origem = f.ItemLote ? OrigemHistorico::Lote : OrigemHistorico::Planilha;
    if (f.ItemLote)
        p.planilha = f.PlanilhaLote;
    p.precos = item.precos.p;
    p.custo = item.precos.custo;
    return p;
}

bool HistoricoPrecos::existe() const
{
    if (existe_ < 0)
        existe_ = q_.primeira(QLatin1String(ConsultaExiste)).value(0).toInt() > 0 ? 1 : 0;
    return existe_ == 1;
}

void HistoricoPrecos::gravar(PontoHistorico p) const
{
    if (p.codigo == 0 || !existe())
        return;
    p.lucro = Calculadora::CalcularMargem(p.precos[0], p.custo);
    Parametros parametros{{QStringLiteral("codigo"), p.codigo},
                          {QStringLiteral("data_hora"), p.quando},
                          {QStringLiteral("usuario"), textoNaoNulo(p.usuario)},
                          {QStringLiteral("loja"), textoNaoNulo(p.loja)},
                          {QStringLiteral("origem"), p.origem}};
    for (size_t i = 0; i < p.precos.size(); ++i)
        parametros.emplace_back(QStringLiteral("preco%1").arg(i + 1), p.precos[i]);
    parametros.emplace_back(QStringLiteral("custo_saida"), p.custo);
    parametros.emplace_back(QStringLiteral("lucro"), p.lucro);
    parametros.emplace_back(QStringLiteral("planilha"), textoNaoNulo(p.planilha));
    q_.executar(QLatin1String(Insercao), parametros);
}

bool HistoricoPrecos::precosDoProduto(int codigo, std::array<double, 6> &precos, double &custo) const
{
    const auto r = q_.primeira(QStringLiteral("select Dunmir1, Dunmir2, Dunmir3, Dunmir4, Dunmir5, Dunmir6, Custo_Saida "
                                              "from Produtos where Codigo = :codigo"),
                               {{QStringLiteral("codigo"), codigo}});
    if (r.count() == 0)
        return false;
    for (int i = 0; i < 6; ++i)
        precos[size_t(i)] = r.value(i).toDouble();
    custo = r.value(6).toDouble();
    return true;
}

void HistoricoPrecos::gravarDoProduto(PontoHistorico p) const
{
    if (!existe() || !precosDoProduto(p.codigo, p.precos, p.custo))
        return;
    gravar(std::move(p));
}

std::vector<PontoHistorico> HistoricoPrecos::ler(int codigo, const QDateTime &de, const QDateTime &ate) const
{
    std::vector<PontoHistorico> r;
    if (!existe())
        return r;
    for (const auto &l : q_.selecionar(QLatin1String(ConsultaPeriodo), {{QStringLiteral("codigo"), codigo},
                                                                        {QStringLiteral("de"), de},
                                                                        {QStringLiteral("ate"), ate}})) {
        PontoHistorico p;
        p.codigo = l.value(0).toInt();
        p.quando = l.value(1).toDateTime();
        p.usuario = l.value(2).toString().trimmed();
        p.loja = l.value(3).toString().trimmed();
        p.origem = l.value(4).toString().trimmed();
        for (int i = 0; i < 6; ++i)
            p.precos[size_t(i)] = l.value(5 + i).toDouble();
        p.custo = l.value(11).toDouble();
        p.lucro = l.value(12).toDouble();
        p.planilha = l.value(13).toString().trimmed();
        r.push_back(std::move(p));
    }
    return r;
}
