// An engine for a scene capability's checks: an install folder with the
// capability's parameter folder, a cache, a processing path "P", and one
// scene in an order on that path.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "OrvCache.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "orvEngineState.h"
#include "temp_dir.h"

namespace orv_testing {

class OrvSceneOfOrderFixture : public ::testing::Test {
 protected:
  struct Path : OrvPathDouble {
    std::string getName() override { return "P"; }
  };

  // `word`: the parameter folder under <install>\dataPathItems.
  explicit OrvSceneOfOrderFixture(std::string word) : word(std::move(word)) {}

  void SetUp() override {
    std::filesystem::create_directories(dir / "install" / "dataPathItems" / word);
    std::filesystem::create_directory(dir / "cache");
    orvInstallFolder() = (dir / "install").string();
    cache = new OrvCache(1 << 22, (dir / "cache").string());
    orvEngineCache = cache;
    manager.registerPath("P", new Path());
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    frame = OrvScenePtr(new OrvScene(1, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
    order->addScene(frame);
  }
  void TearDown() override {
    frame = OrvScenePtr();
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    delete cache;
    orvInstallFolder().clear();
  }
  // A file of the capability's parameter folder.
  std::filesystem::path install(const std::string &name, const std::string &text) {
    return dir.write("install/dataPathItems/" + word + "/" + name, text);
  }
  static std::string messageOf(const OrvErrorPtr &error) {
    const std::string description = error ? error->getMessage() : "no error";
    return description.substr(description.find('\n') + 1);
  }

  std::string word;
  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
  OrvScenePtr frame;
};

}  // namespace orv_testing
