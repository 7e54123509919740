#pragma once
// The statements on the promotion tables (table Tabela, one row per promotion product
// code): the membership a check box inserts or deletes, the promotion row a save writes,
// and the removal of the void and 90000 rows at the end of every save.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <QStringList>

class ParConsulta;

// The promotion row of a linked product as a save writes it.
struct LinhaPromocao {
    QString tabela;               // "50000" .. "90000"
    int codigo = 0;               // the linked product
    std::array<int, 4> quant{};   // Quant1 .. Quant4
    std::array<double, 4> valor{}; // prices 1 to 4
    QString classe, nome, filo;   // of the product family
    int codRef = 0;               // reference code of the family
};

// What a membership copies from the linked product's row: its prices 1 to 4, its tiers and
// its reference code, each NULL where the row has none (or there is no row).
struct MembroPromocao {
    std::array<QVariant, 4> quant, valor;
    QVariant codRef;
};

class EscritaPromocao {
public:
    // The statements it runs, for the schema's tests.
    static QStringList comandos();
    explicit EscritaPromocao(ParConsulta &q) : q_(q) {}

    // "Update or insert into tabela" ... "matching (codigo)", loja "QUILMAR".
    void Gravar(const LinhaPromocao &linha);

    // The product row a new membership copies.
    MembroPromocao LerMembro(int codigo);
    // "Insert Into Tabela": the code's membership in the table, loja "QUILMAR".
    void Inserir(int codigo, const QString &tabela, const MembroPromocao &membro);
    // Deletes the rows of the code (and of the second code, when given).
    void Excluir(int codigo);
    void Excluir(int codigo, int cod80);

    // Removes the void rows ("NULO") and, unless the store keeps them, the 90000 rows.
    void RetirarVaziasE90000(bool manter90000);
    // The promotion tables whose rows that removal deletes.
    static QStringList promocoesRetiradas(bool manter90000);

private:
    ParConsulta &q_;
};
