// The base of the processing paths: an engine object known by its name, under
// which the engine registers it and orders choose it.
#pragma once

#include <list>
#include <string>

#include "OrvObject.h"
#include "OrvRegisterName.h"

class OrvProcessingPath : public OrvObject {
 public:
  ~OrvProcessingPath() override;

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
