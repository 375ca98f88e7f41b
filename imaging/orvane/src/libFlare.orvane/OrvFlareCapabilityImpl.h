// The flare correction of one scene: the scene's flare parameter file, the
// estimator run on the neutral block-averaged and subsampled planes, the
// flare table applied to analysis images and exported as the "flare" pack.
// Used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "FlareParameters.h"
#include "FlareResults.h"
#include "IemTImage.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvFlareCapabilityImpl : public OrvObject {
 public:
  using Params = FlareParameters;
  using Results = FlareResults;

  // The default record, or `params` checked (its failure the status).
  OrvFlareCapabilityImpl(OrvScenePtr scene, const std::string &name, const FlareParameters *params);
  ~OrvFlareCapabilityImpl() override;

  // Installs "<install>\dataPathItems\flare" with "flare.map".
  static OrvErrorPtr initialize();
  // 105 with the first failing rule: the factor, the balance correction,
  // then the limit.
  static OrvErrorPtr checkParameters(const FlareParameters &params);

  // The scene's parameter file, then the estimator on both planes (one
  // band, band-interleaved, no stride); a failure keeps the earlier
  // results.
  OrvErrorPtr analyze(OrvScenePtr scene, const OrvImageData *averagePlane, const OrvImageData *sampledPlane,
                      std::int32_t blackCodeValue, std::int32_t balanceCodeValue);
  // The flare table applied in place to every band of a 3-band image.
  OrvErrorPtr apply(OrvImageData &image);
  OrvErrorPtr apply(IemTImage<short> &image);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  OrvErrorPtr getParams(FlareParameters &out) const;
  OrvErrorPtr getResults(FlareResults &out) const;

  FlareParameters params;
  FlareResults results;

 private:
  // The debug prefix of a file whose flag asks for debug output, or empty.
  std::string prepareDebugOutput(const OrvScenePtr &scene, const std::string &key, const IemTPlane<short> &average,
                                 const IemTPlane<short> &sampled) const;
};

// "#FlareResults:" and one tab-indented line a number, then the table.
std::ostream &operator<<(std::ostream &stream, const FlareResults &results);
