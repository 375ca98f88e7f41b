// The base of the processing paths: an engine object known by its name, under
// which the engine registers it and orders choose it.
#pragma once

#include <string>

#include "OrvObject.h"

class OrvProcessingPath : public OrvObject {
 public:
  ~OrvProcessingPath() override;

  virtual std::string getName() = 0;
};

using OrvProcessingPathPtr = DroskSmartPtr<OrvProcessingPath>;
