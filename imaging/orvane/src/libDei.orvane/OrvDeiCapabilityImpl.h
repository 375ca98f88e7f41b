// Dei of one scene: keeps the Dei parameters (from the cache, under the key
// "DeiDPI"), the metrics the path gathered and the Dei value the path
// formed. It computes nothing itself.
#pragma once

#include <string>

#include "OrvDeiDPI.h"
#include "OrvDeiMetricData.h"
#include "OrvDeiParams.h"
#include "OrvDeiResults.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvDeiCapabilityImpl : public OrvObject {
 public:
  using Params = OrvDeiParams;
  using Results = OrvDeiResults;

  // The key under which the parameters are looked for.
  static constexpr const char *kParametersKey = "DeiDPI";

  // With `params`: a copy of it (unchecked). Without: the parameters the
  // cache holds under "DeiDPI", or empty ones, said as a warning, when it
  // holds none. `scene` and `name` are not used.
  OrvDeiCapabilityImpl(OrvScenePtr scene, const std::string &name, const OrvDeiParams *params);
  ~OrvDeiCapabilityImpl() override;

  // Puts a read parameter file into the cache under `key`; its reading
  // error is passed on. `fileName` is not used.
  static OrvErrorPtr installDpi(OrvDeiDPI &dpi, const std::string &key, const std::string &fileName);

  OrvErrorPtr getParams(OrvDeiParams &params) const;
  OrvErrorPtr setMetricData(const OrvDeiMetricData &metrics);
  OrvErrorPtr getResults(OrvDeiResults &results) const;
  OrvErrorPtr setResults(const OrvDeiResults &results);

  OrvDeiParams m_params;
  OrvDeiMetricData m_metrics;
  OrvDeiResults m_results;
};
