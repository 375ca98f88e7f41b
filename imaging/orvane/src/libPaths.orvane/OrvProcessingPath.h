// The base of the processing paths: an engine object known by its name, under
// which the engine registers it and orders choose it.
#pragma once

#include <list>
#include <string>

#include "OrvObject.h"
#include "OrvRegisterName.h"

class OrvOrder;
class OrvScene;

class OrvProcessingPath : public OrvObject {
 public:
  ~OrvProcessingPath() override;

  // Puts the scene's analysis image into its portfolio and prepares the
  // capabilities it needs (once per scene added to an order).
  virtual OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) = 0;
  // Analyses every scene of an ended order, stopping at the first error.
  virtual OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) = 0;
  virtual OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) = 0;
  // Builds the scene's parameter pack and stores it in the scene.
  virtual OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) = 0;

  virtual std::string getName() = 0;
  // Initialises every capability of the path that is neither excluded nor
  // already registered with `registrar`, and registers it.
  virtual OrvErrorPtr initialize(const std::string &installFolder, const std::list<std::string> &excludedNames,
                                 OrvRegisterName &registrar) = 0;
  // Clears the process-wide state of the path's capabilities that have one,
  // each once across the paths that share `registrar`.
  virtual OrvErrorPtr registerPathCapabilities(OrvRegisterName &registrar) = 0;
};

using OrvProcessingPathPtr = DroskSmartPtr<OrvProcessingPath>;
