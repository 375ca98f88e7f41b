#include "DRsettingsFile.h"

#include "DRstatus.h"
#include "DroskPlatform.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace DRsettingsFileFile {

// Lines are read in pieces of at most this many characters, as the files
// were always written for.
constexpr int kLineLength = 256;

const char* numberStart(const char* line, int32_t leadingDot) {
  for (const char* p = line; *p; ++p) {
    const bool digit = *p >= '0' && *p <= '9';
    const bool minus = *p == '-' && p[1] >= '0' && p[1] <= '9';
    if (!digit && !minus) continue;
    if (leadingDot && p > line && p[-1] == '.') return p - 1;
    return p;
  }
  return nullptr;
}

} // namespace DRsettingsFileFile

bool DRsettingsLineInteger(const char* line, int32_t leadingDot, int32_t* out) {
  const char* p = DRsettingsFileFile::numberStart(line, leadingDot);
  if (!p) return false;
  // Values are 32-bit fields; a longer number is not taken.
  int32_t v = 0;
  const auto r = std::from_chars(p, p + std::strlen(p), v);
  if (r.ec != std::errc()) return false;
  *out = v;
  return true;
}

bool DRsettingsLineReal(const char* line, int32_t leadingDot, float* out) {
  const char* p = DRsettingsFileFile::numberStart(line, leadingDot);
  if (!p) return false;
  float v = 0;
  const auto r = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
  if (r.ec != std::errc()) return false;
  *out = v;
  return true;
}

int32_t DRapplySettingsFile(const char* path, const DRsettingsKey* keys, int32_t keyCount) {
  if (!path || !keys) return kDRbadArgument;
  // Through the file layer, which opens only a regular file and never waits
  // on a FIFO or a device named as the settings; it closes the file too.
  drosk_platform::File opened;
  if (!opened.open(path, "r")) return kDRbadArgument;
  std::FILE* const file = static_cast<std::FILE*>(opened.handle());
  char line[DRsettingsFileFile::kLineLength];
  while (std::fgets(line, sizeof line, file)) {
    if (line[0] == '#' || !std::strchr(line, '=')) continue;
    for (int32_t k = 0; k < keyCount; ++k) {
      const DRsettingsKey& key = keys[k];
      if (!std::strstr(line, key.key)) continue;
      if (key.isReal) {
        float v;
        if (DRsettingsLineReal(line, key.leadingDot, &v)) {
          *static_cast<float*>(key.target) = v;
          if (key.alsoTarget) *static_cast<float*>(key.alsoTarget) = v;
        }
      } else {
        int32_t v;
        if (DRsettingsLineInteger(line, key.leadingDot, &v)) {
          *static_cast<int32_t*>(key.target) = v;
          if (key.alsoTarget) *static_cast<int32_t*>(key.alsoTarget) = v;
        }
      }
      break;
    }
  }
  return kDRok;
}

int32_t DRsettingsFileDefaults(int32_t defectType, DRcontext* scratch) {
  // Setting a context up for detection applies the type's defaults.
  if (DRinitDetect(scratch, 5, 10, 2, 12, 1, 2, 3, 4, 3, defectType, 0, kDRencodingRgb) != kDRok)
    return kDRbadArgument;
  return kDRok;
}
