// The noise-table driven reduction of one scene: the parameter file named
// after the scene's source, film speed or compression and resolution (or
// its source's default), the decision whether the scene is reduced (an
// exposure triage; never for digital-camera scenes) with the noise table
// to filter by, and the "nra" pack with one operand that carries its own
// copy of that table.
#pragma once

#include <ostream>
#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvNoiseTable.h"
#include "OrvNraParams.h"
#include "OrvNraResults.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvNraCapabilityImpl : public OrvObject {
 public:
  // With params: a copy of them. Without: the scene must belong to an order
  // and have a context with "sourceType", the cache must exist, and the
  // primary or fallback parameter file must be installed; a failure is the
  // status.
  OrvNraCapabilityImpl(const OrvScenePtr &scene, const OrvNraParams *params);
  ~OrvNraCapabilityImpl() override;

  // Takes the table (a copy with the dark-end fall-off when bUseFalloff),
  // or a flat one from the sigmas, and triages; performNra is only ever
  // raised here.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable, float stopExposure, bool force);
  // A new "nra" pack, empty unless performNra.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  OrvErrorPtr reset();
  // 1.0 when performNra, else 0.0.
  OrvErrorPtr getPerformNra(float &value) const;
  // The parameters, then the results.
  std::ostream &print(std::ostream &stream);

  // The primary and fallback file names for a scene context (the primary
  // empty where the source has none).
  static void keysFor(const OrvSceneContextPtr &context, std::int32_t sourceType, std::string &primary,
                      std::string &fallback);

  OrvNraParams params;
  OrvNraResults results;
  // The cache key of the parameter file the parameters came from.
  std::string dpiKey;
};
