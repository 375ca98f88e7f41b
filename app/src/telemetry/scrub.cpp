/*
 * Swaps the given names and the home folder for placeholders, then shortens the text from its
 * front.
 */
#include "telemetry/scrub.h"

#include <algorithm>

namespace korvel {

QString scrubText(QString text, const QStringList &names, const QString &home, int limit) {
  QStringList ordered;
  for (const QString &name : names)
    if (name.size() >= 3) ordered << name;
  // Longest first, so that "IMG_12.raf" goes as a whole before its stem "IMG_12" could leave
  // ".raf" behind.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const QString &a, const QString &b) { return a.size() > b.size(); });
  for (const QString &name : ordered)
    text.replace(name, name.contains('/') ? QStringLiteral("<folder>") : QStringLiteral("<raw>"));
  // A home folder of "/" alone would turn every slash into "~" and hide nothing.
  if (!home.isEmpty() && home != QStringLiteral("/")) text.replace(home, QStringLiteral("~"));
  // The cut comes last: an earlier one could split a name, and the rest would no longer match.
  if (limit > 0 && text.size() > limit) text = QStringLiteral("\u2026") + text.right(limit - 1);
  return text;
}

}  // namespace korvel
