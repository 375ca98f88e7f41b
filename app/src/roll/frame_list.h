// Frames named as the screens name them, by their number from 1, in a short
// list: "frame 3", "frames 2 and 5", "frames 1, 2, 3, 4, 5 and 4 more".
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "common/listed.h"

namespace korvel {

inline QString frameList(const std::vector<int> &frames) {
  constexpr std::size_t kNamed = 5;
  if (frames.empty()) return QStringLiteral("no frame");
  QStringList names;
  for (std::size_t i = 0; i < frames.size() && i < kNamed; ++i) names << QString::number(frames[i] + 1);
  if (frames.size() > kNamed) names << QStringLiteral("%1 more").arg(frames.size() - kNamed);
  return (frames.size() == 1 ? QStringLiteral("frame ") : QStringLiteral("frames ")) + listed(names);
}

}  // namespace korvel
