// The plug-in's five exported functions, with C linkage. Texts handed in are UTF-8; the
// two texts handed back are UTF-16 and belong to the library (valid while it is loaded).
// Nothing may leave these functions as an exception: the caller is not C++-aware.
#include "plugin/callproc.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>

#define EXPORTADA extern "C" __attribute__((visibility("default")))

namespace {

const char16_t DescricaoModulo[] = u"Cálculos de Produtos";
const char16_t CategoriaModulo[] = u"Cálculos";

QString texto(const char *utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

} // namespace

EXPORTADA void CallProc(const char *Caption, void *Owner, std::int32_t ValorHost, std::int32_t,
                        const char *Database, const char *User, const char *Password, const char *) noexcept
{
    if (!QCoreApplication::instance()) {
        std::fputs("CallProc: o host precisa criar a QApplication antes de abrir o módulo\n", stderr);
        return;
    }
    try {
        SessaoHost s;
        s.Caption = texto(Caption);
        // The host hands its owner component as a QObject (a QWidget), or null.
        s.Owner = static_cast<QObject *>(Owner);
        s.ValorHost = ValorHost;
        s.Database = texto(Database);
        s.User = texto(User);
        s.Password = texto(Password);
        EntradaModulo::CallProc(s, EntradaModulo::opcoesDoHost(s.Owner));
        // The connection keeps the one copy it needs; this one is overwritten.
        s.Password.fill(QChar());
    } catch (const std::exception &e) {
        // Only a failure of the error dialog itself gets here.
        std::fprintf(stderr, "CallProc: %s\n", e.what());
    } catch (...) {
        std::fputs("CallProc: erro desconhecido\n", stderr);
    }
}

EXPORTADA void Description(const char16_t **texto) noexcept
{
    if (texto)
        *texto = DescricaoModulo;
}

EXPORTADA void Category(const char16_t **texto) noexcept
{
    if (texto)
        *texto = CategoriaModulo;
}

EXPORTADA std::int32_t SelectIcon() noexcept { return 1; }

EXPORTADA std::int32_t CategoryIcon() noexcept { return 1; }
