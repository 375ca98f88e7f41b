// The end of a roll: the capability states of the chosen set, from the
// settings file's key of the set or the set's built-in defaults, applied to
// every scene of the roll.
#include <new>

#include "CiColorCorrectionOrvane.h"
#include "DroskRegistryKey.h"
#include "orvNoError.h"
#include "piInterfaceState.h"

namespace ci_color_correction_orvane_end_roll {

const char *const kLibraryKey = "SOFTWARE\\Korvel\\KorvelIma";
const char *const kSetNames[] = {"Digital", "ColorNegStandard", "ColorNegPremium", "ColorNegFastRay", "ColorPos"};
constexpr std::int32_t kSetCount = 5;
// A value name converts to at most this many bytes; the registry's own
// names are at most 16,383 characters.
constexpr std::size_t kNameBytes = 259;
constexpr std::size_t kRegistryNameChars = 16383;
constexpr std::int32_t kNotRead = -1;

struct DefaultState {
  const char *name;
  std::int32_t state;
};

// Matched exactly against the scenes' capability names, so "flesh sba",
// "PFD", "filmlut" and "scplut" name no capability as the engine names
// them and change nothing.
const DefaultState kDigital[] = {{"area", 1},      {"color", 1},    {"contrast", 1},   {"derender", 1},
                                 {"flare", 1},     {"flesh sba", 1}, {"lighting", 1},  {"noiseTable", 0},
                                 {"PFD", 1},       {"sba", 1},       {"shasta", 1},    {"toneHelper", 1}};
const DefaultState kColorNegStandard[] = {
    {"afterSCPLutFos", 1}, {"afterSCPLutSba", 1}, {"area", 0},  {"arf", 0},       {"ast", 0},
    {"citras", 0},         {"cna", 0},            {"dra", 0},   {"dtt", 0},       {"falloff", 1},
    {"filmlut", 1},        {"flesh", 1},          {"fos", 1},   {"fugc", 1},      {"noiseTable", 1},
    {"nra", 1},            {"orderOrientation", 0}, {"pan", 0}, {"pfd", 0},       {"sba", 1},
    {"scplut", 1},         {"sharpenAdjust", 0},  {"toneHelper", 0}};
const DefaultState kColorNegPremium[] = {
    {"afterSCPLutFos", 1}, {"afterSCPLutSba", 1}, {"area", 1},  {"arf", 0},       {"ast", 1},
    {"citras", 1},         {"cna", 1},            {"dra", 1},   {"dtt", 0},       {"falloff", 1},
    {"filmlut", 1},        {"flesh", 1},          {"fos", 1},   {"fugc", 1},      {"noiseTable", 1},
    {"nra", 1},            {"orderOrientation", 1}, {"pan", 1}, {"pfd", 1},       {"sba", 1},
    {"scplut", 1},         {"sharpenAdjust", 1},  {"toneHelper", 1}};

template <std::size_t N>
void appendAll(CiColorCorrectionOrvane::StateList &states, const DefaultState (&defaults)[N]) {
  for (const DefaultState &entry : defaults) states.emplace_back(entry.name, entry.state);
}

void appendDefaults(CiColorCorrectionOrvane::StateList &states, std::int32_t capabilitySet) {
  if (capabilitySet == 0) appendAll(states, kDigital);
  if (capabilitySet == 1) appendAll(states, kColorNegStandard);
  if (capabilitySet == 2) appendAll(states, kColorNegPremium);
}

std::int32_t littleEndianWord(const std::vector<unsigned char> &data) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 4 && i < data.size(); ++i) word |= static_cast<std::uint32_t>(data[i]) << (8 * i);
  return static_cast<std::int32_t>(word);
}

// The capability steps' handlers: what the work throws becomes a log block
// and a code. A thrown text keeps `unchanged` as the result.
template <class Work>
std::int32_t guarded(const char *context, const std::string &droskContext, const std::string &badAllocContext,
                     std::int32_t unchanged, Work work) {
  try {
    return work();
  } catch (const DroskError &error) {
    return piLogDroskError(droskContext.c_str(), error);
  } catch (const std::bad_alloc &error) {
    piLogReturnCode(badAllocContext.c_str(), error.what(), 0);
    return -2;
  } catch (const char *text) {
    piLogReturnCode(context, text, 0);
    return unchanged;
  } catch (...) {
    return piLogUnknownError(context);
  }
}

}  // namespace ci_color_correction_orvane_end_roll

namespace end_roll = ci_color_correction_orvane_end_roll;

bool CiColorCorrectionOrvane::EndRoll(std::int32_t rollId, std::int32_t capabilitySet) {
  return guardedAsEndRoll([&] {
    const OrvOrderPtr order = findRoll(rollId);
    if (!order) {
      piLogUnknownError("CiColorCorrectionOrvane::EndRoll - Could not find order in order list");
      return false;
    }
    StateList states;
    if (iGetSceneCapabilities(states, capabilitySet) != 0) {
      piLogUnknownError("CiColorCorrectionOrvane::EndRoll - iGetSceneCapabilities error");
      return false;
    }
    if (OrvErrorPtr error = order->endOfOrder(); error != orvNoError) {
      piLogDroskError("CiColorCorrectionOrvane::EndRoll - iSetSceneCapabilities error", *error);
      return false;
    }
    bool allSet = true;
    for (auto at = order->beginScenes(); at != order->endScenes(); ++at)
      if (iSetSceneCapabilities(states, *at) != 0) {
        piLogUnknownError("CiColorCorrectionOrvane::EndRoll - iSetSceneCapabilities error");
        allSet = false;
      }
    return allSet;
  });
}

std::int32_t CiColorCorrectionOrvane::readRegistryStates(StateList &states, std::int32_t capabilitySet) {
  if (capabilitySet < 0 || capabilitySet >= end_roll::kSetCount) return end_roll::kNotRead;
  const std::u16string settings = piInterfaceState().settingsFile();
  const std::string keyPath = std::string(end_roll::kLibraryKey) + "\\" + end_roll::kSetNames[capabilitySet];
  drosk_platform::RegistryKey key;
  if (!key.open(settings, keyPath)) return end_roll::kNotRead;
  const std::uint32_t count = key.valueCount();
  for (std::uint32_t index = 0; index < count; ++index) {
    drosk_platform::RegistryKey::Value value;
    if (!key.enumValue(index, value) || value.name.size() > end_roll::kRegistryNameChars) return end_roll::kNotRead;
    if (value.type != drosk_platform::RegistryKey::kTypeDword) continue;
    // The key holds each name once (a repeated name keeps its last data), so
    // the enumerated value is what a read by its name would give.
    if (value.data.size() != 4 || value.name.size() > end_roll::kNameBytes) return end_roll::kNotRead;
    const std::int32_t state = end_roll::littleEndianWord(value.data);
    if (state >= 0 && state <= 2) states.emplace_back(value.name, state);
  }
  return 0;
}

std::int32_t CiColorCorrectionOrvane::iGetSceneCapabilities(StateList &states, std::int32_t capabilitySet) {
  const char *const context = "iGetSceneCapabilities";
  const std::int32_t read = end_roll::guarded(context, "iGetSceneCapabilities DroskError",
                                              "iGetSceneCapabilities bad_alloc", end_roll::kNotRead,
                                              [&] { return readRegistryStates(states, capabilitySet); });
  if (read == 0 && !states.empty()) return 0;
  return end_roll::guarded(context, "iGetSceneCapabilities DroskError", "iGetSceneCapabilities bad_alloc", 0, [&] {
    end_roll::appendDefaults(states, capabilitySet);
    return 0;
  });
}

std::int32_t CiColorCorrectionOrvane::iSetSceneCapabilities(const StateList &states, const OrvScenePtr &scene) {
  // A thrown text fails the walk: reporting success would leave the scene
  // half switched without a word.
  return end_roll::guarded(
      "iSetSceneCapabilities", "iSetSceneCapabilities DroskError", "iSetSceneCapabilities bad_alloc", 99, [&] {
        if (!scene) return 0;
        for (const ImaOrvaneCapabilityState &entry : states) {
          OrvCapabilityPtr capability;
          if (OrvErrorPtr error = scene->findCapability(entry.name, capability); error != orvNoError)
            return piLogDroskError("iSetSceneCapabilities DroskError", *error);
          if (capability) applyCapabilityState(*capability, entry.state);
        }
        return 0;
      });
}

void CiColorCorrectionOrvane::applyCapabilityState(OrvCapability &capability, std::int32_t state) {
  const std::int32_t vexdal = readVexdalValue();
  switch (state) {
    case 0:
      capability.isAnalysisEnabled = capability.isExportEnabled = capability.isDiagnosticsEnabled = false;
      break;
    case 1:
      capability.isAnalysisEnabled = capability.isExportEnabled = true;
      capability.isDiagnosticsEnabled = vexdal >= 2;
      break;
    case 2:
      capability.isAnalysisEnabled = capability.isExportEnabled = true;
      capability.isDiagnosticsEnabled = vexdal != 0;
      break;
    default:
      break;
  }
}

std::int32_t CiColorCorrectionOrvane::readVexdalValue() {
  drosk_platform::RegistryKey key;
  drosk_platform::RegistryKey::Value value;
  // Read through a 4-byte buffer: larger data does not fit and reads as 0.
  if (!key.open(piInterfaceState().settingsFile(), end_roll::kLibraryKey) || !key.queryValue("Vexdal", value) ||
      value.data.size() > 4)
    return 0;
  return end_roll::littleEndianWord(value.data);
}
