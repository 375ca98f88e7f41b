// The base of every capability facade: the switches that the paths set and
// the dumps show, and the facade's own implementation object.
#pragma once

#include <ostream>

#include "OrvObject.h"

class OrvCapability : public OrvObject {
 public:
  OrvCapability();
  OrvCapability(const OrvCapability &) = delete;
  OrvCapability &operator=(const OrvCapability &) = delete;
  // Deletes the implementation first.
  ~OrvCapability() override;

  // "#Begin <class> Version = <vv.vv>" ... "#End <class>".
  virtual std::ostream &print(std::ostream &stream) = 0;
  // Clears isAnalysisComplete.
  virtual OrvErrorPtr invalidateAnalysis();
  // Nothing to put back in the base.
  virtual OrvErrorPtr resetAdjustments();
  // Constant per class.
  virtual bool getCapabilityFlag() = 0;

  bool isAnalysisEnabled = true;
  bool isExportEnabled = true;
  bool isDiagnosticsEnabled = false;
  bool isAnalysisComplete = false;
  // Owned by the facade alone.
  OrvObject *impl = nullptr;
};

using OrvCapabilityPtr = DroskSmartPtr<OrvCapability>;
