/*
 * Opens the interface in a fixed order: the paths are checked and stored in the shared interface
 * state, the optional table is loaded, and the log session starts. Only then come the engine
 * settings, the exif folder, the processor check and the engine's own start. The first step that
 * fails decides the return code, and what earlier steps stored stays in place.
 */
#include <string>

#include "CiColorCorrectionOrvane.h"
#include "DroskEnv.h"
#include "DroskError.h"
#include "DroskPlatform.h"
#include "PIExports.h"
#include "piCpuHasMmx.h"
#include "piErrorLog.h"
#include "piInterfaceState.h"
#include "piReadTableFile.h"
#include "piReturnCode.h"
#include "pmtInitialize.h"

namespace pi_begin {

const char16_t *const kLogName = u"KorvelErrorLogPI.txt";
const char16_t *const kExifFolder = u"\\exif";
constexpr std::size_t kMaxPathUnits = PIInterfaceState::kPathUnits - 1;
constexpr std::size_t kMaxProfileUnits = PIInterfaceState::kProfilePathUnits - 1;

// A path of the interface must fit its buffer whole: a longer one is
// refused, never cut or written past its end.
bool fits(const std::u16string &path, std::size_t maxUnits) { return path.size() <= maxUnits; }

// The base folder followed by the name, or "Not used" without a name.
bool profilePath(const std::u16string &base, const char16_t *name, std::u16string &path) {
  if (name == nullptr) {
    path = u"Not used";
    return true;
  }
  std::u16string text;
  // The joined length counts, not just the name's: after a base of 1000 units a name of 23 reaches
  // 1023 and fits, while one of 24 is refused and leaves the path unchanged.
  if (!piBoundedText(name, kMaxProfileUnits, text) || !fits(base + text, kMaxProfileUnits)) return false;
  path = base + text;
  return true;
}

std::int32_t begin(const char16_t *baseFolder, const char16_t *const profileNames[4], const char16_t *tableName) {
  PIInterfaceState &state = piInterfaceState();
  std::u16string base;
  // Without a base folder that fits, there is no log path to report into:
  // the log cannot be opened.
  if (!piBoundedText(baseFolder, kMaxPathUnits, base)) return kPILogNotWritable;
  const std::u16string logPath = PIInterfaceState::logsFileIn(base, kLogName);
  if (!fits(logPath, kMaxPathUnits)) return kPILogNotWritable;
  state.baseFolder = base;
  state.logPath = logPath;
  std::array<std::u16string, 4> profiles;
  bool profilesFit = true;
  // The call stands left of the &&, so the remaining names are still tried after one has failed.
  // The four paths are then stored together or not at all.
  for (int i = 0; i < 4; ++i) profilesFit = profilePath(base, profileNames[i], profiles[i]) && profilesFit;
  if (profilesFit) state.profilePaths = profiles;
  if (tableName != nullptr) {
    std::u16string name;
    if (!piBoundedText(tableName, kMaxPathUnits, name) || !fits(base + name, kMaxPathUnits) ||
        piLoadTable4096(base + name) != kPISuccess)
      return kPITableFileUnreadable;
  }
  if (piLogSessionStart() != kPISuccess) return kPILogNotWritable;
  // Held back until the log session is open, because this failure is explained in the log. An
  // unreadable table or an unwritable log is therefore answered first.
  if (!profilesFit) {
    DroskError error("PIBegin", 1, "api/PIBegin", __LINE__);
    error.setMessage("A profile name makes a path longer than 1023 characters.");
    return piLogDroskError("Begin", error);
  }
  DroskEnv::setIntegerKernel(true);
  DroskEnv::setOptimization(true);
  DroskEnv::setIntelJpeg(true);
  pmtInitialize();
  const std::u16string exif = base + kExifFolder;
  if (!drosk_platform::folderReadWritable(exif) && !drosk_platform::makeDirectoryWide(exif)) {
    piLogUnknownError("PIBegin - failed to create exif directory");
    return kPIDroskError;
  }
  if (!piCpuHasMmx()) return kPINoMmx;
  return piWrapper().bInit(base) ? kPISuccess : kPIEngineNotStarted;
}

}  // namespace pi_begin

extern "C" std::int32_t PI_EXPORT PIBegin(const char16_t *baseFolder, std::int32_t, std::int32_t, void *, std::int32_t,
                                          std::int32_t, std::int32_t, const char16_t *profileName1,
                                          const char16_t *profileName2, const char16_t *profileName3,
                                          const char16_t *profileName4, const char16_t *tableName) {
  try {
    // The order fixes the index: profileName1 becomes profilePaths[0] and profileName4 becomes
    // profilePaths[3], the reversal profile.
    const char16_t *const profiles[4] = {profileName1, profileName2, profileName3, profileName4};
    return pi_begin::begin(baseFolder, profiles, tableName);
  } catch (const DroskError &error) {
    return piLogDroskError("Begin", error);
  } catch (...) {
    return piLogUnknownError("Begin");
  }
}
