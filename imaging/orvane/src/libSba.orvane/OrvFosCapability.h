// The facade of a roll's order statistics. It lives in the order (under
// "fos", or "afterSCPLutFos" when the frames are balanced after the
// scanner tables); the scene-balance facade acquires it, the path analyses
// it between the two balance passes, and the second pass and the scanner
// tables read its results.
#pragma once

#include <cstdint>
#include <string>

#include "OrvFosCapabilityImpl.h"
#include "OrvOrder.h"
#include "OrvOrderCapability.h"

class OrvFosCapability : public OrvOrderCapability {
 public:
  // Finds the capability under `key` in the order, or makes and registers
  // it, under a process-wide lock; a capability of another class under the
  // key is refused with code 102.
  static OrvErrorPtr acquire(OrvOrderPtr order, const std::string &sbaName, const std::string &key, std::int32_t mff,
                             std::int32_t maxFramesToFos, bool fosOn, bool useHistory, const SbaFOSParams &fosParams,
                             const SbaParams *sbaParams, DroskSmartPtr<OrvFosCapability> &capability);

  OrvFosCapability(const std::string &sbaName, const std::string &key, std::int32_t mff, std::int32_t maxFramesToFos,
                   bool fosOn, bool useHistory, const SbaFOSParams &fosParams, const SbaParams *sbaParams);
  ~OrvFosCapability() override;

  std::ostream &print(std::ostream &stream) override;
  // Also clears the results' validity.
  OrvErrorPtr invalidateAnalysis() override;
  bool getCapabilityFlag() override;

  // Marks the analysis complete whatever the outcome; the result is also
  // the status.
  OrvErrorPtr analyze(OrvOrderPtr order);
  bool isFosOn();
  bool isFosResultsValid();
  // The results when both statuses are no error and they are valid, else
  // null.
  const SbaFOSResults *getFosResults();
  void setFpoDerivation(std::int32_t derivation);

 private:
  OrvFosCapabilityImpl *body() const { return dynamic_cast<OrvFosCapabilityImpl *>(impl); }
};
