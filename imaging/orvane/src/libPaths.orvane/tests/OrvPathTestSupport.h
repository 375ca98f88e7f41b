// What the path framework's tests share: an error's description with its
// creation times masked, stand-in capability registries, and an engine of
// one hand-made path with an order of scenes on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvOrder.h"
#include "OrvProcessingPathMgr.h"
#include "OrvRegisterName.h"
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

// A registry that knows only the names recorded in it, and records them in
// the order they come.
struct RecordingRegistry : OrvRegisterName {
  OrvErrorPtr registerName(const std::string &name) override {
    names.push_back(name);
    return orvNoError;
  }
  bool isRegistered(const std::string &name) override {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  OrvErrorPtr unregister(const std::string &) override { return orvNoError; }
  std::vector<std::string> names;
};

// A registry that holds every class already, so that no class's set-up
// runs, and records what it was asked and told, in order.
struct AskedRegistry : OrvRegisterName {
  OrvErrorPtr registerName(const std::string &name) override {
    registered.push_back(name);
    return orvNoError;
  }
  bool isRegistered(const std::string &name) override {
    asked.push_back(name);
    return true;
  }
  OrvErrorPtr unregister(const std::string &) override { return orvNoError; }
  std::vector<std::string> asked;
  std::vector<std::string> registered;
};

// A registry that holds every class already and keeps nothing.
struct NoRegistry : OrvRegisterName {
  OrvErrorPtr registerName(const std::string &) override { return orvNoError; }
  bool isRegistered(const std::string &) override { return true; }
  OrvErrorPtr unregister(const std::string &) override { return orvNoError; }
};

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
