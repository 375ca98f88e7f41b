// The Pnr facade: installs the Pnr parameter files, is declared per scene
// (the paths call it "pnr"), analyses the scene with the noise table the
// path hands it and exports the "pnr" pack.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvNoiseTable.h"
#include "OrvPnrParams.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvPnrCapabilityImpl;

class OrvPnrCapability : public OrvSceneCapability {
 public:
  // Anything thrown is 1 "Caught exception.".
  static OrvErrorPtr initialize();
  // The capability of the scene under the name, made and registered on
  // first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvPnrCapability> &capability);

  OrvPnrCapability(const OrvScenePtr &scene, const std::string &name, const OrvPnrParams *params = nullptr);
  ~OrvPnrCapability() override;

  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable, float stopExposure, bool force,
                      std::int32_t levelOffset);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // The reset: clears the analysed flag, then the implementation's results.
  OrvErrorPtr invalidateAnalysis() override;
  // 1.0 when the scene is noise-reduced, else 0.0.
  OrvErrorPtr getReductionUsed(float &value);
  // "#Begin OrvPnrCapability Version = 04.04", the facade's error, or the
  // implementation's dump, "#End OrvPnrCapability".
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

 private:
  OrvPnrCapabilityImpl *body() const;
  // The status, or an error for a facade without an implementation.
  OrvErrorPtr usable(const char *function) const;
};

using OrvPnrCapabilityPtr = DroskSmartPtr<OrvPnrCapability>;
