// The six capabilities that the path configuration may exclude from the
// digital-camera paths that allow it (DC-Premium, DC-Fastray,
// DC-FastrayPremium), as switches in this order.
#pragma once

#include <list>
#include <string>

#include "orvGuard.h"

struct OrvDcExclusions {
  // "area", "blemish", "date", "dust", "redeye", "scratch".
  static std::list<std::string> excludableNames();

  // Clears the switches, then sets one per name in turn; any other name
  // fails with code 1 "Capability ' <name>' can not be excluded" and the
  // switches set before it stay set.
  OrvErrorPtr apply(const std::list<std::string> &excludedNames, const OrvGuardSite &site);

  bool areaExcluded = false;
  bool blemishExcluded = false;
  bool dateExcluded = false;
  bool dustExcluded = false;
  bool redeyeExcluded = false;
  bool scratchExcluded = false;
};
