// Asea for one scene: turns its settings into three colour tables that ramp
// from the front selection down to the back selection, and optional flare
// and contrast tables, and exports them with the settings as the operand of
// the pack "asea".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvAseaParams.h"
#include "OrvAseaResults.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvAseaCapabilityImpl : public OrvObject {
 public:
  using Params = OrvAseaParams;
  using Results = OrvAseaResults;

  // With `params`: a copy of it. Without: the scene must belong to an order
  // and its context name a source type; the cache's "Asea-default-default"
  // file, or the defaults without one. A failed step or check is the status.
  OrvAseaCapabilityImpl(const OrvScenePtr &scene, const OrvAseaParams *params);
  // The facade's form; the name is not used.
  OrvAseaCapabilityImpl(const OrvScenePtr &scene, const std::string &, const OrvAseaParams *params)
      : OrvAseaCapabilityImpl(scene, params) {}
  ~OrvAseaCapabilityImpl() override;

  // Every rule is tested and each one broken is logged; the error (code
  // 105, in the caller's name) is the last one broken, as callers have
  // always been told.
  static OrvErrorPtr checkParams(const OrvAseaParams &params, const char *function, const char *file,
                                 std::int32_t line);

  // The tables of `lutSize` entries (at least 1) from the settings.
  OrvErrorPtr analyze(const OrvScenePtr &scene, std::int32_t lutSize);
  // A new pack "asea" holding the operand; needs an analysis.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) const;
  // The channel tables, the flare table when flareAdjustment is set and
  // the contrast table when contrastAdjustment is set; none when one fails.
  OrvErrorPtr allocateMemory(std::int32_t lutSize);
  void freeMemory();

  OrvErrorPtr getParams(OrvAseaParams &out) const;
  OrvErrorPtr getResults(OrvAseaResults &out) const;

  OrvAseaParams m_params;
  std::int32_t m_lutSize = 0;
  std::vector<std::int16_t> m_red;
  std::vector<std::int16_t> m_green;
  std::vector<std::int16_t> m_blue;
  std::vector<std::int16_t> m_flare;
  std::vector<std::int16_t> m_contrast;

 private:
  void fillTables();
};
