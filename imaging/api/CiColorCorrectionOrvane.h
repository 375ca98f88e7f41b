// The engine wrapper behind the exported interface: it starts and ends the
// colour engine, keeps the open rolls in a list keyed by roll id, turns the
// host's planar frames into scenes, switches the scenes' capabilities from
// the settings file or built-in defaults when a roll ends, runs the roll
// analysis and renders a frame's balanced image into the host's planes.
//
// The lock guards only the list. A call that works on a roll takes its own
// reference to the roll's order under the lock, so deleting the roll (or
// ending the interface's rolls) meanwhile cannot free the order under it.
// Failures are logged and answered false; no exception leaves a method.
#pragma once

#include <cstdint>
#include <list>
#include <new>
#include <string>

#include "DroskError.h"
#include "ImaOrvaneCapabilityState.h"
#include "OrvCapability.h"
#include "OrvOrder.h"
#include "OrvScene.h"
#include "PIPlanarImage.h"
#include "piErrorLog.h"

class CiListOrvOrder;
class OrvInit;

class CiColorCorrectionOrvane {
 public:
  using StateList = std::list<ImaOrvaneCapabilityState>;

  // Starts the engine over <base>\orvaneInstallDir. False when it could not
  // start (the failed engine stays until end deletes it) or when an engine
  // already runs (that one is left as it is).
  bool bInit(const std::u16string &baseFolder);
  // Releases the open rolls and ends and deletes the engine.
  void end();

  bool bStartNewRoll(std::int32_t rollId, std::int32_t rollType);
  // A roll on the processing path of that name, whatever its frames' roll
  // type: false (logged) when the engine has no such path.
  bool bStartNewRollOnPath(std::int32_t rollId, const char *pathName);
  bool bAddScene(std::int32_t rollId, std::int32_t sceneId, const PIPlanarImage *image);
  bool EndRoll(std::int32_t rollId, std::int32_t capabilitySet);
  bool AnalyzeRoll(std::int32_t rollId);
  bool getTransform(std::int32_t rollId, std::int32_t sceneId, ImaTransformGroupPtr &group);
  bool bColorSceneBalancePlanar(std::int32_t rollId, std::int32_t sceneId, const PIPlanarImage *image);
  bool bDeleteRoll(std::int32_t rollId);
  bool bAnalyzeScene(std::int32_t rollId, std::int32_t sceneId);
  bool bDeleteScene(std::int32_t rollId, std::int32_t sceneId);

  // The capability states of a set: the settings file's key of the set, or
  // the set's built-in defaults when that holds none. 0, or a failure code.
  std::int32_t iGetSceneCapabilities(StateList &states, std::int32_t capabilitySet);
  // Applies the states in order to the scene's capabilities of those names.
  std::int32_t iSetSceneCapabilities(const StateList &states, const OrvScenePtr &scene);
  static void applyCapabilityState(OrvCapability &capability, std::int32_t state);
  // The debug value "Vexdal" of the library's key; 0 when missing.
  static std::int32_t readVexdalValue();
  // Writes every scene's dump to <base>\Logs\KorvelRollScenesPI.txt.
  void dumpOrderScenes(const OrvOrderPtr &order);

  // The processing path of a roll type ("UnknownPath" outside 0 to 4).
  static const char *pathNameOf(std::int32_t rollType);
  // The engine, null when none was started.
  static OrvInit *engine() { return engine_; }

 private:
  // The roll of that id (the first one listed), with a reference taken
  // under the lock; null when none is listed.
  OrvOrderPtr findRoll(std::int32_t rollId);
  std::int32_t readRegistryStates(StateList &states, std::int32_t capabilitySet);
  // Runs the work of a roll's end or analysis, turning what it throws into
  // a log block and false.
  template <class Work>
  static bool guardedAsEndRoll(Work work);

  static CiListOrvOrder *head_;
  static OrvInit *engine_;
};

template <class Work>
bool CiColorCorrectionOrvane::guardedAsEndRoll(Work work) {
  try {
    return work();
  } catch (const DroskError &error) {
    piLogDroskError("CiColorCorrectionOrvane::iEndRoll", error);
  } catch (const std::bad_alloc &error) {
    piLogReturnCode("CiColorCorrectionOrvane::iEndRoll bad_alloc", error.what(), 0);
  } catch (...) {
    piLogUnknownError("CiColorCorrectionOrvane::iEndRoll");
  }
  return false;
}

// The interface's one wrapper.
CiColorCorrectionOrvane &piWrapper();
