// The per-order noise-estimation facade ("aneOrder"): the colour-negative
// premium path declares it for the order and analyses it once the scenes
// have collected; the noise-table look-up of the paths asks it first for
// the roll's table.
#pragma once

#include <ostream>
#include <string>

#include "OrvNoiseTable.h"
#include "OrvOrder.h"
#include "OrvOrderCapability.h"

class OrvAneOrderCapabilityImpl;

class OrvAneOrderCapability : public OrvOrderCapability {
 public:
  // The order's capability under the name, made and registered on first
  // use; one whose construction failed is handed out with its error (and
  // not registered, so that a later acquire tries again).
  static OrvErrorPtr acquire(const OrvOrderPtr &order, const std::string &name,
                             DroskSmartPtr<OrvAneOrderCapability> &capability);

  explicit OrvAneOrderCapability(const OrvOrderPtr &order);
  ~OrvAneOrderCapability() override;

  // Records in isAnalysisComplete whether it succeeded; a failure comes
  // back with this operation's context.
  OrvErrorPtr analyze(const OrvOrderPtr &order);
  // 1 "Analysis not successfully completed." before a successful
  // analysis; then the roll's table, shared.
  OrvErrorPtr getResults(OrvNoiseTablePtr &table);
  OrvErrorPtr invalidateAnalysis() override;
  // "#Begin OrvAneOrderCapability Version = 04.01", an empty line, the
  // implementation's dump, "#End OrvAneOrderCapability".
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

 private:
  OrvAneOrderCapabilityImpl *body() const;
  OrvErrorPtr usable(const char *function) const;
};

using OrvAneOrderCapabilityPtr = DroskSmartPtr<OrvAneOrderCapability>;
