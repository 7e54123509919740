#pragma once
// A look at an XML document's bytes before the XML reader parses them, so a hostile file
// is refused in linear time and bounded memory: the reader checks every attribute of an
// element against those before it (quadratic in their number) and holds a tag, a text or
// an attribute value whole. The check counts, in one pass over the bytes: the nesting of
// elements, the attributes of each element, the bytes of each tag (its attributes and
// their values included), of each text, comment or CDATA run, and the elements of the
// document. A document type declaration is refused: none of the files read here has one,
// and its entities would be the reader's to expand.
//
// It follows tags, quotes, comments, CDATA sections and processing instructions only as
// far as bounding them needs; whether the document is well formed is the XML reader's to
// say. Fed in pieces of any size, it answers the same as for the whole.
#include <QString>
#include <atomic>

struct LimitesXml {
    int profundidade = 64;          // nesting of elements
    int atributos = 256;            // attributes of one element
    qint64 bytesMarca = 1 << 20;    // one tag with its attributes
    qint64 bytesTexto = 4LL << 20;  // one text, comment or CDATA run
    qint64 elementos = -1;          // elements in the document; below 0, no bound
};

class VerificadorXml {
public:
    explicit VerificadorXml(const LimitesXml &limites) : limites_(limites) {}

    // Goes over the next bytes. Empty while the document keeps within the bounds;
    // otherwise what passed which bound (and every later call says the same).
    QString verificar(const char *dados, qint64 tamanho);

    qint64 elementos() const { return elementos_; }

    // Summed over the process, for the fuzz targets' bound on time: the bytes checked, and
    // the comparisons the XML reader makes between the attributes of each element it is let
    // parse (n(n+1)/2 for n attributes), which must stay in proportion to the bytes.
    static qint64 bytesVerificados() { return bytesTotal_.load(); }
    static qint64 comparacoesAtributos() { return comparacoes_.load(); }

private:
    enum class Estado { Texto, Abertura, Marca, Aspas, Exclamacao, Comentario, CData, Instrucao };
    QString falhar(QString motivo);

    LimitesXml limites_;
    Estado estado_ = Estado::Texto;
    QString falha_;
    int profundidade_ = 0;
    int atributos_ = 0;
    qint64 bytes_ = 0; // of the tag or run being read
    qint64 elementos_ = 0;
    bool fechamento_ = false;
    char aspas_ = 0;
    char anterior_ = 0, anterior2_ = 0;
    QByteArray exclamacao_; // what follows "<!" until it says what it opens
    static std::atomic<qint64> bytesTotal_, comparacoes_;
};

// Checks a whole file in one pass of pieces; empty when it keeps within the bounds and
// `bytesArquivo`, otherwise what passed which bound or why the file could not be read.
QString verificarArquivoXml(const QString &caminho, const LimitesXml &limites, qint64 bytesArquivo);
