#include "stores/lojas.h"

#include <QStringList>

namespace Lojas {

// clang-format off
const std::array<Loja, Quantidade> Tabela = {{
    //  name          settings key   summary radio  bike   default location
    {"DUNMIR",     "DUNMIR",     "cDunmir",    false, "srvbancos:/bancos/dunmir.fdb"},
    {"KALVERIN",   "KALVERIN",   "cOlvarte",   false, "srvbancos:/bancos/kalverin.fdb"},
    {"LUÇENTRA",   "LUCENTRA",   "cLucentra",  false, "srvbancos:/bancos/lucentra.fdb"},
    {"FERVANTO",   "FERVANTO",   "cFervanto",  false, "srvbancos:/bancos/fervanto.fdb"},
    {"BERVINAG",   "BERVINA",    "cBervina",   false, "srvbancos:/bancos/bervina.fdb"},
    {"MIRTO",      "MIRTO",      "cMirto",     false, "srvbancos:/bancos/mirto.fdb"},
    {"VANTORIX",   "VANTORIX",   "cVantorix",  true,  "srvbancos:/bancos/vantorix.fdb"},
    {"PX-BERVINA", "PX-BERVINA", "cPxBervina", false, "srvbancos:/bancos/px-bervina.fdb"},
    {"PX-ARDEN",   "PX-ARDEN",   "cPxArden",   true,  "srvbancos:/bancos/px-arden.fdb"},
    {"PXM-1",      "PXM-1",      "cPXM1",      true,  "srvbancos:/bancos/pxm-1.fdb"},
    {"PXN-1",      "PXN-1",      "cPxn1",      false, "srvbancos:/bancos/pxn-1.fdb"},
    {"GALDRINO",   "GALDRINO",   "cGaldrino",  false, "srvbancos:/bancos/galdrino.fdb"},
    {"TARMELO",    "TARMELO",    "cTarmelo",   false, "srvbancos:/bancos/tarmelo.fdb"},
}};
// clang-format on

const Loja *porNome(const QString &n)
{
    for (const Loja &l : Tabela)
        if (n == QString::fromUtf8(l.nome))
            return &l;
    return nullptr;
}

QString nome(const Loja &l) { return QString::fromUtf8(l.nome); }
QString chave(const Loja &l) { return QString::fromUtf8(l.chave); }

QStringList nomes()
{
    QStringList r;
    for (const Loja &l : Tabela)
        r << nome(l);
    return r;
}

} // namespace Lojas
