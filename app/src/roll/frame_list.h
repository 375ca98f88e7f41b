// Frames named as the screens name them, by their number from 1, in a short
// list: "frame 3", "frames 2 and 5", "frames 1, 2, 3, 4, 5 and 4 more"
// (first_named.h).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "common/first_named.h"
#include "common/listed.h"

namespace korvel {

inline QString frameList(const std::vector<int> &frames) {
  constexpr std::size_t kNamed = 5;
  if (frames.empty()) return QStringLiteral("no frame");
  QStringList names;
  for (int frame : frames) names << QString::number(frame + 1);
  const QString list = listed(firstNamed(names, kNamed));
  return (frames.size() == 1 ? QStringLiteral("frame ") : QStringLiteral("frames ")) + list;
}

}  // namespace korvel
