/*
 * Writes the data of a batch item that goes straight to the store's tables: flags, purchase flags,
 * origin, promotion table, quantities and the copy of the previous prices. Each writer picks or
 * builds a statement, binds its values by name and runs it through q_. None of them begins or
 * commits a transaction, so the caller decides whether the writes last. SalvarPrecoAnterior copies
 * what the product rows hold at that moment, so it has to run before new prices reach them.
 */
#include "batch/gravadoreslote.h"
#include "forms/formatonumero.h"
#include "stores/faixascodigo.h"
#include "persist/textobanco.h"
#include "stores/parconsulta.h"

#include "stores/registro.h"

namespace {

// "Update or Insert into <tabela> (produto, <colunas>) Values (:produto, :<colunas>)
// Matching (Produto) " for the columns given; the column names come only from the fixed
// lists of the callers.
QString sqlColunasDadas(const char *tabela, const Parametros &colunas)
{
    // For flag2 and flag_abc the column part reads "produto , flag2, flag_abc" and the values
    // ":produto, :flag2, :flag_abc". Matching on Produto updates the product's row if there is one
    // and inserts it otherwise; a column not named keeps its value in an existing row.
    QString nomes, valores;
    for (const auto &coluna : colunas) {
        nomes += QStringLiteral(", ") + coluna.first;
        valores += QStringLiteral(", :") + coluna.first;
    }
    return QStringLiteral("Update or Insert into %1 (produto ").arg(QLatin1String(tabela)) + nomes
           + QStringLiteral(") Values (:produto") + valores + QStringLiteral(") Matching (Produto) ");
}

// The columns given, every value bound. Nothing given, nothing written.
void gravarColunasDadas(ParConsulta &q, const char *tabela, int produto, Parametros colunas)
{
    // Without this return, a product with nothing to store would still get a row holding only its
    // code.
    if (colunas.empty())
        return;
    const QString sql = sqlColunasDadas(tabela, colunas);
    // Added only after the SQL is built, because the builder names produto itself and would
    // otherwise list it twice.
    colunas.emplace_back(QStringLiteral("produto"), produto);
    q.executar(sql, colunas);
}

// The flag columns of n_promocao and n_compras, from 0; and the text column beside them.
QString colunaFlag(size_t i) { return QStringLiteral("flag%1").arg(i + 1); }
const QString ColunaLetra = QStringLiteral("flag_abc");
const QString ColunaObs = QStringLiteral("observacao");

// Matches on the reference code, so one call changes the origin of every product row in the
// family.
const char *const SqlOrigem = "Update produtos set origem_produto = :origem where codigo_referencia = :codigo";
const char *const SqlSairTabela = " Delete from tabela where codigo = :codigo ";
const char *const SqlEntrarTabela = "Update or Insert into tabela (promocao, loja, codigo, codref, titulo) "
                                    "Values (:promocao, :loja, :codigo, :codref, :titulo) Matching (codigo)";
const char *const SqlQuantidade = "Update Produtos set Quant1 = :quant1, Quant2 = :quant2, Quant3 = :quant3, "
                                  "Quant4 = :quant4 where Codigo = :codigo";

// A value of the list that stands for "nothing to write".
const QString Nenhum = QStringLiteral("-");

// What the batch stores in Tabela besides the table code.
const QString LojaTabela = QStringLiteral("QUILMAR");
const QString TituloLote = QStringLiteral("CALCULO EM LOTE");
const QString Indicar = QStringLiteral("INDICAR");

// Columns of a product row copied into preco_anterior, and where each goes.
struct CopiaPreco {
    // Column read from produtos, and the name its value is looked up by in the row that comes
    // back.
    const char *produtos;
    // Column of preco_anterior that receives the value; it also serves as the parameter name, so
    // it must be unique in the list.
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

// The family's rows (by `chave`, "codigo_referencia") or the single code's row ("codigo").
QString sqlLerPrecoAnterior(const QString &chave)
{
    // The select list comes from the same table as the insert below, so a new pair in CopiasPreco
    // reaches both statements.
    QString lidas;
    for (const CopiaPreco &c : CopiasPreco)
        lidas += (lidas.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(c.produtos);
    return QStringLiteral("select ") + lidas + QStringLiteral(" from produtos where ") + chave
           + QStringLiteral(" = :codigo order by codigo");
}

QString sqlGravarPrecoAnterior()
{
    // Data and promocao_n have no source column, so they stand outside the list and the caller
    // binds them. Matching on codigo_promocional keeps one copy per code: a later save overwrites
    // the earlier one.
    QString nomes, valores;
    for (const CopiaPreco &c : CopiasPreco) {
        nomes += QStringLiteral(", ") + QLatin1String(c.anterior);
        valores += QStringLiteral(", :") + QLatin1String(c.anterior);
    }
    return QStringLiteral("Update or Insert into preco_anterior (Data, promocao_n") + nomes
           + QStringLiteral(") Values (:Data, :promocao_n") + valores + QStringLiteral(") Matching (codigo_promocional)");
}

} // namespace

// An empty flag and a letter of "-" both mean that the column is left alone. With "1" in the first
// flag, the others empty and the letter "-", only flag1 is written. An empty letter is not "-", so
// flag_abc is written then.
void GravadoresLote::GravarFlagsLote(int codigo, const std::array<QString, Lote::Flags> &flags, const QString &letra)
{
    Parametros colunas;
    for (size_t i = 0; i < flags.size(); ++i)
        if (!flags[i].isEmpty())
            // The flag columns are whole numbers: a text that is not one is refused here
            // (the driver would store it as 0).
            colunas.emplace_back(colunaFlag(i), FormatoNumero::paraInteiro(flags[i].trimmed()));
    if (letra != Nenhum)
        colunas.emplace_back(ColunaLetra, textoNaoNulo(letra));
    gravarColunasDadas(q_, "n_promocao", codigo, std::move(colunas));
}

void GravadoresLote::GravarComprasLote(int codigo, const std::array<QString, Lote::FlagsCompras> &compras,
                                       const QString &obs)
{
    // Compares only with the start of the first range and the end of the last, so it relies on
    // Todas being in ascending order, and a code in a gap between ranges passes.
    if (codigo < FaixasCodigo::Todas.front().de || codigo > FaixasCodigo::Todas.back().ate)
        return;
    Parametros colunas;
    for (size_t i = 0; i < compras.size(); ++i)
        if (!compras[i].isEmpty())
            colunas.emplace_back(colunaFlag(i), compras[i]);
    // As with the letter above, only "-" skips the column; an empty text is written.
    if (obs != Nenhum)
        colunas.emplace_back(ColunaObs, textoNaoNulo(obs));
    gravarColunasDadas(q_, "n_compras", codigo, std::move(colunas));
}

void GravadoresLote::GravarOrigemLote(int codigo, int origem)
{
    // Origins other than 0, 1 and 2, and codes that are not regular, are passed over without an
    // error.
    if (!FaixasCodigo::regular(codigo) || origem < 0 || origem > 2)
        return;
    q_.executar(QLatin1String(SqlOrigem),
                {{QStringLiteral("origem"), origem}, {QStringLiteral("codigo"), codigo}});
}

void GravadoresLote::SairTabelaLote(int codigo)
{
    q_.executar(QLatin1String(SqlSairTabela), {{QStringLiteral("codigo"), codigo}});
}

// Matching on codigo gives a code one row in tabela, so entering again replaces its promotion
// instead of adding a second row.
void GravadoresLote::EntrarTabelaLote(int codigo, int referencia)
{
    const FaixaCodigo *faixa = FaixasCodigo::faixaDe(codigo);
    QString promocao;
    // The address is compared, not the contents: faixaDe must return a pointer to the Normal
    // object itself. A code in another range takes that range's table code. A code in Normal, or
    // in no range, gets "INDICAR" only when it is its own reference: 1200 with reference 1200
    // does, 1201 with reference 1200 keeps an empty promotion.
    if (faixa && faixa != &FaixasCodigo::Normal)
        promocao = faixa->codigoTabela();
    else if (codigo == referencia)
        promocao = Indicar;
    q_.executar(QLatin1String(SqlEntrarTabela),
                {{QStringLiteral("promocao"), textoNaoNulo(promocao)},
                 {QStringLiteral("loja"), LojaTabela},
                 {QStringLiteral("codigo"), codigo},
                 {QStringLiteral("codref"), referencia},
                 {QStringLiteral("titulo"), TituloLote}});
}

void GravadoresLote::GravarQuantidadeLote(int codigo, int quantidade)
{
    // The same quantity goes into all four columns, and only into the row of this code, not the
    // family's.
    q_.executar(QLatin1String(SqlQuantidade),
                {{QStringLiteral("quant1"), quantidade},
                 {QStringLiteral("quant2"), quantidade},
                 {QStringLiteral("quant3"), quantidade},
                 {QStringLiteral("quant4"), quantidade},
                 {QStringLiteral("codigo"), codigo}});
}

void GravadoresLote::SalvarPrecoAnterior(int codigo, const QDate &hoje)
{
    // The status callback is optional, and calling an empty std::function would throw.
    if (status_)
        status_(QStringLiteral("Salvando preço anterior"));

    // A regular code is taken as the family's reference, so every row sharing it is copied; any
    // other code copies its own row alone.
    const QString chave = FaixasCodigo::regular(codigo) ? QStringLiteral("codigo_referencia") : QStringLiteral("codigo");
    const auto linhas = q_.selecionar(sqlLerPrecoAnterior(chave), {{QStringLiteral("codigo"), codigo}});

    const QString gravar = sqlGravarPrecoAnterior();
    // Each row read gives one write under its own code: a family of three products leaves three
    // copies with the same date. When no product row matches, nothing is written.
    for (const Registro &linha : linhas) {
        Parametros parametros{{QStringLiteral("Data"), hoje}, {QStringLiteral("promocao_n"), 0}};
        for (const CopiaPreco &c : CopiasPreco)
            parametros.emplace_back(QLatin1String(c.anterior), linha.value(QLatin1String(c.produtos)));
        q_.executar(gravar, parametros);
    }
}

QStringList GravadoresLote::comandos()
{
    // The flags writers with every column they may be given.
    Parametros flags, compras;
    // The builder uses only the column names, so empty values are enough here. A real write may
    // name fewer columns, but none beyond these.
    for (size_t i = 0; i < size_t(Lote::Flags); ++i)
        flags.emplace_back(colunaFlag(i), QVariant());
    flags.emplace_back(ColunaLetra, QVariant());
    for (size_t i = 0; i < size_t(Lote::FlagsCompras); ++i)
        compras.emplace_back(colunaFlag(i), QVariant());
    compras.emplace_back(ColunaObs, QVariant());
    return {sqlColunasDadas("n_promocao", flags),
            sqlColunasDadas("n_compras", compras),
            QLatin1String(SqlOrigem),
            QLatin1String(SqlSairTabela),
            QLatin1String(SqlEntrarTabela),
            QLatin1String(SqlQuantidade),
            sqlLerPrecoAnterior(QStringLiteral("codigo_referencia")),
            sqlLerPrecoAnterior(QStringLiteral("codigo")),
            sqlGravarPrecoAnterior()};
}
