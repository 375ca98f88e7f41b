// The family of the digital-camera paths (DC-Premium, DC-Fastray,
// DC-FastrayPremium, DC-Enhanced, DC-Balance): 16-bit, 12-bit-per-channel
// "Rim12" or "Rom12" analysis images.
#pragma once

#include <cstdint>

#include "OrvFamilyPath.h"
#include "orvGuard.h"

class OrvDigitalCameraPath : public OrvFamilyPath {
 public:
  ~OrvDigitalCameraPath() override;

  std::string getFamilyName() override;

 protected:
  // The family's image check for the metrics of `metrics` (one bit per
  // metric code), inside the catch wrapper of `site`; its refusal names
  // the path and its version and closes with two full stops.
  OrvErrorPtr verifyDigitalCameraImage(const OrvImageData &image, std::uint32_t metrics, const OrvGuardSite &site);
};
