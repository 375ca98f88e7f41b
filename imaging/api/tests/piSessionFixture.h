// A session of the exported interface over a fresh installation folder,
// with the test paths in place of the engine's.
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
#include "piTestPaths.h"
#include "temp_dir.h"

namespace pi_session_fixture {

namespace fs = std::filesystem;
using namespace pi_test_paths;

// Gives each test an installation folder of its own and runs the exported interface over it with
// the test paths. PIInstallation prepares folders and path factories but opens nothing; PISession
// also calls PIBegin. The path behaviour and the factory pointer are shared by the whole process,
// so they are set before a test and put back after it.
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
    // The session ends first, while the test paths and their behaviour are still in place; only
    // then are the shared settings restored.
    PIEnd();
    piForceMmxAbsent(false);
    behaviour() = PathBehaviour();
    OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
  }

  std::u16string baseFolder() const { return wide(base.path().string()); }
  // Profile and table go to PIBegin's eighth and last arguments; the other names stay null.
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
    // A failure prints the error log and leaves only this SetUp, so a derived SetUp that calls it
    // carries on.
    ASSERT_EQ(begin(), 0) << log();
  }
};

}  // namespace pi_session_fixture
