// Runs a step with another context installed in the scene (an analysis
// that reads its settings only from there), and puts the scene's own
// context back on every way out: success, failure or exception.
#pragma once

#include <utility>

#include "OrvScene.h"
#include "orvNoError.h"

// The body's error; when the body succeeded, the reinstallation's.
template <class Body>
OrvErrorPtr pathWithSceneContext(OrvScene &scene, const OrvSceneContextPtr &replacement, Body &&body) {
  OrvSceneContextPtr own;
  if (OrvErrorPtr status = scene.getSceneContext(own); status != orvNoError) return status;
  if (OrvErrorPtr status = scene.setSceneContext(replacement); status != orvNoError) return status;
  struct Restore {
    ~Restore() {
      if (armed) (void)scene.setSceneContext(own);
    }
    OrvScene &scene;
    OrvSceneContextPtr &own;
    bool armed = true;
  } restore{scene, own};
  const OrvErrorPtr result = std::forward<Body>(body)();
  restore.armed = false;
  const OrvErrorPtr reinstalled = scene.setSceneContext(own);
  return result != orvNoError ? result : reinstalled;
}
