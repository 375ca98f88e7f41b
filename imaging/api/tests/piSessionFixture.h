// A session of the exported interface over a fresh installation folder,
// with test paths in place of the engine's: they answer every roll type's
// path name, register a few capabilities in each scene they declare, keep
// the scenes for the test to look at, and export an empty pack, which
// renders through a pass-through group.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "CiColorCorrectionOrvane.h"
#include "OrvCapability.h"
#include "OrvInit.h"
#include "OrvPathDouble.h"
#include "PIExports.h"
#include "orvNoError.h"
#include "piCpuHasMmx.h"
#include "piInterfaceState.h"
#include "temp_dir.h"

namespace pi_session_fixture {

namespace fs = std::filesystem;

// Switches no capability state gives (analysis on, export off, working
// data kept), so an untouched capability shows as such.
struct TestCapability : OrvCapability {
  TestCapability() {
    isAnalysisEnabled = true;
    isExportEnabled = false;
    isDiagnosticsEnabled = true;
  }
  std::ostream &print(std::ostream &stream) override { return stream << "#Begin TestCapability\n#End TestCapability\n"; }
  bool getCapabilityFlag() override { return false; }
};

// What the test paths do; reset by every fixture.
struct PathBehaviour {
  std::vector<std::string> capabilityNames{"pfd", "sba", "area", "toneHelper"};
  std::vector<OrvScenePtr> declared;
  std::int32_t refusedSceneId = -1000;
  std::function<void(const OrvOrderPtr &)> onAnalyze;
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
    behaviour().declared.push_back(scene);
    return orvNoError;
  }
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override {
    if (behaviour().onAnalyze) behaviour().onAnalyze(order);
    return orvNoError;
  }
  std::string name;
};

inline const char *const kPathNames[OrvInitImpl::kPathCount] = {
    "Archive",    "DC-Balance", "DC-Enhanced", "DC-Fastray", "DC-Premium", "CN-Enhanced", "CN-Fastray",
    "CN-Optical", "CN-Premium", "CP-Balance",  "CP-Fastray", "CP-Restore", "jpegDeblock"};

template <std::size_t N>
OrvProcessingPath *makeTestPath() {
  return new TestPath(kPathNames[N]);
}

template <std::size_t... N>
OrvInitImpl::PathFactoryTable testPathTable(std::index_sequence<N...>) {
  return {{{OrvInitImpl::engineFactories[N].className, &makeTestPath<N>}...}};
}

inline const OrvInitImpl::PathFactoryTable kTestPaths = testPathTable(std::make_index_sequence<OrvInitImpl::kPathCount>());

inline std::u16string wide(const std::string &text) { return std::u16string(text.begin(), text.end()); }

inline std::string readFile(const fs::path &path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// An installation folder with its Logs folder and the engine's folders.
class PIInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(base / "Logs");
    fs::create_directories(base / "orvaneInstallDir" / "orvaneCacheDir");
    fs::create_directories(base / "orvaneInstallDir" / "dataPathItems");
    behaviour() = PathBehaviour();
    OrvInitImpl::pathFactories = &kTestPaths;
  }
  void TearDown() override {
    PIEnd();
    piForceMmxAbsent(false);
    behaviour() = PathBehaviour();
    OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
  }

  std::u16string baseFolder() const { return wide(base.path().string()); }
  std::int32_t begin(const char16_t *table = nullptr, const char16_t *profile1 = nullptr) {
    const std::u16string folder = baseFolder();
    return PIBegin(folder.c_str(), 0, 0, nullptr, 0, 0, 0, profile1, nullptr, nullptr, nullptr, table);
  }
  std::string log() const { return readFile(base / "Logs" / "KorvelErrorLogPI.txt"); }
  void writeSettings(const std::string &text) const { base.write("KorvelIma.reg", text); }

  korvel::testing::TempDir base;
};

// An open session.
class PISession : public PIInstallation {
 protected:
  void SetUp() override {
    PIInstallation::SetUp();
    ASSERT_EQ(begin(), 0) << log();
  }
};

}  // namespace pi_session_fixture
