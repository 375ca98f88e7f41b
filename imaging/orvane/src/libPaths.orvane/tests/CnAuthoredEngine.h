// An engine over the authored install for the colour-negative checks that
// need the engine's own capabilities: one for the whole test program (the
// capabilities' installed state is the process's), made on first use, its
// state installed by each suite.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>

#include "CnAuthoredInstall.h"
#include "CnRecordingRunner.h"
#include "OrvCache.h"
#include "OrvPathTestSupport.h"
#include "OrvProcessingPathMgr.h"
#include "orvEngineState.h"
#include "temp_dir.h"

namespace cn_testing {

struct CnAuthoredEngine {
  CnAuthoredEngine() {
    writeAuthoredInstall(dir / "install");
    std::filesystem::create_directory(dir / "cache");
    cache = new OrvCache(1 << 22, (dir / "cache").string());
  }
  ~CnAuthoredEngine() { delete cache; }

  static CnAuthoredEngine &instance() {
    if (made == nullptr) made = new CnAuthoredEngine();
    return *made;
  }
  // Installs the engine's state and sets up the capability classes that
  // no suite has set up yet (once per engine, as the paths' start does).
  void install(std::initializer_list<OrvErrorPtr (*)()> classes) {
    orvInstallFolder() = (dir / "install").string();
    orvEngineCache = cache;
    orvPathMgr = &manager;
    for (OrvErrorPtr (*setUp)() : classes)
      if (started.insert(setUp).second) {
        ASSERT_EQ(orv_path_testing::described(setUp()), "no error");
      }
  }
  static void uninstall() {
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    orvInstallFolder().clear();
  }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
  OrvProcessingPathMgr manager;
  std::set<OrvErrorPtr (*)()> started;
  static inline CnAuthoredEngine *made = nullptr;
};

// A suite over one of the engine's colour-negative paths, built on the
// recording runner that every such suite shares (it lives as long as the
// engine's paths); each suite registers its path and sets up its classes.
class CnRecordedPathSuite : public ::testing::Test {
 protected:
  static CnRecordingRunner &runner() {
    static auto *recording = new CnRecordingRunner();
    return *recording;
  }
  static void startSuite(OrvProcessingPath *path, std::initializer_list<OrvErrorPtr (*)()> classes) {
    auto &engine = CnAuthoredEngine::instance();
    engine.manager.registerPath(path->getName(), path);
    engine.install(classes);
  }
  static void TearDownTestSuite() { CnAuthoredEngine::uninstall(); }
  static OrvProcessingPathPtr enginePath(const std::string &name) {
    OrvProcessingPathPtr found;
    orvPathMgr->findPath(name, found);
    return found;
  }
  static bool traced(const std::string &entry) {
    return std::find(runner().trace.begin(), runner().trace.end(), entry) != runner().trace.end();
  }
};

// Drops the engine and its folder after the last test.
struct CnAuthoredEngineCleanUp : ::testing::Environment {
  void TearDown() override {
    CnAuthoredEngine::uninstall();
    delete CnAuthoredEngine::made;
    CnAuthoredEngine::made = nullptr;
  }
};
inline ::testing::Environment *const kCnAuthoredEngineCleanUp =
    ::testing::AddGlobalTestEnvironment(new CnAuthoredEngineCleanUp());

}  // namespace cn_testing
