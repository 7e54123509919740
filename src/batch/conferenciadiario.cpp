/*
 * Tests a batch journal against the live database and the user's rights before an undo may act on
 * it. The constructor checks the run as a whole and loads the catalogue's columns of the journaled
 * tables; conferir then takes the items in ascending list order and passes their rows to
 * conferirRegistros, which tests table, family, rights and both images. conferir advances
 * linhaAnterior_, so it accepts an item once, while conferirRegistros keeps no position and can be
 * run on the same item again. The first fault ends the check with an EDiarioLote.
 */
#include "batch/conferenciadiario.h"
#include "stores/faixascodigo.h"
#include "stores/parconsulta.h"
#include "stores/permissoes.h"

#include <cmath>
#include <limits>

namespace DiarioLote {

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }

using Declarada = Conferencia::Declarada;
using Colunas = std::map<QString, Declarada>;

// Turns a Firebird type code into the journal's type name and its bounds. An INTEGER with scale -2
// becomes "double", while one with scale 0 becomes "int" with the limits of int. A code not listed
// leaves tipo empty, and conferirImagem refuses a column declared so.
Declarada declarada(int tipo, int escala, int subtipo, int tamanho, bool naoNulo)
{
    Declarada d;
    d.aceitaNulo = !naoNulo;
    switch (tipo) {
    case 7:  // SMALLINT
    case 8:  // INTEGER
    case 16: // BIGINT
        if (escala < 0) {
            d.tipo = QStringLiteral("double"); // NUMERIC and DECIMAL read as doubles
        } else if (tipo == 16) {
            d.tipo = QStringLiteral("int64");
            d.minimo = std::numeric_limits<qlonglong>::min();
            d.maximo = std::numeric_limits<qlonglong>::max();
        } else {
            d.tipo = QStringLiteral("int");
            d.minimo = tipo == 7 ? -32768 : std::numeric_limits<int>::min();
            d.maximo = tipo == 7 ? 32767 : std::numeric_limits<int>::max();
        }
        break;
    case 10: // FLOAT
    case 27: // DOUBLE PRECISION
        d.tipo = QStringLiteral("double");
        break;
    case 12: d.tipo = QStringLiteral("date"); break;
    case 13: d.tipo = QStringLiteral("time"); break;
    case 35: d.tipo = QStringLiteral("timestamp"); break;
    case 14: // CHAR
    case 37: // VARCHAR
        d.tipo = QStringLiteral("string");
        d.tamanho = tamanho;
        break;
    case 261: // BLOB
        // A blob that is not text keeps an empty type, so a journal that names it is refused. A
        // text blob keeps tamanho 0, which exato reads as no length bound.
        if (subtipo == 1)
            d.tipo = QStringLiteral("string");
        break;
    default: break;
    }
    return d;
}

// Keyed by the catalogue's column name. A table the database lacks gives an empty map, which the
// constructor reports as an error.
Colunas lerColunas(ParConsulta &q, const TabelaDiario &t)
{
    Colunas r;
    // The catalogue pads its names with blanks, so without trim the lookups by name would miss.
    // The null flag comes from the column first, then from its domain, and 0 when neither sets it.
    const auto linhas = q.selecionar(
        QStringLiteral("select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$field_scale, 0), "
                       "coalesce(f.rdb$field_sub_type, 0), coalesce(f.rdb$character_length, 0), "
                       "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) "
                       "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                       "where rf.rdb$relation_name = :tabela"),
        {{QStringLiteral("tabela"), QString::fromLatin1(t.nome).toUpper()}});
    for (const auto &l : linhas) {
        Declarada &d = r[l.value(0).toString()] = declarada(l.value(1).toInt(), l.value(2).toInt(), l.value(3).toInt(),
                                             l.value(4).toInt(), l.value(5).toInt() != 0);
        d.nome = l.value(0).toString();
    }
    return r;
}

// Whether the journal text is exactly a value of the column's type.
bool exato(const Coluna &c, const Declarada &d)
{
    const QString &v = c.valor;
    if (d.tipo == QLatin1String("int") || d.tipo == QLatin1String("int64")) {
        bool ok = false;
        const qlonglong x = v.toLongLong(&ok);
        // The number must also print back as the same text: "007" and "+7" both parse to 7 but
        // read back as "7", so they are refused.
        return ok && x >= d.minimo && x <= d.maximo && QString::number(x) == v;
    }
    if (d.tipo == QLatin1String("double")) {
        bool ok = false;
        const double x = v.toDouble(&ok);
        return ok && std::isfinite(x);
    }
    if (d.tipo == QLatin1String("string"))
        return d.tamanho <= 0 || v.size() <= d.tamanho;
    // Dates and times: a real one, whose text reads back the same.
    const QString formato = d.tipo == QLatin1String("date") ? QStringLiteral("yyyy-MM-dd")
                            : d.tipo == QLatin1String("time") ? QStringLiteral("HH:mm:ss.zzz")
                                                              : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    // An impossible date such as "2023-02-30" parses to an invalid QDate, whose text is empty, so
    // the comparison fails.
    if (d.tipo == QLatin1String("date"))
        return QDate::fromString(v, formato).toString(formato) == v;
    if (d.tipo == QLatin1String("time"))
        return QTime::fromString(v, formato).toString(formato) == v;
    return QDateTime::fromString(v, formato).toString(formato) == v;
}

QString nomeTipo(const QString &tipo)
{
    static const std::map<QString, const char *> nomes{
        {QStringLiteral("int"), "inteiro"}, {QStringLiteral("int64"), "inteiro"}, {QStringLiteral("double"), "número"},
        {QStringLiteral("date"), "data"},   {QStringLiteral("time"), "hora"},     {QStringLiteral("timestamp"), "data e hora"},
        {QStringLiteral("string"), "texto"}};
    const auto i = nomes.find(tipo);
    return i == nomes.end() ? u("de tipo \"%1\"").arg(tipo) : u(i->second);
}

// Where a fault was found, for the message. It keeps a reference to the item, so it must not
// outlive it; registro stays null for a fault of the item itself. The line is shown counted from
// 1.
struct Local {
    const Item &item;
    const Registro *registro = nullptr;
    QString texto() const
    {
        QString t = u("item %1 (linha %2 da lista)").arg(item.codigo).arg(item.linha + 1);
        if (registro)
            t += u(", %1 %2").arg(registro->tabela).arg(registro->chave);
        return t;
    }
};

// The callers rely on this not returning: after refusing a missing table or column they use the
// pointer or iterator without another test.
[[noreturn]] void recusar(const QString &motivo, const Local &onde)
{
    throw EDiarioLote(u("%1 (%2).").arg(motivo, onde.texto()));
}

// `inteira`: the image of a row inserted or deleted, every column of it.
void conferirImagem(const Imagem &img, const char *nomeImagem, const Colunas &colunas, const TabelaDiario &t,
                    bool inteira, const Local &onde)
{
    // A missing image is legitimate for a row inserted or deleted; conferirRegistros has already
    // refused a row with neither.
    if (!img)
        return;
    const QString chave = QString::fromLatin1(t.chave).toUpper();
    std::set<QString> vistas;
    bool temChave = false;
    for (const Coluna &c : *img) {
        const QString onde1 = u("coluna %1 (%2)").arg(c.nome, QLatin1String(nomeImagem));
        const auto d = colunas.find(c.nome);
        if (d == colunas.end())
            recusar(u("a tabela %1 não tem a %2").arg(QLatin1String(t.nome), onde1), onde);
        // A column given twice would appear twice in the statement that restores the row.
        if (!vistas.insert(c.nome).second)
            recusar(u("a %1 aparece duas vezes").arg(onde1), onde);
        if (d->second.tipo.isEmpty() || c.tipo != d->second.tipo)
            recusar(u("a %1 é %2 no diário, e a coluna do banco não é").arg(onde1, nomeTipo(c.tipo)), onde);
        if (c.nulo) {
            if (!d->second.aceitaNulo)
                recusar(u("a %1 é nula, e a coluna não aceita nulo").arg(onde1), onde);
        } else if (!exato(c, d->second)) {
            recusar(u("o valor \"%1\" da %2 não é um valor válido para a coluna (%3)").arg(c.valor, onde1, nomeTipo(c.tipo)), onde);
        }
        if (c.nome == chave) {
            temChave = true;
            // Compared as text, so key 123 needs exactly "123". This reads onde.registro, which
            // must therefore be set by the caller.
            if (c.nulo || c.valor != QString::number(onde.registro->chave))
                recusar(u("a %1 não é a chave do registro").arg(onde1), onde);
        }
    }
    // Restoring a deleted row inserts its before-image, which would have no key without this
    // column. An altered row may leave the key out, since its update finds the row by the record's
    // own key.
    if (!temChave && inteira)
        recusar(u("falta a coluna %1 (%2)").arg(chave, QLatin1String(nomeImagem)), onde);
}

// An absent image, an absent column and a null all give an empty result, which naFamilia then
// fails to convert to a code.
QString valorDe(const Imagem &img, const QString &nome)
{
    if (img)
        for (const Coluna &c : *img)
            if (c.nome == nome && !c.nulo)
                return c.valor;
    return {};
}

// A row the item may have written: its key in the family, or for Tabela, its reference
// code there, or a row of the tables a save deletes whatever their product.
bool naFamilia(const Registro &r, const std::vector<qlonglong> &familia)
{
    // The binary search needs the family in ascending order.
    const auto contem = [&familia](qlonglong k) { return std::binary_search(familia.begin(), familia.end(), k); };
    if (contem(r.chave))
        return true;
    if (r.tabela.compare(QLatin1String("Tabela"), Qt::CaseInsensitive) != 0)
        return false;
    // Either image is enough, so a row whose reference code was changed still belongs by its old
    // code or by its new one.
    for (const Imagem *img : {&r.antes, &r.depois}) {
        bool ok = false;
        const qlonglong referencia = valorDe(*img, QStringLiteral("CODREF")).toLongLong(&ok);
        const QString promocao = valorDe(*img, QStringLiteral("PROMOCAO"));
        if ((ok && contem(referencia)) || promocao == QLatin1String("90000") || promocao == QLatin1String("NULO"))
            return true;
    }
    return false;
}

} // namespace

Conferencia::Conferencia(const Diario &d, ParConsulta &q, const Direitos &direitos, const LimitesDiario &limites)
    : d_(d), q_(q), direitos_(direitos), limites_(limites)
{
    if (!direitos.PermissaoCalculo)
        throw EDiarioLote(u("o usuário não tem permissão para calcular."));
    if (d.itensLista <= 0)
        throw EDiarioLote(u("o diário não diz quantos itens tinha a lista do lote."));
    if (d.itens.size() > size_t(d.itensLista))
        throw EDiarioLote(u("o diário tem %1 itens, e a lista do lote tinha %2.").arg(d.itens.size()).arg(d.itensLista));

    // Each journaled table must exist, even one for which this journal holds no rows.
    for (const TabelaDiario &t : tabelas()) {
        Colunas &c = colunas_[QString::fromLatin1(t.nome)] = lerColunas(q, t);
        if (c.empty())
            throw EDiarioLote(u("a tabela %1 não existe no banco.").arg(QLatin1String(t.nome)));
    }
}

// The returned reference points into colunas_ and lasts as long as this object. The name must
// match the catalogue's spelling exactly, case included.
const QString &Conferencia::coluna(const TabelaDiario &t, const QString &nome) const
{
    const Colunas &c = colunas_.at(QString::fromLatin1(t.nome));
    const auto i = c.find(nome);
    if (i == c.end())
        throw EDiarioLote(u("a tabela %1 não tem a coluna %2.").arg(QLatin1String(t.nome), nome));
    return i->second.nome;
}

void Conferencia::conferir(const Item &item)
{
    const Local doItem{item};
    if (item.linha <= linhaAnterior_ || item.linha >= d_.itensLista)
        recusar(u("a linha está fora da lista do lote ou fora de ordem"), doItem);
    linhaAnterior_ = item.linha;
    conferirRegistros(item);
}

void Conferencia::conferirRegistros(const Item &item)
{
    const Local doItem{item};
    if (item.registros.size() > size_t(limites_.registrosPorItem))
        recusar(u("o item tem mais de %1 registros").arg(limites_.registrosPorItem), doItem);
    // Read once per item and shared by all its rows.
    const std::vector<qlonglong> familia = DiarioLote::familia(q_, {item.codigo, item.referencia});
    std::set<std::pair<QString, qlonglong>> vistos;
    for (const Registro &r : item.registros) {
        const Local onde{item, &r};
        const TabelaDiario *t = tabela(r.tabela);
        if (!t)
            recusar(u("a tabela %1 não é uma das tabelas do lote").arg(r.tabela), onde);
        const QString nome = QString::fromLatin1(t->nome);
        // The pair uses the module's spelling of the table, not the journal's, so the same row
        // cannot pass twice under two spellings.
        if (!vistos.insert({nome, r.chave}).second)
            recusar(u("o registro aparece duas vezes"), onde);
        if (!r.antes && !r.depois)
            recusar(u("o registro não tem imagem"), onde);
        if (!naFamilia(r, familia))
            recusar(u("o registro não é da família do item"), onde);
        // The key is clamped before it is narrowed to int. A bare cast could wrap a large key into
        // another code: 4295017296 would become 50000. Clamped, it stays at the largest int, and a
        // negative key becomes 0.
        if (FaixasCodigo::T50000.contem(int(std::clamp<qlonglong>(r.chave, 0, std::numeric_limits<int>::max())))
            && !direitos_.PermissaoCalculo50000)
            recusar(u("o usuário não tem permissão para calcular a tabela 50000"), onde);
        // Only one image means the row was inserted or deleted, so that image must carry the key.
        const bool inteira = !r.antes || !r.depois;
        conferirImagem(r.antes, "antes do lote", colunas_[nome], *t, inteira, onde);
        conferirImagem(r.depois, "depois do lote", colunas_[nome], *t, inteira, onde);
    }
}

} // namespace DiarioLote
