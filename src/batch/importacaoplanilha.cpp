/*
 * Reads a worksheet through a column mapping and fills the batch list with one item for each
 * product that has something to write. importar prepares the state of the run (SQL text, price
 * rule, report, last column) and then drives processarLinha row by row; that method reads code and
 * store, looks up the family and passes its products to acrescentarProduto. registrarLinha books
 * the outcome of each row, which Relatorio::texto and gravarRejeitados turn into output
 * afterwards. The mapping is held by reference, so it has to outlive the object.
 */
#include "batch/importacaoplanilha.h"
#include "batch/arquivolista.h"
#include "batch/listalote.h"
#include "common/workbookwriter.h"
#include "forms/dialogs.h"
#include "forms/formatonumero.h"
#include "stores/faixascodigo.h"
#include "stores/parconsulta.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <limits>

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
    " Where p.codigo_referencia = :Codigo  and (( p.tabela = '%1' )",
};

// Stands in for the mapping of a product outside every price table: no prices, no column letters.
// It is static because acrescentarProduto keeps a reference to it.
const TTabela &mapeamentoVazio()
{
    static const TTabela vazio;
    return vazio;
}

bool temLetra(const QString &l) { return !l.trimmed().isEmpty(); }

// The last column (from 1) any letter of the mapping names; at least column A.
int ultimaColuna(const MapeamentoColunas &m)
{
    // lerEndereco reads whole cell addresses, so a row number is appended to the letter. A letter
    // it refuses is passed over, as in ler. With the letters B, AA and C the result is 27.
    int ultima = 1;
    const auto ver = [&](const QString &letra) {
        int r = 0, c = 0;
        if (temLetra(letra) && WorkbookReader::lerEndereco(letra.trimmed() + QStringLiteral("1"), r, c))
            ultima = std::max(ultima, c);
    };
    for (const QString *l : {&m.Codigo, &m.Empresa, &m.Origem, &m.ABC, &m.OBS})
        ver(*l);
    for (const QString &l : m.Flag)
        ver(l);
    for (const QString &l : m.COMPRAS)
        ver(l);
    for (const TTabela &t : m.Tabelas) {
        for (const QString &l : t.Preco)
            ver(l);
        ver(t.EntraSaiTabela);
        ver(t.Quantidade);
    }
    return ultima;
}

} // namespace

ImportacaoPlanilha::ImportacaoPlanilha(ListaLote &lista, ParConsulta &consulta, Dialogs &dialogs,
                                       const MapeamentoColunas &mapeamento)
    : lista_(lista), consulta_(consulta), dialogs_(dialogs), m_(mapeamento)
{
}

bool ImportacaoPlanilha::QualquerPrecoAnterior(const MapeamentoColunas &m)
{
    // One table with this rule switches the whole import: acrescentarProduto then reads no price
    // cell for any table and takes earlier prices for the tables without price columns.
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
    // Checked before the cast, because a shortened number could land inside the range of some
    // other table.
    if (codigo < std::numeric_limits<int>::min() || codigo > std::numeric_limits<int>::max())
        return -1;
    const FaixaCodigo *f = FaixasCodigo::faixaDe(static_cast<int>(codigo));
    // The index is the distance from the start of Todas, so Tabelas in the mapping must keep the
    // same order as FaixasCodigo::Todas.
    return f ? static_cast<int>(f - FaixasCodigo::Todas.data()) : -1;
}

bool ImportacaoPlanilha::CelulaVazia(const CelulaPlanilha &c)
{
    switch (c.tipo) {
    case CelulaPlanilha::Tipo::Vazia: return true;
    // A typed 0 counts as blank, so it can neither set a price to zero nor set a flag to 0. The
    // text "0" is not blank and does get through.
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
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (c.tipo == CelulaPlanilha::Tipo::Numero) {
        // The default rounding mode takes halves to the even neighbour.
        const double r = std::nearbyint(c.numero);
        // Infinity and not-a-number have to be caught here: not-a-number would pass the range test
        // below, and casting it to int is undefined.
        if (!std::isfinite(r))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(textoCelula(c)));
        if (std::fabs(r) > 2147483647.0)
            return std::nullopt;
        return static_cast<int>(r);
    }
    // Blanks around the digits are forgiven; anything else in the text is an error.
    const QString t = c.texto.trimmed();
    // Asked before the conversion, so that a whole number that is merely too large ends as "not
    // found" for its row instead of stopping the import with an error.
    if (FormatoNumero::inteiroForaDaFaixa(t))
        return std::nullopt;
    return FormatoNumero::paraInteiro(t);
}

QString ImportacaoPlanilha::sqlProdutos(const MapeamentoColunas &m)
{
    QStringList linhas;
    for (const char *l : CabecaSqlProdutos)
        linhas << QLatin1String(l);
    // Only the last line of the head has a placeholder. It also leaves one parenthesis open, which
    // the tail closes after the optional "or" lines.
    linhas.back() = linhas.back().arg(QLatin1String(FaixasCodigo::Normal.sigla));
    for (std::size_t i = 0; i < FaixasCodigo::Todas.size(); ++i) {
        if (i == TabNormal)
            continue;
        const TTabela &t = m.Tabelas[i];
        // A table joins through prices, an enter/leave column or the earlier-price rule. A
        // quantity column alone does not bring it in, in line with acrescentarProduto, where a
        // quantity alone makes no item.
        if (t.TemPrecos || temLetra(t.EntraSaiTabela) || t.RegraPrecoCalculo == Regra::PrecoAnterior)
            linhas << QStringLiteral("or p.tabela = '%1' ").arg(QLatin1String(FaixasCodigo::Todas[i].sigla));
    }
    // Ordering by product code matters beyond looks: a rejection in acrescentarProduto carries
    // over to the products of the family that come later.
    linhas << QStringLiteral(") order by 1");
    return linhas.join(QLatin1Char('\n'));
}

CelulaPlanilha ImportacaoPlanilha::ler(WorkbookReader &planilha, const QString &letra, int linha) const
{
    // A missing column letter reads nothing; a letter that is no column reads nothing either.
    const QString l = letra.trimmed();
    // The test is needed because the row number alone would otherwise be passed on as an address.
    if (l.isEmpty())
        return {};
    int r = 0, c = 0;
    if (!WorkbookReader::lerEndereco(l + QString::number(linha), r, c))
        return {};
    return planilha.celula(r, c);
}

bool ImportacaoPlanilha::importar(const QString &arquivo)
{
    // State of the run, reset here so that the same object can import again without counts or
    // rejected rows of the previous file.
    qualquerPrecoAnterior_ = QualquerPrecoAnterior(m_);
    sql_ = sqlProdutos(m_);
    relatorio_ = {};
    rejeitadas_.clear();
    ultimaColuna_ = ultimaColuna(m_);
    // Opening and selecting the sheet come before the list is touched.
    WorkbookReader planilha(arquivo);
    planilha.selecionarPlanilha(m_.Aba);
    // Used for the progress display only; the walk ends at a blank code cell, not at this number.
    const int linhas = planilha.linhasNaPlanilha();
    // The lookups share one read transaction, each statement text prepared once in it:
    // a transaction and a prepare per row would cost several times the lookup itself.
    Transacao leitura(consulta_.conexao(), AnexoFirebird::Modo::Leitura);
    // Kept for a stop, which puts the list back as it was.
    std::vector<ListaLote::Item> antes = lista_.itens();
    // Placed before the list is emptied, so that the emptying falls under the same postponement as
    // the rows that follow.
    ListaLote::Adiamento adiamento(lista_);
    lista_.limpar();
    int linha = m_.Cabecalho;
    // The row is processed first and its code cell tested afterwards, which is why the blank row
    // at the end still goes through processarLinha. With Cabecalho = 1 the first row read is 2.
    do {
        ++linha;
        // The list must read back from its file, which holds at most that many items.
        if (lista_.total() >= ArquivoLista::MaximoItens)
            throw EImportacaoError(QStringLiteral("Erro: a planilha tem mais de %1 itens, mais do que uma lista comporta; "
                                                  "divida-a em planilhas menores.")
                                       .arg(ArquivoLista::MaximoItens));
        // Conversion errors and database errors alike leave as EImportacaoError. The size check
        // above stays outside this block because its message already starts with "Erro: ".
        try {
            processarLinha(planilha, linha);
        } catch (const std::exception &e) {
            throw EImportacaoError(QStringLiteral("Erro: ") + mensagemErro(e));
        }
        if (progresso)
            progresso(linha, linhas);
        // Asked after the row is complete, so a stop never falls inside a family. The report keeps
        // the counts reached so far.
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
    // The code is converted before the store is compared, so an unreadable code ends the import
    // even in a row of another store.
    const std::optional<int> lido = codigoCelula(celulaCodigo);
    const QString loja = textoCelula(ler(planilha, m_.Empresa, linha)).trimmed().toUpper();
    const QString textoCodigo = textoCelula(celulaCodigo).trimmed();
    // The cell is trimmed and put in upper case but LojaLote is compared as it stands, so the
    // caller must set it in upper case and without outer blanks.
    if (loja != LojaLote) {
        registrarLinha(planilha, linha, textoCodigo, "de outra loja");
        return;
    }
    // A code beyond the code column is never bound: no product has it.
    const int codigo = lido.value_or(0);
    const std::vector<Registro> produtos =
        lido ? consulta_.selecionar(sql_, {{QStringLiteral("Codigo"), codigo}}) : std::vector<Registro>{};
    if (produtos.empty()) {
        const QString texto = lido ? QString::number(codigo) : textoCelula(celulaCodigo).trimmed();
        dialogs_.mensagem(TipoMensagem::Erro, u("Código ") + texto + u(" não encontrado"));
        registrarLinha(planilha, linha, textoCodigo, "código não encontrado");
        return;
    }
    // Lives for one row and is passed by reference through its products: 0 until one falls below
    // the minimum, then the family code.
    int familiaRejeitada = 0;
    const int antes = lista_.total();
    for (const Registro &p : produtos)
        acrescentarProduto(planilha, linha, codigo, loja, p, familiaRejeitada);
    // A rejection takes precedence over the item count: the row is reported as below the minimum
    // although its items are in the list. Without a rejection, an unchanged total means that no
    // product had anything to write.
    registrarLinha(planilha, linha, textoCodigo,
                   familiaRejeitada ? "abaixo do preço mínimo" : lista_.total() == antes ? "sem valores a gravar" : nullptr);
}

void ImportacaoPlanilha::registrarLinha(WorkbookReader &planilha, int linha, const QString &codigo, const char *motivo)
{
    // The blank row that ends the walk is no data row.
    if (codigo.isEmpty())
        return;
    ++relatorio_.linhas;
    if (!motivo) {
        ++relatorio_.naLista;
        return;
    }
    // The reason doubles as the key of the counter. The texts must match those in processarLinha
    // letter for letter; a reason that matches none of the three is counted under semValores.
    const QString m = u(motivo);
    if (m == u("de outra loja"))
        ++relatorio_.outraLoja;
    else if (m == u("código não encontrado"))
        ++relatorio_.naoEncontrados;
    else if (m == u("abaixo do preço mínimo"))
        ++relatorio_.abaixoMinimo;
    else
        ++relatorio_.semValores;
    // Blank cells are kept as empty texts, so each value stays under the column heading that
    // gravarRejeitados writes.
    Rejeitada r{linha, codigo, m, {}};
    for (int c = 1; c <= ultimaColuna_; ++c)
        r.celulas << textoCelula(planilha.celula(linha, c));
    rejeitadas_.push_back(std::move(r));
}

QString ImportacaoPlanilha::Relatorio::texto() const
{
    // Thousands apart by a space, as the count reads aloud.
    const auto n = [](int v) {
        QString t = QString::number(v);
        // Works from the right, so a space already inserted does not shift the positions still to
        // come: 1234567 becomes "1234 567" and then "1 234 567".
        for (int i = t.size() - 3; i > 0; i -= 3)
            t.insert(i, QLatin1Char(' '));
        return t;
    };
    QString r = n(linhas) + (linhas == 1 ? u(" linha lida: ") : u(" linhas lidas: ")) + n(naLista) + u(" na lista, ")
                + n(naoEncontrados) + (naoEncontrados == 1 ? u(" código não encontrado, ") : u(" códigos não encontrados, "))
                + n(abaixoMinimo) + u(" abaixo do preço mínimo, ") + n(outraLoja) + u(" de outra loja");
    if (semValores > 0)
        r += u(", ") + n(semValores) + u(" sem valores a gravar");
    return r;
}

QString ImportacaoPlanilha::arquivoRejeitados()
{
    return QDir(ArquivoLista::pasta()).filePath(QStringLiteral("CalcTemp-rejeitados.xlsx"));
}

void ImportacaoPlanilha::gravarRejeitados(const QString &arquivo) const
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QStringList rotulos{QStringLiteral("Linha"), u("Código"), QStringLiteral("Motivo")};
    for (int c = 1; c <= ultimaColuna_; ++c) {
        // The column's letters, as the mapping names them.
        QString letras;
        // Column letters have no zero digit, hence the n - 1. For column 28, 27 % 26 gives B, then
        // 27 / 26 leaves 1, which puts A in front: "AB".
        for (int n = c; n > 0; n = (n - 1) / 26)
            letras.prepend(QChar(QLatin1Char('A').unicode() + (n - 1) % 26));
        rotulos << letras;
    }
    size_t i = 0;
    // Each call hands out one rejected row, and false says that none is left. The row number goes
    // out as a number; code, reason and cells go out as text, as they were read.
    WorkbookWriter::gravar(arquivo, rotulos, [&](std::vector<CelulaEscrita> &celulas) {
        if (i >= rejeitadas_.size())
            return false;
        const Rejeitada &r = rejeitadas_[i++];
        celulas.push_back({QString(), double(r.linha), QStringLiteral("0")});
        celulas.push_back({r.codigo, std::nullopt, QString()});
        celulas.push_back({r.motivo, std::nullopt, QString()});
        for (const QString &t : r.celulas)
            celulas.push_back({t, std::nullopt, QString()});
        return true;
    });
}

bool ImportacaoPlanilha::acrescentarProduto(WorkbookReader &planilha, int linha, int codigo, const QString &loja,
                                            const Registro &p, int &familiaRejeitada)
{
    const qlonglong produto = p.value(QStringLiteral("Codigo")).toLongLong();
    const int indice = TabelaDoCodigo(produto);
    const TTabela &tab = indice < 0 ? mapeamentoVazio() : m_.Tabelas[static_cast<size_t>(indice)];
    // The product whose code equals the reference code is the regular one. It alone takes origin,
    // flags, class letter, purchase flags and observation, while table and quantity are read only
    // for the others.
    const bool regular = produto == codigo;
    const double minimo = p.value(QStringLiteral("preco_minimo")).toDouble();
    const double minimo2 = p.value(QStringLiteral("preco_minimo2")).toDouble();
    const auto celula = [&](const QString &letra) { return ler(planilha, letra, linha); };

    std::array<double, Precos> novos{};
    // Cells are read only when no table uses the earlier-price rule. A blank or 0 cell leaves the
    // new price at 0, which means no new price.
    if (tab.TemPrecos && !qualquerPrecoAnterior_) {
        for (size_t i = 0; i < novos.size(); ++i) {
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
        for (size_t i = 0; i < novos.size(); ++i) {
            // The left join gives null when the product has no saved prices; that converts to 0
            // and is skipped.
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
    std::array<QVariant, Flags> flags;
    std::array<QVariant, FlagsCompras> compras;
    if (!regular && tabelaTemEntraSai(indice))
        tabela = lido(tab.EntraSaiTabela, true);
    if (!regular && tabelaTemQuantidade(indice))
        quantidade = lido(tab.Quantidade, false);
    if (regular) {
        origem = lido(m_.Origem, false);
        for (size_t i = 0; i < flags.size(); ++i)
            flags[i] = lido(m_.Flag[i], false);
        abc = lido(m_.ABC, true);
        for (size_t i = 0; i < compras.size(); ++i)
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

    // Appended only after the cells have been read, so a bad price text throws before the list has
    // a new item to take back.
    const int l = lista_.acrescentar();
    try {
        lista_.definir(l, CodRef, codigo);
        lista_.definir(l, Codigo, produto);
        lista_.definir(l, Produto,
                       p.value(QStringLiteral("Nome")).toString() + QLatin1Char(' ') + p.value(QStringLiteral("Tipo")).toString()
                           + QLatin1Char(' ') + p.value(QStringLiteral("Cor")).toString());
        // The list's price columns count from 1 and the array from 0, hence the i - 1.
        for (int i = 1; i <= Precos; ++i) {
            lista_.definir(l, preco(i), p.value(QStringLiteral("dunmir%1").arg(i)));
            lista_.definir(l, novoPreco(i), novos[static_cast<size_t>(i - 1)]);
        }
        lista_.definir(l, PrecoMinimo, minimo);
        lista_.definir(l, PrecoMinimo2, minimo2);
        lista_.definir(l, Perc, percentual);
        lista_.definir(l, Empresa, loja);
        lista_.definir(l, Origem, origem);
        for (int i = 1; i <= Flags; ++i)
            lista_.definir(l, flag(i), flags[static_cast<size_t>(i - 1)]);
        // "-" tells the writer of the flags to leave the stored class letter alone, whereas an
        // empty text would overwrite it. The observation below follows the same convention.
        lista_.definir(l, ABC, abc.isNull() ? QVariant(QStringLiteral("-")) : abc);
        for (int i = 1; i <= FlagsCompras; ++i)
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

    // Both minimums must be set for the check to run. The first price is held against minimo and
    // prices 2 to 6 against minimo2; a price of 0 is not checked. With minimums 10 and 8, prices
    // 10 and 8 pass, while 9 as first or 7.5 as second rejects the item.
    if (tab.TemPrecos && minimo > 0 && minimo2 > 0 && obedecerValorMinimo) {
        // Once one product of the family is rejected, the later ones with price columns follow,
        // even if their own prices pass. The test for > 0 keeps the starting value 0 from matching
        // a code of 0.
        bool rejeitado = (novos[0] > 0 && novos[0] < minimo) || (familiaRejeitada == codigo && familiaRejeitada > 0);
        for (size_t i = 1; i < novos.size(); ++i)
            rejeitado = rejeitado || (novos[i] > 0 && novos[i] < minimo2);
        if (rejeitado) {
            // A rejected item stays in the list with this mark, and the method still answers true.
            // Products of the family handled earlier are not marked in retrospect.
            lista_.definir(l, Calculado, u("NÃO"));
            familiaRejeitada = codigo;
        }
    }
    // Comes after the minimum check, so that the item is posted with its mark already set.
    lista_.postar(l);
    return true;
}
