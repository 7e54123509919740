#pragma once
// Reads cell values of a workbook: Office Open XML (.xlsx) through libzip and a streamed
// XML parse, or the binary BIFF8 format (.xls) through FreeXL. The format is told by the
// file's first bytes, never by its name.
//
// Call order: open the file (the constructor), select a sheet by its number counted from 1,
// then read cells by address. Reading is built for walking a sheet downwards: an .xlsx sheet
// is streamed and only the row being read is held, so asking for rows in increasing order
// (any cells of a row, in any order, any number of times) reads the sheet once; asking for
// a row above the ones already passed starts the sheet's stream again. An .xls (at most
// 65536 rows) is read whole at open, by FreeXL in a child process, and holds its values.
//
// Values: a number cell, a boolean (1 or 0) and a formula with a numeric result give a
// number; a shared or inline string (rich-text runs joined), a formula with a text result
// and an error value ("#N/A") give a text; a cell without a value is empty.
//
// Every failure — not a workbook, a damaged zip or XML, a missing sheet, a file past the
// limits below — is an EPlanilhaError with a message for the user.
#include <QString>
#include <memory>

struct CelulaPlanilha {
    enum class Tipo { Vazia, Numero, Texto };
    Tipo tipo = Tipo::Vazia;
    double numero = 0;
    QString texto;

    bool vazia() const { return tipo == Tipo::Vazia; }
    static CelulaPlanilha deNumero(double v) { return {Tipo::Numero, v, {}}; }
    static CelulaPlanilha deTexto(QString t) { return {Tipo::Texto, 0, std::move(t)}; }
};

// Bounds on what a workbook may make the reader do, so a hostile file (a zip bomb, deeply
// nested XML, huge texts) ends in an error instead of unbounded time or memory.
struct LimitesPlanilha {
    qint64 bytesPlanilha = 512LL << 20;       // uncompressed XML of one sheet, streamed
    qint64 bytesTextos = 64LL << 20;          // uncompressed shared-strings part, held
    qint64 bytesEstrutura = 4LL << 20;        // workbook, relationships
    int profundidadeXml = 64;                 // nesting of XML elements
    int atributosXml = 256;                   // attributes of one XML element
    qint64 bytesTrechoXml = 4LL << 20;        // XML read without one token ending (held whole)
    int caracteresCelula = 32767;             // the longest text a cell may hold
    qint64 caracteresLinha = 4LL << 20;       // texts held for the row being read
    qint64 bytesArquivoXls = 64LL << 20;      // a binary workbook is read whole by FreeXL
    qint64 celulasXls = 1LL << 22;            // cells its sheets' dimensions may claim, all sheets
    qint64 bytesValoresXls = 256LL << 20;     // the values of a binary workbook, held
};

class WorkbookReader {
public:
    explicit WorkbookReader(const QString &caminho, const LimitesPlanilha &limites = {});
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader &) = delete;
    WorkbookReader &operator=(const WorkbookReader &) = delete;

    enum class Formato { Xlsx, Xls };
    Formato formato() const;

    // Worksheets in the workbook's order (chart sheets are not counted).
    int quantidadePlanilhas() const;
    // Selects the sheet numbered from 1; a number outside 1..quantidadePlanilhas() throws.
    void selecionarPlanilha(int numero);
    int planilhaSelecionada() const { return planilha_; }

    // Rows of the selected sheet: the number of its last row (0 for an empty sheet), from the
    // sheet's recorded dimension when it has one, otherwise by one pass over the sheet.
    int linhasNaPlanilha();

    // The cell at an address such as "K12" (letters then row number, no '$'), or at a row and
    // column counted from 1. A cell outside the sheet's contents is empty.
    CelulaPlanilha celula(const QString &endereco);
    CelulaPlanilha celula(int linha, int coluna);

    // "K12" -> row 12, column 11. False for anything that is not such an address.
    static bool lerEndereco(const QString &endereco, int &linha, int &coluna);

    class Fonte;

private:
    std::unique_ptr<Fonte> fonte_;
    int planilha_ = 0;
};
