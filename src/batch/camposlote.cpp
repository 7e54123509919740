#include "batch/camposlote.h"
#include "worksheet/camposplanilha.h"

namespace Lote {

namespace {
constexpr Tipo I = Tipo::Inteiro, R = Tipo::Real, T = Tipo::Texto;

constexpr std::array<DefinicaoCampo, NumeroCampos> Campos{{
    {"Codigo", I, 0, "Código", false},
    {"CodRef", I, 0, nullptr, false},
    {"Produto", T, 60, nullptr, false},
    {"Valor", R, 0, "Valor Base", true},
    {"Perc", I, 0, nullptr, false},
    {"NovoPreco1", R, 0, "Novo Preço 1", true},
    {"NovoPreco2", R, 0, nullptr, true},
    {"NovoPreco3", R, 0, nullptr, true},
    {"NovoPreco4", R, 0, nullptr, true},
    {"NovoPreco5", R, 0, nullptr, true},
    {"NovoPreco6", R, 0, nullptr, true},
    {"Lucro", R, 0, nullptr, true},
    {"Empresa", T, 60, nullptr, false},
    {"CustoSaida", R, 0, nullptr, true},
    {"CustoFilial", R, 0, nullptr, true},
    {"ValorFabrica", R, 0, nullptr, true},
    {"Preco1", R, 0, nullptr, true},
    {"Preco2", R, 0, nullptr, true},
    {"Preco3", R, 0, nullptr, true},
    {"Preco4", R, 0, nullptr, true},
    {"Preco5", R, 0, nullptr, true},
    {"Preco6", R, 0, nullptr, true},
    {"Custo50", R, 0, nullptr, true},
    {"Custo60", R, 0, nullptr, true},
    {"Custo70", R, 0, nullptr, true},
    {"Custo80", R, 0, nullptr, true},
    {"Custo90", R, 0, nullptr, true},
    {"Calculado", T, 3, nullptr, false},
    {"Flag1", T, 3, nullptr, false},
    {"Flag2", T, 3, nullptr, false},
    {"Flag3", T, 3, nullptr, false},
    {"Flag4", T, 3, nullptr, false},
    {"Flag5", T, 3, nullptr, false},
    {"Flag6", I, 0, nullptr, false},
    {"ABC", T, 1, nullptr, false},
    {"Tabela", T, 1, nullptr, false},
    {"Quantidade", T, 6, nullptr, false},
    {"RegraPrecoCalculo", I, 0, nullptr, false},
    {"Origem", I, 0, nullptr, false},
    {"Compras1", T, 3, nullptr, false},
    {"Compras2", T, 3, nullptr, false},
    {"Compras3", T, 3, nullptr, false},
    {"Obs", T, 150, nullptr, false},
    {"PrecoMinimo", R, 0, nullptr, false},
    {"PrecoMinimo2", R, 0, nullptr, false},
}};

// The number of a numbered field's name ("Flag3": 3 for "Flag"); 0 for any other name.
constexpr int numero(const char *nome, const char *prefixo)
{
    for (; *prefixo; ++nome, ++prefixo)
        if (*nome != *prefixo)
            return 0;
    int n = 0;
    for (; *nome; ++nome) {
        if (*nome < '0' || *nome > '9')
            return 0;
        n = n * 10 + (*nome - '0');
    }
    return n;
}

// A row for every field, and each run of numbered fields exactly the rows named after it,
// in order: a field added to the enum without its row, or its row elsewhere, fails here.
constexpr bool serie(int primeiro, int largura, const char *prefixo)
{
    for (int i = 0; i < NumeroCampos; ++i) {
        const char *n = Campos[static_cast<size_t>(i)].nome;
        const bool naSerie = i >= primeiro && i < primeiro + largura;
        if (!n || numero(n, prefixo) != (naSerie ? i - primeiro + 1 : 0))
            return false;
    }
    return true;
}
static_assert(serie(NovoPreco1, Precos, "NovoPreco"), "the new prices' rows");
static_assert(serie(Preco1, Precos, "Preco"), "the current prices' rows");
static_assert(serie(Flag1, Flags, "Flag"), "the flags' rows");
static_assert(serie(Compras1, FlagsCompras, "Compras"), "the purchase flags' rows");

// The run puts price i into row i of the worksheet's ladder, and a save and the price-only
// writers write one price column of the product row per row.
static_assert(Precos == CamposPlanilha::NumeroPrecos, "one list price per row of the worksheet's ladder");

} // namespace

const std::array<DefinicaoCampo, NumeroCampos> &campos() { return Campos; }
// at() throws std::out_of_range for a value outside the table, such as NumeroCampos.
const DefinicaoCampo &campo(Campo c) { return Campos.at(static_cast<size_t>(c)); }
QString nome(Campo c) { return QString::fromLatin1(campo(c).nome); }

QString rotulo(Campo c)
{
    const DefinicaoCampo &d = campo(c);
    // Labels have accents and are read as UTF-8; field names are plain ASCII.
    return d.rotulo ? QString::fromUtf8(d.rotulo) : QString::fromLatin1(d.nome);
}

int indice(const QString &n)
{
    // A linear search: "valor" and "VALOR" both give 3.
    for (int i = 0; i < NumeroCampos; ++i)
        if (n.compare(QLatin1String(Campos[static_cast<size_t>(i)].nome), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace Lote
