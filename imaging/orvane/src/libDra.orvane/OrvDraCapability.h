// The facade of a scene's dynamic-range adjustment: installs the DRA
// parameter files, is acquired per scene (the colour-negative paths call it
// "dra"), analyses an image or the CNA stage's histograms and tone scale,
// and exports the table.
#pragma once

#include <ostream>
#include <string>

#include "OrvDraCapabilityImpl.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvDraCapability : public OrvSceneCapability {
 public:
  // Every orvane-dra-<key>.dpi of <install>\dataPathItems\dra into the
  // cache under <key>.
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvDraCapability> &capability);

  OrvDraCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvDraCapability() override;

  // The parameters and the results between "#Begin" and "#End" lines.
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // Each sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image);
  OrvErrorPtr analyzeData(const OrvScenePtr &scene, const std::int32_t *luminance, const std::int32_t *edges,
                          const std::int16_t *remap);
  OrvErrorPtr getParams(OrvDraParams &record);
  OrvErrorPtr getResults(OrvDraResults &record);

 private:
  OrvDraCapabilityImpl *body() const { return static_cast<OrvDraCapabilityImpl *>(impl); }
  // The status, or an error for a facade without an implementation.
  OrvErrorPtr usable() const;
};

using OrvDraCapabilityPtr = DroskSmartPtr<OrvDraCapability>;
