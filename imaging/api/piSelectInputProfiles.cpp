#include "piSelectInputProfiles.h"

PIInputProfileChoice piSelectInputProfiles(const PIInputProfileFacts &facts) {
  PIInputProfileChoice choice;
  choice.useEmbeddedProfile = facts.embeddedUsable;
  // Files of Exif 2.21 and later name their wide gamut in the tags; older
  // ones only betray it through their embedded profile.
  choice.useAdobeGamut =
      facts.exifVersion221 ? facts.uncalibrated && facts.interopR03 : facts.embeddedUsable && facts.wideGamut;
  return choice;
}
