// The eight roll and scene exports: each forwards to the wrapper's method
// and answers 1 for its success, 0 for its failure. The wrapper logs every
// failure; a last guard keeps any exception from crossing into the host.
#include "CiColorCorrectionOrvane.h"
#include "PIExports.h"
#include "piErrorLog.h"

namespace pi_orvane_exports {

// Runs one wrapper call and turns its outcome into the host's integer. The wrapper is fetched
// inside the callable, so a C++ exception thrown by piWrapper() itself is caught here just like
// one thrown by the method. The context text is used only on the exception path; a plain false
// result adds no log entry at this level.
template <class Work>
std::int32_t answer(const char *context, Work work) {
  try {
    // The result is tested as a condition, so any method result that converts to bool fits, and
    // the host sees exactly 1 or 0.
    return work() ? 1 : 0;
  } catch (...) {
    piLogUnknownError(context);
    // The host gets the same 0 for an exception as for a false result, so the two differ only in
    // the log.
    return 0;
  }
}

}  // namespace pi_orvane_exports

extern "C" {

std::int32_t PI_EXPORT PIOrvaneStartNewRoll(std::int32_t rollId, std::int32_t rollType) {
  return pi_orvane_exports::answer("CiColorCorrectionOrvane::bStartNewRoll",
                                   [&] { return piWrapper().bStartNewRoll(rollId, rollType); });
}

// The record goes on as the host's own pointer, with no null check or copy at this level.
std::int32_t PI_EXPORT PIOrvaneAddScene(std::int32_t rollId, std::int32_t sceneId, PIPlanarImage *image) {
  return pi_orvane_exports::answer("CiColorCorrectionOrvane::bAddScene",
                                   [&] { return piWrapper().bAddScene(rollId, sceneId, image); });
}

std::int32_t PI_EXPORT PIOrvaneEndRoll(std::int32_t rollId, std::int32_t capabilitySet) {
  return pi_orvane_exports::answer("CiColorCorrectionOrvane::iEndRoll",
                                   [&] { return piWrapper().EndRoll(rollId, capabilitySet); });
}

std::int32_t PI_EXPORT PIOrvaneAnalyzeRoll(std::int32_t rollId) {
  return pi_orvane_exports::answer("CiColorCorrectionOrvane::iEndRoll",
                                   [&] { return piWrapper().AnalyzeRoll(rollId); });
}

std::int32_t PI_EXPORT PIOrvaneAnalyzeScene(std::int32_t rollId, std::int32_t sceneId) {
  return piWrapper().bAnalyzeScene(rollId, sceneId) ? 1 : 0;
}

std::int32_t PI_EXPORT PIOrvaneColorSceneBalancePlanar(std::int32_t rollId, std::int32_t sceneId,
                                                       PIPlanarImage *image) {
  return pi_orvane_exports::answer("ColorSceneBalancePlanar",
                                   [&] { return piWrapper().bColorSceneBalancePlanar(rollId, sceneId, image); });
}

std::int32_t PI_EXPORT PIOrvaneDeleteRoll(std::int32_t rollId) {
  return pi_orvane_exports::answer("CiColorCorrectionOrvane::bDeleteRoll",
                                   [&] { return piWrapper().bDeleteRoll(rollId); });
}

std::int32_t PI_EXPORT PIOrvaneDeleteScene(std::int32_t rollId, std::int32_t sceneId) {
  return piWrapper().bDeleteScene(rollId, sceneId) ? 1 : 0;
}
}
