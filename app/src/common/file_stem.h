// A file's name up to its last ".": "IMG_1" of "IMG_1.CR2", "IMG_1.CR2" of
// "IMG_1.CR2.xmp"; the whole name where it has no "." but a leading one.
#pragma once

#include <QString>

namespace korvel {

inline QString fileStem(const QString &name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot <= 0 ? name : name.left(dot);
}

}  // namespace korvel
