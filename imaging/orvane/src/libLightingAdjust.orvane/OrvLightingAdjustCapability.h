// The lighting adjustment capability: takes the colour shifts of a
// digital-camera frame, adjusts them for the frame's lighting and exports
// them as the "lighting" table.
#pragma once

#include <cstdint>
#include <string>

#include "OrvLightingAdjustCapabilityImpl.h"
#include "OrvSceneCapability.h"

class OrvLightingAdjustCapability : public OrvSceneCapability {
 public:
  // Installs "dataPathItems\lighting" with "lighting.map".
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvLightingAdjustCapability> &capability);

  // Installs the parameter files first while the process has not.
  explicit OrvLightingAdjustCapability(const OrvScenePtr &scene);

  // New values clear the analysed flag.
  OrvErrorPtr setLighting(std::int16_t red, std::int16_t green, std::int16_t blue);
  // The analysed flag follows the result.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image, std::int16_t lightingType);
  OrvErrorPtr getResults(std::int16_t &red, std::int16_t &green, std::int16_t &blue);
  OrvErrorPtr getParams(OrvLightingAdjustParams &record);
  OrvErrorPtr getResultsRecord(OrvLightingAdjustResults &record);

  std::ostream &print(std::ostream &stream) override;
  // Clears the analysed flag and every result.
  OrvErrorPtr invalidateAnalysis() override;
  // Sets the three input shifts to 0.
  OrvErrorPtr resetAdjustments() override;
  bool getCapabilityFlag() override { return true; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

 private:
  OrvLightingAdjustCapabilityImpl *body() const { return static_cast<OrvLightingAdjustCapabilityImpl *>(impl); }
  OrvErrorPtr usable(const char *function) const;
};
