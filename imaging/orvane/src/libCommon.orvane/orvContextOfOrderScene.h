// How an implementation's constructor takes its scene's context: the scene
// must belong to an order (1 "Scene does not belong to an order.") and its
// context must be had (1 "Can't get scene context."), each error in the
// caller's name.
#pragma once

#include <cstdint>

#include "OrvScene.h"
#include "orvNoError.h"

inline OrvErrorPtr orvContextOfOrderScene(const OrvScenePtr &scene, OrvSceneContextPtr &context, const char *function,
                                          const char *file, std::int32_t line) {
  if (!scene || scene->getOwningOrder() == nullptr)
    return OrvError::create(1, function, "Scene does not belong to an order.", file, line);
  if (scene->getSceneContext(context) != orvNoError || !context)
    return OrvError::create(1, function, "Can't get scene context.", file, line);
  return orvNoError;
}
