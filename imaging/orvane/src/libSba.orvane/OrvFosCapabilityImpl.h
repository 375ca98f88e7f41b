// The order statistics of a roll: gathered from its frames' first
// scene-balance pass and computed by SbaCalcFosResults, or taken from the
// film's history when the roll is too short or the statistics are off;
// every computed set is blended into the history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvObject.h"
#include "OrvOrder.h"
#include "SbaParams.h"
#include "SbaPcode.h"
#include "SbaRecords.h"

class OrvFosCapabilityImpl : public OrvObject {
 public:
  enum FpoDerivation : std::int32_t { fromFos = 0, fromHistory = 1, fromDpi = 2, notDerived = 3 };

  OrvFosCapabilityImpl(const std::string &sbaName, std::int32_t mff, std::int32_t maxFramesToFos, bool fosOn,
                       bool useHistory, const SbaFOSParams &fosParams, const SbaParams *sbaParams);
  ~OrvFosCapabilityImpl() override;

  // Also the status.
  OrvErrorPtr analyze(OrvOrder &order);
  OrvErrorPtr invalidate();
  // Releases the three per-scene arrays (only the arrays: their entries
  // stay the scenes'); a second call finds nothing to release.
  void freeArrays();
  // The results while the status is good and an analysis produced them;
  // else null. They stay the implementation's, rewritten by a later
  // analysis.
  const SbaFOSResults *getResults() const;

  std::vector<const std::int16_t *> absDens;
  std::vector<const std::int8_t *> ixData;
  std::vector<const SbaFrameStats *> workspace;
  SbaFOSResults results{};
  std::int32_t fpoDerivation = notDerived;
  SbaFOSParams fosParams;
  const SbaParams *sbaParams;
  std::string sbaName;
  bool resultsValid = false;
  std::int32_t maxFramesToFos;
  std::int32_t mff;
  bool fosOn;
  bool useHistory;
  std::int32_t sourceType = 0;
  std::int16_t productCode = 0;
  std::int16_t genCode = 0;
  std::int16_t afterScpLut = 0;

 private:
  OrvErrorPtr gather(OrvOrder &order, const SbaPcode *&pcode);
  OrvErrorPtr readFirstFrame(OrvOrder &order);
  OrvErrorPtr takeHistory();
  OrvErrorPtr compute(const SbaPcode *pcode);
};
