// Whether a path names a folder or a place inside it, by the names alone
// (cleaned, no link resolved): what goes with a roll folder that moves.
#pragma once

#include <QDir>
#include <QString>

namespace korvel {

inline bool namedWithin(const QString &path, const QString &folder) {
  const QString inner = QDir::cleanPath(path), outer = QDir::cleanPath(folder);
  return inner == outer || inner.startsWith(outer == QStringLiteral("/") ? outer : outer + QLatin1Char('/'));
}

}  // namespace korvel
