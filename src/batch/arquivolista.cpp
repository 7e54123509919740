/*
 * Saves a calculation list as an XML file and loads it back. Both directions share one layout, a
 * DATAPACKET holding METADATA (FIELDS and PARAMS) and then ROWDATA with a ROW per item, and both
 * take field names and types from `campos()`. Saving creates the folder, writes through a
 * QSaveFile and commits at the end; loading checks the file against size limits before parsing it,
 * and replaces the caller's list only after the whole document has passed. File problems found
 * either way are thrown as EArquivoLista.
 */
#include "batch/arquivolista.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Lote;

namespace ArquivoLista {

namespace {

// `gravar` writes these words and `ler` compares against them, so changing one makes `ler` refuse
// files already saved with a field of that type.
const char *tipoArquivo(Tipo t)
{
    switch (t) {
    case Tipo::Inteiro: return "i4";
    case Tipo::Real: return "r8";
    case Tipo::Texto: return "string";
    }
    return "";
}

// Nulls are for the caller to leave out: here a null number would come out as "0", no longer
// distinct from a real zero.
QString textoArquivo(Tipo t, const QVariant &v)
{
    switch (t) {
    case Tipo::Inteiro: return QString::number(v.toInt());
    case Tipo::Real: {
        // `x == 0` holds for both zeros, so signbit separates them: -0.0 gives "-0", 0.0 gives
        // "0". QString::number uses a decimal point whatever the user's locale.
        const double x = v.toDouble();
        // The shortest text that reads back to the same double (the sign of a zero too).
        return x == 0 && std::signbit(x) ? QStringLiteral("-0") : QString::number(x, 'g', QLocale::FloatingPointShortest);
    }
    case Tipo::Texto: return v.toString();
    }
    return QString();
}

// Never returns, so `ler` can use what it has just checked without a branch for the failure.
[[noreturn]] void naoELista(const QString &caminho, const QString &motivo)
{
    throw EArquivoLista(QStringLiteral("O arquivo %1 não é uma lista de cálculo: %2").arg(caminho, motivo));
}

} // namespace

QString pasta()
{
    const QString env = qEnvironmentVariable("CALCULOS_PASTA_LISTA");
    return env.isEmpty() ? QDir::home().filePath(QStringLiteral("ListaCalculo")) : env;
}

QString arquivoPadrao() { return QDir(pasta()).filePath(QStringLiteral("CalcTemp.xml")); }

// What `gravar` writes has to fit here, or `ler` refuses it. Its deepest nesting is four
// (DATAPACKET, METADATA, FIELDS, FIELD), and the 1024 elements beyond the ROWs leave room for the
// wrappers and the FIELDs.
LimitesXml limitesXml()
{
    LimitesXml l;
    l.profundidade = 8;
    l.atributos = 256;            // a ROW's fields, PARAMS
    l.bytesMarca = 1 << 20;       // a ROW's texts; PARAMS's letter per item
    l.bytesTexto = 64 << 10;      // only blanks between the elements
    l.elementos = MaximoItens + 1024;
    return l;
}

bool criarPasta(const QString &pasta)
{
    const QString absoluta = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    if (QFileInfo(absoluta).isDir())
        return true;
    // Parents come first because mkdir makes a single level: with only /a present, /a/b/c makes
    // /a/b and then /a/b/c, each for the owner alone. Folders that already exist keep their
    // permissions. The root is its own parent, which ends the recursion.
    const QString mae = QFileInfo(absoluta).absolutePath();
    if (mae != absoluta && !criarPasta(mae))
        return false;
    // mkdir also fails when the folder appeared after the check above, so a folder that is there
    // by now counts as success.
    return QDir().mkdir(absoluta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
           || QFileInfo(absoluta).isDir();
}

bool abrirSoDono(QSaveFile &f)
{
    // Permissions are narrowed between opening and the first write, so no content is written while
    // others could still open the file.
    return f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void gravar(const ListaLote &lista, const QString &caminho, const QMap<QString, QString> &parametros)
{
    const QString pastaArquivo = QFileInfo(caminho).absolutePath();
    if (!criarPasta(pastaArquivo))
        throw EArquivoLista(QStringLiteral("Não foi possível criar a pasta %1").arg(pastaArquivo));
    // The text goes to a temporary file that takes the final name at commit; a throw before that
    // leaves the previous list intact.
    QSaveFile f(caminho);
    if (!abrirSoDono(f))
        throw EArquivoLista(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
    f.write("<?xml version=\"1.0\" standalone=\"yes\"?>\n");
    QXmlStreamWriter x(&f);
    x.writeStartElement(QStringLiteral("DATAPACKET"));
    x.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    x.writeStartElement(QStringLiteral("METADATA"));
    x.writeStartElement(QStringLiteral("FIELDS"));
    for (const DefinicaoCampo &d : campos()) {
        x.writeEmptyElement(QStringLiteral("FIELD"));
        x.writeAttribute(QStringLiteral("attrname"), QString::fromLatin1(d.nome));
        x.writeAttribute(QStringLiteral("fieldtype"), QString::fromLatin1(tipoArquivo(d.tipo)));
        if (d.tipo == Tipo::Texto)
            x.writeAttribute(QStringLiteral("WIDTH"), QString::number(d.tamanho));
    }
    x.writeEndElement(); // FIELDS
    x.writeEmptyElement(QStringLiteral("PARAMS"));
    // Each key becomes an attribute name, so it must be a valid XML name.
    for (auto i = parametros.cbegin(); i != parametros.cend(); ++i)
        x.writeAttribute(i.key(), i.value());
    x.writeEndElement(); // METADATA
    x.writeStartElement(QStringLiteral("ROWDATA"));
    for (const ListaLote::Item &item : lista.itens()) {
        x.writeEmptyElement(QStringLiteral("ROW"));
        for (int c = 0; c < NumeroCampos; ++c) {
            const QVariant &v = item[static_cast<size_t>(c)];
            // A null field gets no attribute, and `ler` then leaves that position of the item as
            // it was constructed.
            if (!v.isNull())
                x.writeAttribute(nome(static_cast<Campo>(c)), textoArquivo(campos()[static_cast<size_t>(c)].tipo, v));
        }
    }
    x.writeEndElement(); // ROWDATA
    x.writeEndElement(); // DATAPACKET
    f.write("\n");
    // After a writer error commit is not reached, and the QSaveFile discards its temporary file on
    // destruction.
    if (x.hasError() || !f.commit())
        throw EArquivoLista(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
}

QMap<QString, QString> ler(ListaLote &lista, const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EArquivoLista(QStringLiteral("Não foi possível abrir %1: %2").arg(caminho, f.errorString()));
    const QString foraDosLimites = verificarArquivoXml(caminho, limitesXml(), MaximoBytes);
    if (!foraDosLimites.isEmpty())
        naoELista(caminho, foraDosLimites);
    QXmlStreamReader x(&f);
    if (!x.readNextStartElement() || x.name() != QLatin1String("DATAPACKET"))
        naoELista(caminho, x.hasError() ? x.errorString() : QStringLiteral("falta o elemento DATAPACKET"));

    // The fields the file declares, by position of ours (-1: a field this list has not).
    std::vector<int> declarados;
    bool temCampos = false, temLinhas = false;
    QMap<QString, QString> parametros;
    std::vector<ListaLote::Item> itens;
    // readNextStartElement returns false at the parent's end tag, so each branch must consume its
    // element whole, even an empty one, or the nested loops would lose their level. It also
    // returns false on malformed XML.
    while (x.readNextStartElement()) {
        if (x.name() == QLatin1String("METADATA")) {
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("FIELDS")) {
                    temCampos = true;
                    while (x.readNextStartElement()) {
                        if (x.name() != QLatin1String("FIELD"))
                            naoELista(caminho, QStringLiteral("elemento %1 em FIELDS").arg(x.name()));
                        const QString n = x.attributes().value(QLatin1String("attrname")).toString();
                        const QString t = x.attributes().value(QLatin1String("fieldtype")).toString();
                        const int i = indice(n);
                        // A known field declared with another type refuses the file, such as an
                        // integer field marked "r8". An unknown one passes with any type, and
                        // testing `i` first keeps -1 from indexing `campos()`.
                        if (i >= 0 && t != QLatin1String(tipoArquivo(campos()[static_cast<size_t>(i)].tipo)))
                            naoELista(caminho, QStringLiteral("o campo %1 é do tipo %2").arg(n, t));
                        declarados.push_back(i);
                        x.skipCurrentElement();
                    }
                } else if (x.name() == QLatin1String("PARAMS")) {
                    for (const QXmlStreamAttribute &a : x.attributes())
                        parametros.insert(a.name().toString(), a.value().toString());
                    x.skipCurrentElement();
                } else {
                    x.skipCurrentElement();
                }
            }
        } else if (x.name() == QLatin1String("ROWDATA")) {
            temLinhas = true;
            while (x.readNextStartElement()) {
                if (x.name() != QLatin1String("ROW"))
                    naoELista(caminho, QStringLiteral("elemento %1 em ROWDATA").arg(x.name()));
                // Tested before the row is added: exactly MaximoItens rows are accepted and the
                // next one is refused.
                if (itens.size() == size_t(MaximoItens))
                    naoELista(caminho, QStringLiteral("a lista tem mais de %1 itens").arg(MaximoItens));
                ListaLote::Item item(NumeroCampos);
                for (const QXmlStreamAttribute &a : x.attributes()) {
                    const int i = indice(a.name().toString());
                    if (i < 0)
                        continue; // RowState and fields this list does not have
                    try {
                        // One value that does not convert refuses the whole file, with the
                        // conversion's message placed after the file's path.
                        item[static_cast<size_t>(i)] = ListaLote::converter(static_cast<Campo>(i), a.value().toString());
                    } catch (const EConvertError &e) {
                        naoELista(caminho, e.mensagem());
                    }
                }
                itens.push_back(std::move(item));
                x.skipCurrentElement();
            }
        } else {
            x.skipCurrentElement();
        }
    }
    // Must come before the list is replaced: a file cut short ends the loops just as a complete
    // one does, and its first rows would pass for the whole list.
    if (x.hasError())
        naoELista(caminho, x.errorString());
    if (!temCampos || !temLinhas)
        naoELista(caminho, QStringLiteral("faltam FIELDS ou ROWDATA"));
    // Positions {-1, 4} pass and {-1, -1} do not; an empty FIELDS is refused too, since none_of is
    // true for an empty range. An empty ROWDATA is accepted as a list without items.
    if (std::none_of(declarados.begin(), declarados.end(), [](int i) { return i >= 0; }))
        naoELista(caminho, QStringLiteral("nenhum campo da lista"));
    // The first change to the caller's list: every refusal above leaves it as it was.
    lista.substituir(std::move(itens));
    return parametros;
}

} // namespace ArquivoLista
