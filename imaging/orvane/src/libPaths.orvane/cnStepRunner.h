// The seam through which the colour-negative paths run each of their steps
// (a method-group function, a capability's operation, an engine call). The
// library's runner just runs the step; a test's runner can record the
// order of the steps with their switches and stand in for some of them.
// The paths hold a runner for their whole life and change nothing in it.
#pragma once

#include <functional>
#include <string>

#include "OrvError.h"
#include "orvNoError.h"

struct CnStep {
  // The step's name as the paths' traces show it ("declareArea").
  const char *name;
  // What the step was told beyond the scene (switches, keys); may be empty.
  std::string detail;
};

class CnStepRunner {
 public:
  virtual ~CnStepRunner();
  // The step's own result by default.
  virtual OrvErrorPtr run(const CnStep &step, const std::function<OrvErrorPtr()> &body);
};

// The runner of the engine's paths: runs every step as it is.
CnStepRunner &cnLibraryStepRunner();

// A method-group step reports through its first argument: the call as a
// step body.
template <class Call>
std::function<OrvErrorPtr()> cnReported(Call call) {
  return [call]() mutable {
    OrvErrorPtr error = orvNoError;
    call(error);
    return error;
  };
}
