#include "roll/left_out_note.h"

#include <QSet>

#include "common/counted.h"
#include "common/file_stem.h"
#include "common/first_named.h"
#include "common/listed.h"

namespace korvel {

std::optional<QString> leftOutNote(const QStringList &leftOut, const QStringList &raws) {
  constexpr qsizetype kNamed = 5;
  QSet<QString> companionStems;
  for (const QString &raw : raws) companionStems << raw.toCaseFolded() << fileStem(raw).toCaseFolded();
  QStringList told;
  for (const QString &name : leftOut)
    if (!companionStems.contains(fileStem(name).toCaseFolded())) told << name;
  if (told.isEmpty()) return std::nullopt;
  const bool one = told.size() == 1;
  return counted(told.size(), QStringLiteral("file")) +
         (one ? QStringLiteral(" was left out of the roll, not being a raw by its name: ")
              : QStringLiteral(" were left out of the roll, not being raws by their names: ")) +
         listed(firstNamed(told, kNamed));
}

}  // namespace korvel
