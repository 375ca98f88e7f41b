// An engine for the scanner and film table capabilities: an install folder,
// a cache, one order on a path, and frames whose contexts name a scanner,
// a film product code and a generation code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "OrvCache.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "OrvScene.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_frame_table_fixture {

inline std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

struct Path : OrvPathDouble {
  std::string getName() override { return "P"; }
};

// What a frame's context holds; an absent value is not stored.
struct Frame {
  std::optional<std::string> scannerName;
  std::optional<std::int16_t> productCode;
  std::optional<std::int16_t> genCode;
};

class OrvFrameTableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "install" / "dataPathItems");
    std::filesystem::create_directory(dir / "cache");
    orvInstallFolder() = (dir / "install").string();
    cache = new OrvCache(1 << 22, (dir / "cache").string());
    orvEngineCache = cache;
    manager.registerPath("P", new Path());
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
  }
  void TearDown() override {
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    delete cache;
    orvInstallFolder().clear();
  }
  // A file of <install>\dataPathItems\<folder>.
  void write(const std::string &folder, const std::string &name, const std::string &text) {
    dir.write("install/dataPathItems/" + folder + "/" + name, text);
  }
  OrvScenePtr frameOf(const Frame &frame) {
    OrvSceneContextPtr context(new OrvSceneContext());
    if (frame.scannerName)
      context->insert("scannerName", static_cast<std::uint32_t>(frame.scannerName->size()),
                      frame.scannerName->data(), true);
    if (frame.productCode) context->insert("productCode", 2, &*frame.productCode, true);
    if (frame.genCode) context->insert("genCode", 2, &*frame.genCode, true);
    OrvScenePtr scene(new OrvScene(++frames, OrvImageData(), context));
    order->addScene(scene);
    return scene;
  }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
  std::int32_t frames = 0;
};

}  // namespace orv_frame_table_fixture
