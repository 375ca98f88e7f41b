// The contrast adjustment of one scene: limits the local slopes of the
// scene's tone table and applies the user's contrast to it.
//
// The native library also builds this object field by field in guest
// memory and runs `constrainSlope` on it, finding the fields it writes
// through the layout table; that routine touches only the slope fields of
// the record and the limits and flags of the results.
#pragma once

#include <cstdint>

#include "OrvContrastAdjustParams.h"
#include "OrvContrastAdjustResults.h"
#include "OrvObject.h"

class OrvContrastAdjustCapabilityImpl : public OrvObject {
 public:
  // Takes a copy of `params`, with the user slopes at its initial slopes;
  // a record that fails the check is the status.
  explicit OrvContrastAdjustCapabilityImpl(const OrvContrastAdjustParams &params);
  ~OrvContrastAdjustCapabilityImpl() override;

  OrvErrorPtr getParams(OrvContrastAdjustParams &params) const;
  OrvErrorPtr getResults(OrvContrastAdjustResults &results) const;
  // The first rule the record breaks (code 105), named after the caller.
  OrvErrorPtr checkParams(const char *function, const char *file, std::int32_t line) const;

  // Rebuilds `outLut` from `inLut` (lutSize entries each) so that every
  // window whose least-squares slope leaves the limits of the chosen column
  // follows the limit instead, from csFixedIndex outwards. `userContrast`
  // 1 … 6 chooses the column, otherwise `aggressiveness` 2 chooses column 1
  // and any other column 0. Windows and samples are kept inside the tables
  // whatever the record says. Allocates nothing and calls nothing: stores
  // the no-error value into `errorOut` and returns it.
  OrvErrorPtr &constrainSlope(OrvErrorPtr &errorOut, std::int32_t userContrast, std::int32_t aggressiveness,
                              const std::int16_t *inLut, std::int16_t *outLut);

  OrvContrastAdjustParams m_params;
  OrvContrastAdjustResults m_results;
};
