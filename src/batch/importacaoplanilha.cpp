#include "batch/importacaoplanilha.h"
#include "batch/listalote.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "stores/parconsulta.h"

#include <QRegularExpression>
#include <cmath>

using namespace Lote;

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

// The product statement, line by line; the promotion tables the mapping takes part in
// add their line between the head and the tail.
const char *const CabecaSqlProdutos[] = {
    "Select p.Codigo, p.Nome, p.Tipo, p.Cor, p.Fabricante,",
    "       p.dunmir1, p.dunmir2, p.dunmir3, p.dunmir4, p.dunmir5, p.dunmir6,",
    "       a.preco1 p_ant1, a.preco2 p_ant2, a.preco3 p_ant3,",
    "       a.preco4 p_ant4, a.preco5 p_ant5, a.preco6 p_ant6,",
    "       coalesce(pm.valor, 0) preco_minimo,",
    "       coalesce(pm.valor2, 0) preco_minimo2",
    " From Produtos p",
    "   left join preco_anterior a on (a.codigo_promocional = p.codigo)",
    "   left join produtos_preco_minimo pm on (pm.produto = p.codigo_referencia)",
    " Where p.codigo_referencia = :Codigo  and (( p.tabela = 'NR' )",
};

// Price table of the mapping by the first digit of a 7-digit code.
struct FaixaTabela {
    qlonglong de, ate;
    int tabela;
    const char *sigla; // the product's tabela column
};
const FaixaTabela FaixasTabela[] = {
    {1000000, 4999999, TabNormal, "NR"}, {5000000, 5999999, Tab50, "50"}, {6000000, 6999999, Tab60, "60"},
    {7000000, 7999999, Tab70, "70"},     {8000000, 8999999, Tab80, "80"}, {9000000, 9999999, Tab90, "90"},
};

const TTabela &mapeamentoVazio()
{
    static const TTabela vazio;
    return vazio;
}

bool temLetra(const QString &l) { return !l.trimmed().isEmpty(); }

} // namespace

ImportacaoPlanilha::ImportacaoPlanilha(ListaLote &lista, ParConsulta &consulta, Dialogs &dialogs,
                                       const MapeamentoColunas &mapeamento)
    : lista_(lista), consulta_(consulta), dialogs_(dialogs), m_(mapeamento)
{
}

bool ImportacaoPlanilha::QualquerPrecoAnterior(const MapeamentoColunas &m)
{
    for (const TTabela &t : m.Tabelas)
        if (t.RegraPrecoCalculo == Regra::PrecoAnterior)
            return true;
    return false;
}

bool ImportacaoPlanilha::ListaComPrecos(const MapeamentoColunas &m)
{
    for (const TTabela &t : m.Tabelas)
        if (t.TemPrecos)
            return true;
    return QualquerPrecoAnterior(m);
}

int ImportacaoPlanilha::TabelaDoCodigo(qlonglong codigo)
{
    for (const FaixaTabela &f : FaixasTabela)
        if (codigo >= f.de && codigo <= f.ate)
            return f.tabela;
    return -1;
}

bool ImportacaoPlanilha::CelulaVazia(const CelulaPlanilha &c)
{
    switch (c.tipo) {
    case CelulaPlanilha::Tipo::Vazia: return true;
    case CelulaPlanilha::Tipo::Numero: return c.numero == 0;
    case CelulaPlanilha::Tipo::Texto: return c.texto.isEmpty();
    }
    return true;
}

QString ImportacaoPlanilha::textoCelula(const CelulaPlanilha &c)
{
    switch (c.tipo) {
    case CelulaPlanilha::Tipo::Vazia: return QString();
    case CelulaPlanilha::Tipo::Texto: return c.texto;
    case CelulaPlanilha::Tipo::Numero: return FormatoNumero::textoCurto(c.numero);
    }
    return QString();
}

std::optional<int> ImportacaoPlanilha::codigoCelula(const CelulaPlanilha &c)
{
    if (CelulaVazia(c))
        return 0;
    if (c.tipo == CelulaPlanilha::Tipo::Numero) {
        // The default rounding mode takes halves to the even neighbour.
        const double r = std::nearbyint(c.numero);
        if (!std::isfinite(r))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(textoCelula(c)));
        if (std::fabs(r) > 2147483647.0)
            return std::nullopt;
        return static_cast<int>(r);
    }
    // Blanks around the digits are forgiven; anything else in the text is an error.
    const QString t = c.texto.trimmed();
    if (FormatoNumero::inteiroForaDaFaixa(t))
        return std::nullopt;
    return FormatoNumero::paraInteiro(t);
}

QString ImportacaoPlanilha::sqlProdutos(const MapeamentoColunas &m)
{
    QStringList linhas;
    for (const char *l : CabecaSqlProdutos)
        linhas << QLatin1String(l);
    for (const FaixaTabela &f : FaixasTabela) {
        if (f.tabela == TabNormal)
            continue;
        const TTabela &t = m.Tabelas[static_cast<size_t>(f.tabela)];
        if (t.TemPrecos || temLetra(t.EntraSaiTabela) || t.RegraPrecoCalculo == Regra::PrecoAnterior)
            linhas << QStringLiteral("or p.tabela = '%1' ").arg(QLatin1String(f.sigla));
    }
    linhas << QStringLiteral(") order by 1");
    return linhas.join(QLatin1Char('\n'));
}

CelulaPlanilha ImportacaoPlanilha::ler(WorkbookReader &planilha, const QString &letra, int linha) const
{
    // A missing column letter reads nothing; a letter that is no column reads nothing either.
    const QString l = letra.trimmed();
    if (l.isEmpty())
        return {};
    int r = 0, c = 0;
    if (!WorkbookReader::lerEndereco(l + QString::number(linha), r, c))
        return {};
    return planilha.celula(r, c);
}

bool ImportacaoPlanilha::importar(const QString &arquivo)
{
    qualquerPrecoAnterior_ = QualquerPrecoAnterior(m_);
    sql_ = sqlProdutos(m_);
    // Opening and selecting the sheet come before the list is touched.
    WorkbookReader planilha(arquivo);
    planilha.selecionarPlanilha(m_.Aba);
    const int linhas = planilha.linhasNaPlanilha();
    // The lookups share one read transaction, each statement text prepared once in it:
    // a transaction and a prepare per row would cost several times the lookup itself.
    Transacao leitura(consulta_.conexao());
    // Kept for a stop, which puts the list back as it was.
    std::vector<ListaLote::Item> antes = lista_.itens();
    ListaLote::Adiamento adiamento(lista_);
    lista_.limpar();
    int linha = m_.Cabecalho;
    do {
        ++linha;
        try {
            processarLinha(planilha, linha);
        } catch (const std::exception &e) {
            throw EImportacaoError(QStringLiteral("Erro: ") + mensagemErro(e));
        }
        if (progresso)
            progresso(linha, linhas);
        if (interromper && interromper()) {
            lista_.substituir(std::move(antes));
            return false;
        }
    } while (!textoCelula(ler(planilha, m_.Codigo, linha)).trimmed().isEmpty());
    return true;
}

void ImportacaoPlanilha::processarLinha(WorkbookReader &planilha, int linha)
{
    const CelulaPlanilha celulaCodigo = ler(planilha, m_.Codigo, linha);
    const std::optional<int> lido = codigoCelula(celulaCodigo);
    const QString loja = textoCelula(ler(planilha, m_.Empresa, linha)).trimmed().toUpper();
    if (loja != LojaLote)
        return;
    // A code beyond the code column is never bound: no product has it.
    const int codigo = lido.value_or(0);
    const std::vector<QSqlRecord> produtos =
        lido ? consulta_.selecionar(sql_, {{QStringLiteral("Codigo"), codigo}}) : std::vector<QSqlRecord>{};
    if (produtos.empty()) {
        const QString texto = lido ? QString::number(codigo) : textoCelula(celulaCodigo).trimmed();
        dialogs_.mensagem(TipoMensagem::Erro, u("Código ") + texto + u(" não encontrado"));
        return;
    }
    int familiaRejeitada = 0;
    for (const QSqlRecord &p : produtos)
        acrescentarProduto(planilha, linha, codigo, loja, p, familiaRejeitada);
}

bool ImportacaoPlanilha::acrescentarProduto(WorkbookReader &planilha, int linha, int codigo, const QString &loja,
                                            const QSqlRecord &p, int &familiaRejeitada)
{
    const qlonglong produto = p.value(QStringLiteral("Codigo")).toLongLong();
    const int indice = TabelaDoCodigo(produto);
    const TTabela &tab = indice < 0 ? mapeamentoVazio() : m_.Tabelas[static_cast<size_t>(indice)];
    const bool regular = produto == codigo;
    const double minimo = p.value(QStringLiteral("preco_minimo")).toDouble();
    const double minimo2 = p.value(QStringLiteral("preco_minimo2")).toDouble();
    const auto celula = [&](const QString &letra) { return ler(planilha, letra, linha); };

    double novos[6] = {0, 0, 0, 0, 0, 0};
    if (tab.TemPrecos && !qualquerPrecoAnterior_) {
        for (int i = 0; i < 6; ++i) {
            const QString &letra = tab.Preco[static_cast<size_t>(i)];
            const CelulaPlanilha c = celula(letra);
            if (CelulaVazia(c))
                continue;
            if (c.tipo == CelulaPlanilha::Tipo::Numero) {
                novos[i] = c.numero;
                continue;
            }
            // A text is read as a pt-BR workbook writes it: "1.234" is a thousand and more.
            const std::optional<double> v = FormatoNumero::lerEstrito(c.texto);
            if (!v)
                throw EConvertError(u("Linha %1, coluna %2: o preço '%3' não é um número (use vírgula nos centavos: 1.234,50)")
                                        .arg(linha)
                                        .arg(letra.trimmed().toUpper(), c.texto));
            novos[i] = *v;
        }
    } else if (!tab.TemPrecos && qualquerPrecoAnterior_) {
        for (int i = 0; i < 6; ++i) {
            const double anterior = p.value(QStringLiteral("p_ant%1").arg(i + 1)).toDouble();
            if (anterior > 0)
                novos[i] = anterior;
        }
    }

    // What the row says beyond prices; null where nothing was read.
    const auto lido = [&](const QString &letra, bool maiusculas) -> QVariant {
        const CelulaPlanilha c = celula(letra);
        if (CelulaVazia(c))
            return QVariant();
        const QString t = textoCelula(c);
        return maiusculas ? QVariant(t.trimmed().toUpper()) : QVariant(t);
    };
    QVariant tabela, quantidade, origem, abc, obs;
    std::array<QVariant, 6> flags;
    std::array<QVariant, 3> compras;
    if (!regular && tabelaTemEntraSai(indice))
        tabela = lido(tab.EntraSaiTabela, true);
    if (!regular && tabelaTemQuantidade(indice))
        quantidade = lido(tab.Quantidade, false);
    if (regular) {
        origem = lido(m_.Origem, false);
        for (size_t i = 0; i < 6; ++i)
            flags[i] = lido(m_.Flag[i], false);
        abc = lido(m_.ABC, true);
        for (size_t i = 0; i < 3; ++i)
            compras[i] = lido(m_.COMPRAS[i], true);
        obs = lido(m_.OBS, true);
    }

    // An origin or a quantity alone gives the item nothing to write.
    bool algo = !tabela.isNull() || !abc.isNull() || !obs.isNull();
    for (double n : novos)
        algo = algo || n != 0;
    for (const QVariant &f : flags)
        algo = algo || !f.isNull();
    for (const QVariant &c : compras)
        algo = algo || !c.isNull();
    if (!algo)
        return false;

    const int l = lista_.acrescentar();
    try {
        lista_.definir(l, CodRef, codigo);
        lista_.definir(l, Codigo, produto);
        lista_.definir(l, Produto,
                       p.value(QStringLiteral("Nome")).toString() + QLatin1Char(' ') + p.value(QStringLiteral("Tipo")).toString()
                           + QLatin1Char(' ') + p.value(QStringLiteral("Cor")).toString());
        for (int i = 1; i <= 6; ++i) {
            lista_.definir(l, preco(i), p.value(QStringLiteral("dunmir%1").arg(i)));
            lista_.definir(l, novoPreco(i), novos[i - 1]);
        }
        lista_.definir(l, PrecoMinimo, minimo);
        lista_.definir(l, PrecoMinimo2, minimo2);
        lista_.definir(l, Perc, percentual);
        lista_.definir(l, Empresa, loja);
        lista_.definir(l, Origem, origem);
        for (int i = 1; i <= 6; ++i)
            lista_.definir(l, flag(i), flags[static_cast<size_t>(i - 1)]);
        lista_.definir(l, ABC, abc.isNull() ? QVariant(QStringLiteral("-")) : abc);
        for (int i = 1; i <= 3; ++i)
            lista_.definir(l, Lote::compras(i), compras[static_cast<size_t>(i - 1)]);
        lista_.definir(l, Obs, obs.isNull() ? QVariant(QStringLiteral("-")) : obs);
        lista_.definir(l, Tabela, tabela);
        lista_.definir(l, RegraPrecoCalculo, tab.RegraPrecoCalculo);
        lista_.definir(l, Quantidade, quantidade);
    } catch (...) {
        // A value the list refuses (an origin that is no integer) leaves no half item.
        lista_.excluir(l);
        throw;
    }

    if (tab.TemPrecos && minimo > 0 && minimo2 > 0 && obedecerValorMinimo) {
        bool rejeitado = (novos[0] > 0 && novos[0] < minimo) || (familiaRejeitada == codigo && familiaRejeitada > 0);
        for (int i = 1; i < 6; ++i)
            rejeitado = rejeitado || (novos[i] > 0 && novos[i] < minimo2);
        if (rejeitado) {
            lista_.definir(l, Calculado, u("NÃO"));
            familiaRejeitada = codigo;
        }
    }
    lista_.postar(l);
    return true;
}
