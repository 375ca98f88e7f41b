// What the path framework's tests share: an error's description with its
// creation times masked, and an engine of one hand-made path with an order
// of scenes on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "OrvCache.h"
#include "OrvOrder.h"
#include "OrvProcessingPathMgr.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_path_testing {

inline std::string described(const OrvErrorPtr &error) {
  if (error == orvNoError) return "no error";
  static const std::regex time(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4})");
  return std::regex_replace(std::string(error->what()), time, "<time>");
}

// How many levels of context an error carries: one "Function:" a level.
inline std::size_t levels(const OrvErrorPtr &error) {
  const std::string text = described(error);
  std::size_t count = 0;
  for (std::size_t at = text.find("Function:"); at != std::string::npos; at = text.find("Function:", at + 1)) ++count;
  return count;
}

// The engine's cache and path manager for one test, with `path` registered
// under its name, and an order of `scenes` scenes (ids 1, 2, ...) bound to
// it.
class OrvPathOrderFixture : public ::testing::Test {
 protected:
  void start(OrvProcessingPath *path, int scenes) {
    std::filesystem::create_directory(dir / "cache");
    cache = new OrvCache(1 << 20, (dir / "cache").string());
    orvEngineCache = cache;
    const std::string name = path->getName();
    manager.registerPath(name, OrvProcessingPathPtr(path));
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(1));
    ASSERT_EQ(described(order->setProcessingPath(name)), "no error");
    for (int id = 1; id <= scenes; ++id)
      ASSERT_EQ(described(order->addScene(
                    OrvScenePtr(new OrvScene(id, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext()))))),
                "no error");
  }
  void TearDown() override {
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    delete cache;
  }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
};

}  // namespace orv_path_testing
