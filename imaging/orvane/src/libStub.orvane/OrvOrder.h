// One roll as the colour engine sees it: its scenes in order of addition,
// the processing path that analyses them all and the roll-wide
// capabilities. A facade over its body. One thread at a time drives an
// order; it has no lock of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "OrvCapability.h"
#include "OrvObject.h"
#include "OrvOrderImpl.h"
#include "OrvProcessingPath.h"
#include "OrvScene.h"

class OrvOrder : public OrvObject {
 public:
  using SceneIterator = OrvOrderImpl::SceneList::iterator;
  // Called once per scene after the path's analysis, unless it failed.
  using AnalysisCallback = void (*)(std::int32_t orderId, std::int32_t sceneId, void *userValue);

  // Refused (code 3) while no engine is started.
  explicit OrvOrder(std::int32_t identifier);
  OrvOrder(const OrvOrder &) = delete;
  OrvOrder &operator=(const OrvOrder &) = delete;
  // Unlinks the scenes that outlive the order.
  ~OrvOrder() override;

  std::int32_t getId() const;
  std::string getName() const;
  std::int32_t getSceneCount() const;
  OrvErrorPtr setProcessingPath(const std::string &pathName);
  OrvProcessingPathPtr getProcessingPath() const;
  OrvErrorPtr addScene(OrvScenePtr scene);
  OrvErrorPtr endOfOrder();
  OrvErrorPtr analyzeOrder();
  OrvErrorPtr analyzeOrder(AnalysisCallback callback, void *userValue);
  SceneIterator beginScenes();
  SceneIterator endScenes();
  // The first scene with the identifier, or null.
  OrvErrorPtr findScene(std::int32_t sceneId, OrvScenePtr &scene);
  OrvErrorPtr findCapability(const std::string &name, OrvCapabilityPtr &capability);
  OrvErrorPtr registerCapability(const std::string &name, OrvCapabilityPtr capability);
  // The storage's registerOrFind.
  OrvErrorPtr registerOrFind(const std::string &name, OrvCapabilityPtr &capability);

  // Null when construction failed (the status says why).
  OrvOrderImpl *body() const { return impl.get(); }

 private:
  // What a call on an order without a body answers: its construction error.
  OrvErrorPtr failed() const { return getError(); }

  std::unique_ptr<OrvOrderImpl> impl;
};

using OrvOrderPtr = DroskSmartPtr<OrvOrder>;
