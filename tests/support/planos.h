#pragma once
// The plan Firebird chooses for a statement, and the growing tables it would read from end
// to end (NATURAL), for the checks that every statement of the module has an index to go
// by. The statement's ":name" parameters become "?"; isql prepares it without running it.
#include <QString>
#include <QStringList>

namespace Planos {

// "PLAN ..." as isql prints it, or "ERRO: <isql's output>". The database file must not be
// open in this process (an in-process attachment holds it).
QString plano(const QString &banco, const QString &sql);

// The growing tables (products, calculations, history, promotion rows, flags, previous
// prices, orders, arrivals, the batch journal) the plan reads NATURAL, named as tables, not aliases.
QStringList leiturasNaturais(const QString &sql, const QString &plano);

} // namespace Planos
