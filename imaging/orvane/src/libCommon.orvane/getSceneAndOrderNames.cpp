#include "getSceneAndOrderNames.h"

#include "OrvOrder.h"

namespace get_scene_and_order_names {

// The word and the number as "%03d" writes it, formatted by hand: the
// flesh analysis names its scene in the emulated DLL, whose runtime
// formatters are not answered.
std::string numbered(const char *word, std::int32_t identifier) {
  const bool negative = identifier < 0;
  std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(identifier) : static_cast<std::uint32_t>(identifier);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  // The width of 3 counts the sign.
  while (digits.size() + (negative ? 1 : 0) < 3) digits.insert(digits.begin(), '0');
  return word + (negative ? "-" + digits : digits);
}

}  // namespace get_scene_and_order_names

int getSceneAndOrderNames(OrvScenePtr scene, std::string &sceneName, std::string &orderName) {
  using get_scene_and_order_names::numbered;
  std::string sceneText, orderText;
  if (scene) {
    sceneText = scene->getName();
    if (sceneText.empty()) sceneText = numbered("scene", scene->getId());
    if (const OrvOrder *order = scene->getOwningOrder()) {
      orderText = order->getName();
      if (orderText.empty()) orderText = numbered("order", order->getId());
    }
  }
  sceneName = sceneText;
  orderName = orderText;
  return 0;
}
