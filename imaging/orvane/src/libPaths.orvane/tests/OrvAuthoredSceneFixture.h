// An engine over the project's authored parameter data for the path method
// groups' checks: the install folder's data items are the authored folders,
// one cache serves the whole test program (the capabilities' installed
// flags are the process's), and every test gets a fresh order on path "P"
// with one digital-camera scene whose context it fills.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvCache.h"
#include "OrvDateCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvScratchCapability.h"
#include "OrvCalcExposureCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvPnrCapability.h"
#include "OrvSbaCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "OrvAuthoredDataItems.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_testing {

class OrvAuthoredSceneFixture : public ::testing::Test {
 protected:
  struct Path : OrvPathDouble {
    std::string getName() override { return "P"; }
  };

  static void SetUpTestSuite() {
    (void)cleanUp;
    if (engine != nullptr) return;
    engine = new Engine();
    orvInstallFolder() = (engine->dir / "install").string();
    orvEngineCache = engine->cache;
    orvPathMgr = &engine->manager;
    // What the paths' start-up installs for the capabilities the method
    // groups acquire.
    for (OrvErrorPtr (*install)() :
         {&OrvAreaCapability::initialize, &OrvBlemishCapability::initialize, &OrvDateCapability::initialize,
          &OrvDustCapability::initialize, &OrvRedEyeCapability::initialize, &OrvScratchCapability::initialize,
          &OrvDttCapability::initialize, &OrvSbaCapability::initialize, &OrvNoiseTableCapability::initialize,
          &OrvPnrCapability::initialize, &OrvNraCapability::initialize, &OrvSharpenAdjustCapability::initialize,
          &OrvLightingAdjustCapability::initialize, &OrvCalcExposureCapability::initialize,
          &OrvColorAdjustCapability::initialize, &OrvDSbaCapability::initialize, &OrvSraCapability::initialize})
    {
      const OrvErrorPtr installed = install();
      ASSERT_TRUE(installed == orvNoError) << messageOf(installed);
    }
  }

  void SetUp() override {
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    frame = OrvScenePtr(new OrvScene(4, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
    order->addScene(frame);
    ASSERT_TRUE(frame->getSceneContext(context) == orvNoError);
    // A digital-camera scene in ROM: the parameter sets are chosen by these.
    put("sourceType", std::int32_t{5});
    put("metric", std::int32_t{3});
  }
  void TearDown() override {
    context = OrvSceneContextPtr();
    frame = OrvScenePtr();
    order = OrvOrderPtr();
  }

  template <class T>
  void put(const std::string &key, const T &value) {
    ASSERT_TRUE(context->insert(key, sizeof value, &value, true) == orvNoError) << key;
  }
  // The description without its first line (the error's location).
  static std::string messageOf(const OrvErrorPtr &error) {
    const std::string description = error ? error->getMessage() : "no error";
    return description.substr(description.find('\n') + 1);
  }
  static bool mentions(const OrvErrorPtr &error, const std::string &text) {
    return error && std::string(error->getMessage()).find(text) != std::string::npos;
  }

  OrvOrderPtr order;
  OrvScenePtr frame;
  OrvSceneContextPtr context;

 private:
  struct Engine {
    Engine() {
      namespace fs = std::filesystem;
      const fs::path items = dir / "install" / "dataPathItems";
      fs::create_directories(items);
      writeAuthoredDataItems(items);
      fs::create_directory(dir / "cache");
      cache = new OrvCache(1 << 24, (dir / "cache").string());
      manager.registerPath("P", new Path());
    }
    ~Engine() { delete cache; }
    korvel::testing::TempDir dir;
    OrvCache *cache = nullptr;
    OrvProcessingPathMgr manager;
  };
  // Kept for the whole program, like the capabilities' installed state,
  // and dropped after the last test.
  static inline Engine *engine = nullptr;
  struct CleanUp : ::testing::Environment {
    void TearDown() override {
      orvPathMgr = nullptr;
      orvEngineCache = nullptr;
      orvInstallFolder().clear();
      delete engine;
      engine = nullptr;
    }
  };
  static inline ::testing::Environment *const cleanUp = ::testing::AddGlobalTestEnvironment(new CleanUp());
};

}  // namespace orv_testing
