// The family of the slide-film paths (CP-Restore, CP-Fastray, CP-Balance):
// 16-bit, 12-bit-per-channel "Rom12" analysis images, no exclusions.
#pragma once

#include "OrvFamilyPath.h"
#include "orvGuard.h"

class OrvColorPositivePath : public OrvFamilyPath {
 public:
  ~OrvColorPositivePath() override;

  std::string getFamilyName() override;
  std::list<std::string> getExcludableCapabilityNames() override;

 protected:
  // The image check the three paths share, inside the catch wrapper of
  // `site`; its refusal names the path and its version.
  OrvErrorPtr verifyColorPositiveImage(const OrvImageData &image, const OrvGuardSite &site);
};
