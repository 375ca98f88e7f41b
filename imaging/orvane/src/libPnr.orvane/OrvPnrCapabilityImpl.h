// The pyramid noise reduction of one scene: the parameter set that
// "pnr.map" selects for it, the decision whether it is noise-reduced (an
// exposure triage, or an ISO triage for digital sources) with the noise
// table to filter by, and the "pnr" pack with one operand that carries its
// own copy of that table.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvNoiseTable.h"
#include "OrvObject.h"
#include "OrvPnrParams.h"
#include "OrvPnrResults.h"
#include "OrvScene.h"

class OrvPnrCapabilityImpl : public OrvObject {
 public:
  // With params: a copy of them, nothing checked. Without: the scene must
  // belong to an order and have a context with "sourceType", and the cache
  // must exist; a failure is the status.
  OrvPnrCapabilityImpl(const OrvScenePtr &scene, const OrvPnrParams *params);
  ~OrvPnrCapabilityImpl() override;

  // Re-selects the parameter set, takes the table (or a flat one from the
  // set's sigmas) and triages: the exposure triage only ever raises
  // performPnr, the ISO triage sets it afresh.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable, float stopExposure, bool force,
                      std::int32_t levelOffset);
  // A new "pnr" pack, empty unless performPnr.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  // Clears the flags and lets the table go.
  OrvErrorPtr reset();
  // 1.0 when performPnr, else 0.0.
  OrvErrorPtr getPerformPnr(float &value) const;
  // The set of the file "pnr.map" chooses for the context (with "mode"
  // added for modes 1 and 2).
  OrvErrorPtr SelectDPI(const OrvSceneContextPtr &context);
  // Installs <installDirectory>\dataPathItems\pnr with "pnr.map".
  static OrvErrorPtr initialize(const std::string &installDirectory);

  // The parameter set, then the results.
  std::ostream &print(std::ostream &stream);

  OrvPnrParams params;
  OrvPnrResults results;
  // The correction-curve table handed to the operand as it stands; nothing
  // fills it.
  std::uint16_t fugcRows = 0;
  std::uint16_t fugcCols = 0;
  const std::int16_t *fugcData = nullptr;
};
