// The base of the processing paths: the engine's recipe for one kind of
// input, known by its name, under which the engine registers it and orders
// choose it. One object of each path serves every order: a path keeps no
// per-order or per-scene state, and only `initialize` writes its fields.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvRegisterName.h"
#include "OrvSceneContext.h"

class OrvOrder;
class OrvScene;

class OrvProcessingPath : public OrvObject {
 public:
  // What every path answers to getVersion.
  static constexpr const char *kVersion = "04.10";

  ~OrvProcessingPath() override;

  // Puts what the path needs of the scene's image list into its portfolio
  // and prepares the capabilities it uses (once per scene added to an
  // order; the engine empties the image list when this succeeds).
  virtual OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) = 0;
  // Analyses every scene of an ended order, stopping at the first error.
  virtual OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) = 0;
  virtual OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) = 0;
  // Builds the scene's parameter pack and stores it in the scene.
  virtual OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) = 0;

  // Fresh lists for the caller to own.
  virtual std::list<std::string> getCapabilityNames() = 0;
  virtual std::list<std::string> getExcludableCapabilityNames() = 0;
  virtual std::list<std::string> getExcludedCapabilityNames() = 0;

  virtual std::string getName() = 0;
  virtual std::string getFamilyName() = 0;
  virtual std::string getVersion() = 0;

  // Checks the exclusions, then runs the static set-up of every capability
  // class of the path that `registry` does not hold yet and records it
  // there, so that a class shared by several paths is set up once.
  virtual OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                                 OrvRegisterName &registry) = 0;
  // How well a scene's context fits the path ("sourceType" and "metric").
  // A misfit is no error; only a failed context read is.
  virtual OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) = 0;
  // The teardown twin of initialize: releases the class-wide data of the
  // path's capabilities, each once across the paths that share
  // `terminatedNames`.
  virtual void registerPathCapabilities(OrvRegisterName &terminatedNames) = 0;
  // Whether the path can analyse an image of this format.
  virtual OrvErrorPtr verifyImage(const OrvImageData &image) = 0;
};

using OrvProcessingPathPtr = DroskSmartPtr<OrvProcessingPath>;
