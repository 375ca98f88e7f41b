// Test paths in place of the engine's: they answer every roll type's path
// name, register a few capabilities in each scene they declare, keep the
// scenes for the test to look at, and export an empty pack, which renders
// through a pass-through group.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "OrvCapability.h"
#include "OrvInitImpl.h"
#include "OrvPathDouble.h"
#include "OrvPathFactoryTable.h"
#include "orvNoError.h"

namespace pi_test_paths {

// Switches no capability state gives (analysis on, export off, working
// data kept), so an untouched capability shows as such.
struct TestCapability : OrvCapability {
  TestCapability() {
    isAnalysisEnabled = true;
    isExportEnabled = false;
    isDiagnosticsEnabled = true;
  }
  std::ostream &print(std::ostream &stream) override {
    return stream << "#Begin TestCapability\n#End TestCapability\n";
  }
  bool getCapabilityFlag() override { return false; }
};

// What the test paths do; reset by every fixture.
struct PathBehaviour {
  std::vector<std::string> capabilityNames{"pfd", "sba", "area", "toneHelper"};
  std::vector<OrvScenePtr> declared;
  std::int32_t refusedSceneId = -1000;
  std::function<void(const OrvOrderPtr &)> onAnalyze;
  // "<path>" per path whose capabilities' data was released, and the one
  // capability all paths share, released by the first.
  std::vector<std::string> terminated;
  std::int32_t sharedReleases = 0;
};

inline PathBehaviour &behaviour() {
  static PathBehaviour current;
  return current;
}

struct TestPath : OrvPathDouble {
  explicit TestPath(std::string pathName) : name(std::move(pathName)) {}
  std::string getName() override { return name; }
  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override {
    if (scene->getId() == behaviour().refusedSceneId)
      return OrvError::create(1, "TestPath::declare", "This path does not support the image format.", "test", 1);
    for (const std::string &capability : behaviour().capabilityNames)
      scene->registerCapability(capability, OrvCapabilityPtr(new TestCapability()));
    static std::mutex declaredLock;  // rolls on other threads declare too
    const std::lock_guard<std::mutex> held(declaredLock);
    behaviour().declared.push_back(scene);
    return orvNoError;
  }
  void registerPathCapabilities(OrvRegisterName &registrar) override {
    behaviour().terminated.push_back(name);
    if (!registrar.isRegistered("OrvSharedCapability")) {
      registrar.registerName("OrvSharedCapability");
      ++behaviour().sharedReleases;
    }
  }
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override {
    if (behaviour().onAnalyze) behaviour().onAnalyze(order);
    return orvNoError;
  }
  std::string name;
};

using orv_path_testing::kPathNames;

inline const OrvInitImpl::PathFactoryTable kTestPaths = orv_path_testing::pathTableOf<TestPath>();

}  // namespace pi_test_paths
