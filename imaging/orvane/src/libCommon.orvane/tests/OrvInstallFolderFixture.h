// An install folder with one parameter folder under dataPathItems, and the
// engine's cache, for the tests of the facades' folder scans.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "OrvCache.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_testing {

class OrvInstallFolderFixture : public ::testing::Test {
 protected:
  explicit OrvInstallFolderFixture(std::string folder) : folder_(std::move(folder)) {}
  void SetUp() override {
    std::filesystem::create_directories(dir / "install" / "dataPathItems" / folder_);
    std::filesystem::create_directory(dir / "cache");
    cache = new OrvCache(1 << 20, (dir / "cache").string());
    orvEngineCache = cache;
    orvInstallFolder() = (dir / "install").string();
  }
  void TearDown() override {
    orvEngineCache = nullptr;
    delete cache;
    orvInstallFolder().clear();
  }
  // A file of the parameter folder.
  void write(const std::string &name, const std::string &text) {
    dir.write("install/dataPathItems/" + folder_ + "/" + name, text);
  }
  bool cached(const std::string &key) {
    OrvCacheToken token = OrvInvalidToken;
    EXPECT_TRUE(cache->lookup(token, key) == orvNoError);
    return token != OrvInvalidToken;
  }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;

 private:
  std::string folder_;
};

}  // namespace orv_testing
