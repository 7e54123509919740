#pragma once
// Today's date as the fields show it.
#include <QDate>

namespace Calendario {

// The local date now, the same as QDate::currentDate(). That one reads the time zone file
// again on every call (a stat of /etc/localtime each time), and a product load writes
// several dates; this one takes the zone as the last such reading left it.
QDate hoje();

} // namespace Calendario
