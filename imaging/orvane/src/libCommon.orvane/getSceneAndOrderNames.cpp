#include "getSceneAndOrderNames.h"

#include <string>

#include "OrvOrder.h"

namespace get_scene_and_order_names {

// The prefix and the number in at least three places, zeros in front, as
// printf's "%03d" writes it (a minus sign takes one of the places).
std::string numbered(const char *prefix, std::int32_t identifier) {
  const bool negative = identifier < 0;
  std::string digits = std::to_string(negative ? -static_cast<std::int64_t>(identifier) : identifier);
  const std::size_t places = negative ? 2 : 3;
  if (digits.size() < places) digits.insert(0, places - digits.size(), '0');
  return std::string(prefix) + (negative ? "-" : "") + digits;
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
