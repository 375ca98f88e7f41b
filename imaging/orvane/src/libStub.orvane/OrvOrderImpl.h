// The body of an order: its scenes in order of addition (one reference
// each), the one processing path that analyses them and the order's
// capabilities.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvCapabilityStorage.h"
#include "OrvProcessingPath.h"
#include "OrvScene.h"

class OrvOrder;

class OrvOrderImpl {
 public:
  using SceneList = std::list<OrvScenePtr>;

  explicit OrvOrderImpl(std::int32_t orderId) : identifier(orderId) {}

  OrvErrorPtr setProcessingPath(const std::string &pathName);
  // Links the scene to `order`, writes the path entry and has the path
  // declare it.
  OrvErrorPtr addScene(OrvOrder *order, OrvScenePtr scene);
  // Writes the path's name under "_OrvanePath_" into the scene's context.
  OrvErrorPtr putPathInSceneContext(const OrvScenePtr &scene);

  const std::int32_t identifier;
  bool ended = false;
  SceneList scenes;
  OrvProcessingPathPtr path;
  OrvCapabilityStorage capabilities;
  std::string name;
};
