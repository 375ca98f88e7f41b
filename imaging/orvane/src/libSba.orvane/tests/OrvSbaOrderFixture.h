// An engine on the shipped scene-balance folder and an order of frames, as
// a processing path drives the scene balance: initialise the facade once,
// acquire it per scene (which acquires the order's statistics), run the
// first pass on every scene, analyse the statistics, run the second pass,
// read the shifts and export.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvFosCapability.h"
#include "OrvImageData.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "OrvSbaCapability.h"
#include "OrvScene.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_sba_order_fixture {

namespace fs = std::filesystem;

inline std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

struct OrderPath : OrvPathDouble {
  std::string getName() override { return "P"; }
};

// A pixel-interleaved analysis frame of 192 × 128 samples around `level`
// (working density), tinted by `tint` and with some texture, so that the
// balance finds cells of every kind.
struct Frame {
  Frame(std::int32_t level, std::int32_t tint, std::int32_t width = 192, std::int32_t height = 128)
      : samples(static_cast<std::size_t>(3 * width * height)) {
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        const std::int32_t t = ((x / 8 + y / 8) % 2 == 0 ? 90 : -90) + (x * 7 + y * 3) % 41;
        std::int16_t *p = &samples[3 * (static_cast<std::size_t>(y) * width + x)];
        p[0] = static_cast<std::int16_t>(level + t + tint);
        p[1] = static_cast<std::int16_t>(level + t);
        p[2] = static_cast<std::int16_t>(level + t - tint);
      }
    image.metric = ORV_PD12;
    image.layout = ORV_PIXEL_INTERLEAVED;
    image.packing = ORV_SINGLE_16;
    image.width = width;
    image.height = height;
    image.nBands = 3;
    image.bitsPerPixel = 16;
    image.image = samples.data();
  }
  std::vector<std::int16_t> samples;
  OrvImageData image;
};

class SbaOrder {
 public:
  explicit SbaOrder(const fs::path &shippedSba) {
    const fs::path sba = dir / "install" / "dataPathItems" / "sba";
    fs::create_directories(sba);
    fs::copy(shippedSba, sba, fs::copy_options::recursive);
    fs::create_directory(dir / "cache");
    orvInstallFolder() = (dir / "install").string();
    cache = std::make_unique<OrvCache>(1 << 24, (dir / "cache").string());
    orvEngineCache = cache.get();
    manager.registerPath("P", new OrderPath());
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
  }
  ~SbaOrder() {
    scenes.clear();
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    cache.reset();
    orvInstallFolder().clear();
  }
  SbaOrder(const SbaOrder &) = delete;
  SbaOrder &operator=(const SbaOrder &) = delete;

  // A scene of the film (source type 1, product 5, generation 2) with its
  // context; `extra` may add values before the scene is made.
  OrvScenePtr addScene(const std::function<void(OrvSceneContext &)> &extra = {}) {
    OrvSceneContextPtr context(new OrvSceneContext());
    const std::int32_t sourceType = 1;
    const std::int16_t product = 5, generation = 2;
    context->insert("sourceType", 4, &sourceType, true);
    context->insert("productCode", 2, &product, true);
    context->insert("genCode", 2, &generation, true);
    if (extra) extra(*context);
    OrvScenePtr scene(new OrvScene(static_cast<std::int32_t>(scenes.size()) + 1, OrvImageData(), context));
    order->addScene(scene);
    scenes.push_back(scene);
    return scene;
  }

  OrvFosCapability *fos() {
    OrvCapabilityPtr found;
    if (order->findCapability("fos", found) != orvNoError) return nullptr;
    return dynamic_cast<OrvFosCapability *>(found.get());
  }

  korvel::testing::TempDir dir;
  std::unique_ptr<OrvCache> cache;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
  std::vector<OrvScenePtr> scenes;
};

}  // namespace orv_sba_order_fixture
