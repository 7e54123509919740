/*
 * Works out the ICMS on the sale for the store formulas and ties each rule to its cost variant and
 * PIS/COFINS data in one table. A caller gets a row from porId and runs its icmsSaida on a
 * Planilha. The rule writes the rate to eICMS_Saida, reads it back as the field holds it, and
 * derives vICMS_Saida from the price in VlCalculado1, so that price must be in place first. Within
 * a rule the last write to the rate wins, which is why the exemptions come at the end.
 */
#include "pricing/formulas.h"
#include "worksheet/camposplanilha.h"
#include "pricing/planilha.h"

#include <utility>

namespace {

// ST counts as present when the ST rate is not 0.
bool temST(const Planilha &p) { return p.v(Campo::eSubstituicao) != 0; }

// The default ICMS procedure on the sale: lock, clear the value, let the formula set the
// rate, then value = price / 100 × rate when the rate is positive.
template <class Regras>
void icmsPadrao(Planilha &p, Regras regras, bool travar = true, double credito = 0)
{
    if (travar)
        p.bloquear(Campo::eICMS_Saida);
    // Cleared first so that a rate of 0 leaves 0 here and not the value of an earlier calculation.
    p.w(Campo::vICMS_Saida, 0);
    regras();
    // With price 200, rate 10 and credit 5 the value is 200 / 100 × 10 − 5 = 15. At rate 0 the
    // credit is not taken either.
    if (p.v(Campo::eICMS_Saida) > 0)
        p.w(Campo::vICMS_Saida, p.v(Campo::VlCalculado1) / 100 * p.v(Campo::eICMS_Saida) - credito);
    // The base reported is the full price; a credit shows only in the value.
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::vICMS_Saida, Campo::eICMS_Saida, p.v(Campo::VlCalculado1));
}

void icmsDunmir(Planilha &p)
{
    const auto &a = p.produto();
    const bool m = a.ProdutoFilo == QLatin1String("M");
    const bool o = a.ProdutoFilo == QLatin1String("O");
    // No starting rate is written because the lines for M and not M, with and without
    // FlagLubrificante, reach every product. An M product with FlagTinta first gets 10 and then 0,
    // so the clearing lines must stay below.
    const auto regras = [&] {
        if (!m && !a.FlagLubrificante) p.w(Campo::eICMS_Saida, 7.1);
        if (m && !a.FlagPneuCamara && !a.FlagLubrificante) p.w(Campo::eICMS_Saida, 10);
        if (m && a.FlagPneuCamara) p.w(Campo::eICMS_Saida, 0);
        if (o && a.FlagPneuCamara) p.w(Campo::eICMS_Saida, 0);
        if (a.FlagLubrificante) p.w(Campo::eICMS_Saida, 0);
        if (m && (a.FlagTinta || a.FlagLubrificante || a.FlagPneuCamara)) p.w(Campo::eICMS_Saida, 0);
        if (a.CstIcms == QLatin1String("60")) p.w(Campo::eICMS_Saida, 0);
        if (a.FlagBicicletaUsada || temST(p)) p.w(Campo::eICMS_Saida, 0);
    };
    // The purchase ICMS is credited: the value may come out negative.
    icmsPadrao(p, regras, true, p.v(Campo::vICMS_Entrada));
}

void icmsKalverin(Planilha &p)
{
    const auto &a = p.produto();
    // This formula leaves the field's lock state as it found it.
    icmsPadrao(p, [&] {
        // Starts at 9 for everything; the three product flags clear it only when ProdutoFilo is M.
        p.w(Campo::eICMS_Saida, 9);
        if (a.FlagBicicletaUsada || temST(p)) p.w(Campo::eICMS_Saida, 0);
        if (a.ProdutoFilo == QLatin1String("M") && (a.FlagTinta || a.FlagLubrificante || a.FlagPneuCamara))
            p.w(Campo::eICMS_Saida, 0);
    }, false);
}

void icmsBervinag(Planilha &p)
{
    const auto &a = p.produto();
    const bool m = a.ProdutoFilo == QLatin1String("M");
    icmsPadrao(p, [&] {
        p.w(Campo::eICMS_Saida, 0);
        if (!m && !a.FlagLubrificante) p.w(Campo::eICMS_Saida, 4);
        // An M product keeps the starting 0 unless its ProdutoOrigem is 1; FlagLubrificante plays
        // no part for M.
        if (m && a.ProdutoOrigem == 1) p.w(Campo::eICMS_Saida, 18.91);
        if (a.FlagBicicletaUsada || temST(p)) p.w(Campo::eICMS_Saida, 0);
    });
}

void icmsPxBervina(Planilha &p)
{
    const auto &a = p.produto();
    icmsPadrao(p, [&] {
        p.w(Campo::eICMS_Saida, 10.7);
        if (a.FlagBicicletaUsada || temST(p)) p.w(Campo::eICMS_Saida, 0);
    });
}

void icmsTarmelo(Planilha &p)
{
    const auto &a = p.produto();
    icmsPadrao(p, [&] {
        p.w(Campo::eICMS_Saida, 0);
        // Only B products with none of the three flags are charged; the rest stay at 0.
        if (a.ProdutoFilo == QLatin1String("B") && !a.FlagPneuCamara && !a.FlagLubrificante && !a.FlagTinta)
            p.w(Campo::eICMS_Saida, 10);
        if (a.FlagBicicletaUsada || temST(p)) p.w(Campo::eICMS_Saida, 0);
    });
}

// Repeats the steps of icmsPadrao by hand because the base differs. With CAT 40, price 500 and
// rate 19, the base is 200 and the value 38.
void icmsMirto(Planilha &p)
{
    const auto &a = p.produto();
    p.bloquear(Campo::eICMS_Saida);
    p.w(Campo::vICMS_Saida, 0);
    p.w(Campo::eICMS_Saida, 19);
    if (a.CstIcms == QLatin1String("60")) p.w(Campo::eICMS_Saida, 0);
    if (a.FlagBicicletaUsada || temST(p)) p.w(Campo::eICMS_Saida, 0);
    // The only ICMS rule on the sale that takes the CAT share of the price.
    if (p.v(Campo::eICMS_Saida) > 0)
        p.w(Campo::vICMS_Saida, (p.v(Campo::eCAT) / 100 * p.v(Campo::VlCalculado1)) * (p.v(Campo::eICMS_Saida) / 100));
    p.relatar(SecaoCalculo::Venda, PapelPasso::Detalhe, Campo::vICMS_Saida, Campo::eICMS_Saida,
              p.v(Campo::eCAT) / 100 * p.v(Campo::VlCalculado1));
}

// Still goes through icmsPadrao, so the field is locked, both fields are written as 0 and the step
// is reported.
void icmsZero(Planilha &p)
{
    icmsPadrao(p, [&] { p.w(Campo::eICMS_Saida, 0); });
}

void icmsPx(Planilha &p)
{
    const auto &a = p.produto();
    icmsPadrao(p, [&] {
        p.w(Campo::eICMS_Saida, 10.7);
        // The store's own rate replaces the general one before the exemptions, so they clear it
        // too.
        if (p.loja(Lojas::Pxm1)) p.w(Campo::eICMS_Saida, 9.5);
        if (a.FlagBicicletaUsada || p.v(Campo::eSubstituicao) > 0) p.w(Campo::eICMS_Saida, 0);
    });
}

void icmsPxn(Planilha &p)
{
    // A flat rate: neither ST nor a product flag clears it.
    icmsPadrao(p, [&] { p.w(Campo::eICMS_Saida, 5); });
}

using V = VarianteCusto;
using Z = ZeraPisCofins;
using T = TravaPisCofins;

// clang-format off
//                                 formula       cost  ICMS on the sale  PIS   COFINS  both rates 0 when                 lock
const Formula Dunmir            = {"Dunmir",     V::B, icmsDunmir,       1.65, 7.6,    Z::PneuCamaraOuUsada,             T::Ambos};
const Formula Kalverin          = {"Kalverin",   V::A, icmsKalverin,     0,    0,      Z::Sempre,                        T::Ambos};
const Formula Bervinag          = {"Bervinag",   V::B, icmsBervinag,     1.65, 7.6,    Z::PneuCamaraLubrificanteOuUsada, T::Ambos};
const Formula PxBervina         = {"PX-Bervina", V::B, icmsPxBervina,    0,    0,      Z::Sempre,                        T::Ambos};
// T::Nenhum concerns the PIS and COFINS fields only; icmsTarmelo still locks the ICMS rate.
const Formula Tarmelo           = {"Tarmelo",    V::B, icmsTarmelo,      0,    0,      Z::Sempre,                        T::Nenhum};
const Formula Mirto             = {"Mirto",      V::A, icmsMirto,        0,    0,      Z::Sempre,                        T::SoPneuCamara};
const Formula Lucentra          = {"Luçentra",   V::C, icmsZero,         0.65, 3,      Z::PneuCamaraOuUsada,             T::Ambos};
// Differs from Lucentra in the cost variant alone: B counts PIS and COFINS in the cost only for
// imported products, C for all.
const Formula Fervanto          = {"Fervanto",   V::B, icmsZero,         0.65, 3,      Z::PneuCamaraOuUsada,             T::Ambos};
const Formula Px                = {"PX",         V::A, icmsPx,           0,    0,      Z::Sempre,                        T::Ambos};
const Formula Pxn               = {"PXN",        V::A, icmsPxn,          1,    2,      Z::Nunca,                         T::Ambos};

// The formula of each id the store registry uses.
const std::pair<IdFormula, const Formula *> PorId[] = {
    {IdFormula::Dunmir,    &Dunmir},
    {IdFormula::Kalverin,  &Kalverin},
    {IdFormula::Bervinag,  &Bervinag},
    {IdFormula::PxBervina, &PxBervina},
    {IdFormula::Tarmelo,   &Tarmelo},
    {IdFormula::Mirto,     &Mirto},
    {IdFormula::Lucentra,  &Lucentra},
    {IdFormula::Fervanto,  &Fervanto},
    {IdFormula::Px,        &Px},
    {IdFormula::Pxn,       &Pxn},
};
// clang-format on

} // namespace

namespace Formulas {

// The pointer leads to a constant that lives as long as the program, so the caller must not delete
// it. A new IdFormula needs a row in PorId or it ends in null here.
const Formula *porId(IdFormula id)
{
    for (const auto &[chave, formula] : PorId)
        if (chave == id)
            return formula;
    return nullptr;
}

} // namespace Formulas
