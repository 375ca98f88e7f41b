// The first few of a list as a text names them, and how many more there
// are: "a, b, c, d, e and 4 more". Where only one would be left, it is
// named instead, in about the room "and 1 more" takes.
#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

// The first `named` of `items`, then `more` with the count of the rest
// ("%1 more"); all of them where that count would be 1.
inline QStringList firstNamed(const QStringList &items, qsizetype named,
                              const QString &more = QStringLiteral("%1 more")) {
  if (items.size() <= named + 1) return items;
  return items.mid(0, named) << more.arg(items.size() - named);
}

}  // namespace korvel
