// A count with its noun, singular for one: "1 frame", "3 frames".
#pragma once

#include <QString>

namespace korvel {

inline QString counted(qint64 n, const QString &noun) {
  return QString::number(n) + QLatin1Char(' ') + noun + (n == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace korvel
