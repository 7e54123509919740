/*
 * Takes the local date from the C library, or from Qt if the conversion fails.
 */
#include "forms/calendario.h"

#include <ctime>

namespace Calendario {

QDate hoje()
{
    const std::time_t agora = std::time(nullptr);
    std::tm t{};
    if (!localtime_r(&agora, &t))
        return QDate::currentDate();
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

} // namespace Calendario
