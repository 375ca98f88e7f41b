// The first few of a list as a text names them, and how many more there
// are: "a, b, c, d, e and 4 more", by the rule of named_count.h.
#pragma once

#include <QString>
#include <QStringList>

#include "named_count.h"

namespace korvel {

// The first `named` of `items`, then `more` with the count of the rest
// ("%1 more"); all of them where that count would be 1.
inline QStringList firstNamed(const QStringList &items, qsizetype named,
                              const QString &more = QStringLiteral("%1 more")) {
  const auto shown = static_cast<qsizetype>(
      named_count(static_cast<std::size_t>(items.size()), static_cast<std::size_t>(named)));
  if (shown == items.size()) return items;
  return items.mid(0, shown) << more.arg(items.size() - shown);
}

}  // namespace korvel
