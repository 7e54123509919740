#include "batch/diariolote.h"
#include "batch/arquivolista.h"
#include "stores/parconsulta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSqlField>
#include <QSqlRecord>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <set>
#include <unistd.h>

using namespace Lote;

namespace DiarioLote {

namespace {

const QString FormatoData = QStringLiteral("yyyy-MM-dd");
const QString FormatoHora = QStringLiteral("HH:mm:ss.zzz");
const QString FormatoDataHora = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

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

Linha linhaDe(const QSqlRecord &r)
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

// Rows of the table matching `condicao` (placeholders already in `p`), by key.
void lerOnde(ParConsulta &q, const TabelaDiario &t, const QString &condicao, const Parametros &p,
             std::map<qlonglong, Linha> &destino)
{
    for (const QSqlRecord &r : q.selecionar(QStringLiteral("select * from %1 where ").arg(QLatin1String(t.nome)) + condicao, p)) {
        Linha l = linhaDe(r);
        destino[chaveDe(l, t)] = std::move(l);
    }
}

void escreverLinha(QXmlStreamWriter &x, const char *elemento, const Imagem &img)
{
    if (!img)
        return;
    x.writeStartElement(QLatin1String(elemento));
    for (const Coluna &c : *img) {
        x.writeEmptyElement(QStringLiteral("C"));
        x.writeAttribute(QStringLiteral("n"), c.nome);
        x.writeAttribute(QStringLiteral("t"), c.tipo);
        if (!c.nulo)
            x.writeAttribute(QStringLiteral("v"), c.valor);
    }
    x.writeEndElement();
}

QString dataHora(const QDateTime &d) { return d.isValid() ? d.toString(FormatoDataHora) : QString(); }
QDateTime dataHora(const QString &s) { return QDateTime::fromString(s, FormatoDataHora); }

[[noreturn]] void invalido(const QString &caminho, const QString &motivo)
{
    throw EDiarioLote(QStringLiteral("O arquivo %1 não é um diário de lote: %2").arg(caminho, motivo));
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

QString arquivo() { return QDir(ArquivoLista::pasta()).filePath(QStringLiteral("CalcTemp-desfazer.xml")); }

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

void abrirDiario(QXmlStreamWriter &x, const Diario &d)
{
    x.writeStartElement(QStringLiteral("DIARIOLOTE"));
    x.writeAttribute(QStringLiteral("Versao"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("Loja"), d.loja);
    x.writeAttribute(QStringLiteral("Local"), d.local);
    x.writeAttribute(QStringLiteral("Usuario"), d.usuario);
    x.writeAttribute(QStringLiteral("Inicio"), dataHora(d.inicio));
    if (d.fim.isValid())
        x.writeAttribute(QStringLiteral("Fim"), dataHora(d.fim));
    x.writeAttribute(QStringLiteral("Planilha"), d.planilha);
    x.writeAttribute(QStringLiteral("Lista"), d.lista);
    x.writeAttribute(QStringLiteral("Estado"), d.estaDesfeito ? QStringLiteral("DESFEITO") : QStringLiteral("GRAVADO"));
    if (d.estaDesfeito)
        x.writeAttribute(QStringLiteral("Desfeito"), dataHora(d.desfeito));
}

void escreverItem(QXmlStreamWriter &x, const Item &i)
{
    x.writeStartElement(QStringLiteral("ITEM"));
    x.writeAttribute(QStringLiteral("Linha"), QString::number(i.linha));
    x.writeAttribute(QStringLiteral("Codigo"), QString::number(i.codigo));
    x.writeAttribute(QStringLiteral("Hora"), dataHora(i.hora));
    x.writeAttribute(QStringLiteral("Confirmado"), i.confirmado ? QStringLiteral("S") : QStringLiteral("N"));
    for (const Registro &r : i.registros) {
        x.writeStartElement(QStringLiteral("REGISTRO"));
        x.writeAttribute(QStringLiteral("Tabela"), r.tabela);
        x.writeAttribute(QStringLiteral("Chave"), QString::number(r.chave));
        escreverLinha(x, "ANTES", r.antes);
        escreverLinha(x, "DEPOIS", r.depois);
        x.writeEndElement();
    }
    x.writeEndElement();
}

[[noreturn]] void naoGravou(const QString &caminho, const QString &motivo)
{
    throw EDiarioLote(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, motivo));
}

// Writes the whole file beside the target and renames it over it. `fechado` false leaves
// the root element open for the entries appended after it.
void gravarInteiro(const Diario &d, const QString &caminho, bool fechado,
                   const std::function<void(QXmlStreamWriter &)> &entradas = {})
{
    const QString pastaArquivo = QFileInfo(caminho).absolutePath();
    if (!QDir().mkpath(pastaArquivo))
        throw EDiarioLote(QStringLiteral("Não foi possível criar a pasta %1").arg(pastaArquivo));
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        naoGravou(caminho, f.errorString());
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    QXmlStreamWriter x(&f);
    abrirDiario(x, d);
    // An empty element would close itself: the root tag is ended by hand below.
    x.writeCharacters(QStringLiteral("\n"));
    for (const Item &i : d.itens) {
        escreverItem(x, i);
        x.writeCharacters(QStringLiteral("\n"));
    }
    if (entradas)
        entradas(x);
    if (fechado)
        x.writeEndElement();
    if (x.hasError() || !f.commit())
        naoGravou(caminho, f.errorString());
}

// The entries of a journal still open (the run's file), copied one token at a time, each
// item marked confirmed: the closed file is written without holding the run in memory.
void copiarEntradas(const QString &caminho, QXmlStreamWriter &x)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        naoGravou(caminho, f.errorString());
    QXmlStreamReader r(&f);
    if (!r.readNextStartElement() || r.name() != QLatin1String("DIARIOLOTE"))
        invalido(caminho, QStringLiteral("falta o elemento DIARIOLOTE"));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("ITEM")) {
            x.writeStartElement(QStringLiteral("ITEM"));
            for (const QXmlStreamAttribute &a : r.attributes())
                x.writeAttribute(a.name().toString(),
                                 a.name() == QLatin1String("Confirmado") ? QStringLiteral("S") : a.value().toString());
        } else if (r.isEndElement() && r.name() == QLatin1String("DIARIOLOTE")) {
            break;
        } else if (!r.hasError() && !r.isEndDocument()) {
            x.writeCurrentToken(r);
        }
    }
    if (r.hasError() && r.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        invalido(caminho, r.errorString());
}

} // namespace

void gravar(const Diario &d, const QString &caminho) { gravarInteiro(d, caminho, true); }

Diario ler(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EDiarioLote(QStringLiteral("Não foi possível abrir %1: %2").arg(caminho, f.errorString()));
    QXmlStreamReader x(&f);
    if (!x.readNextStartElement() || x.name() != QLatin1String("DIARIOLOTE"))
        invalido(caminho, QStringLiteral("falta o elemento DIARIOLOTE"));
    const auto a = x.attributes();
    if (a.value(QLatin1String("Versao")) != QLatin1String("1"))
        invalido(caminho, QStringLiteral("versão %1").arg(a.value(QLatin1String("Versao"))));
    Diario d;
    d.loja = a.value(QLatin1String("Loja")).toString();
    d.local = a.value(QLatin1String("Local")).toString();
    d.usuario = a.value(QLatin1String("Usuario")).toString();
    d.planilha = a.value(QLatin1String("Planilha")).toString();
    d.lista = a.value(QLatin1String("Lista")).toString();
    d.inicio = dataHora(a.value(QLatin1String("Inicio")).toString());
    d.fim = dataHora(a.value(QLatin1String("Fim")).toString());
    d.estaDesfeito = a.value(QLatin1String("Estado")) == QLatin1String("DESFEITO");
    d.desfeito = dataHora(a.value(QLatin1String("Desfeito")).toString());
    while (x.readNextStartElement()) {
        if (x.name() != QLatin1String("ITEM"))
            invalido(caminho, QStringLiteral("elemento %1").arg(x.name()));
        Item item;
        item.linha = x.attributes().value(QLatin1String("Linha")).toInt();
        item.codigo = x.attributes().value(QLatin1String("Codigo")).toInt();
        item.confirmado = x.attributes().value(QLatin1String("Confirmado")) == QLatin1String("S");
        item.hora = dataHora(x.attributes().value(QLatin1String("Hora")).toString());
        while (x.readNextStartElement()) {
            if (x.name() != QLatin1String("REGISTRO"))
                invalido(caminho, QStringLiteral("elemento %1").arg(x.name()));
            Registro r;
            r.tabela = x.attributes().value(QLatin1String("Tabela")).toString();
            bool ok = false;
            r.chave = x.attributes().value(QLatin1String("Chave")).toLongLong(&ok);
            if (!tabela(r.tabela) || !ok)
                invalido(caminho, QStringLiteral("registro %1 %2").arg(r.tabela, x.attributes().value(QLatin1String("Chave"))));
            while (x.readNextStartElement()) {
                const bool antes = x.name() == QLatin1String("ANTES");
                if (!antes && x.name() != QLatin1String("DEPOIS"))
                    invalido(caminho, QStringLiteral("elemento %1").arg(x.name()));
                Linha l;
                while (x.readNextStartElement()) {
                    Coluna c;
                    c.nome = x.attributes().value(QLatin1String("n")).toString();
                    c.tipo = x.attributes().value(QLatin1String("t")).toString();
                    c.nulo = !x.attributes().hasAttribute(QLatin1String("v"));
                    c.valor = x.attributes().value(QLatin1String("v")).toString();
                    l.push_back(std::move(c));
                    x.skipCurrentElement();
                }
                (antes ? r.antes : r.depois) = std::move(l);
            }
            item.registros.push_back(std::move(r));
        }
        if (x.hasError())
            break;
        // The next entry was written after this item's commit.
        if (!d.itens.empty())
            d.itens.back().confirmado = true;
        d.itens.push_back(std::move(item));
    }
    // A run that stopped leaves the root open, and at worst an entry cut short, whose
    // item did not commit (the entry is complete on disk before the commit).
    if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        invalido(caminho, x.errorString());
    if (!d.fim.isValid() && !d.itens.empty())
        d.fim = d.itens.back().hora;
    return d;
}

// The rows an item can reach: the family of its code and reference code in every table,
// the Tabela rows of the family by reference code and every row of the "90000" and
// "NULO" tables (a save deletes those); plus `extra` keys. `produtos`: the family's
// Produtos rows, already read.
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
            condicao += QStringLiteral(" or CodRef in ") + familia + QStringLiteral(" or Promocao in ('90000', 'NULO')");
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

void Gravador::antes(const ListaLote &lista, int linha)
{
    if (linha == 0) {
        const Cabecalho c = cabecalho_();
        diario_ = Diario{};
        diario_.loja = c.loja;
        diario_.local = c.local;
        diario_.usuario = c.usuario;
        diario_.planilha = c.planilha;
        diario_.lista = ArquivoLista::arquivoPadrao();
        diario_.inicio = QDateTime::currentDateTime();
        gravou_ = false;
        arquivo_.reset();
    }

    // The family: the codes of the item, their reference codes, and every code under
    // those; its Produtos rows come with it, as the first before-images.
    std::set<qlonglong> codigos;
    for (Campo c : {Codigo, CodRef})
        if (!lista.vazio(linha, c) && lista.inteiro(linha, c) > 0)
            codigos.insert(lista.inteiro(linha, c));
    familia_.clear();
    antes_.clear();
    if (codigos.empty())
        return;
    {
        const std::vector<qlonglong> base(codigos.begin(), codigos.end());
        Parametros p;
        const QString lista1 = placeholders(QStringLiteral("c"), base.size(), p, base);
        for (const QSqlRecord &r : q_.selecionar(QStringLiteral("select Codigo_Referencia from Produtos where Codigo in ") + lista1, p))
            if (!r.value(0).isNull())
                codigos.insert(r.value(0).toLongLong());
    }
    // Two plain lists, not a subquery: each side of the condition goes by its index.
    const std::vector<qlonglong> base(codigos.begin(), codigos.end());
    Parametros p;
    const QString lista1 = placeholders(QStringLiteral("c"), base.size(), p, base);
    const TabelaDiario &produtos = tabelas().front();
    std::map<qlonglong, Linha> linhasProdutos;
    lerOnde(q_, produtos, QStringLiteral("Codigo in %1 or Codigo_Referencia in %1").arg(lista1), p, linhasProdutos);
    const QString referencia = QStringLiteral("CODIGO_REFERENCIA");
    for (const auto &[k, l] : linhasProdutos) {
        codigos.insert(k);
        for (const Coluna &c : l)
            if (c.nome == referencia && !c.nulo)
                codigos.insert(c.valor.toLongLong());
    }
    familia_.assign(codigos.begin(), codigos.end());
    antes_ = lerEscopo({}, &linhasProdutos);
}

void Gravador::antesDeConfirmar(const ListaLote &lista, int linha)
{
    Item item;
    item.linha = linha;
    item.codigo = lista.inteiro(linha, Codigo);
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
                Registro r{nome, k, {}, {}};
                if (ia != a.end())
                    r.antes = ia->second;
                if (id != d.end())
                    r.depois = id->second;
                if (r.antes != r.depois)
                    item.registros.push_back(std::move(r));
            }
        }
    }
    if (!gravou_) {
        // The first item that commits replaces the journal of the run before.
        gravarInteiro(diario_, arquivo(), false);
        arquivo_ = std::make_unique<QFile>(arquivo());
        if (!arquivo_->open(QIODevice::WriteOnly | QIODevice::Append))
            naoGravou(arquivo(), arquivo_->errorString());
        gravou_ = true;
    }
    if (item.registros.empty())
        return;
    item.hora = QDateTime::currentDateTime();
    // Appended and on disk before the commit; the file is rewritten whole only at the end.
    QByteArray texto;
    {
        QXmlStreamWriter x(&texto);
        escreverItem(x, item);
        x.writeCharacters(QStringLiteral("\n"));
    }
    if (arquivo_->write(texto) != texto.size() || !arquivo_->flush() || ::fdatasync(arquivo_->handle()) != 0)
        naoGravou(arquivo(), arquivo_->errorString());
    // The entry is on disk; memory keeps nothing of it, whatever the number of items.
}

void Gravador::concluir()
{
    if (!gravou_)
        return;
    arquivo_.reset();
    diario_.fim = QDateTime::currentDateTime();
    gravarInteiro(diario_, arquivo(), true, [](QXmlStreamWriter &x) { copiarEntradas(arquivo(), x); });
}

Gravador::~Gravador() = default;

} // namespace DiarioLote
