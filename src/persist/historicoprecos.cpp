/*
 * Writes and reads the rows of historico_precos for one query pair. A save builds points with
 * daGravacao and passes them to gravar; gravarDoProduto first fills a point from the product's
 * row, then takes the same path. The insert text depends only on the number of rows, so it is
 * built once for each count and reused. Both writing and ler ask existe first and do nothing
 * without the table.
 */
#include "persist/historicoprecos.h"
#include "persist/textobanco.h"
#include "persist/itemgravado.h"
#include "pricing/calculadora.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

#include <QStringList>
#include <algorithm>
#include <map>

// Firebird stores unquoted names in upper case, hence the capitals. The count gives a row even
// when the table is missing, with 0 in it.
const char *const HistoricoPrecos::ConsultaExiste =
    "select count(*) from rdb$relations where rdb$relation_name = 'HISTORICO_PRECOS'";
namespace {

// The columns of a row and the type each parameter is cast to: a select list's parameter
// has no type of its own.
const std::pair<const char *, const char *> ColunasInsercao[] = {
    {"codigo", "integer"},           {"data_hora", "timestamp"},   {"usuario", "varchar(60)"},
    {"loja", "varchar(20)"},         {"origem", "varchar(10)"},    {"preco1", "double precision"},
    {"preco2", "double precision"},  {"preco3", "double precision"}, {"preco4", "double precision"},
    {"preco5", "double precision"},  {"preco6", "double precision"}, {"custo_saida", "double precision"},
    {"lucro", "double precision"},   {"planilha", "varchar(260)"},
};

} // namespace

namespace {

// The insert of a number of rows and its parameters' names, column after column of each
// row: a save of a product with its linked codes writes the same statement every time.
struct InsercaoHistorico {
    QString sql;
    std::vector<QString> nomes;
};

// Parameter names carry the row number, as codigo_0 and codigo_1, since one statement holds all
// rows. They are kept row by row in column order, which gravar relies on.
InsercaoHistorico montarInsercao(int linhas)
{
    InsercaoHistorico r;
    QStringList nomes, selecoes;
    for (const auto &c : ColunasInsercao)
        nomes << QLatin1String(c.first);
    for (int i = 0; i < linhas; ++i)
        for (const auto &c : ColunasInsercao)
            r.nomes.push_back(QStringLiteral("%1_%2").arg(QLatin1String(c.first)).arg(i));
    // A single row goes through values, where each parameter takes its type from the target
    // column, so no casts are needed.
    if (linhas == 1) {
        QStringList valores;
        for (const QString &n : r.nomes)
            valores << QLatin1Char(':') + n;
        r.sql = QStringLiteral("insert into historico_precos (") + nomes.join(QStringLiteral(", "))
                + QStringLiteral(") values (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
        return r;
    }
    // Each select reads rdb$database, which holds exactly one row, and so yields one row to
    // insert. The index walks the flat name list: with 14 columns, row 1 and column 5 give 19,
    // which is preco1_1.
    for (int i = 0; i < linhas; ++i) {
        QStringList valores;
        for (std::size_t c = 0; c < std::size(ColunasInsercao); ++c)
            valores << QStringLiteral("cast(:%1 as %2)")
                           .arg(r.nomes[std::size_t(i) * std::size(ColunasInsercao) + c],
                                QLatin1String(ColunasInsercao[c].second));
        selecoes << QStringLiteral("select ") + valores.join(QStringLiteral(", ")) + QStringLiteral(" from rdb$database");
    }
    // A plain union would merge rows that are equal; union all keeps them.
    r.sql = QStringLiteral("insert into historico_precos (") + nomes.join(QStringLiteral(", ")) + QStringLiteral(") ")
            + selecoes.join(QStringLiteral(" union all "));
    return r;
}

const InsercaoHistorico &insercaoDe(int linhas)
{
    // One map per thread needs no lock, and std::map leaves its elements in place as it grows, so
    // the returned reference stays valid for the life of the thread.
    thread_local std::map<int, InsercaoHistorico> feitas;
    auto it = feitas.find(linhas);
    if (it == feitas.end())
        it = feitas.emplace(linhas, montarInsercao(linhas)).first;
    return it->second;
}

} // namespace

QString HistoricoPrecos::insercao(int linhas) { return insercaoDe(linhas).sql; }

// Newest first along the descending index of (codigo, data_hora).
const char *const HistoricoPrecos::ConsultaPeriodo =
    "select codigo, data_hora, usuario, loja, origem, preco1, preco2, preco3, preco4, preco5, preco6, custo_saida, "
    "lucro, planilha from historico_precos where codigo = :codigo and data_hora >= :de and data_hora <= :ate "
    "order by codigo desc, data_hora desc";

PontoHistorico HistoricoPrecos::daGravacao(const TFormPrincipal &f, const ItemGravado &item, const QDateTime &quando)
{
    // The margin stays 0 here; gravar computes it.
    PontoHistorico p;
    p.codigo = item.codigo;
    p.quando = quando;
    p.usuario = f.UsuarioSessao;
    p.loja = f.lista(Campo::eLojas).texto();
    const bool doLote = f.sessao.itemLote();
    p.origem = doLote ? OrigemHistorico::Lote : OrigemHistorico::Planilha;
    if (doLote)
        p.planilha = f.sessao.planilhaLote();
    p.precos = item.precos.p;
    p.custo = item.precos.custo;
    return p;
}

bool HistoricoPrecos::existe() const
{
    // -1 means not asked yet. The shared map is tried before the catalogue, and a missing table is
    // remembered just like a present one, so a table created later is noticed only by a new object
    // whose map lacks the location.
    if (existe_ < 0) {
        const QString local = q_.conexao().local();
        if (presenca_ && presenca_->porLocal.contains(local)) {
            existe_ = presenca_->porLocal.value(local) ? 1 : 0;
        } else {
            existe_ = q_.primeira(QLatin1String(ConsultaExiste)).value(0).toInt() > 0 ? 1 : 0;
            if (presenca_)
                presenca_->porLocal.insert(local, existe_ == 1);
        }
    }
    return existe_ == 1;
}

void HistoricoPrecos::gravar(std::vector<PontoHistorico> pontos) const
{
    // The vector is this method's own copy, so dropping rows leaves the caller's list alone. If
    // none remain, the method returns before asking for the table.
    pontos.erase(std::remove_if(pontos.begin(), pontos.end(), [](const PontoHistorico &p) { return p.codigo == 0; }), pontos.end());
    if (pontos.empty() || !existe())
        return;
    // All rows in one statement: one round trip to the server, whatever the number of codes.
    const InsercaoHistorico &insercao = insercaoDe(int(pontos.size()));
    Parametros parametros;
    parametros.reserve(insercao.nomes.size());
    // Each value takes the next name in the list, at the position given by the number already
    // bound: the 15th call fills codigo_1. A call moved or left out would shift the values after
    // it.
    const auto valor = [&](const QVariant &v) { parametros.emplace_back(insercao.nomes[parametros.size()], v); };
    for (PontoHistorico &p : pontos) {
        p.lucro = Calculadora::CalcularMargem(p.precos[0], p.custo);
        // In the order of ColunasInsercao: five, the six prices, three.
        static_assert(std::size(ColunasInsercao) == 5 + std::tuple_size_v<decltype(p.precos)> + 3);
        valor(p.codigo);
        valor(p.quando);
        valor(textoNaoNulo(p.usuario));
        valor(textoNaoNulo(p.loja));
        valor(p.origem);
        for (double preco : p.precos)
            valor(preco);
        valor(p.custo);
        valor(p.lucro);
        valor(textoNaoNulo(p.planilha));
    }
    q_.executar(insercao.sql, parametros);
}

bool HistoricoPrecos::precosDoProduto(int codigo, std::array<double, 6> &precos, double &custo) const
{
    const auto r = q_.primeira(QStringLiteral("select Dunmir1, Dunmir2, Dunmir3, Dunmir4, Dunmir5, Dunmir6, Custo_Saida "
                                              "from Produtos where Codigo = :codigo"),
                               {{QStringLiteral("codigo"), codigo}});
    // Without a row, precos and custo keep what the caller had in them.
    if (r.count() == 0)
        return false;
    for (int i = 0; i < 6; ++i)
        precos[size_t(i)] = r.value(i).toDouble();
    custo = r.value(6).toDouble();
    return true;
}

void HistoricoPrecos::gravarDoProduto(PontoHistorico p) const
{
    // The prices and cost in p are overwritten from Produtos, so the product row must be updated
    // before this call.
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
        // Columns 5 to 10 hold the prices, following the select list of ConsultaPeriodo; a change
        // to that list moves the indexes used here.
        for (int i = 0; i < 6; ++i)
            p.precos[size_t(i)] = l.value(5 + i).toDouble();
        p.custo = l.value(11).toDouble();
        p.lucro = l.value(12).toDouble();
        p.planilha = l.value(13).toString().trimmed();
        r.push_back(std::move(p));
    }
    return r;
}
