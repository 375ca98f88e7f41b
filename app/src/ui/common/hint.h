// One keyboard hint: the key caps and what they do.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace korvel::ui {

struct Hint {
  QStringList keys;
  QString text;
  bool operator==(const Hint &) const = default;
};

using Hints = std::vector<Hint>;

// "← →   frame": the keys joined with single blanks, three blanks, the text.
QString hintLine(const Hint &hint);

}  // namespace korvel::ui
