#pragma once
// The footer's sales grid, declared once: one row per period (what sold in the last N days)
// and the transfers row, each with its title and its cells by column. ResumoLoja fills the
// cells by this table; the worksheet creates the grid's labels from it. Constants only, so
// the worksheet reads it without linking anything of the summary. A new period is one row
// of Periodos, with ten cells of its own.
#include "forms/nomecampo.h"
#include "worksheet/camposplanilha.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace GradeRodape {

// Columns: the five price tables (Normal, 50 000 .. 80 000), then the cash sales, the
// total of the tables, sales, profit and the profit in percent of the sales.
inline constexpr int ColunasTabela = 5;
inline constexpr int ColunaAVista = 5, ColunaTotal = 6, ColunaVendas = 7, ColunaLucro = 8, ColunaPercentual = 9;
inline constexpr int Colunas = 10;

using Celulas = std::array<NomeCampo, Colunas>;

struct Linha {
    int dias;           // the period's age limit in days, both ends included; 0 for transfers
    const char *titulo; // the row's title (UTF-8)
    Celulas celulas;    // by column; a column the row has no cell in is empty
};

// clang-format off
inline constexpr Linha Periodos[] = {
    {30,  "30 dias",  {Campo::Label32, Campo::Label33, Campo::Label34, Campo::Label35, Campo::Label36, Campo::Label37, Campo::Label53, Campo::Label45, Campo::Label49, Campo::Label55}},
    {90,  "90 dias",  {Campo::Label73, Campo::Label74, Campo::Label75, Campo::Label77, Campo::Label78, Campo::Label80, Campo::Label83, Campo::Label46, Campo::Label50, Campo::Label54}},
    {366, "366 dias", {Campo::Label28, Campo::Label38, Campo::Label39, Campo::Label40, Campo::Label41, Campo::Label42, Campo::Label43, Campo::Label47, Campo::Label51, Campo::Label52}},
};
// Transfers of the longest period, by table; no cash, sales, profit or percentage of their own.
inline constexpr Linha Transferencias =
    {0, "Transferências", {Campo::Label4, Campo::Label5, Campo::Label10, Campo::Label16, Campo::Label18, Campo::Label20, Campo::Label24, NomeCampo{}, NomeCampo{}, NomeCampo{}}};
// clang-format on

inline constexpr int QuantidadePeriodos = int(std::size(Periodos));
// The rows of the grid in the order they are shown: the periods, then the transfers.
inline constexpr int Linhas = QuantidadePeriodos + 1;
inline constexpr const Linha &linha(int r) { return r < QuantidadePeriodos ? Periodos[r] : Transferencias; }
// The oldest sale any row counts, the age limit of the sales statement.
inline constexpr int DiasMaisLongo = Periodos[QuantidadePeriodos - 1].dias;

namespace detalhe {
constexpr bool bemFormada()
{
    for (int p = 0; p < QuantidadePeriodos; ++p) {
        if (p > 0 && Periodos[p].dias <= Periodos[p - 1].dias)
            return false; // ascending: each period holds the ones before it
        for (NomeCampo c : Periodos[p].celulas)
            if (!c)
                return false; // a period fills every column
    }
    for (int c = 0; c < Colunas; ++c)
        if (bool(Transferencias.celulas[std::size_t(c)]) != (c <= ColunaTotal))
            return false;
    return true;
}
} // namespace detalhe
static_assert(detalhe::bemFormada(),
              "every period has ten cells and more days than the one before; transfers have cells up to Total");

} // namespace GradeRodape
