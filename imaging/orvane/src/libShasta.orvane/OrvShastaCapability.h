// The Shasta tone scale's facade: the paths acquire it per scene (under
// "shasta"), analyse the scene's analysis images with it, may constrain its
// tone table through the contrast adjustment (getToneLut, setToneLut),
// build the secondary tables, set the pixel operation's switches and export
// the "shasta" pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvShastaCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvShastaCapability : public OrvToneCapability<OrvShastaCapabilityImpl> {
 public:
  // Installs the files of "dataPathItems\shasta" with "shasta.map".
  static OrvErrorPtr initialize();
  // The scene's facade under `name`, made (and registered) on first use
  // from the default parameters.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name, DroskSmartPtr<OrvShastaCapability> &capability);
  static OrvErrorPtr selectParams(const OrvSceneContextPtr &context, OrvShastaParams &params);

  OrvShastaCapability(OrvScenePtr scene, const std::string &name, const OrvShastaParams *params);
  ~OrvShastaCapability() override;

  // Keeps the intermediate tables in diagnostics mode.
  OrvErrorPtr analyze(OrvScenePtr scene, const OrvImageData *blockAverage, const OrvImageData *sampled,
                      std::int32_t neutralBalance, std::int32_t black, std::int32_t noisyBlack, std::int32_t white,
                      std::int32_t fleshValue);
  OrvErrorPtr generateOtherLuts(OrvScenePtr scene);
  OrvErrorPtr getToneLut(std::vector<std::int16_t> &lut);
  OrvErrorPtr setToneLut(const std::vector<std::int16_t> &lut);
  OrvErrorPtr getApplyFlags(bool &filterOn, bool &astOn, bool &ataOn);
  OrvErrorPtr setApplyFlags(bool filterOn, bool astOn, bool ataOn);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // The "#Begin" line, the implementation's own dump, "#End OrvShastaCapability".
  std::ostream &print(std::ostream &stream) override;
};
