// The film-contrast table's facade: the paths acquire it per scene (under
// "fugc"), analyse the frame with it, read its work metrics for their Dei
// decision, apply its table to analysis images and export the "fugc" pack.
#pragma once

#include <cstdint>
#include <string>

#include "OrvFugcCapabilityImpl.h"
#include "OrvToneCapability.h"

class OrvFugcCapability : public OrvToneCapability<OrvFugcCapabilityImpl> {
 public:
  // Installs the table, mapping and parameter files of
  // "dataPathItems\fugc".
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name, DroskSmartPtr<OrvFugcCapability> &capability);

  OrvFugcCapability(OrvScenePtr scene, const std::string &name, const OrvFugcParams *params);
  ~OrvFugcCapability() override;

  // Records in isAnalysisComplete whether it succeeded.
  OrvErrorPtr analyze(OrvScenePtr scene, const OrvImageData *imageData, const std::int16_t *aShiftValue,
                      const std::int16_t *frameDmin, std::int32_t mode);
  // Only after a successful analysis (1 "Called function before analysis
  // completed." before).
  OrvErrorPtr calcFugcMetrics(const OrvImageData *imageData, const std::int16_t *aShiftValue);
  // 0.0 before a successful analysis.
  OrvErrorPtr getWorkTotal(const OrvImageData *imageData, const std::int16_t *aShiftValue, float &total);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  OrvErrorPtr applyLut(OrvImageData &imageData);
  // The output tables, valid while the capability lives (null without an
  // implementation).
  const std::int16_t *getOutputLut() const;
};
