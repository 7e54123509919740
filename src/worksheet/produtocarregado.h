#pragma once
// The product record: what the load read of the product and its family beyond the
// worksheet fields. It stays from one load to the next; the calculation and the save read
// it. Member names are the columns (or aliases) of the product query they come from.
#include <QDate>
#include <QString>
#include <array>

struct ProdutoCarregado {
    int Codigo = 0;
    int Codigo_Referencia = 0;   // the family's regular product, whose row holds the master data
    QString Nome, Tipo, Cor;
    int Cor_id = 0;
    QString Fabricante;
    int Fabricante_id = 0;
    QString Unidade, Filo, Classe;
    int Classe_id = 0;           // 1016: used bicycle
    QString EAN, Cest, NCM;
    QString Tabela;              // price table of the family row: "NR", "50" .. "90"
    int Origem = 0;              // 1: imported
    int Embalagem = 0;
    double Despesa = 0;
    double Cat = 100;            // the CAT read at load (100 when the row has none)
    int Quant1 = 0;
    double Preco_Minimo = 0, Preco_Minimo2 = 0;
    std::array<double, 6> Dunmir{};  // prices 1 to 6 of the product
    int cfop_fora_uf = 0;
    double icms_fuf_cpf = 0, icms_fuf_cnpj = 0, icms_duf_cpf = 0, icms_duf_cnpj = 0;
    QString cst_icms, cst_ipi, cst_pis, cst_cofins;
    double Ipi_saida = 0, Pis_saida = 0, Cofins_saida = 0;  // sale-side rates of the family row
    // Flags 1 to 6 and the class letter of the family (n_promocao), and the values of
    // flags 1 and 2 as ePromoComissao / ePromoNumerica were last shown or saved.
    std::array<int, 6> Flag{};
    QString FlagAbc;
    int Flag1Lembrado = 0, Flag2Lembrado = 0;
    double Custo_Filial = 0;     // branch cost; the last calculation's branch value wins when not 0
    double Preco1_NR = 0;        // price 1 of the family's regular product
    int Desp_Normal = 0;         // expense rate of the family row
    QDate Ultima_Chegada;
    int Estoque = 0;             // current stock of the family row
    // The family member in each promotion table; empty when none. A code counts as
    // present only with exactly seven characters.
    QString cod50, cod60, cod70, cod80, cod90;

    void limparCodigosVinculados() { cod50.clear(), cod60.clear(), cod70.clear(), cod80.clear(), cod90.clear(); }
    void limparFlags() { Flag.fill(0), FlagAbc.clear(); }
};
