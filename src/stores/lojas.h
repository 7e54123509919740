#pragma once
// The stores of the chain, in the order of the store selector: one row per store with
// everything the module knows of it. The store name is the selector's item text and is
// compared exactly everywhere; two stores use another key in dbconfig.ini than their name.
// Adding a store means adding its row here (and its profile to the demo data).
#include "forms/nomecampo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <string_view>

// The store formula a store calculates with (the formulas themselves are in
// src/pricing/formulas). Nenhuma is what a row that forgets its formula gets.
enum class IdFormula { Nenhuma, Dunmir, Kalverin, Bervinag, PxBervina, Tarmelo, Mirto, Lucentra, Fervanto, Px, Pxn };

// The four store rates the calculation puts into eFGTS, eIRPJ, eCSLL, ePREVIDENCIA.
struct TaxasLoja {
    double fgts, irpj, csll, previdencia;
};

struct Loja {
    const char *nome;        // item text of eLojas (UTF-8)
    const char *chave;       // key in section [DB] of dbconfig.ini
    NomeCampo radio;         // store radio button of the summary footer
    bool bike;               // a bicycle store (FlagLojaBike)
    const char *localPadrao; // location used when dbconfig.ini has no such key
    IdFormula formula;
    TaxasLoja taxas;
};

namespace Lojas {

// clang-format off
inline constexpr Loja Registro[] = {
    //  name          settings key   summary radio  bike   default location                     formula               FGTS  IRPJ  CSLL  Previdência
    {"DUNMIR",     "DUNMIR",     NomeCampo{"cDunmir"}, false, "srvbancos:/bancos/dunmir.fdb",     IdFormula::Dunmir,    {0.55, 1.8,  1.2,  2.1}},
    {"KALVERIN",   "KALVERIN",   NomeCampo{"cOlvarte"}, false, "srvbancos:/bancos/kalverin.fdb",   IdFormula::Kalverin,  {0,    0,    0,    0}},
    {"LUÇENTRA",   "LUCENTRA",   NomeCampo{"cLucentra"}, false, "srvbancos:/bancos/lucentra.fdb",   IdFormula::Lucentra,  {0.55, 1.8,  1.2,  1.02}},
    {"FERVANTO",   "FERVANTO",   NomeCampo{"cFervanto"}, false, "srvbancos:/bancos/fervanto.fdb",   IdFormula::Fervanto,  {0.38, 1.8,  1.2,  1.1}},
    {"BERVINAG",   "BERVINA",    NomeCampo{"cBervina"}, false, "srvbancos:/bancos/bervina.fdb",    IdFormula::Bervinag,  {0.4,  1.3,  1.03, 1.02}},
    {"MIRTO",      "MIRTO",      NomeCampo{"cMirto"}, false, "srvbancos:/bancos/mirto.fdb",      IdFormula::Mirto,     {0,    0,    0,    0}},
    {"VANTORIX",   "VANTORIX",   NomeCampo{"cVantorix"}, true,  "srvbancos:/bancos/vantorix.fdb",   IdFormula::Px,        {0,    0,    0,    0}},
    {"PX-BERVINA", "PX-BERVINA", NomeCampo{"cPxBervina"}, false, "srvbancos:/bancos/px-bervina.fdb", IdFormula::PxBervina, {0,    0,    0,    0}},
    {"PX-ARDEN",   "PX-ARDEN",   NomeCampo{"cPxArden"}, true,  "srvbancos:/bancos/px-arden.fdb",   IdFormula::Px,        {0,    0,    0,    0}},
    {"PXM-1",      "PXM-1",      NomeCampo{"cPXM1"}, true,  "srvbancos:/bancos/pxm-1.fdb",      IdFormula::Px,        {0,    0,    0,    0}},
    {"PXN-1",      "PXN-1",      NomeCampo{"cPxn1"}, false, "srvbancos:/bancos/pxn-1.fdb",      IdFormula::Pxn,       {0.4,  4,    3,    5}},
    {"GALDRINO",   "GALDRINO",   NomeCampo{"cGaldrino"}, false, "srvbancos:/bancos/galdrino.fdb",   IdFormula::Fervanto,  {0.38, 1.8,  1.2,  1.1}},
    {"TARMELO",    "TARMELO",    NomeCampo{"cTarmelo"}, false, "srvbancos:/bancos/tarmelo.fdb",    IdFormula::Tarmelo,   {0,    1.2,  1.08, 0}},
};
// clang-format on

// The number of stores follows from the registry.
inline constexpr int Quantidade = int(std::size(Registro));

namespace detalhe {
template <std::size_t N>
constexpr std::array<Loja, N> emArray(const Loja (&linhas)[N])
{
    std::array<Loja, N> r{};
    for (std::size_t i = 0; i < N; ++i)
        r[i] = linhas[i];
    return r;
}
} // namespace detalhe

// The registry as an array, for index arithmetic and ranges.
inline constexpr std::array<Loja, Quantidade> Tabela = detalhe::emArray(Registro);

namespace detalhe {
// The row of a store a rule names. Used only in the constants below, where a name that is
// no row of the registry (a store renamed or misspelt) fails the build.
constexpr const Loja &linha(std::string_view nome)
{
    for (const Loja &l : Tabela)
        if (std::string_view(l.nome) == nome)
            return l;
    throw "no store of that name in the registry";
}
} // namespace detalhe

// The stores that rules name, as rows of the registry: a rule says Lojas::Mirto (or
// Lojas::Mirto.nome), never the name as text.
inline constexpr const Loja &Dunmir = detalhe::linha("DUNMIR");
inline constexpr const Loja &Kalverin = detalhe::linha("KALVERIN");
inline constexpr const Loja &Lucentra = detalhe::linha("LUÇENTRA");
inline constexpr const Loja &Fervanto = detalhe::linha("FERVANTO");
inline constexpr const Loja &Bervinag = detalhe::linha("BERVINAG");
inline constexpr const Loja &Mirto = detalhe::linha("MIRTO");
inline constexpr const Loja &Vantorix = detalhe::linha("VANTORIX");
inline constexpr const Loja &PxBervina = detalhe::linha("PX-BERVINA");
inline constexpr const Loja &PxArden = detalhe::linha("PX-ARDEN");
inline constexpr const Loja &Pxm1 = detalhe::linha("PXM-1");
inline constexpr const Loja &Pxn1 = detalhe::linha("PXN-1");
inline constexpr const Loja &Galdrino = detalhe::linha("GALDRINO");
inline constexpr const Loja &Tarmelo = detalhe::linha("TARMELO");

// The head store, whose prices stand beside every other store's.
inline constexpr const char *Matriz = Dunmir.nome;

// The store with that exact name, or null.
const Loja *porNome(const QString &nome);
QString nome(const Loja &l);
QString chave(const Loja &l);
// The store names in selector order.
QStringList nomes();

// Support database key and its default location.
inline const char *ChaveSuporte = "SUPORTE";
inline const char *LocalPadraoSuporte = "srvbancos:/bancos/suporte.fdb";

} // namespace Lojas
