/*
 * Judges whether a profile name lies within the resource folder and, for attributes, turns a
 * refusal into an exception.
 */
#include "imaProfileNameFromText.h"

#include "DroskPlatform.h"
#include "ImaError.h"
#include "droskPathInside.h"
#include "droskResourceFolder.h"

bool imaProfileNameFromTextIsInside(const std::u16string &name) {
  std::string narrow;
  // The path check takes narrow text, so a name that cannot be converted counts as outside.
  if (!drosk_platform::narrowFromWide(name, narrow)) return false;
  return droskPathWithin(droskResourceFolder(), narrow).has_value();
}

void imaRefuseProfileAttributeOutside(const std::string &attribute, const std::u16string &name) {
  if (name.empty() || imaProfileNameFromTextIsInside(name)) return;
  throw ImaError(13, "Exception on reading attribute " + attribute + ": the profile lies outside the install folder",
                 "ImaTransform", __LINE__);
}
