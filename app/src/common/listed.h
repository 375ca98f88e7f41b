// Items as a sentence lists them: "a", "a and b", "a, b and c"; empty for
// none.
#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

inline QString listed(QStringList items) {
  if (items.size() < 2) return items.join(QString());
  QString last = items.takeLast();
  return items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace korvel
