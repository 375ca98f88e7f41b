// An engine over the authored install for the colour-negative checks that
// need the engine's own capabilities: one for the whole test program (the
// capabilities' installed state is the process's), made on first use, its
// state installed by each suite.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <set>

#include "CnAuthoredInstall.h"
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
      if (started.insert(setUp).second) ASSERT_EQ(orv_path_testing::described(setUp()), "no error");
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
