#include "getSceneAndOrderNames.h"

#include <cstdio>

#include "OrvOrder.h"

namespace get_scene_and_order_names {

std::string numbered(const char *format, std::int32_t identifier) {
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<int>(identifier));
  return text;
}

}  // namespace get_scene_and_order_names

int getSceneAndOrderNames(OrvScenePtr scene, std::string &sceneName, std::string &orderName) {
  using get_scene_and_order_names::numbered;
  std::string sceneText, orderText;
  if (scene) {
    sceneText = scene->getName();
    if (sceneText.empty()) sceneText = numbered("scene%03d", scene->getId());
    if (const OrvOrder *order = scene->getOwningOrder()) {
      orderText = order->getName();
      if (orderText.empty()) orderText = numbered("order%03d", order->getId());
    }
  }
  sceneName = sceneText;
  orderName = orderText;
  return 0;
}
