#include "batch/diariolote.h"
#include "batch/arquivolista.h"
#include "persist/escritapromocao.h"
#include "stores/esquema.h"
#include "stores/parconsulta.h"

#include <QLocale>
#include "stores/registro.h"
#include <cmath>
#include <set>

using namespace Lote;

namespace DiarioLote {

namespace {

const QString FormatoData = QStringLiteral("yyyy-MM-dd");
const QString FormatoHora = QStringLiteral("HH:mm:ss.zzz");
const QString FormatoDataHora = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// The journal's own statements.
const char *const SqlProximoLote = "select gen_id(seq_diario_lote, 1) from rdb$database";
const char *const SqlGravarLote = "insert into diario_lote (id, loja, local_banco, usuario, planilha, lista, itens_lista, inicio) "
                                  "values (:id, :loja, :local, :usuario, :planilha, :lista, :itens, :inicio)";
const char *const SqlGravarItem = "insert into diario_lote_item (lote, linha, codigo, referencia, hora) "
                                  "values (:lote, :linha, :codigo, :referencia, :hora)";
const char *const SqlGravarValor = "insert into diario_lote_valor (lote, linha, ordem, tabela, chave, mudanca, coluna, tipo, "
                                   "antes, depois) values (:lote, :linha, :ordem, :tabela, :chave, :mudanca, :coluna, "
                                   ":tipo, :antes, :depois)";
const char *const SqlUltimoLote = "select first 1 id, loja, local_banco, usuario, planilha, lista, itens_lista, "
                                  "inicio, desfeito_em from diario_lote order by id desc";
const char *const SqlItensDoLote = "select linha, codigo, referencia, hora, desfeito from diario_lote_item "
                                   "where lote = :lote order by linha";
const char *const SqlValoresDoItem = "select tabela, chave, mudanca, coluna, tipo, antes, depois "
                                     "from diario_lote_valor where lote = :lote and linha = :linha order by ordem";
const char *const SqlItemDesfeito = "update diario_lote_item set desfeito = 'S' where lote = :lote and linha = :linha";
const char *const SqlLoteDesfeito = "update diario_lote set desfeito_em = :quando where id = :id";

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

Linha linhaDe(const ::Registro &r)
{
    Linha l;
    for (int i = 0; i < r.count(); ++i) {
        QVariant v = r.value(i);
        if (v.isNull())
            v = QVariant(r.field(i).metaType());
        l.push_back(coluna(r.fieldName(i).toUpper(), v));
    }
    return l;
}

qlonglong chaveDe(const Linha &l, const TabelaDiario &t)
{
    const QString chave = QString::fromLatin1(t.chave).toUpper();
    for (const Coluna &c : l)
        if (c.nome == chave)
            return c.valor.toLongLong();
    throw EDiarioLote(QStringLiteral("A tabela %1 não tem a coluna %2").arg(QLatin1String(t.nome), chave));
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
             std::map<qlonglong, Linha> &destino)
{
    for (const ::Registro &r : q.selecionar(sqlOnde(t, condicao), p)) {
        Linha l = linhaDe(r);
        destino[chaveDe(l, t)] = std::move(l);
    }
}

} // namespace

const std::vector<TabelaDiario> &tabelas()
{
    static const std::vector<TabelaDiario> t{
        {"Produtos", "Codigo"},  {"Calculo", "codigo"},    {"Tabela", "Codigo"},
        {"n_promocao", "produto"}, {"n_compras", "produto"}, {"preco_anterior", "codigo_promocional"},
    };
    return t;
}

const TabelaDiario *tabela(const QString &nome)
{
    for (const TabelaDiario &t : tabelas())
        if (nome.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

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
    if (c.nulo)
        c.valor.clear();
    return c;
}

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
    case QMetaType::QDate: v = QDate::fromString(c.valor, FormatoData); ok = v.toDate().isValid(); break;
    case QMetaType::QTime: v = QTime::fromString(c.valor, FormatoHora); ok = v.toTime().isValid(); break;
    case QMetaType::QDateTime: v = QDateTime::fromString(c.valor, FormatoDataHora); ok = v.toDateTime().isValid(); break;
    default: v = c.valor; break;
    }
    if (!ok)
        throw EDiarioLote(QStringLiteral("Valor %1 inválido na coluna %2").arg(c.valor, c.nome));
    return v;
}

std::map<qlonglong, Linha> lerChaves(ParConsulta &q, const TabelaDiario &t, const std::vector<qlonglong> &chaves)
{
    std::map<qlonglong, Linha> r;
    if (chaves.empty())
        return r;
    Parametros p;
    const QString lista = placeholders(QStringLiteral("k"), chaves.size(), p, chaves);
    lerOnde(q, t, QLatin1String(t.chave) + QStringLiteral(" in ") + lista, p, r);
    return r;
}

namespace {

// The change of a row: its before-image and after-image present, or one of them absent.
const QString Alterada = QStringLiteral("A");
const QString Incluida = QStringLiteral("I");
const QString Excluida = QStringLiteral("E");

QDateTime dataHora(const QVariant &v) { return v.isNull() ? QDateTime() : v.toDateTime(); }
QVariant texto(const Imagem &img, size_t i) { return img && !(*img)[i].nulo ? QVariant((*img)[i].valor) : QVariant(QMetaType(QMetaType::QString)); }

// The item's rows, one journal row per column: of an altered row only the columns that
// differ are kept (and the rows come to the writer that way).
void gravarItem(ParConsulta &q, const Diario &d, const Item &item)
{
    q.executar(QLatin1String(SqlGravarItem),
               {{QStringLiteral("lote"), d.id},
                {QStringLiteral("linha"), item.linha},
                {QStringLiteral("codigo"), item.codigo},
                {QStringLiteral("referencia"), item.referencia},
                {QStringLiteral("hora"), item.hora}});
    int ordem = 0;
    for (const Registro &r : item.registros) {
        const Linha &colunas = r.antes ? *r.antes : *r.depois;
        const QString mudanca = !r.antes ? Incluida : !r.depois ? Excluida : Alterada;
        for (size_t i = 0; i < colunas.size(); ++i)
            q.executar(QLatin1String(SqlGravarValor),
                       {{QStringLiteral("lote"), d.id},
                        {QStringLiteral("linha"), item.linha},
                        {QStringLiteral("ordem"), ++ordem},
                        {QStringLiteral("tabela"), r.tabela},
                        {QStringLiteral("chave"), r.chave},
                        {QStringLiteral("mudanca"), mudanca},
                        {QStringLiteral("coluna"), colunas[i].nome},
                        {QStringLiteral("tipo"), colunas[i].tipo},
                        {QStringLiteral("antes"), texto(r.antes, i)},
                        {QStringLiteral("depois"), texto(r.depois, i)}});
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

void lerRegistros(ParConsulta &q, const Diario &d, Item &item)
{
    item.registros.clear();
    std::map<std::pair<QString, qlonglong>, size_t> indice;
    for (const ::Registro &r : q.selecionar(QLatin1String(SqlValoresDoItem), {{QStringLiteral("lote"), d.id}, {QStringLiteral("linha"), item.linha}})) {
        // A table the module journals goes by the module's own name.
        const QString nome = r.value(0).toString();
        const TabelaDiario *t = tabela(nome);
        const QString tabelaRegistro = t ? QString::fromLatin1(t->nome) : nome;
        const qlonglong chave = r.value(1).toLongLong();
        const QString m = r.value(2).toString().trimmed();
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

std::vector<qlonglong> familia(ParConsulta &q, std::set<qlonglong> codigos, std::map<qlonglong, Linha> *produtos)
{
    for (auto i = codigos.begin(); i != codigos.end();)
        i = *i > 0 ? std::next(i) : codigos.erase(i);
    if (codigos.empty())
        return {};
    {
        const std::vector<qlonglong> base(codigos.begin(), codigos.end());
        Parametros p;
        const QString lista1 = placeholders(QStringLiteral("c"), base.size(), p, base);
        for (const auto &r : q.selecionar(QStringLiteral("select Codigo_Referencia from Produtos where Codigo in ") + lista1, p))
            if (!r.value(0).isNull())
                codigos.insert(r.value(0).toLongLong());
    }
    // Two plain lists, not a subquery: each side of the condition goes by its index.
    const std::vector<qlonglong> base(codigos.begin(), codigos.end());
    Parametros p;
    const QString lista1 = placeholders(QStringLiteral("c"), base.size(), p, base);
    std::map<qlonglong, Linha> linhasProdutos;
    lerOnde(q, tabelas().front(), QStringLiteral("Codigo in %1 or Codigo_Referencia in %1").arg(lista1), p, linhasProdutos);
    const QString referencia = QStringLiteral("CODIGO_REFERENCIA");
    for (const auto &[k, l] : linhasProdutos) {
        codigos.insert(k);
        for (const Coluna &c : l)
            if (c.nome == referencia && !c.nulo)
                codigos.insert(c.valor.toLongLong());
    }
    if (produtos)
        *produtos = std::move(linhasProdutos);
    return {codigos.begin(), codigos.end()};
}

// The rows an item can reach: the family of its code and reference code in every table
// and the Tabela rows of the family by reference code; plus `extra` keys. `produtos`: the
// family's Produtos rows, already read.
std::map<QString, std::map<qlonglong, Linha>> Gravador::lerEscopo(const std::map<QString, std::vector<qlonglong>> &extra,
                                                                   std::map<qlonglong, Linha> *produtos)
{
    std::map<QString, std::map<qlonglong, Linha>> r;
    for (const TabelaDiario &t : tabelas()) {
        if (produtos && &t == &tabelas().front()) {
            r[QString::fromLatin1(t.nome)] = std::move(*produtos);
            continue;
        }
        Parametros p;
        const QString familia = placeholders(QStringLiteral("f"), familia_.size(), p, familia_);
        QString condicao = QLatin1String(t.chave) + QStringLiteral(" in ") + familia;
        const QString nome = QString::fromLatin1(t.nome);
        if (nome == QLatin1String("Tabela"))
            condicao += QStringLiteral(" or CodRef in ") + familia;
        auto &linhas = r[nome];
        lerOnde(q_, t, condicao, p, linhas);
        std::vector<qlonglong> faltam;
        const auto e = extra.find(nome);
        if (e != extra.end())
            for (qlonglong k : e->second)
                if (!linhas.count(k))
                    faltam.push_back(k);
        for (auto &[k, l] : lerChaves(q_, t, faltam))
            linhas[k] = std::move(l);
    }
    return r;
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
    familia_.clear();
    antes_.clear();
    limpeza_.clear();
    if (!ativo_)
        return;

    // The family's Produtos rows come with it, as the first before-images.
    std::set<qlonglong> codigos;
    for (Campo c : {Codigo, CodRef})
        if (!lista.vazio(linha, c))
            codigos.insert(lista.inteiro(linha, c));
    std::map<qlonglong, Linha> linhasProdutos;
    familia_ = familia(q_, codigos, &linhasProdutos);
    if (!familia_.empty())
        antes_ = lerEscopo({}, &linhasProdutos);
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
    std::map<qlonglong, Linha> linhas;
    lerOnde(q_, t, condicao, p, linhas);
    const auto naFamilia = [this](const Coluna &c) {
        return !c.nulo && std::binary_search(familia_.begin(), familia_.end(), c.valor.toLongLong());
    };
    const auto &antesTabela = antes_[QString::fromLatin1(t.nome)];
    for (auto &[k, l] : linhas) {
        const bool daFamilia = std::binary_search(familia_.begin(), familia_.end(), k)
                               || std::any_of(l.begin(), l.end(), [&](const Coluna &c) { return c.nome == QLatin1String("CODREF") && naFamilia(c); });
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
    if (!familia_.empty()) {
        std::map<QString, std::vector<qlonglong>> chavesAntes;
        for (const auto &[tabela, linhas] : antes_)
            for (const auto &[k, l] : linhas)
                chavesAntes[tabela].push_back(k);
        const auto depois = lerEscopo(chavesAntes);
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
                const bool porReferencia = nome == QLatin1String("Tabela") && !std::binary_search(familia_.begin(), familia_.end(), k);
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

Gravador::~Gravador() = default;

QStringList comandos()
{
    Parametros p;
    return {QLatin1String(SqlProximoLote),
            QLatin1String(SqlGravarLote),
            QLatin1String(SqlGravarItem),
            QLatin1String(SqlGravarValor),
            QLatin1String(SqlUltimoLote),
            QLatin1String(SqlItensDoLote),
            QLatin1String(SqlValoresDoItem),
            QLatin1String(SqlItemDesfeito),
            QLatin1String(SqlLoteDesfeito),
            sqlOnde(*tabela(QStringLiteral("Tabela")), condicaoLimpeza(EscritaPromocao::promocoesRetiradas(false), p))};
}

} // namespace DiarioLote
