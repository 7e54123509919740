#include "batch/diariolote.h"
#include "batch/arquivolista.h"
#include "persist/escritapromocao.h"
#include "stores/esquema.h"
#include "stores/parconsulta.h"

#include <QLocale>
#include "stores/registro.h"
#include <cmath>
#include <cstring>
#include <set>

using namespace Lote;

namespace DiarioLote {

namespace {

// These patterns serve both writing and parsing, and images are compared as text. Changing one can
// make existing journals unreadable, or stored images unequal to fresh readings of the same row.
const QString FormatoData = QStringLiteral("yyyy-MM-dd");
const QString FormatoHora = QStringLiteral("HH:mm:ss.zzz");
const QString FormatoDataHora = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// The journal's own statements.
const char *const SqlProximoLote = "select gen_id(seq_diario_lote, 1) from rdb$database";
const char *const SqlGravarLote = "insert into diario_lote (id, loja, local_banco, usuario, planilha, lista, itens_lista, inicio) "
                                  "values (:id, :loja, :local, :usuario, :planilha, :lista, :itens, :inicio)";
const char *const SqlGravarItem = "insert into diario_lote_item (lote, linha, codigo, referencia, hora) "
                                  "values (:lote, :linha, :codigo, :referencia, :hora)";
const char *const SqlUltimoLote = "select first 1 id, loja, local_banco, usuario, planilha, lista, itens_lista, "
                                  "inicio, desfeito_em from diario_lote order by id desc";
const char *const SqlItensDoLote = "select linha, codigo, referencia, hora, desfeito from diario_lote_item "
                                   "where lote = :lote order by linha";
const char *const SqlValoresDoItem = "select tabela, chave, mudanca, coluna, tipo, antes, depois "
                                     "from diario_lote_valor where lote = :lote and linha = :linha order by ordem";
const char *const SqlItemDesfeito = "update diario_lote_item set desfeito = 'S' where lote = :lote and linha = :linha";
const char *const SqlLoteDesfeito = "update diario_lote set desfeito_em = :quando where id = :id";

// Builds the list for an SQL "in" and appends the values to `p` under the same names, so text and
// parameters stay paired. Prefix "k" with values 7 and 9 gives "(:k0, :k1)" and adds k0 = 7, k1 =
// 9. `n` must not exceed the size of `valores`; 0 gives "()", so callers deal with empty lists
// first.
QString placeholders(const QString &prefixo, size_t n, Parametros &p, const std::vector<qlonglong> &valores)
{
    QStringList nomes;
    for (size_t i = 0; i < n; ++i) {
        const QString nome = prefixo + QString::number(i);
        nomes << QLatin1Char(':') + nome;
        p.emplace_back(nome, valores[i]);
    }
    return QLatin1Char('(') + nomes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// At most this many codes make the base of a family (an item's code and reference code and
// theirs), and at most this many of its codes have no Produtos row under the base.
constexpr int CodigosBase = 4;
constexpr int CodigosFora = 8;

// "(:x1, ..., :xn)" with the values bound in order and the rest null: one statement text
// whatever the number of values.
QString listaFixa(const QString &prefixo, int n, const std::vector<qlonglong> &valores, Parametros *p)
{
    QStringList nomes;
    for (int i = 0; i < n; ++i) {
        const QString nome = prefixo + QString::number(i + 1);
        nomes << QLatin1Char(':') + nome;
        if (p)
            p->emplace_back(nome, size_t(i) < valores.size() ? QVariant(valores[size_t(i)]) : QVariant(QMetaType::fromType<qlonglong>()));
    }
    return QLatin1Char('(') + nomes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString condicaoBase()
{
    const QString base = listaFixa(QStringLiteral("s"), CodigosBase, {}, nullptr);
    return QStringLiteral("p.Codigo in %1 or p.Codigo_Referencia in %1").arg(base);
}

// The columns [de, ate) of a statement's rows as one table's row: upper-case names and
// where the table's key is.
std::shared_ptr<const LinhaLida::Forma> formaDe(const ::Registro &r, int de, int ate, const TabelaDiario &t)
{
    auto f = std::make_shared<LinhaLida::Forma>();
    const QString chave = QString::fromLatin1(t.chave).toUpper();
    for (int i = de; i < ate; ++i) {
        f->nomes.push_back(r.fieldName(i).toUpper());
        if (f->nomes.back() == chave)
            f->chave = int(f->nomes.size()) - 1;
    }
    if (f->chave < 0)
        throw EDiarioLote(QStringLiteral("A tabela %1 não tem a coluna %2").arg(QLatin1String(t.nome), chave));
    return f;
}

LinhaLida lida(const ::Registro &r, int de, std::shared_ptr<const LinhaLida::Forma> forma)
{
    LinhaLida l{std::move(forma), {}};
    l.valores.reserve(l.forma->nomes.size());
    for (int i = de; i < de + int(l.forma->nomes.size()); ++i) {
        QVariant v = r.value(i);
        if (!v.metaType().isValid())
            v = QVariant(r.field(i).metaType());
        l.valores.push_back(std::move(v));
    }
    return l;
}

Coluna colunaDe(const LinhaLida &l, size_t i) { return coluna(l.forma->nomes[i], l.valores[i]); }

Linha linhaDe(const LinhaLida &l)
{
    Linha r;
    r.reserve(l.valores.size());
    for (size_t i = 0; i < l.valores.size(); ++i)
        r.push_back(colunaDe(l, i));
    return r;
}

// The row's key; none for a row of nulls (a table a join found no row in).
std::optional<qlonglong> chaveDe(const LinhaLida &l)
{
    const QVariant &k = l.valores[size_t(l.forma->chave)];
    return k.isNull() ? std::nullopt : std::optional<qlonglong>(k.toLongLong());
}

// The rows of a statement on one table, each under its key (the first one read stays).
void lerLidas(ParConsulta &q, const QString &sql, const Parametros &p, const TabelaDiario &t, std::map<qlonglong, LinhaLida> &destino)
{
    std::shared_ptr<const LinhaLida::Forma> forma;
    for (const ::Registro &r : q.selecionar(sql, p)) {
        if (!forma)
            forma = formaDe(r, 0, r.count(), t);
        LinhaLida l = lida(r, 0, forma);
        if (const auto k = chaveDe(l))
            destino.emplace(*k, std::move(l));
    }
}

QString sqlOnde(const TabelaDiario &t, const QString &condicao)
{
    return QStringLiteral("select * from %1 where ").arg(QLatin1String(t.nome)) + condicao;
}

// The Tabela rows of the promotion tables a save's cleanup deletes, each table bound.
QString condicaoLimpeza(const QStringList &promocoes, Parametros &p)
{
    QStringList nomes;
    for (const QString &promocao : promocoes) {
        nomes << QStringLiteral(":p%1").arg(p.size());
        p.emplace_back(QStringLiteral("p%1").arg(p.size()), promocao);
    }
    return QStringLiteral("Promocao in (%1)").arg(nomes.join(QStringLiteral(", ")));
}

// Rows of the table matching `condicao` (placeholders already in `p`), by key.
void lerOnde(ParConsulta &q, const TabelaDiario &t, const QString &condicao, const Parametros &p,
             std::map<qlonglong, LinhaLida> &destino)
{
    lerLidas(q, sqlOnde(t, condicao), p, t, destino);
}

} // namespace

// Produtos must stay first: antes takes front() as the Produtos table, and lerEscopo puts the rows
// already read in that place. The list is static, so pointers into it stay valid.
const std::vector<TabelaDiario> &tabelas()
{
    static const std::vector<TabelaDiario> t{
        {"Produtos", "Codigo"},  {"Calculo", "codigo"},    {"Tabela", "Codigo"},
        {"n_promocao", "produto"}, {"n_compras", "produto"}, {"preco_anterior", "codigo_promocional"},
    };
    return t;
}

// Returns null for a table outside the list, which ler uses to refuse a journal entry.
const TabelaDiario *tabela(const QString &nome)
{
    for (const TabelaDiario &t : tabelas())
        if (nome.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The tag comes from the variant's type, not from its text. Short is stored as int and Float as
// double; a type not listed becomes string. An int 5 and a 64-bit 5 have the same text but
// different tags and so compare unequal, which means both readings of a row must report the same
// column types.
Coluna coluna(const QString &nome, const QVariant &v)
{
    Coluna c;
    c.nome = nome;
    c.nulo = v.isNull();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
        c.tipo = QStringLiteral("int");
        c.valor = QString::number(v.toInt());
        break;
    case QMetaType::LongLong:
        c.tipo = QStringLiteral("int64");
        c.valor = QString::number(v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        c.tipo = QStringLiteral("double");
        const double x = v.toDouble();
        // Negative zero compares equal to 0, so its sign is tested and written by hand. Other
        // numbers take the shortest text that parses back to the same double, so 0.1 is stored as
        // "0.1".
        c.valor = x == 0 && std::signbit(x) ? QStringLiteral("-0") : QString::number(x, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case QMetaType::QDate:
        c.tipo = QStringLiteral("date");
        c.valor = v.toDate().toString(FormatoData);
        break;
    case QMetaType::QTime:
        c.tipo = QStringLiteral("time");
        c.valor = v.toTime().toString(FormatoHora);
        break;
    case QMetaType::QDateTime:
        c.tipo = QStringLiteral("timestamp");
        c.valor = v.toDateTime().toString(FormatoDataHora);
        break;
    default:
        c.tipo = QStringLiteral("string");
        c.valor = v.toString();
        break;
    }
    // The conversions above give a null number the text "0"; clearing it leaves `nulo` as the one
    // sign of a null.
    if (c.nulo)
        c.valor.clear();
    return c;
}

// The reverse of coluna. A tag it does not know is treated as text.
QVariant valor(const Coluna &c)
{
    const QMetaType tipo(c.tipo == QLatin1String("int")         ? QMetaType::Int
                         : c.tipo == QLatin1String("int64")     ? QMetaType::LongLong
                         : c.tipo == QLatin1String("double")    ? QMetaType::Double
                         : c.tipo == QLatin1String("date")      ? QMetaType::QDate
                         : c.tipo == QLatin1String("time")      ? QMetaType::QTime
                         : c.tipo == QLatin1String("timestamp") ? QMetaType::QDateTime
                                                                : QMetaType::QString);
    if (c.nulo)
        return QVariant(tipo);
    bool ok = true;
    QVariant v;
    switch (tipo.id()) {
    case QMetaType::Int: v = c.valor.toInt(&ok); break;
    case QMetaType::LongLong: v = c.valor.toLongLong(&ok); break;
    case QMetaType::Double: v = c.valor.toDouble(&ok); break;
    // Parsing a date or time has no success flag, so an invalid result is what signals failure.
    case QMetaType::QDate: v = QDate::fromString(c.valor, FormatoData); ok = v.toDate().isValid(); break;
    case QMetaType::QTime: v = QTime::fromString(c.valor, FormatoHora); ok = v.toTime().isValid(); break;
    case QMetaType::QDateTime: v = QDateTime::fromString(c.valor, FormatoDataHora); ok = v.toDateTime().isValid(); break;
    default: v = c.valor; break;
    }
    // A failed number conversion yields 0. Throwing keeps a damaged journal from passing that 0
    // off as the column's old value.
    if (!ok)
        throw EDiarioLote(QStringLiteral("Valor %1 inválido na coluna %2").arg(c.valor, c.nome));
    return v;
}

namespace {

void lerChavesLidas(ParConsulta &q, const TabelaDiario &t, const std::vector<qlonglong> &chaves, std::map<qlonglong, LinhaLida> &r)
{
    // An IN list takes at most 1,500 values: longer ones go in parts of a fixed size.
    constexpr size_t Parte = 500;
    for (size_t inicio = 0; inicio < chaves.size(); inicio += Parte) {
        const std::vector<qlonglong> parte(chaves.begin() + std::ptrdiff_t(inicio),
                                           chaves.begin() + std::ptrdiff_t(std::min(chaves.size(), inicio + Parte)));
        Parametros p;
        const QString lista = chaves.size() > Parte ? listaFixa(QStringLiteral("k"), int(Parte), parte, &p)
                                                    : placeholders(QStringLiteral("k"), parte.size(), p, parte);
        lerOnde(q, t, QLatin1String(t.chave) + QStringLiteral(" in ") + lista, p, r);
    }
}

} // namespace

std::map<qlonglong, Linha> lerChaves(ParConsulta &q, const TabelaDiario &t, const std::vector<qlonglong> &chaves)
{
    std::map<qlonglong, LinhaLida> lidas;
    lerChavesLidas(q, t, chaves, lidas);
    std::map<qlonglong, Linha> r;
    for (const auto &[k, l] : lidas)
        r.emplace(k, linhaDe(l));
    return r;
}

namespace {

// The change of a row: its before-image and after-image present, or one of them absent.
const QString Alterada = QStringLiteral("A");
const QString Incluida = QStringLiteral("I");
const QString Excluida = QStringLiteral("E");

QDateTime dataHora(const QVariant &v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

// Journal types in one letter, as the rows keep them.
const std::pair<const char *, QChar> Letras[] = {{"int", u'i'},  {"int64", u'l'},     {"double", u'd'},   {"string", u's'},
                                                  {"date", u'D'}, {"time", u't'},      {"timestamp", u'T'}};

QChar letra(const QString &tipo)
{
    for (const auto &[nome, l] : Letras)
        if (tipo == QLatin1String(nome))
            return l;
    return u's';
}

// An unknown letter stays as it is, so the checks name it.
QString tipoDaLetra(const QString &l)
{
    for (const auto &[nome, letra] : Letras)
        if (l.size() == 1 && l.at(0) == letra)
            return QString::fromLatin1(nome);
    return l;
}

const QString Nulo = QStringLiteral("\\N");

void acrescentarCampo(QString &texto, const QString &campo)
{
    for (QChar c : campo) {
        if (c == u'\\' || c == u'|' || c == u';')
            texto += u'\\';
        texto += c;
    }
}

void acrescentarValor(QString &texto, const Coluna &c)
{
    texto += u'|';
    if (c.nulo)
        texto += Nulo;
    else
        acrescentarCampo(texto, c.valor);
}

struct CampoTexto {
    QString texto;
    bool nulo = false;
};

// The fields of a row's text, each column a list of them, escapes undone. Empty: the text
// is malformed.
std::optional<std::vector<std::vector<CampoTexto>>> campos(const QString &texto)
{
    std::vector<std::vector<CampoTexto>> colunas(1, std::vector<CampoTexto>(1));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        CampoTexto &campo = colunas.back().back();
        const QChar c = texto.at(i);
        if (campo.nulo && c != u'|' && c != u';')
            return std::nullopt; // "\N" is the whole field
        if (c == u'\\') {
            if (++i == texto.size())
                return std::nullopt;
            const QChar e = texto.at(i);
            if (e == u'N' && campo.texto.isEmpty())
                campo.nulo = true;
            else if (e == u'\\' || e == u'|' || e == u';')
                campo.texto += e;
            else
                return std::nullopt;
        } else if (c == u'|') {
            colunas.back().emplace_back();
        } else if (c == u';') {
            colunas.emplace_back(1);
        } else {
            campo.texto += c;
        }
    }
    return colunas;
}

// A journal row holds at most this many characters of a row's text; the rest goes on in
// the rows after it.
constexpr qsizetype TamanhoValores = 1000;
// Journal rows written by one statement.
constexpr int RegistrosPorComando = 8;

} // namespace

QString codificar(const Registro &r)
{
    QString texto;
    const Linha &colunas = r.antes ? *r.antes : *r.depois;
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (i > 0)
            texto += u';';
        acrescentarCampo(texto, colunas[i].nome);
        texto += u'|';
        texto += letra(colunas[i].tipo);
        acrescentarValor(texto, colunas[i]);
        if (r.antes && r.depois)
            acrescentarValor(texto, (*r.depois)[i]);
    }
    return texto;
}

void decodificar(Registro &r, const QString &texto, const QString &onde)
{
    const auto colunas = campos(texto);
    const auto malformado = [&onde] { return EDiarioLote(QString::fromUtf8("os valores do registro %1 estão malformados.").arg(onde)); };
    if (!colunas)
        throw malformado();
    const size_t valores = r.antes && r.depois ? 2 : 1;
    for (const std::vector<CampoTexto> &c : *colunas) {
        if (c.size() != 2 + valores || c[0].nulo || c[1].nulo)
            throw malformado();
        const QString tipo = tipoDaLetra(c[1].texto);
        const auto valor = [&](const CampoTexto &v) { return Coluna{c[0].texto, tipo, v.nulo, v.texto}; };
        if (r.antes)
            r.antes->push_back(valor(c[2]));
        if (r.depois)
            r.depois->push_back(valor(c[1 + valores]));
    }
}

QString insercaoRegistros()
{
    QStringList linhas;
    for (int i = 1; i <= RegistrosPorComando; ++i)
        linhas << QStringLiteral("select cast(:o%1 as integer) o, cast(:t%1 as varchar(31) character set utf8) t, "
                                 "cast(:k%1 as bigint) k, cast(:m%1 as char(1)) m, cast(:v%1 as varchar(%2) character set utf8) v "
                                 "from rdb$database")
                      .arg(i)
                      .arg(TamanhoValores);
    return QStringLiteral("insert into diario_lote_registro (lote, linha, ordem, tabela, chave, mudanca, valores) "
                          "select cast(:lote as integer), cast(:linha as integer), o, t, k, m, v from (%1) where o is not null")
        .arg(linhas.join(QStringLiteral(" union all ")));
}

QString podaLotes()
{
    return QStringLiteral("delete from diario_lote where id < (select min(id) from (select first %1 id from diario_lote order by id desc))")
        .arg(LotesAnteriores);
}

namespace {

// The item's rows, one journal row per changed row (more for a long one), several rows
// per statement.
void gravarItem(ParConsulta &q, const Diario &d, const Item &item)
{
    q.executar(QLatin1String(SqlGravarItem),
               {{QStringLiteral("lote"), d.id},
                {QStringLiteral("linha"), item.linha},
                {QStringLiteral("codigo"), item.codigo},
                {QStringLiteral("referencia"), item.referencia},
                {QStringLiteral("hora"), item.hora}});
    struct Parte {
        const Registro *registro;
        QString mudanca, valores;
    };
    std::vector<Parte> partes;
    for (const Registro &r : item.registros) {
        const QString mudanca = !r.antes ? Incluida : !r.depois ? Excluida : Alterada;
        const QString texto = codificar(r);
        for (qsizetype i = 0; i == 0 || i < texto.size();) {
            qsizetype n = std::min(TamanhoValores, texto.size() - i);
            // A character outside the basic plane stays whole.
            if (n > 1 && i + n < texto.size() && texto.at(i + n - 1).isHighSurrogate())
                --n;
            partes.push_back({&r, mudanca, texto.mid(i, n)});
            i += n;
        }
    }
    static const QString sql = insercaoRegistros();
    for (size_t inicio = 0; inicio < partes.size(); inicio += RegistrosPorComando) {
        Parametros p{{QStringLiteral("lote"), d.id}, {QStringLiteral("linha"), item.linha}};
        for (int i = 0; i < RegistrosPorComando; ++i) {
            const size_t n = inicio + size_t(i);
            const QString s = QString::number(i + 1);
            const bool ha = n < partes.size();
            p.emplace_back(QStringLiteral("o") + s, ha ? QVariant(int(n) + 1) : QVariant(QMetaType::fromType<int>()));
            p.emplace_back(QStringLiteral("t") + s, ha ? QVariant(partes[n].registro->tabela) : QVariant(QMetaType::fromType<QString>()));
            p.emplace_back(QStringLiteral("k") + s, ha ? QVariant(partes[n].registro->chave) : QVariant(QMetaType::fromType<qlonglong>()));
            p.emplace_back(QStringLiteral("m") + s, ha ? QVariant(partes[n].mudanca) : QVariant(QMetaType::fromType<QString>()));
            p.emplace_back(QStringLiteral("v") + s, ha ? QVariant(partes[n].valores) : QVariant(QMetaType::fromType<QString>()));
        }
        q.executar(sql, p);
    }
}

// What an item changed in a row: of a row it altered, the columns that differ, and the
// column `tambem` when any does (empty: none).
Registro mudanca(const QString &tabela, qlonglong chave, const Linha *antes, const Linha *depois, const QString &tambem = {})
{
    Registro r{tabela, chave, {}, {}};
    if (antes && depois) {
        r.antes.emplace();
        r.depois.emplace();
        const bool mudou = *antes != *depois;
        for (size_t i = 0; i < antes->size() && i < depois->size(); ++i)
            if ((*antes)[i] != (*depois)[i] || (mudou && (*antes)[i].nome == tambem)) {
                r.antes->push_back((*antes)[i]);
                r.depois->push_back((*depois)[i]);
            }
        if (r.antes->empty())
            r.antes.reset(), r.depois.reset();
        return r;
    }
    if (antes)
        r.antes = *antes;
    if (depois)
        r.depois = *depois;
    return r;
}

// Whether two values read may differ as journal text: a double by its bits (so 0 and -0
// differ), everything else by value.
bool podeDiferir(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull() || a.metaType() != b.metaType();
    if (a.metaType() != b.metaType())
        return true;
    if (a.metaType().id() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) != 0;
    }
    return a != b;
}

// The same on rows as read: only the columns whose values may differ become journal text
// to be compared.
Registro mudanca(const QString &tabela, qlonglong chave, const LinhaLida *antes, const LinhaLida *depois, const QString &tambem = {})
{
    if (!antes || !depois) {
        const std::optional<Linha> a = antes ? std::optional<Linha>(linhaDe(*antes)) : std::nullopt;
        const std::optional<Linha> d = depois ? std::optional<Linha>(linhaDe(*depois)) : std::nullopt;
        return mudanca(tabela, chave, a ? &*a : nullptr, d ? &*d : nullptr);
    }
    if (antes->forma->nomes != depois->forma->nomes) {
        const Linha a = linhaDe(*antes), d = linhaDe(*depois);
        return mudanca(tabela, chave, &a, &d, tambem);
    }
    // The columns that differ, with their texts, in the row's order.
    std::vector<std::pair<size_t, std::pair<Coluna, Coluna>>> mudaram;
    int tambemEm = -1;
    for (size_t i = 0; i < antes->valores.size(); ++i) {
        if (antes->forma->nomes[i] == tambem)
            tambemEm = int(i);
        if (!podeDiferir(antes->valores[i], depois->valores[i]))
            continue;
        Coluna a = colunaDe(*antes, i), d = colunaDe(*depois, i);
        if (a != d)
            mudaram.push_back({i, {std::move(a), std::move(d)}});
    }
    Registro r{tabela, chave, {}, {}};
    if (mudaram.empty())
        return r;
    if (tambemEm >= 0) {
        const auto i = std::find_if(mudaram.begin(), mudaram.end(), [&](const auto &m) { return m.first >= size_t(tambemEm); });
        if (i == mudaram.end() || i->first != size_t(tambemEm))
            mudaram.insert(i, {size_t(tambemEm), {colunaDe(*antes, size_t(tambemEm)), colunaDe(*depois, size_t(tambemEm))}});
    }
    r.antes.emplace();
    r.depois.emplace();
    for (auto &[i, m] : mudaram) {
        r.antes->push_back(std::move(m.first));
        r.depois->push_back(std::move(m.second));
    }
    return r;
}

} // namespace

bool disponivel(ParConsulta &q) { return Esquema::versao(q) >= Esquema::VersaoDiarioLote; }

std::optional<Diario> ultimo(ParConsulta &q)
{
    const ::Registro c = q.primeira(QLatin1String(SqlUltimoLote));
    if (c.count() == 0)
        return std::nullopt;
    Diario d;
    d.id = c.value(0).toInt();
    d.loja = c.value(1).toString();
    d.local = c.value(2).toString();
    d.usuario = c.value(3).toString();
    d.planilha = c.value(4).toString();
    d.lista = c.value(5).toString();
    d.itensLista = c.value(6).toInt();
    d.inicio = dataHora(c.value(7));
    d.desfeito = dataHora(c.value(8));
    d.estaDesfeito = !c.isNull(8);
    for (const ::Registro &r : q.selecionar(QLatin1String(SqlItensDoLote), {{QStringLiteral("lote"), d.id}})) {
        Item i;
        i.linha = r.value(0).toInt();
        i.codigo = r.value(1).toInt();
        i.referencia = r.value(2).toInt();
        i.hora = dataHora(r.value(3));
        i.desfazer = r.value(4).toString().trimmed() == QLatin1String("S");
        d.itens.push_back(std::move(i));
    }
    d.fim = d.itens.empty() ? d.inicio : d.itens.back().hora;
    return d;
}

namespace {

// A journal row's change, checked: a row under one key has one change.
Registro &registroDe(Item &item, std::map<std::pair<QString, qlonglong>, size_t> &indice, const QString &nome, qlonglong chave,
                     const QString &m)
{
    // A table the module journals goes by the module's own name.
    const TabelaDiario *t = tabela(nome);
    const QString tabelaRegistro = t ? QString::fromLatin1(t->nome) : nome;
    if (m != Alterada && m != Incluida && m != Excluida)
        throw EDiarioLote(QString::fromUtf8("mudança \"%1\" inválida no registro %2 %3 (item %4).").arg(m, nome).arg(chave).arg(item.codigo));
    const auto [pos, novo] = indice.emplace(std::make_pair(tabelaRegistro, chave), item.registros.size());
    if (novo) {
        Registro reg{tabelaRegistro, chave, {}, {}};
        if (m != Incluida)
            reg.antes.emplace();
        if (m != Excluida)
            reg.depois.emplace();
        item.registros.push_back(std::move(reg));
    }
    Registro &reg = item.registros[pos->second];
    if (bool(reg.antes) != (m != Incluida) || bool(reg.depois) != (m != Excluida))
        throw EDiarioLote(QString::fromUtf8("o registro %1 %2 tem duas mudanças (item %3).").arg(nome).arg(chave).arg(item.codigo));
    return reg;
}

// An item journaled before migration 006: one row per column.
void lerValores(ParConsulta &q, const Diario &d, Item &item)
{
    std::map<std::pair<QString, qlonglong>, size_t> indice;
    for (const ::Registro &r : q.selecionar(QLatin1String(SqlValoresDoItem), {{QStringLiteral("lote"), d.id}, {QStringLiteral("linha"), item.linha}})) {
        Registro &reg = registroDe(item, indice, r.value(0).toString(), r.value(1).toLongLong(), r.value(2).toString().trimmed());
        const auto valorDe = [&r](int i) {
            Coluna c{r.value(3).toString(), r.value(4).toString().trimmed(), r.isNull(i), r.value(i).toString()};
            if (c.nulo)
                c.valor.clear();
            return c;
        };
        if (reg.antes)
            reg.antes->push_back(valorDe(5));
        if (reg.depois)
            reg.depois->push_back(valorDe(6));
    }
}

} // namespace

void lerRegistros(ParConsulta &q, const Diario &d, Item &item)
{
    item.registros.clear();
    std::map<std::pair<QString, qlonglong>, size_t> indice;
    const auto linhas = q.selecionar(QString::fromLatin1(SqlRegistrosItem), {{QStringLiteral("lote"), d.id}, {QStringLiteral("linha"), item.linha}});
    if (linhas.empty())
        return lerValores(q, d, item);
    // The rows of one journaled row follow one another; their texts make its columns.
    for (size_t i = 0; i < linhas.size();) {
        const QString nome = linhas[i].value(0).toString();
        const qlonglong chave = linhas[i].value(1).toLongLong();
        const QString m = linhas[i].value(2).toString().trimmed();
        QString texto;
        for (; i < linhas.size() && linhas[i].value(0).toString() == nome && linhas[i].value(1).toLongLong() == chave
               && linhas[i].value(2).toString().trimmed() == m;
             ++i)
            texto += linhas[i].value(3).toString();
        Registro &reg = registroDe(item, indice, nome, chave, m);
        decodificar(reg, texto, QStringLiteral("%1 %2 (item %3)").arg(nome).arg(chave).arg(item.codigo));
    }
}

void marcarDesfeito(ParConsulta &q, const Diario &d, const Item &item)
{
    q.executar(QLatin1String(SqlItemDesfeito),
               {{QStringLiteral("lote"), d.id}, {QStringLiteral("linha"), item.linha}});
}

void marcarDesfeito(ParConsulta &q, Diario &d)
{
    d.estaDesfeito = true;
    d.desfeito = QDateTime::currentDateTime();
    q.executar(QLatin1String(SqlLoteDesfeito),
               {{QStringLiteral("quando"), d.desfeito}, {QStringLiteral("id"), d.id}});
}

namespace {

// The Produtos rows under a family's base, each with the rows of the other tables under
// its code beside it (their keys are the product's code), every table's columns after a
// marker column: one statement for every table.
QString sqlJunta()
{
    QStringList colunas{QStringLiteral("p.*")}, juncoes;
    for (size_t n = 1; n < tabelas().size(); ++n) {
        const TabelaDiario &t = tabelas()[n];
        colunas << QStringLiteral("0 as \"#%1\", t%1.*").arg(n);
        juncoes << QStringLiteral("left join %1 t%2 on t%2.%3 = p.Codigo").arg(QLatin1String(t.nome)).arg(n).arg(QLatin1String(t.chave));
    }
    return QStringLiteral("select %1 from Produtos p %2 where %3")
        .arg(colunas.join(QStringLiteral(", ")), juncoes.join(QLatin1Char(' ')), condicaoBase());
}

QString sqlProdutos() { return QStringLiteral("select * from Produtos p where ") + condicaoBase(); }

// "+ 0": the join goes from the family's products to the table, never the other way.
QString sqlPorReferencia()
{
    return QStringLiteral("select t.* from Produtos p join Tabela t on t.CodRef = p.Codigo + 0 where ") + condicaoBase();
}

// The rows of the family's codes without a product row under its base.
QString sqlFora(const TabelaDiario &t)
{
    const QString fora = listaFixa(QStringLiteral("f"), CodigosFora, {}, nullptr);
    QString sql = QStringLiteral("select * from %1 t where t.%2 in %3").arg(QLatin1String(t.nome), QLatin1String(t.chave), fora);
    if (QLatin1String(t.nome) == QLatin1String("Tabela"))
        sql += QStringLiteral(" or t.CodRef in ") + fora;
    return sql;
}

using Escopo = std::map<QString, std::map<qlonglong, LinhaLida>>;

// The Produtos rows under the base into `r`, with the joined tables' rows when `junta`.
void lerBase(ParConsulta &q, const std::vector<qlonglong> &base, bool junta, Escopo &r)
{
    static const QString sqlJ = sqlJunta(), sqlP = sqlProdutos();
    Parametros p;
    listaFixa(QStringLiteral("s"), CodigosBase, base, &p);
    // Each table's columns in the statement's rows, from the first one.
    std::vector<std::pair<int, std::shared_ptr<const LinhaLida::Forma>>> partes;
    for (const ::Registro &reg : q.selecionar(junta ? sqlJ : sqlP, p)) {
        if (partes.empty())
            for (int de = 0, i = 0; i <= reg.count(); ++i)
                if (i == reg.count() || reg.fieldName(i).startsWith(QLatin1Char('#'))) {
                    partes.emplace_back(de, formaDe(reg, de, i, tabelas()[partes.size()]));
                    de = i + 1;
                }
        for (size_t t = 0; t < partes.size(); ++t) {
            LinhaLida l = lida(reg, partes[t].first, partes[t].second);
            // A table without a row under the code gives nulls.
            if (const auto k = chaveDe(l))
                r[QString::fromLatin1(tabelas()[t].nome)].emplace(*k, std::move(l));
        }
    }
}

const QString Referencia = QStringLiteral("CODIGO_REFERENCIA");

// The codes' reference codes, from their Produtos rows.
// The product's reference code, if it has one.
std::optional<qlonglong> referenciaDe(const LinhaLida &l)
{
    const auto &n = l.forma->nomes;
    const auto i = std::find(n.begin(), n.end(), Referencia);
    if (i == n.end() || l.valores[size_t(i - n.begin())].isNull())
        return std::nullopt;
    return l.valores[size_t(i - n.begin())].toLongLong();
}

std::vector<qlonglong> baseDe(std::set<qlonglong> codigos, const std::map<qlonglong, LinhaLida> &produtos)
{
    for (qlonglong c : std::set<qlonglong>(codigos)) {
        const auto i = produtos.find(c);
        if (i != produtos.end())
            if (const auto r = referenciaDe(i->second))
                codigos.insert(*r);
    }
    if (codigos.size() > size_t(CodigosBase))
        throw EDiarioLote(QStringLiteral("Família de mais de %1 códigos de base").arg(CodigosBase));
    return {codigos.begin(), codigos.end()};
}

// The family of a base read in `r`: the codes of its product rows under the base and
// their reference codes, and which of them have no such row. The base is read again when
// the codes' own reference codes widen it.
Familia familiaDe(ParConsulta &q, std::set<qlonglong> codigos, bool junta, Escopo &r)
{
    for (auto i = codigos.begin(); i != codigos.end();)
        i = *i > 0 ? std::next(i) : codigos.erase(i);
    Familia f;
    if (codigos.empty())
        return f;
    f.base.assign(codigos.begin(), codigos.end());
    lerBase(q, f.base, junta, r);
    const std::vector<qlonglong> base = baseDe(codigos, r[QString::fromLatin1(tabelas().front().nome)]);
    if (base != f.base) {
        f.base = base;
        r.clear();
        lerBase(q, f.base, junta, r);
    }
    const auto &produtos = r[QString::fromLatin1(tabelas().front().nome)];
    std::set<qlonglong> todos(f.base.begin(), f.base.end());
    for (const auto &[k, l] : produtos) {
        todos.insert(k);
        if (const auto r = referenciaDe(l))
            todos.insert(*r);
    }
    f.codigos.assign(todos.begin(), todos.end());
    for (qlonglong c : f.codigos)
        if (!produtos.count(c))
            f.fora.push_back(c);
    if (f.fora.size() > size_t(CodigosFora))
        throw EDiarioLote(QStringLiteral("Família com mais de %1 códigos sem produto").arg(CodigosFora));
    return f;
}

// The rest of the rows an item can reach, beside those of lerBase: the Tabela rows of the
// family by reference code, the rows of its codes without a product row, and `extra` keys.
void completar(ParConsulta &q, const Familia &f, const std::map<QString, std::vector<qlonglong>> &extra, Escopo &r)
{
    static const QString porReferencia = sqlPorReferencia();
    Parametros p;
    listaFixa(QStringLiteral("s"), CodigosBase, f.base, &p);
    const TabelaDiario &tabela = *DiarioLote::tabela(QStringLiteral("Tabela"));
    // A row by its key and by its reference code comes twice.
    lerLidas(q, porReferencia, p, tabela, r[QString::fromLatin1(tabela.nome)]);
    Parametros pf;
    listaFixa(QStringLiteral("f"), CodigosFora, f.fora, &pf);
    for (const TabelaDiario &t : tabelas()) {
        const QString nome = QString::fromLatin1(t.nome);
        auto &linhas = r[nome];
        if (!f.fora.empty())
            lerLidas(q, sqlFora(t), pf, t, linhas);
        std::vector<qlonglong> faltam;
        const auto e = extra.find(nome);
        if (e != extra.end())
            for (qlonglong k : e->second)
                if (!linhas.count(k))
                    faltam.push_back(k);
        lerChavesLidas(q, t, faltam, linhas);
    }
}

} // namespace

QStringList leiturasFamilia()
{
    QStringList r{sqlJunta(), sqlProdutos(), sqlPorReferencia()};
    for (const TabelaDiario &t : tabelas())
        r << sqlFora(t);
    return r;
}

std::vector<qlonglong> familia(ParConsulta &q, std::set<qlonglong> codigos)
{
    Escopo r;
    return familiaDe(q, std::move(codigos), false, r).codigos;
}

void Gravador::iniciar(const ListaLote &lista)
{
    const Cabecalho c = cabecalho_();
    diario_ = Diario{};
    diario_.loja = c.loja;
    diario_.local = c.local;
    diario_.usuario = c.usuario;
    diario_.planilha = c.planilha;
    diario_.lista = ArquivoLista::arquivoPadrao();
    diario_.itensLista = lista.total();
    diario_.inicio = QDateTime::currentDateTime();
    gravou_ = false;
    emItem_ = false;
    ativo_ = disponivel(q_);
}

void Gravador::antes(const ListaLote &lista, int linha)
{
    emItem_ = ativo_;
    familia_ = {};
    antes_.clear();
    limpeza_.clear();
    if (!ativo_)
        return;

    // The family and its rows in every table, the first before-images.
    std::set<qlonglong> codigos;
    for (Campo c : {Codigo, CodRef})
        if (!lista.vazio(linha, c))
            codigos.insert(lista.inteiro(linha, c));
    familia_ = familiaDe(q_, codigos, true, antes_);
    if (!familia_.codigos.empty())
        completar(q_, familia_, {}, antes_);
}

void Gravador::antesDaLimpeza(const QStringList &promocoes)
{
    if (!emItem_ || promocoes.isEmpty())
        return;
    // The family's rows are compared before the commit; a row outside it, by key and by
    // reference code, the item has not written, so it is as the item found it.
    Parametros p;
    const QString condicao = condicaoLimpeza(promocoes, p);
    const TabelaDiario &t = *tabela(QStringLiteral("Tabela"));
    std::map<qlonglong, LinhaLida> linhas;
    lerOnde(q_, t, condicao, p, linhas);
    const auto naFamilia = [this](qlonglong c) { return std::binary_search(familia_.codigos.begin(), familia_.codigos.end(), c); };
    const auto &antesTabela = antes_[QString::fromLatin1(t.nome)];
    for (auto &[k, l] : linhas) {
        const auto &n = l.forma->nomes;
        const auto codRef = std::find(n.begin(), n.end(), QStringLiteral("CODREF"));
        const QVariant *referencia = codRef == n.end() ? nullptr : &l.valores[size_t(codRef - n.begin())];
        const bool daFamilia = naFamilia(k) || (referencia && !referencia->isNull() && naFamilia(referencia->toLongLong()));
        if (!daFamilia && !antesTabela.count(k))
            limpeza_.emplace(k, std::move(l));
    }
}

void Gravador::antesDeConfirmar(const ListaLote &lista, int linha)
{
    emItem_ = false;
    gravou_ = true;
    if (!ativo_)
        return;
    Item item;
    item.linha = linha;
    item.codigo = lista.inteiro(linha, Codigo);
    if (!lista.vazio(linha, CodRef))
        item.referencia = lista.inteiro(linha, CodRef);
    if (!familia_.codigos.empty()) {
        std::map<QString, std::vector<qlonglong>> chavesAntes;
        for (const auto &[tabela, linhas] : antes_)
            for (const auto &[k, l] : linhas)
                chavesAntes[tabela].push_back(k);
        Escopo depois;
        lerBase(q_, familia_.base, true, depois);
        completar(q_, familia_, chavesAntes, depois);
        for (const TabelaDiario &t : tabelas()) {
            const QString nome = QString::fromLatin1(t.nome);
            const auto &a = antes_[nome];
            const auto &d = depois.at(nome);
            std::set<qlonglong> chaves;
            for (const auto &kv : a)
                chaves.insert(kv.first);
            for (const auto &kv : d)
                chaves.insert(kv.first);
            for (qlonglong k : chaves) {
                const auto ia = a.find(k);
                const auto id = d.find(k);
                // A Tabela row keyed outside the family belongs to it by its reference code,
                // which the undo's checks need to see.
                const bool porReferencia = nome == QLatin1String("Tabela") && !std::binary_search(familia_.codigos.begin(), familia_.codigos.end(), k);
                Registro r = mudanca(nome, k, ia != a.end() ? &ia->second : nullptr, id != d.end() ? &id->second : nullptr,
                                     porReferencia ? QStringLiteral("CODREF") : QString());
                if (r.antes || r.depois)
                    item.registros.push_back(std::move(r));
            }
        }
    }
    // The cleanup deleted these rows whole.
    for (const auto &[k, l] : limpeza_)
        item.registros.push_back(mudanca(QStringLiteral("Tabela"), k, &l, nullptr));
    limpeza_.clear();
    if (diario_.id == 0) {
        // The run's header goes with its first item, so a run that wrote nothing still
        // replaces the last run an undo would take.
        diario_.id = q_.primeira(QLatin1String(SqlProximoLote)).value(0).toInt();
        // Older runs than the ones kept go with their items and rows (the keys cascade).
        static const QString poda = podaLotes();
        q_.executar(poda);
        q_.executar(QLatin1String(SqlGravarLote),
                    {{QStringLiteral("id"), diario_.id},
                     {QStringLiteral("loja"), diario_.loja},
                     {QStringLiteral("local"), diario_.local},
                     {QStringLiteral("usuario"), diario_.usuario},
                     {QStringLiteral("planilha"), diario_.planilha},
                     {QStringLiteral("lista"), diario_.lista},
                     {QStringLiteral("itens"), diario_.itensLista},
                     {QStringLiteral("inicio"), diario_.inicio}});
    }
    if (item.registros.empty())
        return;
    item.hora = QDateTime::currentDateTime();
    gravarItem(q_, diario_, item);
}

// A run that never reached concluir gets no closing tag here; the file is just closed as it
// stands.
Gravador::~Gravador() = default;

QStringList comandos()
{
    Parametros p;
    QStringList r{QLatin1String(SqlProximoLote),
                  QLatin1String(SqlGravarLote),
                  QLatin1String(SqlGravarItem),
                  insercaoRegistros(),
                  podaLotes(),
                  QLatin1String(SqlUltimoLote),
                  QLatin1String(SqlItensDoLote),
                  QLatin1String(SqlRegistrosItem),
                  QLatin1String(SqlValoresDoItem),
                  QLatin1String(SqlItemDesfeito),
                  QLatin1String(SqlLoteDesfeito),
                  sqlOnde(*tabela(QStringLiteral("Tabela")), condicaoLimpeza(EscritaPromocao::promocoesRetiradas(false), p))};
    return r + leiturasFamilia();
}

} // namespace DiarioLote
