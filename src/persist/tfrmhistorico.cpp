/*
 * Reads a product's price records for a period and shows them twice, as grid rows and as chart
 * lines. Filtrar does all the work: it fills pontos_ through HistoricoPrecos, formats the records
 * in that order for the grid, then walks them backwards to build the chart. The constructor
 * creates the controls, sets a default period and calls Filtrar once, so the window opens already
 * filled. The product code is fixed at opening and serves both the query and the name of the
 * exported file.
 */
#include "persist/tfrmhistorico.h"
#include "forms/aplicacao.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "forms/grade.h"
#include "forms/grafico.h"
#include "forms/montador.h"
#include "persist/janelaspreco.h"
#include "worksheet/camposplanilha.h"
#include "worksheet/formprincipal.h"

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }
QString numero(double v) { return FormatoNumero::formatar(v, 2, true); }

// The order matters: the constructor names the grid's columns by index here, and Filtrar writes
// its cells by position.
const QStringList Campos{QStringLiteral("DataHora"), QStringLiteral("Origem"),  QStringLiteral("Usuario"),
                         QStringLiteral("Loja"),     QStringLiteral("Preco1"),  QStringLiteral("Preco2"),
                         QStringLiteral("Preco3"),   QStringLiteral("Preco4"),  QStringLiteral("Preco5"),
                         QStringLiteral("Preco6"),   QStringLiteral("Custo"),   QStringLiteral("Margem"),
                         QStringLiteral("Planilha")};

// Each origin's markers on the price-1 line, in the colour that tells them apart.
struct MarcaOrigem {
    // A reference, so the text is read when Filtrar labels a series or compares an origin, and it
    // must live as long as this table.
    const QString &origem;
    int cor;
};
// Filtrar keeps one series for each entry at the same index; a further origin gets its markers by
// being added here.
const MarcaOrigem Marcas[] = {
    {OrigemHistorico::Planilha, 0x00C08000},
    {OrigemHistorico::Lote, 0x000080FF},
    {OrigemHistorico::Desfazer, 0x00800080},
};

} // namespace

// A code that is not a number becomes 0 in codigo_, while the label below shows the text as it was
// typed.
TFrmHistorico::TFrmHistorico(TFormPrincipal &f)
    : Form(f.aplicacao(), QStringLiteral("FrmHistorico")), f_(f),
      codigo_(FormatoNumero::paraInteiroOu(f.edit(Campo::eCodigo).texto(), 0)), tabela_(Campos)
{
    setCaption(u("Histórico de preços"));
    setTamanho(1010, 690);
    Montador m(*this);
    Rotulo &produto = m.rotulo(QStringLiteral("lblProduto"), nullptr, 8, 8, 600, {}, 20);
    produto.negrito = true;
    produto.setCaption(f.edit(Campo::eCodigo).texto() + QStringLiteral(" - ") + f.rotulo(Campo::lblProduto).caption());
    const QDate hoje = QDate::currentDate();
    // Two years back from today. Where the day does not exist the last valid one is taken: 29
    // February 2024 gives 28 February 2022.
    m.data(QStringLiteral("dtInicio"), nullptr, 620, 22, 110, u("De")).setData(hoje.addYears(-2));
    m.data(QStringLiteral("dtFim"), nullptr, 738, 22, 110, u("Até")).setData(hoje);
    m.botao(QStringLiteral("btFiltrar"), nullptr, 856, 19, 100, u("Filtrar")).onClick = [this] { Filtrar(); };
    Rotulo &aviso = m.rotulo(QStringLiteral("lblAviso"), nullptr, 8, 30, 600);
    aviso.setCorFonte(Cor::Vermelho);
    Grade &g = m.grade(QStringLiteral("grdHistorico"), nullptr, 8, 52, 994, 220,
                       {{Campos[0], u("Data e hora"), true, true, 120},
                        {Campos[1], u("Origem"), true, true, 64},
                        {Campos[2], u("Usuário"), true, true, 80},
                        {Campos[3], u("Loja"), true, true, 80},
                        {Campos[4], u("Preço 1"), true, true, 64},
                        {Campos[5], u("Preço 2"), true, true, 64},
                        {Campos[6], u("Preço 3"), true, true, 64},
                        {Campos[7], u("Preço 4"), true, true, 64},
                        {Campos[8], u("Preço 5"), true, true, 64},
                        {Campos[9], u("Preço 6"), true, true, 64},
                        {Campos[10], u("Custo de saída"), true, true, 84},
                        {Campos[11], u("Margem"), true, true, 56},
                        {Campos[12], u("Planilha"), true, true, 140}});
    g.setModelo(&tabela_);
    // Two scales, because prices and cost are amounts while the margin is a percentage; the margin
    // series is the one bound to the right axis.
    auto &grafico = criar<Grafico>(QStringLiteral("grfHistorico"));
    grafico.setBounds(8, 280, 994, 360);
    grafico.eixoEsquerdo = u("R$");
    grafico.eixoDireito = u("Margem (%)");
    m.botao(QStringLiteral("btExportar"), nullptr, 8, 652, 100, u("Exportar")).onClick = [this] { Exportar(); };
    m.botao(QStringLiteral("btFechar"), nullptr, 902, 652, 100, u("Fechar")).resultadoModal = ResultadoModal::Ok;
    JanelasPreco::fecharComEsc(*this);
    // Comes last because Filtrar looks up the warning label, both date pickers and the chart by
    // name, so they must exist by then.
    Filtrar();
}

Grade &TFrmHistorico::grade() const { return obter<Grade>(QStringLiteral("grdHistorico")); }

Grafico &TFrmHistorico::grafico() const { return obter<Grafico>(QStringLiteral("grfHistorico")); }

// Replaces pontos_, the grid and the chart together, so that the three show the same period.
void TFrmHistorico::Filtrar()
{
    HistoricoPrecos historico(f_.Qry_Geral);
    Rotulo &aviso = obter<Rotulo>(QStringLiteral("lblAviso"));
    // Without the table the points are cleared and the rest still runs, which empties the grid and
    // the chart instead of leaving the rows of an earlier query.
    if (!historico.existe()) {
        aviso.setCaption(u("O histórico de preços precisa da atualização do banco desta loja (migrar_banco)."));
        pontos_.clear();
    } else {
        // Removes the warning of an earlier attempt.
        aviso.setCaption(QString());
        const QDate de = obter<SeletorData>(QStringLiteral("dtInicio")).data();
        const QDate ate = obter<SeletorData>(QStringLiteral("dtFim")).data();
        // The end is the last millisecond of its day, so the same date in both pickers covers that
        // whole day rather than only its midnight.
        pontos_ = historico.ler(codigo_, QDateTime(de, QTime(0, 0)), QDateTime(ate, QTime(23, 59, 59, 999)));
    }

    std::vector<QStringList> linhas;
    // Four texts, the prices, then cost, margin and sheet make up the thirteen columns; precos has
    // to hold six values or the last three cells would shift.
    for (const PontoHistorico &p : pontos_) {
        QStringList t{p.quando.toString(QStringLiteral("dd/MM/yyyy hh:mm")), p.origem, p.usuario, p.loja};
        for (double v : p.precos)
            t << numero(v);
        t << numero(p.custo) << numero(p.lucro) << p.planilha;
        linhas.push_back(t);
    }
    tabela_.definir(std::move(linhas));

    // The chart runs forward in time.
    SerieGrafico preco{u("Preço 1"), {}, false, false, Cor::Azul};
    SerieGrafico custo{u("Custo de saída"), {}, false, false, Cor::Vermelho};
    SerieGrafico margem{u("Margem (%)"), {}, false, true, 0x00008000};
    // Built in the order of Marcas, which lets the loop below use one index for both.
    std::vector<SerieGrafico> origens;
    for (const MarcaOrigem &m : Marcas)
        origens.push_back({u("Origem: %1").arg(m.origem), {}, true, false, m.cor});
    // The points are held newest first, hence the reverse walk.
    for (auto it = pontos_.rbegin(); it != pontos_.rend(); ++it) {
        preco.pontos.push_back({it->quando, it->precos[0], it->origem});
        custo.pontos.push_back({it->quando, it->custo, it->origem});
        margem.pontos.push_back({it->quando, it->lucro, it->origem});
        // Markers sit at the height of price 1. A point whose origin is not in Marcas still counts
        // in the three lines but gets no marker.
        for (size_t i = 0; i < std::size(Marcas); ++i)
            if (it->origem == Marcas[i].origem)
                origens[i].pontos.push_back({it->quando, it->precos[0], it->origem});
    }
    std::vector<SerieGrafico> series{preco, custo, margem};
    // An origin without points in the period is dropped, so the chart gets no empty marker series;
    // the three lines are passed even when empty.
    for (SerieGrafico &o : origens)
        if (!o.pontos.empty())
            series.push_back(std::move(o));
    grafico().setSeries(std::move(series));
}

void TFrmHistorico::Exportar()
{
    // Uses the code taken at opening, so product 1234 suggests historico-1234.xlsx even if the
    // worksheet's edit has changed since.
    ExportacaoGrade::exportar(aplicacao().dialogs(), grade(), QStringLiteral("historico-%1.xlsx").arg(codigo_));
}
