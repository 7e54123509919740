/*
 * Lays out the steps of the worksheet's current calculation as grid rows and, on request, sets the
 * saved calculation beside them. The constructor takes the steps once into composicao_, and both
 * preencher and Comparar walk that same list, so row i and saved pair i speak of the same step.
 * Comparar reads the product's row of Calculo, finds each step's columns through colunaCalculo,
 * hands the rate and value pairs to preencher and then reveals the comparison columns. A null in a
 * pair means there is nothing saved to compare, and its cells stay blank.
 */
#include "persist/tfrmcomposicao.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "forms/grade.h"
#include "forms/montador.h"
#include "persist/janelaspreco.h"
#include "persist/linhahistorico.h"
#include "stores/parconsulta.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

#include <QDateTime>
#include <cmath>

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }
QString numero(double v, int decimais = 2) { return FormatoNumero::formatar(v, decimais, true); }

// The grid's columns; the last four show only after the comparison.
enum ColunaComposicao { Secao, Etapa, Taxa, Base, Valor, Acumulado, Observacao, TaxaAnterior, ValorAnterior, Diferenca, Alterado };
// Indexed by ColunaComposicao, so both must keep the same order; preencher also writes its cells
// by position in this order.
const QStringList Campos{QStringLiteral("Secao"),        QStringLiteral("Etapa"),         QStringLiteral("Taxa"),
                         QStringLiteral("Base"),         QStringLiteral("Valor"),         QStringLiteral("Acumulado"),
                         QStringLiteral("Observacao"),   QStringLiteral("TaxaAnterior"),  QStringLiteral("ValorAnterior"),
                         QStringLiteral("Diferenca"),    QStringLiteral("Alterado")};
// Comparar shows the columns from here to the end (7 to 10), so a new comparison column belongs
// after this one in the enum.
constexpr int PrimeiraDaComparacao = TaxaAnterior;

// The column of Calculo that keeps a field of the worksheet: the history row's own table,
// and the values the save hands over (cost, margin, expense rate, the six prices).
QString colunaCalculo(NomeCampo campo)
{
    // A step may have no rate field or no value field; the empty name then reaches salvo, which
    // turns it into a null.
    if (!campo)
        return {};
    // The history row's table is asked first and its first match wins; only columns filled from a
    // worksheet field through these three sources count.
    for (const Coluna &c : LinhaHistorico::colunas())
        if (c.origem && c.origem == campo && (c.fonte == Fonte::Campo || c.fonte == Fonte::Inteiro || c.fonte == Fonte::Meio4))
            return c.nomeColuna();
    // Parallel to CamposPlanilha::Escada, whose size bounds the loop: each entry there needs its
    // name here at the same index. The third entry's calculado, for instance, is kept in
    // Vlr_3060dd.
    static const char *const Precos[] = {"Vlr_AVista", "Vlr_30dd", "Vlr_3060dd", "Vlr_306090dd", "Vlr_BALCAO1", "Vlr_BALCAO2"};
    for (size_t i = 0; i < CamposPlanilha::Escada.size(); ++i)
        if (CamposPlanilha::Escada[i].calculado == campo)
            return QLatin1String(Precos[i]);
    if (campo == Campo::eCusto)
        return QStringLiteral("Custo_Saida");
    if (campo == Campo::eLucro)
        return QStringLiteral("Lucro");
    if (campo == Campo::eDespesas)
        return QStringLiteral("Despesa");
    // Empty means the field has no saved counterpart, so its comparison cells are left blank and
    // it is not marked as changed.
    return {};
}

// What the worksheet's user types, rather than what the steps compute.
bool entrada(const LinhaComposicao &l)
{
    // VlCalculado1 counts as typed only on the margin side; the same field in another section is
    // not treated as an entry.
    return l.campo == Campo::eNF || l.campo == Campo::ePedido
           || (l.secao == SecaoCalculo::Margem && l.campo == Campo::VlCalculado1);
}

bool difere(double a, double b) { return std::fabs(a - b) >= 0.005; }

// Puts a plus before increases only; zero gets no sign.
QString comSinal(double v, int decimais = 2) { return (v > 0 ? QStringLiteral("+") : QString()) + numero(v, decimais); }

} // namespace

TFrmComposicao::TFrmComposicao(TFormPrincipal &f)
    : Form(f.aplicacao(), QStringLiteral("FrmComposicao")), f_(f), composicao_(ComposicaoPreco::daPlanilha(f)), tabela_(Campos)
{
    setCaption(u("Composição do preço"));
    setTamanho(1010, 600);
    Montador m(*this);
    Rotulo &produto = m.rotulo(QStringLiteral("lblProduto"), nullptr, 8, 8, 990, {}, 20);
    produto.negrito = true;
    produto.setCaption(f.edit(Campo::eCodigo).texto() + QStringLiteral(" - ") + f.rotulo(Campo::lblProduto).caption());
    // The columns follow ColunaComposicao, because Comparar addresses them by index. The last four
    // start hidden.
    Grade &g = m.grade(QStringLiteral("grdComposicao"), nullptr, 8, 32, 994, 440,
                       {{Campos[Secao], u("Lado"), true, true, 60},
                        {Campos[Etapa], u("Etapa"), true, true, 150},
                        {Campos[Taxa], u("Taxa"), true, true, 60},
                        {Campos[Base], u("Base"), true, true, 70},
                        {Campos[Valor], u("Valor"), true, true, 74},
                        {Campos[Acumulado], u("Acumulado"), true, true, 74},
                        {Campos[Observacao], u("Observação"), true, true, 236},
                        {Campos[TaxaAnterior], u("Taxa anterior"), true, false, 74},
                        {Campos[ValorAnterior], u("Valor anterior"), true, false, 74},
                        {Campos[Diferenca], u("Diferença"), true, false, 64},
                        {Campos[Alterado], u("Mudou"), true, false, 44}});
    g.setModelo(&tabela_);
    Rotulo &resumo = m.rotulo(QStringLiteral("lblComparacao"), nullptr, 8, 478, 994, {}, 70);
    // Comparar may list many changed entries in this one label.
    resumo.quebrarLinhas = true;
    m.botao(QStringLiteral("btComparar"), nullptr, 8, 560, 220, u("Comparar com o último cálculo")).onClick = [this] { Comparar(); };
    m.botao(QStringLiteral("btExportar"), nullptr, 236, 560, 100, u("Exportar")).onClick = [this] { Exportar(); };
    m.botao(QStringLiteral("btFechar"), nullptr, 902, 560, 100, u("Fechar")).resultadoModal = ResultadoModal::Ok;
    JanelasPreco::fecharComEsc(*this);
    // No saved values yet: the rows get just their first seven cells.
    preencher(nullptr);
}

Grade &TFrmComposicao::grade() const { return obter<Grade>(QStringLiteral("grdComposicao")); }

// Rebuilds all the rows. salvos is null, or points to the first of as many {rate, value} pairs as
// composicao_ has lines, in the same order; no length is passed, so a shorter array would be read
// past its end.
void TFrmComposicao::preencher(const QVariantList *salvos)
{
    std::vector<QStringList> linhas;
    int i = 0;
    for (const LinhaComposicao &l : composicao_.linhas()) {
        QStringList t;
        QString taxa;
        // A ladder step shows its factor with four decimals and the sign of the operation, divided
        // or multiplied, in place of a percentage.
        if (l.escada)
            taxa = (l.degrau.divisor ? u("÷ ") : u("× ")) + numero(l.degrau.fator, 4);
        else if (l.taxa)
            taxa = numero(l.percentual, l.decimaisTaxa);
        // When rate and value are the same field the step is only a rate: its value cells stay
        // blank, and only the rate is compared.
        const bool soTaxa = l.taxa && l.taxa == l.campo;
        // The running total appears only on lines that add to it or close it, and only for
        // sections up to Venda in the order of SecaoCalculo.
        t << ComposicaoPreco::nomeSecao(l.secao) << ComposicaoPreco::etapa(l) << taxa
          << (l.temBase ? numero(l.base) : QString()) << (soTaxa ? QString() : numero(l.valor, l.decimais))
          << ((l.parcela || l.total) && l.secao <= SecaoCalculo::Venda ? numero(l.acumulado, l.decimais) : QString()) << ComposicaoPreco::observacao(l);
        if (salvos) {
            const QVariantList &s = salvos[i];
            // A ladder factor is not a percentage, so it is never compared as a rate.
            const bool temTaxa = !s[0].isNull() && (l.taxa && !l.escada);
            const double taxaAntes = s[0].toDouble(), valorAntes = s[1].toDouble();
            // Either half can mark the row. The difference shown is current minus saved: 12.50 now
            // against 12.00 saved gives 0.50 with a plus.
            const bool mudou = (temTaxa && difere(taxaAntes, l.percentual)) || (!s[1].isNull() && !soTaxa && difere(valorAntes, l.valor));
            t << (temTaxa ? numero(taxaAntes, l.decimaisTaxa) : QString())
              << (s[1].isNull() || soTaxa ? QString() : numero(valorAntes, l.decimais))
              << (s[1].isNull() || soTaxa ? QString() : comSinal(l.valor - valorAntes, l.decimais)) << (mudou ? QStringLiteral("*") : QString());
        }
        linhas.push_back(t);
        ++i;
    }
    tabela_.definir(std::move(linhas));
}

// Runs again in full at each click, so it compares with whatever Calculo holds at that moment,
// while the current side stays as it was when the window opened.
void TFrmComposicao::Comparar()
{
    const int codigo = FormatoNumero::paraInteiroOu(f_.edit(Campo::eCodigo).texto(), 0);
    const auto r = f_.Qry_Geral.primeira(QStringLiteral("select * from Calculo where Codigo = :codigo"),
                                         {{QStringLiteral("codigo"), codigo}});
    Rotulo &resumo = obter<Rotulo>(QStringLiteral("lblComparacao"));
    // Without a saved row only the message changes; the grid keeps its rows and columns as they
    // were.
    if (r.count() == 0 || r.value(QStringLiteral("Codigo")).isNull()) {
        resumo.setCaption(u("O produto não tem cálculo gravado para comparar."));
        return;
    }
    // Rate and value of each line as the saved calculation has them (null: not kept).
    const auto salvo = [&](NomeCampo campo) {
        const QString coluna = colunaCalculo(campo);
        // The column is also checked against the result, so a table that lacks it yields a null
        // like an unmapped field does.
        return coluna.isEmpty() || !r.contains(coluna) ? QVariant() : r.value(coluna);
    };
    std::vector<QVariantList> salvos;
    QStringList entradas;
    for (const LinhaComposicao &l : composicao_.linhas()) {
        const QVariant taxa = l.escada ? QVariant() : salvo(l.taxa);
        const QVariant valor = salvo(l.campo);
        // One pair for each line, even when both halves are null, or the later pairs would slip
        // onto the wrong rows.
        salvos.push_back({taxa, valor});
        // A step is listed once at most, by its rate if that changed and otherwise by its value.
        // Computed values are left out of the list, since they change as a consequence; the grid
        // still marks them.
        if (!taxa.isNull() && l.taxa && difere(taxa.toDouble(), l.percentual))
            entradas << u("%1 %2% → %3%").arg(ComposicaoPreco::etapa(l), numero(taxa.toDouble(), l.decimaisTaxa),
                                               numero(l.percentual, l.decimaisTaxa));
        else if (entrada(l) && !valor.isNull() && difere(valor.toDouble(), l.valor))
            entradas << u("%1 %2 → %3").arg(ComposicaoPreco::etapa(l), numero(valor.toDouble(), l.decimais), numero(l.valor, l.decimais));
    }
    // The vector outlives the call, and preencher keeps only the formatted texts, not the pointer.
    preencher(salvos.empty() ? nullptr : salvos.data());
    Grade &g = grade();
    for (int c = PrimeiraDaComparacao; c < int(Campos.size()); ++c)
        g.setColunaVisivel(c, true);

    // Both texts go into one arg call, which replaces in a single pass, so a user name containing
    // a % mark is not taken for a placeholder.
    QString texto = u("Último cálculo em %1 por %2.")
                        .arg(r.value(QStringLiteral("Data")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                             r.value(QStringLiteral("Usuario")).toString().trimmed());
    // The sentence is left out when the calculation has no cost line on the sale side.
    if (const LinhaComposicao *custo = composicao_.linha(SecaoCalculo::Venda, Campo::eCusto)) {
        const double antes = r.value(QStringLiteral("Custo_Saida")).toDouble();
        texto += u(" Custo de saída: %1 → %2 (%3).")
                     .arg(numero(antes, custo->decimais), numero(custo->valor, custo->decimais), comSinal(custo->valor - antes, custo->decimais));
    }
    // The closing period belongs to the list alone; the other text brings its own.
    texto += entradas.isEmpty() ? u(" Nenhuma entrada mudou.") : u(" Entradas que mudaram: ") + entradas.join(QStringLiteral("; ")) + QLatin1Char('.');
    resumo.setCaption(texto);
}

void TFrmComposicao::Exportar()
{
    ExportacaoGrade::exportar(aplicacao().dialogs(), grade(), QStringLiteral("composicao-%1.xlsx").arg(f_.edit(Campo::eCodigo).texto()));
}
