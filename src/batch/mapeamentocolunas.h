#pragma once
// The spreadsheet column mapping: which column letters hold which value of a product
// row, per price table, as config_columns.ini in the host's folder keeps it.
#include "batch/camposlote.h"

#include <QString>
#include <array>

// The mapping of one price table.
struct TTabela {
    std::array<QString, Lote::Precos> Preco; // Preco1 ..
    QString EntraSaiTabela;
    bool EntraTabela = false;
    bool TemPrecos = false;
    int RegraPrecoCalculo = 0;      // 0 "Cálculo", 1 "Individual", 2 "Preço Anterior"
    QString Quantidade;
};

namespace Regra {
constexpr int Calculo = 0;
constexpr int Individual = 1;
constexpr int PrecoAnterior = 2;
} // namespace Regra

// The price tables of the mapping, in their order in Tabelas (and in the file): the code
// bands of FaixasCodigo::Todas, in its order.
enum IndiceTabela : int { TabNormal, Tab50, Tab60, Tab70, Tab80, Tab90, NumeroTabelas };

struct MapeamentoColunas {
    int Cabecalho = 0;
    int Aba = 0;
    QString Codigo, Empresa, Origem;
    std::array<QString, Lote::Flags> Flag;  // Flag1 ..
    QString ABC;
    std::array<QString, Lote::FlagsCompras> COMPRAS; // COMPRAS1 ..
    QString OBS;
    std::array<TTabela, NumeroTabelas> Tabelas;
    // The change of a price, in percent either way, above which a batch result flags the
    // item ([AVISO] Limite).
    int LimiteAviso = 30;
};

// Section name of a price table in the file: "NORMAL", "50000" .. "90000".
QString secaoTabela(int tabela);
// Whether the table has a quantity column (50000 .. 80000) and a "Tabela S/N" column (all but NORMAL).
bool tabelaTemQuantidade(int tabela);
bool tabelaTemEntraSai(int tabela);

// True when any of the price letters, trimmed, is not empty.
bool TabelaTemPrecos(const TTabela &tabela);

// config_columns.ini in the given folder.
QString arquivoConfiguracaoColunas(const QString &pasta);

// Loads the file into the mapping; a missing file leaves the mapping as it is.
void LerConfiguracaoColunas(MapeamentoColunas &m, const QString &pasta);
// Writes the warning limit into the file, its other lines kept.
void GravarLimiteAviso(int limite, const QString &pasta);
