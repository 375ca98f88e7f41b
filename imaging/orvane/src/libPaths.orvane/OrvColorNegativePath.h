// The family of the colour-negative paths (CN-Premium, CN-Optical,
// CN-Fastray, CN-Enhanced): 16-bit, 12-bit-per-channel "PDen12" analysis
// images; none of their capabilities can be excluded.
#pragma once

#include "OrvFamilyPath.h"
#include "orvGuard.h"

class OrvColorNegativePath : public OrvFamilyPath {
 public:
  ~OrvColorNegativePath() override;

  std::string getFamilyName() override;
  std::list<std::string> getExcludableCapabilityNames() override;

 protected:
  // Code 1 "No capability in the <name> path can be excluded" for any
  // exclusion, with the site's function and file.
  OrvErrorPtr refuseExclusions(const std::list<std::string> &excludedNames, const OrvGuardSite &site);
  // The family's image check; its refusal names the family, not the path,
  // and ends without a line end. A refusal gains the site's context.
  OrvErrorPtr verifyColorNegativeImage(const OrvImageData &image, const OrvGuardSite &site);
};
