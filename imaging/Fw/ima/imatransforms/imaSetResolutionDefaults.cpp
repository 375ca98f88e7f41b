/*
 * Sets two attributes by name on the resolution select operation it is given.
 */
#include "imaSetResolutionDefaults.h"

#include "setAttributeValue.h"

void imaSetResolutionDefaults(ImaTransform &resolutionSelect) {
  setAttributeValue<bool>(&resolutionSelect, "useFixedResolution", false);
  setAttributeValue<int>(&resolutionSelect, "relativeResolution", 0);
}
