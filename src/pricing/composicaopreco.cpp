/*
 * Builds one line per section and field from the steps the engine reports, then words each line's
 * caption and remark. daPlanilha hands the new object to Compor as its observer; passo and degrau
 * receive the reports and both find or create their line through obter. Once the reports end, the
 * worksheet's values and decimals are copied in and acumular adds up each section. The text
 * functions read finished lines only, since the remark compares the engine's value with the
 * worksheet's.
 */
#include "pricing/composicaopreco.h"
#include "forms/formatonumero.h"
#include "pricing/calculadora.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

#include <algorithm>
#include <cmath>

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

struct Legenda {
    NomeCampo campo;
    const char *texto;
};
// clang-format off
const Legenda Legendas[] = {
    {Campo::eNF, "Valor da nota fiscal"},
    {Campo::ePedido, "Valor do pedido"},
    {Campo::vIPI_Entrada, "IPI"},
    {Campo::vSubstituicao, "Substituição tributária (ST)"},
    {Campo::vPIS_Entrada, "Crédito de PIS"},
    {Campo::vCofins_Entrada, "Crédito de Cofins"},
    {Campo::vFrete, "Frete"},
    {Campo::vICMS_Entrada, "Crédito de ICMS"},
    {Campo::eValorFabrica, "Valor de fábrica"},
    {Campo::eCAT, "CAT"},
    {Campo::vIPI_Saida, "IPI de saída"},
    {Campo::vICMS_Saida, "ICMS de saída"},
    {Campo::vPIS_Saida, "PIS de saída"},
    {Campo::vCofins_Saida, "Cofins de saída"},
    {Campo::vIRPJ, "IRPJ"},
    {Campo::vCSLL, "CSLL"},
    {Campo::vDespesas, "Despesas"},
    {Campo::vPrevidencia, "Previdência"},
    {Campo::vFGTS, "FGTS"},
    {Campo::eCusto, "Custo de saída"},
    {Campo::eLucro, "Margem"},
};
// clang-format on

QString numero(double v, int decimais = 2) { return FormatoNumero::formatar(v, decimais, true); }

// Equal to within half a cent: 12.344 matches 12.34, while 12.35 does not.
bool iguais(double a, double b) { return std::fabs(a - b) < 0.005; }

// A price of the ladder by its caption, another field by its step's caption.
QString legenda(NomeCampo campo, bool preco)
{
    // A field that no row of the ladder holds falls through to the captions above, and one missing
    // there shows its own name.
    if (preco)
        for (const CamposPlanilha::LinhaPreco &p : CamposPlanilha::Escada)
            if (p.calculado == campo)
                return u("Preço %1").arg(u(p.rotulo));
    for (const Legenda &g : Legendas)
        if (g.campo == campo)
            return u(g.texto);
    return campo.texto();
}

} // namespace

ComposicaoPreco ComposicaoPreco::daPlanilha(TFormPrincipal &f)
{
    ComposicaoPreco c;
    // A failure thrown here leaves the function, so no half-filled composition is returned.
    Calculadora(f).Compor(c);
    for (LinhaComposicao &l : c.linhas_) {
        const EditNumero &campo = f.num(l.campo);
        l.naPlanilha = campo.valor();
        l.decimais = campo.decimais();
        if (l.taxa)
            l.decimaisTaxa = f.num(l.taxa).decimais();
    }
    c.acumular();
    return c;
}

// The pointer leads into the vector: it lasts no longer than this object, and a later report that
// inserts a line can invalidate it.
const LinhaComposicao *ComposicaoPreco::linha(SecaoCalculo secao, NomeCampo campo) const
{
    const auto it = std::find_if(linhas_.begin(), linhas_.end(),
                                 [&](const LinhaComposicao &l) { return l.secao == secao && l.campo == campo; });
    return it == linhas_.end() ? nullptr : &*it;
}

// Use the returned reference before the next call, because an insertion may move the lines.
LinhaComposicao &ComposicaoPreco::obter(SecaoCalculo secao, NomeCampo campo)
{
    for (LinhaComposicao &l : linhas_)
        if (l.secao == secao && l.campo == campo)
            return l;
    LinhaComposicao l;
    l.secao = secao;
    l.campo = campo;
    // The sides in their order; inside a side, the order the engine first reported.
    const auto depois = std::find_if(linhas_.begin(), linhas_.end(), [&](const LinhaComposicao &x) { return x.secao > secao; });
    // Going in before the first line of a later section keeps each section in one block, which
    // acumular relies on: Compra A, Venda B, then Compra C gives A, C, B.
    return *linhas_.insert(depois, l);
}

void ComposicaoPreco::passo(const PassoCalculo &p)
{
    LinhaComposicao &l = obter(p.secao, p.campo);
    // A later report of the same field (the sum taking it, a reduction) keeps its rate and base.
    l.valor = p.valor;
    if (p.taxa) {
        l.taxa = p.taxa;
        l.percentual = p.percentual;
        l.base = p.base;
        // A zero base still counts when the rate sits in another field; when the field is its own
        // rate, zero means there is no base.
        l.temBase = p.base != 0 || p.campo != p.taxa;
    } else if (p.base != 0) {
        l.base = p.base;
        l.temBase = true;
    }
    // Reductions multiply across reports: 0.9 followed by 0.5 leaves 0.45.
    if (p.fator != 1)
        l.fator *= p.fator;
    // Both flags stay set once reported, so a later report in another role does not take the line
    // out of the sum.
    l.parcela = l.parcela || p.papel == PapelPasso::Parcela;
    l.total = l.total || p.papel == PapelPasso::Total;
}

void ComposicaoPreco::degrau(const DegrauEscada &d)
{
    // A price the ladder sets twice (the bicycle stores' counter price) shows its last way.
    LinhaComposicao &l = obter(SecaoCalculo::Escada, d.campo);
    l.escada = true;
    l.degrau = d;
    l.valor = d.valor;
    l.base = d.base;
    l.temBase = true;
}

// Parcels of 100 and 10 followed by a total get 100, 110 and 110; a line that is neither parcel
// nor total keeps 0.
void ComposicaoPreco::acumular()
{
    double soma = 0;
    SecaoCalculo secao = SecaoCalculo::Compra;
    for (LinhaComposicao &l : linhas_) {
        if (l.secao != secao) {
            secao = l.secao;
            soma = 0;
        }
        if (l.parcela)
            soma = soma + l.valor;
        if (l.parcela || l.total)
            l.acumulado = soma;
    }
}

QString ComposicaoPreco::nomeSecao(SecaoCalculo secao)
{
    switch (secao) {
    case SecaoCalculo::Compra: return QStringLiteral("Compra");
    case SecaoCalculo::Venda: return QStringLiteral("Venda");
    case SecaoCalculo::Margem: return QStringLiteral("Margem");
    case SecaoCalculo::Escada: return QStringLiteral("Escada");
    }
    return {};
}

QString ComposicaoPreco::etapa(const LinhaComposicao &l)
{
    // In the margin section VlCalculado1 arrives through passo, without the ladder flag, so it is
    // named here as a price; the caption table has no entry for it.
    return legenda(l.campo, l.escada || (l.secao == SecaoCalculo::Margem && l.campo == Campo::VlCalculado1));
}

QString ComposicaoPreco::observacao(const LinhaComposicao &l)
{
    QStringList partes;
    if (l.fator != 1)
        partes << u("× %1 pelo CAT").arg(numero(l.fator, 4));
    if (l.escada) {
        const DegrauEscada &d = l.degrau;
        if (d.origem)
            partes << u("%1 %2 %3 = %4")
                          .arg(legenda(d.origem, true),
                               d.divisor ? u("÷") : u("×"), numero(d.fator, 4), numero(d.bruto));
        if (d.piso > 0 && d.bruto < d.piso)
            partes << u("piso %1").arg(numero(d.piso));
        // The raw result goes through the displayed format and back, so that a fraction lost in
        // rounding is not taken for a change of price.
        if (!iguais(FormatoNumero::ler(numero(d.bruto)), d.valor))
            partes << u("preço padrão %1").arg(numero(d.valor));
    }
    if (!iguais(l.naPlanilha, l.valor))
        partes << u("na planilha %1").arg(numero(l.naPlanilha, l.decimais));
    // With nothing to remark the text is empty.
    return partes.join(QStringLiteral("; "));
}
