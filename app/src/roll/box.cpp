/*
 * Writes crop boxes as text and JSON, reads them back from JSON, and limits how far their edges
 * lie outside the picture.
 */
#include "roll/box.h"

#include <algorithm>

#include "common/counted.h"
#include "common/fixed_text.h"

namespace korvel {

QString Box::toString() const {
  return QStringLiteral("[%1, %2, %3, %4] %5\u00B0")
      .arg(toFixed(rect_.left, 3), toFixed(rect_.top, 3), toFixed(rect_.right, 3), toFixed(rect_.bottom, 3),
           toFixed(angle_, 2));
}

Json Box::toJson() const { return Json::array({rect_.left, rect_.top, rect_.right, rect_.bottom, angle_}); }

Box Box::fromJson(const Json &value) {
  if (!value.is_array()) throw FormatError("a \"box\" is not a list");
  double parts[5] = {0, 0, 0, 0, 0};
  // A list of four leaves the angle 0, a sixth value is ignored, and an angle of 1.234 becomes
  // 1.23.
  for (std::size_t i = 0; i < 5 && i < value.size(); ++i) parts[i] = numberValue(value[i], "a box value");
  return Box({parts[0], parts[1], parts[2], parts[3]}, roundedTo(parts[4], 2));
}

Box Box::fromSession(const Json &value) {
  // A value that is no list passes this test and is refused by fromJson().
  if (value.is_array() && value.size() != 4 && value.size() != 5)
    throw FormatError("a \"box\" has " + utf8(counted(static_cast<qint64>(value.size()), QStringLiteral("value"))) +
                      ", not 4 or 5");
  return fromJson(value);
}

bool Box::withinReach() const { return broughtWithinReach() == *this; }

Box Box::broughtWithinReach() const {
  // Edges are clamped one by one to -1..2, so the box may shrink: left -1.5 and right 0.9 become
  // -1 and 0.9.
  auto reach = [](double edge) { return std::clamp(edge, -kReach, 1 + kReach); };
  return withRect({reach(rect_.left), reach(rect_.top), reach(rect_.right), reach(rect_.bottom)});
}

size_t qHash(const Box &box, size_t seed) noexcept {
  // These are the values operator== compares, so equal boxes hash alike.
  const BoxRect &r = box.rect();
  return qHashMulti(seed, r.left, r.top, r.right, r.bottom, box.angle());
}

}  // namespace korvel
