/*
 * Turns configured capability names into switches by their position in a fixed list.
 */
#include "OrvDcExclusions.h"

#include "orvNoError.h"

std::list<std::string> OrvDcExclusions::excludableNames() {
  // The order must match the switches table in apply, which is indexed by position here.
  return {"area", "blemish", "date", "dust", "redeye", "scratch"};
}

OrvErrorPtr OrvDcExclusions::apply(const std::list<std::string> &excludedNames, const OrvGuardSite &site) {
  *this = OrvDcExclusions();
  bool OrvDcExclusions::*const switches[] = {&OrvDcExclusions::areaExcluded,   &OrvDcExclusions::blemishExcluded,
                                             &OrvDcExclusions::dateExcluded,   &OrvDcExclusions::dustExcluded,
                                             &OrvDcExclusions::redeyeExcluded, &OrvDcExclusions::scratchExcluded};
  const std::list<std::string> names = excludableNames();
  // An empty list leaves every switch off, and a repeated name merely sets its switch again.
  for (const std::string &excluded : excludedNames) {
    std::size_t index = 0;
    auto name = names.begin();
    while (name != names.end() && *name != excluded) ++name, ++index;
    if (name == names.end())
      return OrvError::createFromString(1, site.function, "Capability ' " + excluded + "' can not be excluded",
                                        site.file, site.line);
    // For "dust" the search stops at index 3, which selects dustExcluded.
    this->*switches[index] = true;
  }
  return orvNoError;
}
