#include "batch/gravadoreslote.h"
#include "forms/formatonumero.h"
#include "stores/faixascodigo.h"
#include "persist/textobanco.h"
#include "stores/parconsulta.h"

#include "stores/registro.h"

namespace {

// "Update or Insert into <tabela> (produto, <colunas>) Values (:produto, :<colunas>)
// Matching (Produto) " for the columns given; the column names come only from the fixed
// lists of the callers, every value is bound. Nothing given, nothing written.
void gravarColunasDadas(ParConsulta &q, const char *tabela, int produto, Parametros colunas)
{
    if (colunas.empty())
        return;
    QString nomes, valores;
    for (const auto &coluna : colunas) {
        nomes += QStringLiteral(", ") + coluna.first;
        valores += QStringLiteral(", :") + coluna.first;
    }
    colunas.emplace_back(QStringLiteral("produto"), produto);
    q.executar(QStringLiteral("Update or Insert into %1 (produto ").arg(QLatin1String(tabela)) + nomes
                   + QStringLiteral(") Values (:produto") + valores + QStringLiteral(") Matching (Produto) "),
               colunas);
}

// A value of the list that stands for "nothing to write".
const QString Nenhum = QStringLiteral("-");

// What the batch stores in Tabela besides the table code.
const QString LojaTabela = QStringLiteral("QUILMAR");
const QString TituloLote = QStringLiteral("CALCULO EM LOTE");
const QString Indicar = QStringLiteral("INDICAR");

// Columns of a product row copied into preco_anterior, and where each goes.
struct CopiaPreco {
    const char *produtos;
    const char *anterior;
};
// clang-format off
const CopiaPreco CopiasPreco[] = {
    {"codigo_referencia", "produto"}, {"codigo", "codigo_promocional"}, {"tabela", "tabela"},
    {"dunmir1", "preco1"}, {"dunmir2", "preco2"}, {"dunmir3", "preco3"},
    {"dunmir4", "preco4"}, {"dunmir5", "preco5"}, {"dunmir6", "preco6"},
    {"custo_saida", "custo_saida"}, {"custo_filial", "custo_filial"}, {"preco_fabrica", "preco_fabrica"},
    {"estoque_atual", "estoque"},
};
// clang-format on

} // namespace

void GravadoresLote::GravarFlagsLote(int codigo, const std::array<QString, Lote::Flags> &flags, const QString &letra)
{
    Parametros colunas;
    for (size_t i = 0; i < flags.size(); ++i)
        if (!flags[i].isEmpty())
            // The flag columns are whole numbers: a text that is not one is refused here
            // (the driver would store it as 0).
            colunas.emplace_back(QStringLiteral("flag%1").arg(i + 1), FormatoNumero::paraInteiro(flags[i].trimmed()));
    if (letra != Nenhum)
        colunas.emplace_back(QStringLiteral("flag_abc"), textoNaoNulo(letra));
    gravarColunasDadas(q_, "n_promocao", codigo, std::move(colunas));
}

void GravadoresLote::GravarComprasLote(int codigo, const std::array<QString, Lote::FlagsCompras> &compras,
                                       const QString &obs)
{
    if (codigo < FaixasCodigo::Todas.front().de || codigo > FaixasCodigo::Todas.back().ate)
        return;
    Parametros colunas;
    for (size_t i = 0; i < compras.size(); ++i)
        if (!compras[i].isEmpty())
            colunas.emplace_back(QStringLiteral("flag%1").arg(i + 1), compras[i]);
    if (obs != Nenhum)
        colunas.emplace_back(QStringLiteral("observacao"), textoNaoNulo(obs));
    gravarColunasDadas(q_, "n_compras", codigo, std::move(colunas));
}

void GravadoresLote::GravarOrigemLote(int codigo, int origem)
{
    if (!FaixasCodigo::regular(codigo) || origem < 0 || origem > 2)
        return;
    q_.executar(QStringLiteral("Update produtos set origem_produto = :origem where codigo_referencia = :codigo"),
                {{QStringLiteral("origem"), origem}, {QStringLiteral("codigo"), codigo}});
}

void GravadoresLote::SairTabelaLote(int codigo)
{
    q_.executar(QStringLiteral(" Delete from tabela where codigo = :codigo "), {{QStringLiteral("codigo"), codigo}});
}

void GravadoresLote::EntrarTabelaLote(int codigo, int referencia)
{
    const FaixaCodigo *faixa = FaixasCodigo::faixaDe(codigo);
    QString promocao;
    if (faixa && faixa != &FaixasCodigo::Normal)
        promocao = faixa->codigoTabela();
    else if (codigo == referencia)
        promocao = Indicar;
    q_.executar(QStringLiteral("Update or Insert into tabela (promocao, loja, codigo, codref, titulo) "
                               "Values (:promocao, :loja, :codigo, :codref, :titulo) Matching (codigo)"),
                {{QStringLiteral("promocao"), textoNaoNulo(promocao)},
                 {QStringLiteral("loja"), LojaTabela},
                 {QStringLiteral("codigo"), codigo},
                 {QStringLiteral("codref"), referencia},
                 {QStringLiteral("titulo"), TituloLote}});
}

void GravadoresLote::GravarQuantidadeLote(int codigo, int quantidade)
{
    q_.executar(QStringLiteral("Update Produtos set Quant1 = :quant1, Quant2 = :quant2, Quant3 = :quant3, "
                               "Quant4 = :quant4 where Codigo = :codigo"),
                {{QStringLiteral("quant1"), quantidade},
                 {QStringLiteral("quant2"), quantidade},
                 {QStringLiteral("quant3"), quantidade},
                 {QStringLiteral("quant4"), quantidade},
                 {QStringLiteral("codigo"), codigo}});
}

void GravadoresLote::SalvarPrecoAnterior(int codigo, const QDate &hoje)
{
    if (status_)
        status_(QStringLiteral("Salvando preço anterior"));

    QString lidas, nomes, valores;
    for (const CopiaPreco &c : CopiasPreco) {
        lidas += (lidas.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(c.produtos);
        nomes += QStringLiteral(", ") + QLatin1String(c.anterior);
        valores += QStringLiteral(", :") + QLatin1String(c.anterior);
    }
    const QString chave = FaixasCodigo::regular(codigo) ? QStringLiteral("codigo_referencia") : QStringLiteral("codigo");
    const auto linhas = q_.selecionar(QStringLiteral("select ") + lidas + QStringLiteral(" from produtos where ") + chave
                                          + QStringLiteral(" = :codigo order by codigo"),
                                      {{QStringLiteral("codigo"), codigo}});

    const QString gravar = QStringLiteral("Update or Insert into preco_anterior (Data, promocao_n") + nomes
                           + QStringLiteral(") Values (:Data, :promocao_n") + valores
                           + QStringLiteral(") Matching (codigo_promocional)");
    for (const Registro &linha : linhas) {
        Parametros parametros{{QStringLiteral("Data"), hoje}, {QStringLiteral("promocao_n"), 0}};
        for (const CopiaPreco &c : CopiasPreco)
            parametros.emplace_back(QLatin1String(c.anterior), linha.value(QLatin1String(c.produtos)));
        q_.executar(gravar, parametros);
    }
}
