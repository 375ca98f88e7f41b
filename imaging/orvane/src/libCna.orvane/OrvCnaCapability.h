// The facade of a scene's contrast normalisation: installs the CNA
// parameter files, is acquired per scene (the colour-negative paths call it
// "cna"), analyses the scene's analysis image and exports the tone scale.
#pragma once

#include <ostream>
#include <string>

#include "OrvCnaCapabilityImpl.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvCnaCapability : public OrvSceneCapability {
 public:
  // Every orvane-cna-<key>.dpi of <install>\dataPathItems\cna into the
  // cache under <key>.
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvCnaCapability> &capability);

  OrvCnaCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvCnaCapability() override;

  // The parameters and the results between "#Begin" and "#End" lines.
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image);
  OrvErrorPtr getParams(OrvCnaParams &record);
  OrvErrorPtr getResults(OrvCnaResults &record);

 private:
  OrvCnaCapabilityImpl *body() const { return static_cast<OrvCnaCapabilityImpl *>(impl); }
  // The status, or an error for a facade without an implementation.
  OrvErrorPtr usable() const;
};

using OrvCnaCapabilityPtr = DroskSmartPtr<OrvCnaCapability>;
