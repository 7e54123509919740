#pragma once
// The field set of the batch list, in its order: name, type, size of texts, display label
// and display format. The list, its grid, its file, the import, the run and the export
// all read this one table; code names a field by its constant, never by a string.
#include <QString>
#include <array>

namespace Lote {

enum class Tipo { Inteiro, Real, Texto };

enum Campo : int {
    Codigo, CodRef, Produto, Valor, Perc,
    NovoPreco1, NovoPreco2, NovoPreco3, NovoPreco4, NovoPreco5, NovoPreco6,
    Lucro, Empresa, CustoSaida, CustoFilial, ValorFabrica,
    Preco1, Preco2, Preco3, Preco4, Preco5, Preco6,
    Custo50, Custo60, Custo70, Custo80, Custo90,
    Calculado, Flag1, Flag2, Flag3, Flag4, Flag5, Flag6, ABC, Tabela, Quantidade,
    RegraPrecoCalculo, Origem, Compras1, Compras2, Compras3, Obs, PrecoMinimo, PrecoMinimo2,
    NumeroCampos
};

// The widths of the list, read off the field set: each run of numbered fields ends where
// the next field begins, so a field added to a run widens everything that walks it (the
// mapping, the grid, the import, the run, the price-only writers, the result table).
inline constexpr int Precos = Lucro - NovoPreco1;      // NovoPreco1 .. and Preco1 ..
inline constexpr int Flags = ABC - Flag1;              // Flag1 ..
inline constexpr int FlagsCompras = Obs - Compras1;    // Compras1 ..
static_assert(Custo50 - Preco1 == Precos, "as many current prices as new prices");

struct DefinicaoCampo {
    const char *nome;
    Tipo tipo;
    int tamanho;          // texts: the longest value kept; longer ones are cut
    const char *rotulo;   // display label; null: the field name
    bool duasCasas;       // display format "0.00"
};

const std::array<DefinicaoCampo, NumeroCampos> &campos();
const DefinicaoCampo &campo(Campo c);
QString nome(Campo c);
QString rotulo(Campo c);
// The field of a name (case ignored); -1 when there is none.
int indice(const QString &nome);

// The fields of a run by number (1 .. its width).
inline Campo novoPreco(int i) { return static_cast<Campo>(NovoPreco1 + i - 1); }
inline Campo preco(int i) { return static_cast<Campo>(Preco1 + i - 1); }
inline Campo flag(int i) { return static_cast<Campo>(Flag1 + i - 1); }
inline Campo compras(int i) { return static_cast<Campo>(Compras1 + i - 1); }

} // namespace Lote
