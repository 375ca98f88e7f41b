#include "cnStepRunner.h"

CnStepRunner::~CnStepRunner() = default;

OrvErrorPtr CnStepRunner::run(const CnStep &, const std::function<OrvErrorPtr()> &body) { return body(); }

CnStepRunner &cnLibraryStepRunner() {
  // No state: one object serves every path on every thread.
  static CnStepRunner runner;
  return runner;
}
