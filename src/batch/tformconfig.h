#pragma once
// The column mapping dialog: the header line, the sheet number, the column letters of
// the product values and, per price table, the rule and the price, quantity and
// "Tabela S/N" letters. It is filled from a mapping and writes config_columns.ini on "Ok".
#include "batch/mapeamentocolunas.h"
#include "forms/form.h"

class TFormConfig : public Form {
public:
    TFormConfig(Aplicacao &app, QString pastaExecutavel);

    // Steps 2 to 4 of PreencherConfiguracao: the mapping into the controls.
    void preencher(const MapeamentoColunas &m);
    // Writes every key of the file from the controls, in the file's order.
    void btOkClick();

    // Component names of a table's controls; `sufixo` is "Nr", "50", "60", "70", "80" or "90".
    static QString sufixo(int tabela);
    ListaSuspensa &eRegra(int tabela) const;
    EditTexto &ePreco(int tabela, int i) const; // i = 1 .. Lote::Precos
    EditTexto &eQuantidade(int tabela) const;
    EditTexto &eEntraSaiTabela(int tabela) const;
    CaixaMarcacao &eEntraTabela(int tabela) const;
    EditTexto &edit(const QString &nome) const { return obter<EditTexto>(nome); }

    void eRegraNrChange();
    void eRegraChange(int tabela); // eRegra50Change .. eRegra90Change
    void btLimparClick(int tabela); // btLimparNrClick .. btLimpar90Click

private:
    void criarComponentes();
    void aplicarRegra(int tabela);
    void FormKeyPress(Tecla &t);
    void eCabecalhoKeyPress(Tecla &t);

    QString pastaExecutavel_;
};
