// The Nra facade: installs the Nra parameter files, is declared per scene
// (the paths call it "nra"), analyses the scene with the noise table the
// path hands it and exports the "nra" pack.
#pragma once

#include <ostream>
#include <string>

#include "OrvNoiseTable.h"
#include "OrvNraParams.h"
#include "OrvNraReductionState.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvNraCapabilityImpl;

class OrvNraCapability : public OrvSceneCapability {
 public:
  // Every file of <install>\dataPathItems\nra whose name begins with "nra"
  // and reads is installed under its whole name; one that does not read is
  // passed over.
  static OrvErrorPtr initialize();
  // The capability of the scene under the name, made and registered on
  // first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvNraCapability> &capability);

  OrvNraCapability(const OrvScenePtr &scene, const std::string &name, const OrvNraParams *params = nullptr);
  ~OrvNraCapability() override;

  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable, float stopExposure, bool force);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // The reset: clears the analysed flag, then the implementation's results.
  OrvErrorPtr invalidateAnalysis() override;
  // 1.0 when the scene is noise-reduced, else 0.0.
  OrvErrorPtr getReductionUsed(float &value);
  // The analysis's table (shared), the override flag and whether the scene
  // is noise-reduced.
  OrvErrorPtr getReductionState(OrvNraReductionState &state);
  // "#Begin OrvNraCapability Version = 03.61", the facade's error, or the
  // implementation's dump, "#End OrvNraCapability".
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

 private:
  OrvNraCapabilityImpl *body() const;
  OrvErrorPtr usable(const char *function) const;
};

using OrvNraCapabilityPtr = DroskSmartPtr<OrvNraCapability>;
