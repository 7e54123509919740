#pragma once
// The spreadsheet import of the batch window, without widgets: one worksheet of a workbook
// becomes the batch list, row by row, through the column mapping. Each data row names a
// product family by its reference code and a store; every product of the family whose
// price table the mapping takes part in becomes an item with the row's values.
//
// Call order: construct on the list, the window's query object and its dialogs; set the
// batch store, the percentage and the minimum-price option; importar(file). It opens the
// workbook and selects the mapping's sheet first (a failure there leaves the list as it
// was), then empties the list and walks the rows from Cabecalho + 1 until the first row
// whose code cell is blank, that row included. A code without products, or beyond the
// range of the code column, shows "Código <n> não encontrado" and the walk goes on; a
// text price cell is read by the pt-BR rules (FormatoNumero::lerEstrito) or ends the
// import with a message naming its row, column and text; any other failure while a row is
// processed ends the import with EImportacaoError "Erro: <message>", the items before it
// kept. The workbook is closed in every case. The product lookups of one import share one
// read transaction on the window's connection.
//
// A finished import has its report: the data rows read (the blank row that ends the walk
// is none), the rows that came into the list, and the rows not taken, each with its row
// number, code, reason and cells, which gravarRejeitados writes into a workbook.
#include "batch/mapeamentocolunas.h"
#include "common/erros.h"
#include "common/workbookreader.h"

#include "stores/registro.h"
#include <functional>
#include <optional>

class Dialogs;
class ListaLote;
class ParConsulta;

// A row of the workbook that could not be imported; the message starts with "Erro: ".
class EImportacaoError : public ErroModulo {
public:
    using ErroModulo::ErroModulo;
    QString nomeClasse() const override { return QStringLiteral("EImportacaoError"); }
};

class ImportacaoPlanilha {
public:
    // The row being read and the number of rows in the sheet, after each row.
    using Progresso = std::function<void(int linha, int linhasNaPlanilha)>;

    ImportacaoPlanilha(ListaLote &lista, ParConsulta &consulta, Dialogs &dialogs, const MapeamentoColunas &mapeamento);

    QString LojaLote;            // rows of another store add nothing
    int percentual = 0;          // the window's eValor, into Perc
    bool obedecerValorMinimo = false;
    Progresso progresso;
    // Asked after each row: true stops the import there, the list put back as it was
    // before it ("Parar"). The views hear of the rows in batches (ListaLote::Adiamento).
    std::function<bool()> interromper;

    // False when `interromper` stopped it.
    bool importar(const QString &arquivo);

    // A row of the workbook that put no item to run into the list.
    struct Rejeitada {
        int linha = 0;
        QString codigo;
        QString motivo; // "código não encontrado", "abaixo do preço mínimo", "de outra loja", "sem valores a gravar"
        QStringList celulas; // the row's cells from column A to the last column the mapping names
    };
    struct Relatorio {
        int linhas = 0, naLista = 0, naoEncontrados = 0, abaixoMinimo = 0, outraLoja = 0, semValores = 0;
        // "1 234 linhas lidas: 1 200 na lista, 30 códigos não encontrados, 4 abaixo do preço
        // mínimo, 0 de outra loja" (", 2 sem valores a gravar" when there are such rows).
        QString texto() const;
    };
    const Relatorio &relatorio() const { return relatorio_; }
    const std::vector<Rejeitada> &rejeitadas() const { return rejeitadas_; }
    // CalcTemp-rejeitados.xlsx in the list folder.
    static QString arquivoRejeitados();
    // One sheet: "Linha", "Código", "Motivo", then the row's cells by column letter.
    void gravarRejeitados(const QString &arquivo) const;

    // Import-wide values of a mapping.
    static bool QualquerPrecoAnterior(const MapeamentoColunas &m);
    static bool ListaComPrecos(const MapeamentoColunas &m);
    // The mapping index of a product code's price table, -1 outside every table.
    static int TabelaDoCodigo(qlonglong codigo);
    // Empty, an empty text, or the number 0.
    static bool CelulaVazia(const CelulaPlanilha &c);
    // A cell's value as a text: numbers in the shortest form with the decimal comma,
    // never with an exponent (FormatoNumero::textoCurto).
    static QString textoCelula(const CelulaPlanilha &c);
    // The code of a code cell: numbers rounded halves to even, texts a decimal whole
    // number, a blank cell 0; none for a whole number beyond the range of the INTEGER
    // column (no product has it). Throws EConvertError for anything else.
    static std::optional<int> codigoCelula(const CelulaPlanilha &c);
    // The product statement for a mapping, with the bound parameter Codigo.
    static QString sqlProdutos(const MapeamentoColunas &m);

private:
    CelulaPlanilha ler(WorkbookReader &planilha, const QString &letra, int linha) const;
    void processarLinha(WorkbookReader &planilha, int linha);
    // Counts a data row by its outcome and keeps it when it was not taken.
    void registrarLinha(WorkbookReader &planilha, int linha, const QString &codigo, const char *motivo);
    // Appends the item of one product row; false when the row has nothing to write.
    bool acrescentarProduto(WorkbookReader &planilha, int linha, int codigo, const QString &loja, const Registro &p,
                            int &familiaRejeitada);

    ListaLote &lista_;
    ParConsulta &consulta_;
    Dialogs &dialogs_;
    const MapeamentoColunas &m_;
    bool qualquerPrecoAnterior_ = false;
    QString sql_;
    Relatorio relatorio_;
    std::vector<Rejeitada> rejeitadas_;
    int ultimaColuna_ = 1;
};
