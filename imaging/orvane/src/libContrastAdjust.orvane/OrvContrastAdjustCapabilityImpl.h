// The contrast adjustment of one scene: limits the local slopes of the
// scene's tone table and applies the user's contrast to it.
//
// The native library also builds this object field by field in guest
// memory and runs `constrainSlope` on it, finding the fields it writes
// through the layout table; that routine touches only the slope fields of
// the record and the limits and flags of the results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvContrastAdjustParams.h"
#include "OrvContrastAdjustResults.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSceneContext.h"

class OrvContrastAdjustCapabilityImpl : public OrvObject {
 public:
  using Params = OrvContrastAdjustParams;
  using Results = OrvContrastAdjustResults;

  // With `params`: a copy of it. Without: the parameter file the mapping
  // selects for the scene's context. The user slopes start at the record's
  // initial slopes; a failed selection or check is the status. `name` is
  // not used.
  OrvContrastAdjustCapabilityImpl(OrvScenePtr scene, const std::string &name, const OrvContrastAdjustParams *params);
  explicit OrvContrastAdjustCapabilityImpl(const OrvContrastAdjustParams &params);
  ~OrvContrastAdjustCapabilityImpl() override;

  // Fills `params` with the parameter file the contrast mapping selects for
  // the context (from the engine's cache).
  static OrvErrorPtr selectParams(const OrvSceneContextPtr &context, OrvContrastAdjustParams &params);
  // A new record; an invalid one is refused and the old one kept. User
  // slopes that were stepped survive it, others follow its initial slopes.
  OrvErrorPtr setParams(const OrvContrastAdjustParams &params);
  OrvErrorPtr getParams(OrvContrastAdjustParams &params) const;
  OrvErrorPtr getResults(OrvContrastAdjustResults &results) const;
  // The first rule the record breaks (code 105), named after the caller.
  OrvErrorPtr checkParams(const char *function, const char *file, std::int32_t line) const;

  // Steps the user slopes in the slope modes: `what` 0 raises, 1 lowers,
  // 2 resets; `range` 0 both, 1 the low slope, 2 the high slope. The
  // slopes stay within 0.1 … 10.
  OrvErrorPtr changeContrast(std::int32_t what, std::int32_t range);
  OrvErrorPtr resetContrast();

  // The result table from `inLut` (lutSize entries, or none in the override
  // modes): slope-constrained when the record asks, then combined with or
  // replaced by the user's adjustment table. `params` other than the
  // object's own record is taken first (refused ones leave the old one).
  // The intermediate tables stay when `keepIntermediate` is set.
  OrvErrorPtr analyze(OrvScenePtr scene, bool keepIntermediate, const OrvContrastAdjustParams &params,
                      std::int32_t userContrast, std::int32_t aggressiveness, const std::int16_t *inLut);
  // The same with the parameter file selected for the scene.
  OrvErrorPtr analyze(OrvScenePtr scene, bool keepIntermediate, std::int32_t userContrast,
                      std::int32_t aggressiveness, const std::int16_t *inLut);
  // A new pack "contrast": the forward matrix, the result table, the
  // inverse matrix. Needs an analysis.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) const;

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

 private:
  OrvErrorPtr analyzeWith(bool keepIntermediate, std::int32_t userContrast, std::int32_t aggressiveness,
                          const std::int16_t *inLut);
  void releaseTables();
  // Straight line through (x0, y0) with `slope` over x0 … end of the
  // adjustment table, held to 0 … maxValue.
  void drawSlopeLine(std::int32_t x0, std::int32_t y0, std::int32_t end, double slope);
  // The straight segment between two points of the adjustment table.
  void drawSegment(const OrvContrastPoint &p, const OrvContrastPoint &q);

  // The tables whose addresses the result record carries.
  std::unique_ptr<std::int16_t[]> m_cAdjLut;
  std::unique_ptr<std::int16_t[]> m_inToneLut;
  std::unique_ptr<std::int16_t[]> m_outToneLut;
};

#if defined(__i386__)
// The slope constraint's calling contract: the native library builds the
// object in guest memory with its fields at these offsets (found through
// the layout table), and nothing at or past 0x1AC is touched.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define KORVEL_CONTRAST_AT(member, offset) \
  static_assert(offsetof(OrvContrastAdjustCapabilityImpl, member) == (offset), "the slope constraint's " #member)
KORVEL_CONTRAST_AT(m_params.maxValue, 0x46);
KORVEL_CONTRAST_AT(m_params.lutSize, 0x48);
KORVEL_CONTRAST_AT(m_params.aLowerMinSlope, 0x7C);
KORVEL_CONTRAST_AT(m_params.aLowerMaxSlope, 0xBC);
KORVEL_CONTRAST_AT(m_params.aUpperMinSlope, 0xFC);
KORVEL_CONTRAST_AT(m_params.aUpperMaxSlope, 0x13C);
KORVEL_CONTRAST_AT(m_params.csGranularity, 0x17C);
KORVEL_CONTRAST_AT(m_params.csNSamples, 0x180);
KORVEL_CONTRAST_AT(m_params.csLowerIndex, 0x184);
KORVEL_CONTRAST_AT(m_params.csFixedIndex, 0x186);
KORVEL_CONTRAST_AT(m_params.csUpperIndex, 0x188);
KORVEL_CONTRAST_AT(m_results.lowerMinSlopeLimit, 0x198);
KORVEL_CONTRAST_AT(m_results.lowerMaxSlopeLimit, 0x19C);
KORVEL_CONTRAST_AT(m_results.upperMinSlopeLimit, 0x1A0);
KORVEL_CONTRAST_AT(m_results.upperMaxSlopeLimit, 0x1A4);
KORVEL_CONTRAST_AT(m_results.bWasLowerLimitMinReached, 0x1A8);
KORVEL_CONTRAST_AT(m_results.bWasLowerLimitMaxReached, 0x1A9);
KORVEL_CONTRAST_AT(m_results.bWasUpperMinLimitReached, 0x1AA);
KORVEL_CONTRAST_AT(m_results.bWasUpperMaxLimitReached, 0x1AB);
#undef KORVEL_CONTRAST_AT
#pragma GCC diagnostic pop
#endif
