#include "DRdateSettingsFile.h"

#include "DRcontext.h"
#include "DRsettingsFile.h"
#include "DRstatus.h"

int32_t readDateSettingsFile(const char* path, DRdateSettings* out) {
  if (!out || !path) return kDRbadArgument;
  DateGetParameterSet(out);
  // Searched in this order, the first key found on a line wins. A detect
  // mode read here leaves the mode's threshold constants as they are.
  const DRsettingsKey keys[] = {
      {"DATE_DETECT_MODE", 0, 0, &out->detectMode, nullptr},
      {"DATE_COLOR", 0, 0, &out->color, nullptr},
      {"DATE_ORIENTATION", 0, 0, &out->orientation, nullptr},
      {"DATE_CHAR_HEIGHT", 0, 0, &out->charHeight, nullptr},
      {"DATE_STRING_WIDTH", 0, 0, &out->stringWidth, nullptr},
      {"DATE_AGGRESSION", 0, 0, &out->aggression, nullptr},
      {"DATE_DILATION_FACTOR", 0, 0, &out->dilationFactor, nullptr},
      {"DATE_FIX_MODE", 0, 0, &out->fixMode, nullptr},
      {"EROSION_WINDOW_WIDTH", 0, 0, &out->erosionWidth, nullptr},
      {"EROSION_WINDOW_HEIGHT", 0, 0, &out->erosionHeight, nullptr},
      {"EROSION_QUORUM", 0, 0, &out->nErosionPixels, nullptr},
  };
  return DRapplySettingsFile(path, keys, static_cast<int32_t>(sizeof keys / sizeof keys[0]));
}
