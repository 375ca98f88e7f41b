// Dye-fade restoration for one scene: the parameter set of the cached file
// "dyefade-default" held to its ranges, the analysis of the scene's
// analysis image (pre-processor, the Mxb fit when the pre-processor turned
// its curves on, x-value prediction, tone scale) on a 3-band copy, and the
// "dyefade" pack with the findings.
#pragma once

#include <ostream>

#include "OrvCapabilityParameterPack.h"
#include "OrvDyefadeParams.h"
#include "OrvDyefadeResults.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvDyefadeCapabilityImpl : public OrvObject {
 public:
  // The cached "dyefade-default" (else the defaults), range-checked; the
  // status is 8 "Orvane cache does not exist." without a cache. The scene
  // is not kept.
  explicit OrvDyefadeCapabilityImpl(const OrvScenePtr &scene);
  ~OrvDyefadeCapabilityImpl() override;

  // Runs the stages on a copy of the image, filling the results as they
  // report; a failure leaves them as far as they were filled. "Wrong
  // metric bucko!" for an image that is not ROMM 12-bit (metric 3).
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image);
  // A new pack "dyefade" with an operand of the current results.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  std::ostream &print(std::ostream &stream) const;

  // Replaces every value outside its range by its fallback.
  static void checkRanges(OrvDyefadeParams &params);

  OrvDyefadeParams params;
  OrvDyefadeResults results;

 private:
  OrvErrorPtr runStages(OrvImageData &copy);
  OrvErrorPtr prepareIntermediateFolder() const;
  // The copy as a raw file of the folder when the parameters ask for it.
  OrvErrorPtr writeIntermediate(const OrvImageData &copy, const char *name) const;
};
