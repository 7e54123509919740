// The .xlsx side of WorkbookReader: the zip package through libzip, every XML part streamed
// through QXmlStreamReader in chunks, with the bytes read from each part counted against a
// limit (the sizes a zip declares are not trusted).
#include "common/erros.h"
#include "common/verificadorxml.h"
#include "common/workbookfonte.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <vector>

namespace {

// Marked noreturn because callers lean on it: in valorCelula the boolean case ends in this call
// with no break, and control must not run on into the numeric case.
[[noreturn]] void falhar(const QString &mensagem) { throw EPlanilhaError(mensagem); }

QString danificada(const QString &detalhe)
{
    return QStringLiteral("A planilha está danificada: %1").arg(detalhe);
}

// Owns the open archive. A ParteXml holds a file opened inside it, so the Zip has to outlive the
// parts read from it. Copying is disabled because two owners would discard the same handle.
class Zip {
public:
    explicit Zip(const QString &caminho)
    {
        int erro = 0;
        zip_ = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
        if (!zip_) {
            // There is no zip_t to ask for a message when the open fails, so the text is built
            // from the bare error code. It is copied into a QString before zip_error_fini releases
            // the buffer behind it.
            zip_error_t ze;
            zip_error_init_with_code(&ze, erro);
            const QString texto = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            falhar(danificada(QStringLiteral("o arquivo compactado não pode ser lido (%1).").arg(texto)));
        }
    }
    // The archive is opened read-only and there is nothing to write back, so it is discarded
    // rather than closed. A constructor that throws does not reach this destructor, so zip_ is not
    // null here.
    ~Zip() { zip_discard(zip_); }
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;

    bool contem(const QString &nome) const
    {
        // Case counts in the match, since ZIP_FL_NOCASE is not passed. A negative index means the
        // name is absent.
        return zip_name_locate(zip_, nome.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
    }
    zip_t *zip() const { return zip_; }

private:
    zip_t *zip_ = nullptr;
};

// One XML part of the package, read token by token. Fed from the zip in small chunks, so
// memory stays flat whatever the part's size; nesting and bytes read are bounded.
class ParteXml {
public:
    // Opens the part without parsing anything; the first proximo() call reads the first chunk. If
    // the open fails the constructor throws, so the destructor has no null file to close.
    ParteXml(const Zip &zip, const QString &nome, qint64 limiteBytes, const LimitesPlanilha &limites)
        : nome_(nome), limite_(limiteBytes), limiteTrecho_(limites.bytesTrechoXml),
          profundidadeMaxima_(limites.profundidadeXml), verificador_(limitesXml(limites))
    {
        arquivo_ = zip_fopen(zip.zip(), nome.toUtf8().constData(), ZIP_FL_ENC_GUESS);
        if (!arquivo_)
            falhar(danificada(QStringLiteral("a parte %1 não pode ser aberta (%2).")
                                  .arg(nome, QString::fromUtf8(zip_strerror(zip.zip())))));
    }
    ~ParteXml() { zip_fclose(arquivo_); }
    ParteXml(const ParteXml &) = delete;
    ParteXml &operator=(const ParteXml &) = delete;

    // Returns the next token, feeding the reader whenever it runs dry. Running out of data is a
    // recoverable error in QXmlStreamReader: after addData the next readNext resumes where it
    // stopped. Once fim_ is set, the same error means the part was cut short, and it is reported
    // like other malformed XML. Callers therefore see valid tokens or an exception, not Invalid.
    QXmlStreamReader::TokenType proximo()
    {
        for (;;) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::Invalid) {
                if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError && !fim_) {
                    alimentar();
                    continue;
                }
                falhar(danificada(QStringLiteral("XML inválido em %1, linha %2: %3")
                                      .arg(nome_)
                                      .arg(xml_.lineNumber())
                                      .arg(xml_.errorString())));
            }
            // The depth is updated before the token is returned: the root's StartElement is seen
            // at depth 1 and its EndElement at depth 0. The loops that compare depths in this file
            // depend on that.
            if (token == QXmlStreamReader::StartElement && ++profundidade_ > profundidadeMaxima_)
                falhar(danificada(QStringLiteral("elementos XML aninhados além de %1 níveis em %2.")
                                      .arg(profundidadeMaxima_)
                                      .arg(nome_)));
            if (token == QXmlStreamReader::EndElement)
                --profundidade_;
            // A complete token came out, so the count of bytes fed without one starts again.
            semToken_ = 0;
            return token;
        }
    }

    // Gives access to the current token's name, attributes and text. Advance through proximo(),
    // not through this reader, or the depth and the byte counts stop matching the position.
    QXmlStreamReader &xml() { return xml_; }
    int profundidade() const { return profundidade_; }
    const QString &nome() const { return nome_; }

private:
    void alimentar()
    {
        char bloco[64 * 1024];
        const zip_int64_t n = zip_fread(arquivo_, bloco, sizeof bloco);
        if (n < 0)
            falhar(danificada(QStringLiteral("dados compactados de %1 inválidos (%2).")
                                  .arg(nome_, QString::fromUtf8(zip_file_strerror(arquivo_)))));
        if (n == 0) {
            // Not an error yet: proximo() tries the reader once more, and that attempt decides
            // whether the document was complete.
            fim_ = true;
            return;
        }
        lidos_ += n;
        // The XML reader keeps an unfinished token whole: one that never ends (megabytes of
        // blanks, a text or an attribute without end) would hold the part in memory.
        semToken_ += n;
        // The count moves in whole chunks. With a limit of 1 MiB and full 64 KiB chunks, sixteen
        // chunks without a token make exactly 1,048,576 bytes and pass; the seventeenth fails.
        if (semToken_ > limiteTrecho_)
            falhar(QStringLiteral("A planilha é grande demais: um trecho do XML de %1 passa de %2 MB sem terminar.")
                       .arg(nome_)
                       .arg(double(limiteTrecho_) / (1024 * 1024), 0, 'g', 3));
        // Counts decompressed bytes actually read, and is tested before the chunk reaches the XML
        // reader.
        if (lidos_ > limite_)
            falhar(QStringLiteral("A planilha é grande demais: a parte %1 passa de %2 MB descompactada.")
                       .arg(nome_)
                       .arg(limite_ / (1024 * 1024)));
        const QString foraDosLimites = verificador_.verificar(bloco, n);
        if (!foraDosLimites.isEmpty())
            falhar(danificada(QStringLiteral("%1 em %2.").arg(foraDosLimites, nome_)));
        // The QByteArray constructor copies the bytes, which is required because bloco lives on
        // this call's stack.
        xml_.addData(QByteArray(bloco, int(n)));
    }

    // Tags and texts are bounded by the token check above; the attributes of an element
    // and the nesting are checked before the XML reader sees them.
    static LimitesXml limitesXml(const LimitesPlanilha &limites)
    {
        LimitesXml l;
        l.profundidade = limites.profundidadeXml;
        l.atributos = limites.atributosXml;
        l.bytesMarca = l.bytesTexto = std::numeric_limits<qint64>::max();
        return l;
    }

    QString nome_;
    qint64 limite_;
    qint64 limiteTrecho_;
    int profundidadeMaxima_;
    VerificadorXml verificador_;
    zip_file_t *arquivo_ = nullptr;
    QXmlStreamReader xml_;
    qint64 lidos_ = 0;
    qint64 semToken_ = 0;
    bool fim_ = false;
    int profundidade_ = 0;
};

// Joins a relationship target to the folder of the part that names it ("/x" is from the root).
QString resolverAlvo(const QString &pastaBase, const QString &alvo)
{
    // Decoding comes before the split, so an encoded slash or dot is treated like a plain one.
    // With base "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // "../docProps/app.xml" gives "docProps/app.xml", and "/xl/styles.xml" gives "xl/styles.xml".
    const QString decodificado = QUrl::fromPercentEncoding(alvo.toUtf8());
    const QString junto = decodificado.startsWith(QLatin1Char('/')) ? decodificado.mid(1) : pastaBase + decodificado;
    QStringList partes;
    for (const QString &p : junto.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            // A ".." at the root has nothing to remove and is dropped, so the result stays a name
            // relative to the package root.
            if (!partes.isEmpty())
                partes.removeLast();
            continue;
        }
        partes << p;
    }
    return partes.join(QLatin1Char('/'));
}

// Keeps the trailing slash so that callers can simply append a name: "xl/workbook.xml" gives
// "xl/", and a part at the root gives an empty string.
QString pastaDe(const QString &parte)
{
    const auto barra = parte.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : parte.left(barra + 1);
}

struct Relacao {
    QString tipo;
    QString alvo; // resolved part name
};

// The relationships of a part (<folder>/_rels/<name>.rels), by id. A missing file has none.
QHash<QString, Relacao> lerRelacoes(const Zip &zip, const QString &parte, const LimitesPlanilha &limites)
{
    const QString pasta = pastaDe(parte);
    // For "xl/workbook.xml" this makes "xl/_rels/workbook.xml.rels". An empty part name stands for
    // the package itself and makes "_rels/.rels".
    const QString arquivo = pasta + QStringLiteral("_rels/") + parte.mid(pasta.size()) + QStringLiteral(".rels");
    QHash<QString, Relacao> relacoes;
    if (!zip.contem(arquivo))
        return relacoes;
    ParteXml xml(zip, arquivo, limites.bytesEstrutura, limites);
    for (auto t = xml.proximo(); t != QXmlStreamReader::EndDocument; t = xml.proximo()) {
        if (t != QXmlStreamReader::StartElement || xml.xml().name() != u"Relationship")
            continue;
        const auto atributos = xml.xml().attributes();
        // External targets point outside the package, so they must not be resolved to a part name.
        if (atributos.value(QLatin1String("TargetMode")) == u"External")
            continue;
        // A repeated Id replaces the earlier entry. The hash has no defined order, so callers
        // cannot rely on the order of the relationships in the file.
        relacoes.insert(atributos.value(QLatin1String("Id")).toString(),
                        {atributos.value(QLatin1String("Type")).toString(),
                         resolverAlvo(pasta, atributos.value(QLatin1String("Target")).toString())});
    }
    return relacoes;
}

// Compares just the end of the type URI, because the Transitional and Strict variants of the
// format use different prefixes before the same final segment.
bool ehTipo(const QString &tipo, QLatin1String sufixo) { return tipo.endsWith(sufixo); }

// The shared-strings table, held as one text with the start of each entry: an entry is a
// few bytes of bookkeeping however small, so the table's memory stays in proportion to
// the part's bounded size.
class TextosCompartilhados {
public:
    // There is one more offset than there are entries, the last being the end of the text. The
    // entries "ab", "" and "cde" give the offsets 0, 2, 2, 5, so the count is 3 and entry 2 is the
    // three characters from position 2.
    qsizetype quantidade() const { return qsizetype(inicios_.size()) - 1; }
    // Does no range check: i must be from 0 to quantidade() - 1, which valorCelula verifies before
    // calling.
    QString texto(qsizetype i) const { return textos_.mid(inicios_[i], inicios_[i + 1] - inicios_[i]); }

    // Appends to the table, so it is meant to run once per object. The <t> pieces of a rich-text
    // entry are joined in order, and an <si> without text still records an offset, because cells
    // refer to entries by position.
    void ler(const Zip &zip, const QString &parte, const LimitesPlanilha &limites)
    {
        ParteXml xml(zip, parte, limites.bytesTextos, limites);
        // Depth of the <si> being read (0 outside one), of a <t> that belongs to its text,
        // and of a phonetic run whose <t> is not part of the text.
        int siProf = 0, tProf = 0, rPhProf = 0;
        qsizetype inicio = 0;
        for (auto t = xml.proximo(); t != QXmlStreamReader::EndDocument; t = xml.proximo()) {
            const int prof = xml.profundidade();
            if (t == QXmlStreamReader::StartElement) {
                const auto nome = xml.xml().name();
                if (siProf == 0 && nome == u"si") {
                    siProf = prof;
                    inicio = textos_.size();
                } else if (siProf && !rPhProf && nome == u"rPh") {
                    rPhProf = prof;
                } else if (siProf && !rPhProf && nome == u"t" && !tProf) {
                    tProf = prof;
                }
            } else if (t == QXmlStreamReader::Characters) {
                if (tProf) {
                    textos_ += xml.xml().text();
                    // Measured from the start of the entry, so the limit covers all of its runs
                    // together, in UTF-16 units.
                    if (textos_.size() - inicio > limites.caracteresCelula)
                        falhar(QStringLiteral("A planilha tem um texto com mais de %1 caracteres.")
                                   .arg(limites.caracteresCelula));
                }
            } else if (t == QXmlStreamReader::EndElement) {
                // EndElement arrives after the depth has dropped by one.
                if (prof + 1 == tProf)
                    tProf = 0;
                else if (prof + 1 == rPhProf)
                    rPhProf = 0;
                else if (prof + 1 == siProf) {
                    siProf = 0;
                    // Offsets are stored in 32 bits; a longer text would wrap them and make
                    // entries point at the wrong place.
                    if (textos_.size() > std::numeric_limits<quint32>::max())
                        falhar(QStringLiteral("A planilha tem textos demais."));
                    inicios_.push_back(quint32(textos_.size()));
                }
            }
        }
        // Gives back the spare capacity left by repeated appending, since the table stays in
        // memory as long as the workbook is open.
        textos_.squeeze();
    }

private:
    QString textos_;
    // The initial 0 is the start of the first entry; without it quantidade() would be -1 for an
    // empty table.
    std::vector<quint32> inicios_{0};
};

enum class TipoCelula { Numero, Compartilhado, EmLinha, Formula, Booleano, Erro, Data };

// Maps the t attribute of a cell. A missing attribute means a number, the format's default. An
// unknown type returns false and leaves tipo unset, so the caller must not use it then.
bool lerTipoCelula(QStringView t, TipoCelula &tipo)
{
    if (t.isEmpty() || t == u"n")
        tipo = TipoCelula::Numero;
    else if (t == u"s")
        tipo = TipoCelula::Compartilhado;
    else if (t == u"inlineStr")
        tipo = TipoCelula::EmLinha;
    else if (t == u"str")
        tipo = TipoCelula::Formula;
    else if (t == u"b")
        tipo = TipoCelula::Booleano;
    else if (t == u"e")
        tipo = TipoCelula::Erro;
    else if (t == u"d")
        tipo = TipoCelula::Data;
    else
        return false;
    return true;
}

// Letters of a cell reference ("K12" -> 11); 0 when it does not start with column letters.
int colunaDaReferencia(QStringView ref)
{
    int coluna = 0;
    for (const QChar ch : ref) {
        // Base 26 with digits from 1 to 26: "AA" is 1 * 26 + 1 = 27.
        const char16_t u = ch.unicode();
        if (u >= 'A' && u <= 'Z')
            coluna = coluna * 26 + (u - 'A' + 1);
        else if (u >= 'a' && u <= 'z')
            coluna = coluna * 26 + (u - 'a' + 1);
        else
            break;
        // Stopping at the first value past the limit keeps a long run of letters from overflowing
        // the int, and the value returned still fails the caller's range check.
        if (coluna > kMaxColunaPlanilha)
            return kMaxColunaPlanilha + 1;
    }
    return coluna;
}

// Skips the letters and reads the rest as the row: "K12" gives 12. A reference with no number, or
// with other characters after it, gives 0.
int linhaDaReferencia(QStringView ref)
{
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    bool ok = false;
    const int linha = ref.mid(i).toInt(&ok);
    return ok ? linha : 0;
}

QString nomeCelula(int linha, int coluna)
{
    QString letras;
    // The c - 1 is there because the letters have no zero digit. For column 28, 27 % 26 = 1 gives
    // B and c becomes 1, which gives A, so the name is "AB".
    for (int c = coluna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(linha);
}

// Walks one sheet's <sheetData> row by row, holding only the row last read.
class CursorPlanilha {
public:
    // Leaves the reader just after the <sheetData> start tag, which is where proximaLinha() takes
    // over. The texts and limits are held by reference and must outlive the cursor.
    CursorPlanilha(const Zip &zip, const QString &parte, const TextosCompartilhados &textos,
                   const LimitesPlanilha &limites)
        : xml_(zip, parte, limites.bytesPlanilha, limites), textos_(textos), limites_(limites)
    {
        // Up to the rows: the recorded dimension comes before them. A part that is no
        // worksheet (a relationship pointing at the wrong part) is a damaged workbook, not
        // an empty sheet.
        for (auto t = xml_.proximo(); t != QXmlStreamReader::EndDocument; t = xml_.proximo()) {
            if (t != QXmlStreamReader::StartElement)
                continue;
            const auto nome = xml_.xml().name();
            if (xml_.profundidade() == 1) {
                if (nome != u"worksheet")
                    falhar(danificada(QStringLiteral("a parte %1 não é uma planilha.").arg(parte)));
            } else if (nome == u"dimension") {
                const auto ref = xml_.xml().attributes().value(QLatin1String("ref"));
                // For "A1:K200" the part after the colon is "K200", so 200 rows. With no colon
                // lastIndexOf gives -1 and the whole reference is used. A missing or unreadable
                // one leaves 0, which linhasNaPlanilha() takes as unknown.
                const auto doisPontos = ref.lastIndexOf(u':');
                linhasDimensao_ = std::clamp(linhaDaReferencia(ref.mid(doisPontos + 1)), 0, kMaxLinhaPlanilha);
            } else if (nome == u"sheetData") {
                profDados_ = xml_.profundidade();
                return;
            }
        }
        falhar(danificada(QStringLiteral("a parte %1 está sem os dados das linhas.").arg(parte)));
    }

    int linhasDimensao() const { return linhasDimensao_; }
    int linha() const { return linha_; }
    const QHash<int, CelulaPlanilha> &celulas() const { return celulas_; }

    // Reads the next <row>. False at the end of the sheet, keeping the row last read.
    bool proximaLinha()
    {
        while (!fim_) {
            // The end tag of <sheetData> arrives with the depth already below profDados_, which
            // ends the sheet; whatever follows it in the part is not read. Rows are accepted only
            // as direct children, at profDados_ + 1.
            const auto t = xml_.proximo();
            if (t == QXmlStreamReader::EndDocument
                || (t == QXmlStreamReader::EndElement && xml_.profundidade() < profDados_)) {
                fim_ = true;
                break;
            }
            if (t == QXmlStreamReader::StartElement && xml_.profundidade() == profDados_ + 1
                && xml_.xml().name() == u"row") {
                lerLinha();
                return true;
            }
        }
        return false;
    }

private:
    void lerLinha()
    {
        const auto r = xml_.xml().attributes().value(QLatin1String("r"));
        // A row without a number follows the one before it, the first being row 1.
        int numero = linha_ + 1;
        if (!r.isEmpty()) {
            bool ok = false;
            numero = r.toInt(&ok);
            if (!ok)
                falhar(danificada(QStringLiteral("número de linha inválido \"%1\".").arg(r)));
        }
        // Rows must strictly ascend. FonteXlsx::celula() depends on it to conclude that a row it
        // has passed over is empty. As linha_ starts at 0, this also refuses zero, negative and
        // repeated numbers.
        if (numero <= linha_ || numero > kMaxLinhaPlanilha)
            falhar(danificada(QStringLiteral("linha %1 fora de ordem ou fora da planilha.").arg(numero)));
        linha_ = numero;
        celulas_.clear();
        caracteresLinha_ = 0;
        const int profLinha = xml_.profundidade();
        int coluna = 0;
        // No test for the end of the document is needed: a part that ends inside a row makes
        // proximo() throw.
        for (;;) {
            const auto t = xml_.proximo();
            if (t == QXmlStreamReader::EndElement && xml_.profundidade() < profLinha)
                return;
            if (t == QXmlStreamReader::StartElement && xml_.profundidade() == profLinha + 1
                && xml_.xml().name() == u"c")
                coluna = lerCelula(coluna);
        }
    }

    // Reads one <c>; returns its column. A cell without an address follows the one before.
    int lerCelula(int colunaAnterior)
    {
        const auto atributos = xml_.xml().attributes();
        const auto ref = atributos.value(QLatin1String("r"));
        // Just the letters of the address are used; the row is the one that lerLinha()
        // established. After a cell in column 3, one without an address lands in column 4.
        int coluna = ref.isEmpty() ? colunaAnterior + 1 : colunaDaReferencia(ref);
        if (coluna < 1 || coluna > kMaxColunaPlanilha)
            falhar(danificada(QStringLiteral("referência de célula inválida \"%1\" na linha %2.")
                                  .arg(ref.isEmpty() ? nomeCelula(linha_, coluna) : ref.toString())
                                  .arg(linha_)));
        TipoCelula tipo;
        if (!lerTipoCelula(atributos.value(QLatin1String("t")), tipo))
            falhar(danificada(QStringLiteral("tipo de célula desconhecido \"%1\" em %2.")
                                  .arg(atributos.value(QLatin1String("t")), nomeCelula(linha_, coluna))));

        // <v> holds the value (or a formula's cached value); <is> an inline string, whose
        // text is its <t>, or the <t> of each rich-text run <r>; phonetic runs do not count.
        const int profCelula = xml_.profundidade();
        QString valor, emLinha;
        bool temValor = false, temEmLinha = false;
        // Where character data goes at the moment. While it is null, text is dropped, which is how
        // the formula source in <f> and the blanks between elements are skipped.
        QString *destino = nullptr;
        // Depths of the open target, <is> and phonetic run, with 0 meaning none. Zero cannot match
        // an end tag by accident, since prof + 1 is at least 1.
        int profDestino = 0, profEmLinha = 0, profIgnorar = 0;
        for (;;) {
            const auto t = xml_.proximo();
            const int prof = xml_.profundidade();
            if (t == QXmlStreamReader::EndElement) {
                if (prof < profCelula)
                    break;
                if (prof + 1 == profDestino)
                    destino = nullptr, profDestino = 0;
                else if (prof + 1 == profIgnorar)
                    profIgnorar = 0;
                else if (prof + 1 == profEmLinha)
                    profEmLinha = 0;
            } else if (t == QXmlStreamReader::StartElement && !profIgnorar && !destino) {
                const auto nome = xml_.xml().name();
                if (prof == profCelula + 1 && nome == u"v") {
                    destino = &valor, profDestino = prof, temValor = true;
                } else if (prof == profCelula + 1 && nome == u"is") {
                    profEmLinha = prof, temEmLinha = true;
                } else if (profEmLinha && nome == u"rPh") {
                    profIgnorar = prof;
                } else if (profEmLinha && nome == u"t"
                           && (prof == profEmLinha + 1 || prof == profEmLinha + 2)) {
                    destino = &emLinha, profDestino = prof;
                }
            } else if (t == QXmlStreamReader::Characters && destino) {
                *destino += xml_.xml().text();
                // Checked as each piece arrives, because the reader may deliver one text in
                // several tokens.
                if (destino->size() > limites_.caracteresCelula)
                    falhar(QStringLiteral("A célula %1 tem um texto com mais de %2 caracteres.")
                               .arg(nomeCelula(linha_, coluna))
                               .arg(limites_.caracteresCelula));
            }
        }

        CelulaPlanilha celula = valorCelula(tipo, temValor, valor, temEmLinha, emLinha, coluna);
        if (celula.tipo == CelulaPlanilha::Tipo::Texto) {
            // Many cells can point at the same shared string and each counts in full here, so the
            // size of the part alone does not bound the text held for a row.
            caracteresLinha_ += celula.texto.size();
            if (caracteresLinha_ > limites_.caracteresLinha)
                falhar(QStringLiteral("A linha %1 da planilha tem textos demais.").arg(linha_));
        }
        // Empty cells are not stored; a lookup of an absent column yields a default cell instead.
        if (!celula.vazia())
            celulas_.insert(coluna, std::move(celula));
        return coluna;
    }

    // Turns the raw strings of a cell into its value. An inline string prefers <is> and falls back
    // to <v>; for the other types a missing <v>, such as a formula with no cached result, gives an
    // empty cell.
    CelulaPlanilha valorCelula(TipoCelula tipo, bool temValor, const QString &valor, bool temEmLinha,
                               const QString &emLinha, int coluna) const
    {
        if (tipo == TipoCelula::EmLinha)
            return temEmLinha ? CelulaPlanilha::deTexto(emLinha)
                   : temValor ? CelulaPlanilha::deTexto(valor)
                              : CelulaPlanilha{};
        if (!temValor)
            return {};
        // The trimmed copy is for parsing. Text results at the end use valor itself, so their
        // leading and trailing blanks survive.
        const QString v = valor.trimmed();
        switch (tipo) {
        case TipoCelula::Compartilhado: {
            if (v.isEmpty())
                return {};
            bool ok = false;
            const qlonglong i = v.toLongLong(&ok);
            // The index counts from 0, so a table of 3 entries accepts 0 to 2. With no
            // shared-strings part the table is empty and any index is refused.
            if (!ok || i < 0 || i >= textos_.quantidade())
                falhar(danificada(QStringLiteral("a célula %1 aponta o texto compartilhado %2, e a tabela tem %3.")
                                      .arg(nomeCelula(linha_, coluna), v)
                                      .arg(textos_.quantidade())));
            return CelulaPlanilha::deTexto(textos_.texto(i));
        }
        case TipoCelula::Booleano:
            if (v == u"1" || v == u"true")
                return CelulaPlanilha::deNumero(1);
            if (v == u"0" || v == u"false")
                return CelulaPlanilha::deNumero(0);
            falhar(danificada(QStringLiteral("valor lógico inválido \"%1\" em %2.").arg(v, nomeCelula(linha_, coluna))));
        case TipoCelula::Numero: {
            if (v.isEmpty())
                return {};
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                falhar(danificada(QStringLiteral("número inválido \"%1\" em %2.").arg(v, nomeCelula(linha_, coluna))));
            return CelulaPlanilha::deNumero(d);
        }
        // Formula strings, error codes and dates written as text are kept as they appear in the
        // file. EmLinha has already returned above and is listed to keep the switch complete.
        case TipoCelula::Formula:
        case TipoCelula::Erro:
        case TipoCelula::Data:
        case TipoCelula::EmLinha:
            break;
        }
        return CelulaPlanilha::deTexto(valor);
    }

    ParteXml xml_;
    const TextosCompartilhados &textos_;
    const LimitesPlanilha &limites_;
    int linhasDimensao_ = 0;
    int profDados_ = 0;
    bool fim_ = false;
    int linha_ = 0;
    QHash<int, CelulaPlanilha> celulas_;
    qint64 caracteresLinha_ = 0;
};

class FonteXlsx : public WorkbookReader::Fonte {
public:
    // Loads everything but the rows: the workbook part, the sheet list and the shared strings. No
    // sheet is open afterwards, so selecionarPlanilha() must come before celula() and
    // linhasNaPlanilha().
    FonteXlsx(const QString &caminho, const LimitesPlanilha &limites) : zip_(caminho), limites_(limites)
    {
        // The package's root relationships name the workbook part.
        QString livro = QStringLiteral("xl/workbook.xml");
        for (const Relacao &r : lerRelacoes(zip_, QString(), limites_))
            if (ehTipo(r.tipo, QLatin1String("/officeDocument")))
                livro = r.alvo;
        if (!zip_.contem(livro))
            falhar(QStringLiteral("O arquivo %1 não é uma planilha do Excel: falta a pasta de trabalho.")
                       .arg(QFileInfo(caminho).fileName()));

        const auto relacoes = lerRelacoes(zip_, livro, limites_);
        lerPlanilhas(livro, relacoes);
        for (const Relacao &r : relacoes)
            if (ehTipo(r.tipo, QLatin1String("/sharedStrings"))) {
                textos_.ler(zip_, r.alvo, limites_);
                break;
            }
    }

    WorkbookReader::Formato formato() const override { return WorkbookReader::Formato::Xlsx; }
    int quantidadePlanilhas() const override { return int(partes_.size()); }

    void selecionarPlanilha(int numero) override
    {
        cursor_.reset();
        // Sheets are numbered from 1, and the caller must keep numero between 1 and
        // quantidadePlanilhas().
        parte_ = partes_[numero - 1];
        linhas_ = -1;
        reiniciar();
    }

    int linhasNaPlanilha() override
    {
        if (linhas_ < 0) {
            linhas_ = cursor_->linhasDimensao();
            // With no usable dimension the sheet is read through once by a separate cursor, so the
            // position of cursor_ is not disturbed. The result is the number of the last row, not
            // how many there are: rows 1, 2 and 9 give 9. It is kept in linhas_ until another
            // sheet is selected.
            if (linhas_ == 0) {
                CursorPlanilha contagem(zip_, parte_, textos_, limites_);
                while (contagem.proximaLinha())
                    ;
                linhas_ = contagem.linha();
            }
        }
        return linhas_;
    }

    // Cheap when rows are asked for in ascending order; going back past the previous row reopens
    // the part and reads from the top. With rows 3 and 7 in the file and 7 held, asking for 5
    // returns empty at once, while asking for 3 restarts.
    CelulaPlanilha celula(int linha, int coluna) override
    {
        if (linha != cursor_->linha()) {
            if (linha <= linhaAnterior_)
                reiniciar();
            // Rows between the one before the held row and the held row are known empty.
            while (!fim_ && cursor_->linha() < linha) {
                const int anterior = cursor_->linha();
                // At the end of the sheet the cursor keeps its last row, so linhaAnterior_ must
                // stay as it is. Later requests beyond that row return empty without reading
                // again.
                if (cursor_->proximaLinha())
                    linhaAnterior_ = anterior;
                else
                    fim_ = true;
            }
            if (linha != cursor_->linha())
                return {};
        }
        return cursor_->celulas().value(coluna);
    }

private:
    void lerPlanilhas(const QString &livro, const QHash<QString, Relacao> &relacoes)
    {
        ParteXml xml(zip_, livro, limites_.bytesEstrutura, limites_);
        for (auto t = xml.proximo(); t != QXmlStreamReader::EndDocument; t = xml.proximo()) {
            if (t != QXmlStreamReader::StartElement || xml.xml().name() != u"sheet")
                continue;
            QString id;
            for (const auto &a : xml.xml().attributes())
                if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    id = a.value().toString();
            const auto r = relacoes.constFind(id);
            if (r == relacoes.cend())
                falhar(danificada(QStringLiteral("a planilha \"%1\" não tem parte na pasta de trabalho.")
                                      .arg(xml.xml().attributes().value(QLatin1String("name")))));
            // Chart and dialog sheets are not worksheets and are not counted.
            if (!ehTipo(r->tipo, QLatin1String("/worksheet")))
                continue;
            if (!zip_.contem(r->alvo))
                falhar(danificada(QStringLiteral("falta a parte %1.").arg(r->alvo)));
            // Kept in the order of the <sheet> elements, which gives the numbers used by
            // selecionarPlanilha().
            partes_.push_back(r->alvo);
        }
    }

    void reiniciar()
    {
        // The old cursor goes first, so the part is not open twice with two parsers in memory.
        cursor_.reset();
        cursor_ = std::make_unique<CursorPlanilha>(zip_, parte_, textos_, limites_);
        linhaAnterior_ = 0;
        fim_ = false;
    }

    // Members are destroyed in reverse order, so cursor_ closes its part before zip_ discards the
    // archive. Keep zip_, limites_ and textos_ declared ahead of cursor_, which uses all three.
    Zip zip_;
    LimitesPlanilha limites_;
    TextosCompartilhados textos_;
    std::vector<QString> partes_;
    QString parte_;
    std::unique_ptr<CursorPlanilha> cursor_;
    // The row read before the one the cursor holds, or 0 after a restart. Rows strictly between
    // the two do not exist in the file.
    int linhaAnterior_ = 0;
    bool fim_ = false;
    int linhas_ = -1;
};

} // namespace

std::unique_ptr<WorkbookReader::Fonte> abrirXlsx(const QString &caminho, const LimitesPlanilha &limites)
{
    // A file that cannot be opened or is not a workbook surfaces as an exception from the
    // constructor, not as a null pointer.
    return std::make_unique<FonteXlsx>(caminho, limites);
}
