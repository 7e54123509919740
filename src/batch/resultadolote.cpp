/*
 * Turns a batch run's before and after product images into a sorted, filterable table with
 * warnings. Rows enter through substituir, where avaliar works out the largest change and the
 * warnings, and ordenar then sorts them and rebuilds the list of shown rows. The view reads cells
 * by way of that list, so a change of filter or limit rebuilds it inside a model reset.
 * registrarDesfazer later adds undo outcomes to the same rows.
 */
#include "batch/resultadolote.h"
#include "forms/formatonumero.h"
#include "forms/grade.h"
#include "pricing/margem.h"
#include "stores/parconsulta.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

using Definicao = ResultadoLote::DefinicaoColuna;

// The columns before the prices, each price's pair (its number follows name and title:
// "Antes1", "Preço 1"), and the columns after them.
const Definicao ColunasInicio[] = {
    {"Codigo", "Código", -1, 62},       {"Produto", "Produto", -1, 170},  {"Resultado", "Gravado", -1, 52},
    {"Desfazer", "Desfazer", -1, 120},  {"Motivo", "Motivo", -1, 200},    {"Variacao", "Variação %", 1, 66},
};
// Name and title lack the price's number, which comNumero appends: column Antes1 + 3 becomes
// "Depois2", titled "Novo 2".
const Definicao ColunaAntes{"Antes", "Preço ", 2, 58}, ColunaDepois{"Depois", "Novo ", 2, 58};
const Definicao ColunasFim[] = {
    {"CustoAntes", "Custo", 2, 62},     {"CustoDepois", "Novo Custo", 2, 70},
    {"MargemAntes", "Margem", 2, 60},   {"MargemDepois", "Nova Margem", 2, 76},
    {"Aviso", "Aviso", -1, 420},
};
// The definitions are read by position and have to follow the order of the Coluna enum; these
// checks catch a wrong count, not two swapped entries.
static_assert(std::size(ColunasInicio) == ResultadoLote::Antes1, "one definition per column before the prices");
static_assert(std::size(ColunasFim) == ResultadoLote::NumeroColunas - ResultadoLote::CustoAntes,
              "one definition per column after the prices");

// The price (1 ..) of a price column; 0 for any other column.
int precoDaColuna(int c)
{
    // Before and after alternate, so two neighbours share a price: offsets 0 and 1 from Antes1
    // give 1, offsets 2 and 3 give 2.
    return c >= ResultadoLote::Antes1 && c < ResultadoLote::CustoAntes ? (c - ResultadoLote::Antes1) / 2 + 1 : 0;
}

// A price column's name or title: the pair's text and the price's number.
QString comNumero(int c, const QString &texto)
{
    const int preco = precoDaColuna(c);
    return preco ? texto + QString::number(preco) : texto;
}

// "1 item" / "2 itens": the count and the word that agrees with it.
QString contagem(int n, const char *um, const char *varios) { return QString::number(n) + QLatin1Char(' ') + u(n == 1 ? um : varios); }

QString percentual(double v) { return FormatoNumero::formatar(v, 1) + QStringLiteral(" %"); }

// "preço 1, 2" for the prices numbered.
QString precos(const QList<int> &numeros)
{
    QStringList t;
    for (int i : numeros)
        t << QString::number(i);
    return (numeros.size() == 1 ? u("preço ") : u("preços ")) + t.join(QStringLiteral(", "));
}

} // namespace

std::optional<double> ImagemProduto::margem() const
{
    // The empty result shows as a blank cell and makes avaliar skip its margin warning.
    if (!existe || precos[0] == 0)
        return std::nullopt;
    return Margem::sobrePreco(precos[0], custo, Margem::Arredondar);
}

ImagemProduto ImagemProduto::ler(ParConsulta &consulta, int codigo)
{
    // One price column per price (Dunmir1 ..), then the cost and the family.
    QString colunas;
    for (int i = 1; i <= Lote::Precos; ++i)
        colunas += QStringLiteral("Dunmir%1, ").arg(i);
    const auto r = consulta.primeira(QStringLiteral("select ") + colunas
                                         + QStringLiteral("Custo_Saida, Codigo_Referencia "
                                                          "from Produtos "
                                                          "where Codigo = :codigo"),
                                     {{QStringLiteral("codigo"), codigo}});
    ImagemProduto p;
    if (r.count() == 0)
        return p;
    p.existe = true;
    // Fields are read by position: the prices, then the cost, then the family. A change to the
    // select list has to be matched here.
    for (int i = 0; i < Lote::Precos; ++i)
        p.precos[static_cast<size_t>(i)] = r.value(i).toDouble();
    p.custo = r.value(Lote::Precos).toDouble();
    p.referencia = r.value(Lote::Precos + 1).toInt();
    return p;
}

const ResultadoLote::DefinicaoColuna &ResultadoLote::coluna(int c)
{
    if (c < Antes1)
        return ColunasInicio[c];
    if (c < CustoAntes)
        return (c - Antes1) % 2 ? ColunaDepois : ColunaAntes;
    return ColunasFim[c - CustoAntes];
}
QString ResultadoLote::nomeColuna(int c) { return comNumero(c, QLatin1String(coluna(c).nome)); }
QString ResultadoLote::tituloColuna(int c) { return comNumero(c, u(coluna(c).titulo)); }

ResultadoLote::ResultadoLote(QObject *pai) : QAbstractTableModel(pai) {}

// The filter goes by warnings and the warnings by the limit, so the shown rows are rebuilt after
// the evaluation, not before.
void ResultadoLote::setLimite(double limite)
{
    beginResetModel();
    limite_ = limite;
    for (Linha &l : linhas_)
        avaliar(l);
    ordenar();
    endResetModel();
}

void ResultadoLote::limpar()
{
    beginResetModel();
    linhas_.clear();
    visiveis_.clear();
    endResetModel();
}

void ResultadoLote::substituir(std::vector<Linha> linhas)
{
    beginResetModel();
    linhas_ = std::move(linhas);
    for (Linha &l : linhas_)
        avaliar(l);
    ordenar();
    endResetModel();
}

// Searches hidden rows too. The pointer lasts until rows are next replaced, sorted or added, since
// that moves them.
const ResultadoLote::Linha *ResultadoLote::doItem(int item) const
{
    for (const Linha &l : linhas_)
        if (l.item == item)
            return &l;
    return nullptr;
}

void ResultadoLote::setSoComAviso(bool so)
{
    beginResetModel();
    soComAviso_ = so;
    ordenar();
    endResetModel();
}

// Resets its two results first, so it can run again on the same row. A row without both images
// keeps neither change nor warnings.
void ResultadoLote::avaliar(Linha &l) const
{
    l.variacao.reset();
    l.avisos.clear();
    if (!l.antes.existe || !l.depois.existe)
        return;
    int maior = 0;
    for (int i = 0; i < Lote::Precos; ++i) {
        const double a = l.antes.precos[static_cast<size_t>(i)], d = l.depois.precos[static_cast<size_t>(i)];
        // A price that had none has no change in percent.
        if (!(a > 0))
            continue;
        // From 10 to 6 gives -40, from 10 to 13 gives 30. The larger size wins with its sign kept,
        // here -40; on a tie the lower-numbered price stays, as the comparison is strict.
        const double v = (d - a) * 100 / a;
        if (!l.variacao || std::fabs(v) > std::fabs(*l.variacao)) {
            l.variacao = v;
            maior = i + 1;
        }
    }
    // A change exactly at the limit is not flagged: with 30, going from 10 to 13 passes.
    if (l.variacao && std::fabs(*l.variacao) > limite_)
        l.avisos << u("variação de %1 no preço %2").arg(percentual(*l.variacao)).arg(maior);
    // What the item leaves in the database is checked only when it changes something.
    if (l.depois == l.antes)
        return;
    QList<int> abaixoCusto, abaixoMinimo;
    for (int i = 0; i < Lote::Precos; ++i) {
        const double p = l.depois.precos[static_cast<size_t>(i)];
        // Price 1 has its own minimum and the others share minimo2. A cost or minimum of 0 counts
        // as not set, but a final price of 0 is still compared with those that are set.
        const double minimo = i == 0 ? l.minimo : l.minimo2;
        if (l.depois.custo > 0 && p < l.depois.custo)
            abaixoCusto << i + 1;
        if (minimo > 0 && p < minimo)
            abaixoMinimo << i + 1;
    }
    if (!abaixoCusto.isEmpty())
        l.avisos << precos(abaixoCusto) + u(" abaixo do custo de saída");
    if (!abaixoMinimo.isEmpty())
        l.avisos << precos(abaixoMinimo) + u(" abaixo do preço mínimo");
    const std::optional<double> m = l.depois.margem();
    if (m && *m < 0)
        l.avisos << u("margem abaixo de 0");
}

void ResultadoLote::ordenar()
{
    // Changes are ranked by size without sign, so -40 precedes 30; ties fall back to list order.
    // Comparing has_value first makes the later dereferences valid for both rows.
    std::stable_sort(linhas_.begin(), linhas_.end(), [](const Linha &a, const Linha &b) {
        if (a.variacao.has_value() != b.variacao.has_value())
            return a.variacao.has_value();
        if (a.variacao && std::fabs(*a.variacao) != std::fabs(*b.variacao))
            return std::fabs(*a.variacao) > std::fabs(*b.variacao);
        return a.item < b.item;
    });
    // visiveis_ holds positions in linhas_, which the sort has just changed. Code that reorders or
    // adds rows has to end here, within a model reset.
    visiveis_.clear();
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (!soComAviso_ || !linhas_[i].avisos.isEmpty())
            visiveis_.push_back(static_cast<int>(i));
}

std::optional<double> ResultadoLote::numero(const Linha &l, int c) const
{
    const auto preco = [](const ImagemProduto &p, int i) -> std::optional<double> {
        if (!p.existe)
            return std::nullopt;
        return p.precos[static_cast<size_t>(i)];
    };
    if (c == Variacao)
        return l.variacao;
    // precoDaColuna counts from 1 so that 0 can mean no price column; the array counts from 0,
    // hence i - 1.
    if (const int i = precoDaColuna(c))
        return preco((c - Antes1) % 2 ? l.depois : l.antes, i - 1);
    if (c == CustoAntes || c == CustoDepois) {
        const ImagemProduto &p = c == CustoAntes ? l.antes : l.depois;
        return p.existe ? std::optional<double>(p.custo) : std::nullopt;
    }
    if (c == MargemAntes)
        return l.antes.margem();
    if (c == MargemDepois)
        return l.depois.margem();
    return std::nullopt;
}

QString ResultadoLote::texto(const Linha &l, int c) const
{
    switch (c) {
    case Codigo: return QString::number(l.codigo);
    case Produto: return l.produto;
    case Resultado: return l.gravado ? QStringLiteral("SIM") : u("NÃO");
    case Motivo: return l.gravado ? QString() : l.motivo;
    // Apart by " / ": "; " parts the cells of a scripted session's grid line.
    case Aviso: return l.avisos.join(QStringLiteral(" / "));
    case Desfazer: return l.desfazer;
    default: break;
    }
    // The columns left are numeric. A missing value gives an empty cell, which keeps it apart from
    // a real 0.
    const std::optional<double> v = numero(l, c);
    return v ? FormatoNumero::formatar(*v, coluna(c).decimais) : QString();
}

QString ResultadoLote::resumo() const
{
    int gravados = 0, avisos = 0;
    int desfeitos = 0, alterados = 0, naoGravados = 0;
    for (const Linha &l : linhas_) {
        gravados += l.gravado;
        avisos += !l.avisos.isEmpty();
        // ALTERADO is matched by its start because registrarDesfazer may append the differing
        // columns after a colon; the other two are matched whole.
        desfeitos += l.desfazer == QLatin1String("DESFEITO");
        alterados += l.desfazer.startsWith(QLatin1String("ALTERADO"));
        naoGravados += l.desfazer == u("NÃO GRAVADO");
    }
    const int n = static_cast<int>(linhas_.size());
    QString r = contagem(n, "item", "itens") + QStringLiteral(": ") + contagem(gravados, "gravado", "gravados")
                + QStringLiteral(", ") + contagem(n - gravados, "não gravado", "não gravados") + QStringLiteral(", ")
                + QString::number(avisos) + u(" com aviso");
    if (desfeitos + alterados + naoGravados > 0)
        r += u("; desfazer: %1 DESFEITO, %2 ALTERADO, %3 NÃO GRAVADO").arg(desfeitos).arg(alterados).arg(naoGravados);
    return r;
}

void ResultadoLote::registrarDesfazer(const std::vector<DesfazerLote::Desfecho> &desfechos)
{
    beginResetModel();
    // Each outcome finds its row by item and code in an index: a search through the rows
    // for each one grew with the square of the run's length.
    std::map<std::pair<int, int>, size_t> porItem;
    for (size_t i = 0; i < linhas_.size(); ++i)
        porItem.emplace(std::make_pair(linhas_[i].item, linhas_[i].codigo), i);
    for (const DesfazerLote::Desfecho &d : desfechos) {
        QString texto = d.texto;
        if (!d.diferencas.isEmpty())
            texto += QStringLiteral(": ") + d.diferencas.join(QStringLiteral(", "));
        // One step looks up and inserts: a known pair returns its row, an unknown one gets the
        // index where the push_back below puts the new row. A second outcome for a pair replaces
        // the first.
        const auto [l, nova] = porItem.emplace(std::make_pair(d.linha, d.codigo), linhas_.size());
        if (nova) {
            Linha n;
            n.item = d.linha;
            n.codigo = d.codigo;
            n.gravado = true; // the journal keeps items that wrote
            linhas_.push_back(n);
        }
        linhas_[l->second].desfazer = texto;
    }
    // Sorting waits for the end of the loop, as it would move the rows the index points to. Rows
    // added here have no images, so they come after the rows with a change and stay hidden under
    // the warnings filter.
    ordenar();
    endResetModel();
}

int ResultadoLote::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : quantidade(); }

int ResultadoLote::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : NumeroColunas; }

QVariant ResultadoLote::data(const QModelIndex &i, int papel) const
{
    // The limit is the number of shown rows, and visivel translates the grid's row into a position
    // in linhas_.
    if (!i.isValid() || i.row() >= quantidade())
        return {};
    const Linha &l = visivel(i.row());
    switch (papel) {
    case Qt::DisplayRole: return texto(l, i.column());
    case Qt::TextAlignmentRole:
        return coluna(i.column()).decimais >= 0 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case PapelCorFundo: return l.avisos.isEmpty() ? QVariant() : QVariant(CorAviso);
    default: return {};
    }
}

QVariant ResultadoLote::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || secao < 0 || secao >= NumeroColunas)
        return {};
    if (papel == Qt::DisplayRole)
        return tituloColuna(secao);
    // The field name travels apart from the title the user reads: "Antes1" here, "Preço 1" above.
    if (papel == Qt::UserRole)
        return nomeColuna(secao);
    return {};
}
