/*
 * Writes to Produtos in two ways: the full row of one product, and single columns for the products
 * that share a reference code. The full update is generated from colunas(), with Codigo as its
 * condition; the two short statements are fixed text keyed by the reference code. They run on the
 * query object given to EscritaProduto, which is held by reference and must therefore outlive it.
 */
#include "persist/linhaproduto.h"
#include "worksheet/camposplanilha.h"
#include "stores/parconsulta.h"

#include <QStringList>

namespace {

// In both statements :codigo is bound to the reference code, not to the product's own Codigo.
const char *const SqlCat =
    "Update produtos set cat = :cat where codigo_referencia = :codigo";
const char *const SqlCalcAuto =
    "Update Produtos Set Calc_Auto = :calc_auto Where Codigo_Referencia = :codigo";

} // namespace

namespace LinhaProduto {

// The order here is the order of the values in a row. Codigo must stay in the list although it is
// not assigned, since its value feeds the Where clause.
const Colunas &colunas()
{
    using T = TipoColuna;
    using F = Fonte;
    // clang-format off
    static const Colunas c{
        {"Dunmir1", T::Real, F::Gravacao},
        {"Dunmir2", T::Real, F::Gravacao},
        {"Dunmir3", T::Real, F::Gravacao},
        {"Dunmir4", T::Real, F::Gravacao},
        {"Dunmir5", T::Real, F::Gravacao},
        {"Dunmir6", T::Real, F::Gravacao},
        {"Pradolino1", T::Real, F::Campo, Campo::vlrFora1},
        {"Pradolino2", T::Real, F::Campo, Campo::vlrFora2},
        {"Pradolino3", T::Real, F::Campo, Campo::vlrFora3},
        {"Pradolino4", T::Real, F::Campo, Campo::vlrFora4},
        {"DunmirAnt1", T::Real, F::Campo, Campo::vlAtual1},
        {"DunmirAnt2", T::Real, F::Campo, Campo::vlAtual2},
        {"DunmirAnt3", T::Real, F::Campo, Campo::vlAtual3},
        {"DunmirAnt4", T::Real, F::Campo, Campo::vlAtual4},
        {"Cat", T::Real, F::Inteiro, Campo::eCAT},
        {"Custo_Filial", T::Real, F::Campo, Campo::eFilial},
        {"Custo_Saida", T::Real, F::Gravacao},
        {"Despesa", T::Real, F::Gravacao},
        {"Preco_Fabrica", T::Real, F::Campo, Campo::eValorFabrica},
        {"Desconto", T::Real, F::Fixo, {}, "0"},
        {"Quant1", T::Inteiro, F::Gravacao},
        {"Quant2", T::Inteiro, F::Gravacao},
        {"Quant3", T::Inteiro, F::Gravacao},
        {"Quant4", T::Inteiro, F::Gravacao},
        {"Comissao", T::Real, F::Gravacao},
        {"Dolar_Entrada", T::Real, F::Campo, Campo::eDolarEntrada},
        {"Dolar_Entrada_Calculado", T::Real, F::Campo, Campo::eDolarEntradaCalculado},
        {"Codigo", T::Inteiro, F::Gravacao},
    };
    // clang-format on
    return c;
}

// Calc_Auto is listed because the row update leaves it alone; AtualizarCalcAuto still writes it by
// itself.
const QStringList &naoGravadas()
{
    static const QStringList c{
        "Codigo_Referencia", "Nome", "Tipo", "Cor", "Fabricante", "Cor_id", "Classe_id", "Fabricante_id",
        "Classe", "Filo", "Unidade", "EAN", "Cest", "NCM", "Tabela", "Origem_Produto", "Estoque_Atual",
        "Estoque_Maximo", "Embalagem", "Obs", "Novidades", "Ultima_Chegada", "cfop_dentro_uf", "cfop_fora_uf",
        "icms_fuf_cpf", "icms_fuf_cnpj", "icms_duf_cpf", "icms_duf_cnpj", "ipi", "pis", "cofins", "cst_icms",
        "cst_ipi", "cst_pis", "cst_cofins", "Calc_Auto", "Site",
    };
    return c;
}

} // namespace LinhaProduto

void EscritaProduto::Atualizar(const ValoresLinha &linha)
{
    const Colunas &colunas = LinhaProduto::colunas();
    // Built once. The comparison with Codigo is case-sensitive, so the key must keep that exact
    // spelling or it would also be assigned. The result reads Dunmir1 = :Dunmir1, Dunmir2 =
    // :Dunmir2 and so on, ending in Where Codigo = :Codigo.
    static const QString sql = [&colunas] {
        QStringList atribuicoes;
        for (const Coluna &c : colunas)
            if (qstrcmp(c.nome, "Codigo") != 0)
                atribuicoes << c.nomeColuna() + QStringLiteral(" = :") + c.nomeColuna();
        return QStringLiteral("Update Produtos Set ") + atribuicoes.join(QStringLiteral(", "))
               + QStringLiteral(" Where Codigo = :Codigo");
    }();
    q_.executar(sql, ColunasLinha::parametros(colunas, linha));
}

// Touches Cat alone; a later Atualizar of a product sets that column again from its row.
void EscritaProduto::AtualizarCat(int codigoReferencia, double cat)
{
    q_.executar(QLatin1String(SqlCat),
                {{QStringLiteral("cat"), cat}, {QStringLiteral("codigo"), codigoReferencia}});
}

void EscritaProduto::AtualizarCalcAuto(int codigoReferencia, const QString &escolha)
{
    q_.executar(QLatin1String(SqlCalcAuto),
                {{QStringLiteral("calc_auto"), escolha}, {QStringLiteral("codigo"), codigoReferencia}});
}

// The update built by Atualizar is not among these, as its text exists only inside that method.
QStringList EscritaProduto::comandos()
{
    return {QLatin1String(SqlCat),
            QLatin1String(SqlCalcAuto)};
}
