// The "DC-Fastray" path: the fast digital-camera path. It runs the
// digital-camera method group without scene balance (colour, sra, lighting,
// sharpen adjustment, the debug text tool, the noise capabilities, area and
// the defects) and renders without noise reduction; area and the defects may
// be excluded by the path configuration. Its roll analysis is the shared one
// (each scene in turn).
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "OrvDcExclusions.h"
#include "OrvDigitalCameraPath.h"
#include "dcPathSteps.h"

class OrvDcFastrayPath : public OrvDigitalCameraPath {
 public:
  ~OrvDcFastrayPath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override;

  std::list<std::string> getCapabilityNames() override;
  std::list<std::string> getExcludableCapabilityNames() override;
  std::string getName() override;

  OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registry) override;
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) override;
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override;
  OrvErrorPtr verifyImage(const OrvImageData &image) override;

  // The switches that initialize set from the path configuration.
  const OrvDcExclusions &getExclusions() const { return exclusions; }
  // DC-Premium hands its own switches to the path it delegates a scene to.
  void takeExclusions(const OrvDcExclusions &switches) { exclusions = switches; }

 protected:
  OrvDcExclusions exclusions;

 private:
  // The method group's switches: no digital scene balance, no noise
  // export, area and the defects unless excluded.
  DcSwitches switches() const;
};
