/*
 * Shows the family of a product in the promotion area: one statement reads every member with its
 * stock, prices, quantities and listing, and each row is then routed by its code to a promotion
 * panel or, for the regular product, to the stock label. Filling touches only the panels of
 * members it finds, so the area has to be cleared first, which instalar makes part of clearing the
 * footer. Both filling and clearing disarm the promotion session before they set a box.
 */
#include "summary/areapromocao.h"
#include "worksheet/camposplanilha.h"
#include "forms/formatonumero.h"
#include "stores/faixascodigo.h"
#include "worksheet/formprincipal.h"

#include "stores/registro.h"

namespace {

// The exists test keeps one row per member however many matching rows Tabela has; a join would
// repeat the member. Listado comes back as 1 or 0.
const char *const SqlFamilia =
    "select p.Codigo, p.Dunmir1, p.Dunmir2, p.Dunmir3, p.Dunmir4, p.Quant1, p.Quant2, p.Quant3,"
    " p.Quant4, p.Estoque_Atual,"
    " case when exists (select 1 from Tabela t where t.Codigo = p.Codigo"
    " and t.Promocao in ('50000', '60000', '70000', '80000', '90000')) then 1 else 0 end as Listado"
    " from Produtos p where p.Codigo_Referencia = :referencia";

} // namespace

namespace {

// The numbered columns of a member's row, named once.
const QString ColunasPreco[] = {QStringLiteral("Dunmir1"), QStringLiteral("Dunmir2"), QStringLiteral("Dunmir3"),
                                QStringLiteral("Dunmir4")};
const QString ColunasQuantidade[] = {QStringLiteral("Quant1"), QStringLiteral("Quant2"), QStringLiteral("Quant3"),
                                     QStringLiteral("Quant4")};

// A listed 50000 or 70000 member also enables its code label.
bool habilitaRotulo(const PainelPromocao &p)
{
    return p.inicio == FaixasCodigo::T50000.de || p.inicio == FaixasCodigo::T70000.de;
}

// The table of a family member by its code; null for the regular product.
const PainelPromocao *painelDoCodigo(int codigo)
{
    // The loop does not stop at the first hit: it keeps the last panel in list order whose inicio
    // is not above the code. The order of paineisPromocao therefore decides the result, and a code
    // below every inicio gives null.
    const PainelPromocao *achado = nullptr;
    for (const PainelPromocao &p : TFormPrincipal::paineisPromocao())
        if (codigo >= p.inicio)
            achado = &p;
    return achado;
}

} // namespace

void AreaPromocao::instalar(TFormPrincipal &f)
{
    f.acoes.PreencherAreaPromocao = [&f] { AreaPromocao(f).Preencher(); };
    // The action installed so far is moved into the new one and runs first, so the clearing of
    // other areas is kept.
    auto limparRodape = std::move(f.acoes.LimparRodape);
    f.acoes.LimparRodape = [&f, limparRodape] {
        TFormPrincipal::chamar(limparRodape);
        AreaPromocao(f).Limpar();
    };
}

std::vector<Registro> AreaPromocao::lerFamilia(ParConsulta &q, int referencia)
{
    // Each member's promotion listing comes with the family, in the same statement.
    return q.selecionar(QLatin1String(SqlFamilia), {{QStringLiteral("referencia"), referencia}});
}

void AreaPromocao::Preencher()
{
    Preencher(lerFamilia(f_.Qry_Geral, FormatoNumero::paraInteiro(f_.rotulo(Campo::lblCodigo).caption().trimmed())));
}

void AreaPromocao::Preencher(const std::vector<Registro> &familia)
{
    // The boxes are set below; while the flag is clear their actions save nothing.
    f_.sessao.desarmarPromocao();
    // The rows share their statement's columns: each one's position is looked up once.
    struct Posicoes {
        // A column that is not found stays at -1, for which value() returns an invalid QVariant
        // that reads as 0.
        int codigo = -1, estoque = -1, listado = -1, precos[4] = {-1, -1, -1, -1}, quantidades[4] = {-1, -1, -1, -1};
    } c;
    if (!familia.empty()) {
        const Registro &r = familia.front();
        c.codigo = r.indexOf(QStringLiteral("Codigo"));
        c.estoque = r.indexOf(QStringLiteral("Estoque_Atual"));
        c.listado = r.indexOf(QStringLiteral("Listado"));
        for (std::size_t i = 0; i < std::size(ColunasPreco); ++i)
            c.precos[i] = r.indexOf(ColunasPreco[i]);
        for (std::size_t i = 0; i < std::size(ColunasQuantidade); ++i)
            c.quantidades[i] = r.indexOf(ColunasQuantidade[i]);
    }
    for (const Registro &r : familia) {
        const int codigo = r.value(c.codigo).toInt();
        const QString numero = QString::number(codigo);
        f_.MostrarStatus(QStringLiteral("Rodapé... Informações do código ") + numero);
        const PainelPromocao *p = painelDoCodigo(codigo);
        if (!p) {
            // The regular product has no panel; its stock is all that is shown of it here.
            f_.rotulo(Campo::Label15).setCaption(FormatoNumero::formatar(r.value(c.estoque).toDouble(), 0, true));
            continue;
        }
        const bool listado = r.value(c.listado).toInt() != 0;
        f_.caixa(p->caixa).setChecked(listado);
        f_.rotulo(p->rotulo).setCaption(numero);
        // The positions above are arrays of four, so a panel may list at most four price fields,
        // and the same holds for its quantity fields below.
        for (std::size_t i = 0; i < p->valores.size(); ++i) {
            EditNumero &e = f_.num(p->valores[i]);
            e.setValor(r.value(c.precos[i]).toDouble());
            e.setEnabled(listado);
        }
        for (std::size_t i = 0; i < p->quantidades.size(); ++i) {
            EditNumero &e = f_.num(p->quantidades[i]);
            e.setValor(r.value(c.quantidades[i]).toInt());
            e.setEnabled(listado);
        }
        // The label is only ever enabled here; an unlisted member leaves its state as it was.
        if (listado && habilitaRotulo(*p))
            f_.rotulo(p->rotulo).setEnabled(true);
    }
    f_.painel(Campo::Panel1).setVisible(false);
}

void AreaPromocao::Limpar()
{
    // Named so that it lives until the function ends and covers all the changes below; an unnamed
    // temporary would be gone after this line.
    const SessaoCalculo::PromocaoDesarmada desarmada(f_.sessao);
    for (NomeCampo n : TFormPrincipal::caixasPromocao())
        f_.caixa(n).setChecked(false);
    for (NomeCampo n : TFormPrincipal::rotulosCodigoVinculado())
        f_.rotulo(n).setCaption(QString());
    for (NomeCampo n : TFormPrincipal::camposAreaPromocao())
        f_.num(n).setValor(0);
}

QStringList AreaPromocao::comandos()
{
    return {QLatin1String(SqlFamilia)};
}
