#include "roll/box.h"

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
  for (std::size_t i = 0; i < 5 && i < value.size(); ++i) parts[i] = numberValue(value[i], "a box value");
  return Box({parts[0], parts[1], parts[2], parts[3]}, roundedTo(parts[4], 2));
}

size_t qHash(const Box &box, size_t seed) noexcept {
  const BoxRect &r = box.rect();
  return qHashMulti(seed, r.left, r.top, r.right, r.bottom, box.angle());
}

}  // namespace korvel
