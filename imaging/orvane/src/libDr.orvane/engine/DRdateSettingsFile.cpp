#include "DRdateSettingsFile.h"

#include "DRcontext.h"
#include "DRstatus.h"
#include "orvScanNumber.h"

#include <cstdio>
#include <cstring>

namespace DRdateSettingsFileFile {

// Line length of the defect parameter files; a longer line reads on as a
// line of its own.
constexpr int kLineBytes = 256;

// The first number on the line: a digit, or a minus sign before one.
const char* firstNumber(const char* line) {
  for (const char* p = line; *p; ++p)
    if ((*p >= '0' && *p <= '9') || (*p == '-' && p[1] >= '0' && p[1] <= '9')) return p;
  return nullptr;
}

} // namespace DRdateSettingsFileFile

int32_t readDateSettingsFile(const char* path, DRdateSettings* out) {
  using namespace DRdateSettingsFileFile;
  if (!out || !path) return kDRbadArgument;
  DateGetParameterSet(out);
  std::FILE* file = std::fopen(path, "r");
  if (!file) return kDRbadArgument;
  // Searched in this order, the first key found on a line wins. A detect
  // mode read here leaves the mode's threshold constants as they are.
  struct Key {
    const char* name;
    int32_t DRdateSettings::*field;
  };
  static const Key kKeys[] = {
      {"DATE_DETECT_MODE", &DRdateSettings::detectMode},
      {"DATE_COLOR", &DRdateSettings::color},
      {"DATE_ORIENTATION", &DRdateSettings::orientation},
      {"DATE_CHAR_HEIGHT", &DRdateSettings::charHeight},
      {"DATE_STRING_WIDTH", &DRdateSettings::stringWidth},
      {"DATE_AGGRESSION", &DRdateSettings::aggression},
      {"DATE_DILATION_FACTOR", &DRdateSettings::dilationFactor},
      {"DATE_FIX_MODE", &DRdateSettings::fixMode},
      {"EROSION_WINDOW_WIDTH", &DRdateSettings::erosionWidth},
      {"EROSION_WINDOW_HEIGHT", &DRdateSettings::erosionHeight},
      {"EROSION_QUORUM", &DRdateSettings::nErosionPixels},
  };
  char line[kLineBytes];
  while (std::fgets(line, sizeof line, file)) {
    if (line[0] == '#' || !std::strchr(line, '=')) continue;
    const char* number = firstNumber(line);
    if (!number) continue;
    for (const Key& key : kKeys) {
      if (!std::strstr(line, key.name)) continue;
      orvScanNumber(number, out->*key.field);
      break;
    }
  }
  std::fclose(file);
  return kDRok;
}
