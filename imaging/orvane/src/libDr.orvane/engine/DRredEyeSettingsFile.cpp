#include "DRredEyeSettingsFile.h"

#include "DRcontext.h"
#include "DRsettingsFile.h"
#include "DRstatus.h"
#include "DroskPlatform.h"
#include "orvScanNumber.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace DRredEyeSettingsFileFile {

constexpr int kLineBytes = 1024;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Stored files put a blank between the "=" and the number; a value written
// straight after the "=" has never been taken, and still is not.
bool valueFollows(const char* equals) {
  if (equals[1] == '\0') return false;
  const char* p = equals + 2;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '-') ++p;
  if (*p == '.') ++p;
  return isDigit(*p);
}

// Defaults as the engine sets them up for a red-eye context.
int32_t engineDefaults(DRredEyeSettings* out) {
  auto context = std::make_unique<DRcontext>();
  const int32_t status = DRsettingsFileDefaults(kDRdefectRedEye, context.get());
  return status == kDRok ? RedEyeGetParameters(context.get(), out) : status;
}

} // namespace DRredEyeSettingsFileFile

int32_t readRedEyeSettingsFile(const char* path, DRredEyeSettings* out) {
  using namespace DRredEyeSettingsFileFile;
  if (!out || !path) return kDRbadArgument;
  if (engineDefaults(out) != kDRok) return kDRbadArgument;
  // Through the file layer, which opens only a regular file and never waits
  // on a FIFO or a device named as the settings; it closes the file too.
  drosk_platform::File opened;
  if (!opened.open(path, "r")) return kDRbadArgument;
  std::FILE* const file = static_cast<std::FILE*>(opened.handle());
  enum Kind { kInt, kFloat, kCalcRatio, kIgnored };
  struct Key {
    const char* name;
    Kind kind;
    void* field;
  };
  const Key keys[] = {
      {"REDEYE_TYPE", kInt, &out->type},
      {"REDEYE_RED_RATIO", kFloat, &out->redRatio},
      {"REDEYE_NUM_EYES", kInt, &out->numberOfEyes},
      {"REDEYE_IGNORE_SHAPE", kInt, &out->ignoreShape},
      {"REDEYE_MODIFY_AREA_PERCENT", kInt, &out->modifyAreaPercent},
      {"REDEYE_CENTER_WT", kInt, &out->centerWt},
      {"REDEYE_CALC_RATIO", kCalcRatio, &out->area},
      {"REDEYE_SEARCH_SIZE", kInt, &out->detSearchSize},
      {"REDEYE_BODY_LIGHTNESS_FACTOR", kFloat, &out->bodyLightnessFactor},
      {"REDEYE_BORDER_LIGHTNESS_FACTOR", kFloat, &out->borderLightnessFactor},
      {"REDEYE_DISPLAY_RATIO", kIgnored, nullptr},
      {"REDEYE_DISPLAY_CLASSMAP", kIgnored, nullptr},
      {"REDEYE_DISPLAY_CLEANED", kIgnored, nullptr},
      {"REDEYE_INTERNAL_MEMORY", kIgnored, nullptr},
  };
  char line[kLineBytes];
  while (std::fgets(line, sizeof line, file)) {
    const char* equals = std::strchr(line, '=');
    if (line[0] == '#' || !equals || !valueFollows(equals)) continue;
    for (const Key& key : keys) {
      if (!std::strstr(line, key.name)) continue;
      if (key.kind == kFloat) {
        orvScanNumber(equals + 1, *static_cast<float*>(key.field));
      } else if (key.kind != kIgnored) {
        orvScanNumber(equals + 1, *static_cast<int32_t*>(key.field));
        if (key.kind == kCalcRatio) out->calcRatio = 0.0f;
      }
      break;
    }
  }
  return kDRok;
}
