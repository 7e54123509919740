#pragma once
// The driver writes a null QString as NULL; columns that must hold an empty text get a
// non-null empty one.
#include <QString>

inline QString textoNaoNulo(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }
