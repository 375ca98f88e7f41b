// Per-frame cost of the frame judgements over a roll of 40 synthetic
// frames, on the shipped parameter folders: the digital scene balance at
// 1536 x 1024, the order orientation at 384 x 256 (block-averaged to
// 192 x 128) and the pan detection at 720 x 480.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "OrvCache.h"
#include "OrvDSbaCapabilityImpl.h"
#include "OrvDSbaCapability.h"
#include "OrvOrder.h"
#include "OrvOrderOrientationCapability.h"
#include "OrvPanDetectCapabilityImpl.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_balance_judgement_benchmark {

namespace fs = std::filesystem;

constexpr int kFrames = 40;

struct Path : OrvPathDouble {
  std::string getName() override { return "P"; }
};

// An engine on copies of the shipped folders, one order and one scene.
class Engine {
 public:
  Engine() {
    const fs::path items = dir.path() / "install" / "dataPathItems";
    fs::create_directories(items);
    for (const char *folder : {"dsba", "common", "orderOrientation", "pan"})
      fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / folder, items / folder, fs::copy_options::recursive);
    fs::create_directory(dir.path() / "cache");
    orvInstallFolder() = (dir.path() / "install").string();
    cache = std::make_unique<OrvCache>(1 << 24, (dir.path() / "cache").string());
    orvEngineCache = cache.get();
    manager.registerPath("P", new Path());
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    OrvSceneContextPtr context(new OrvSceneContext());
    const std::int32_t sourceType = 1, metric = 1;
    const std::int16_t dmin[3] = {300, 300, 300};
    context->insert("sourceType", 4, &sourceType, true);
    context->insert("metric", 4, &metric, true);
    context->insert("dmin", 6, dmin, true);
    scene = OrvScenePtr(new OrvScene(1, OrvImageData(), context));
    order->addScene(scene);
    ok = OrvDSbaCapability::initialize() == orvNoError && OrvOrderOrientationCapability::initialize() == orvNoError;
  }
  ~Engine() {
    scene = OrvScenePtr();
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    orvInstallFolder().clear();
  }

  korvel::testing::TempDir dir;
  std::unique_ptr<OrvCache> cache;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
  OrvScenePtr scene;
  bool ok = false;
};

// 40 pixel-interleaved frames of `width` x `height`: a sky over textured
// ground, each frame with its own level and tint.
struct Roll {
  Roll(std::int32_t width, std::int32_t height) {
    for (int f = 0; f < kFrames; ++f) {
      std::vector<std::int16_t> &frame = samples.emplace_back(static_cast<std::size_t>(3 * width * height));
      for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
          for (int b = 0; b < 3; ++b) {
            const int texture = y * 3 > height ? ((x / 7 + y / 5) % 3) * 60 : 0;
            frame[3 * (static_cast<std::size_t>(y) * width + x) + b] =
                static_cast<std::int16_t>(900 + 20 * f + texture + (b - 1) * (f % 5) * 15 + (y * 3 > height ? 0 : 700));
          }
      OrvImageData image;
      image.metric = ORV_PD12;
      image.layout = ORV_PIXEL_INTERLEAVED;
      image.packing = ORV_SINGLE_16;
      image.width = width;
      image.height = height;
      image.nBands = 3;
      image.bitsPerPixel = 12;
      image.image = frame.data();
      images.push_back(image);
    }
  }
  std::vector<std::vector<std::int16_t>> samples;
  std::vector<OrvImageData> images;
};

void digitalSceneBalance(benchmark::State &state) {
  Engine engine;
  if (!engine.ok) return state.SkipWithError("the shipped folders did not install");
  const Roll roll(1536, 1024);
  OrvDSbaCapabilityImpl impl(engine.scene);
  int frame = 0;
  for (auto _ : state) {
    if (impl.analyze(engine.scene, roll.images[frame++ % kFrames]) != orvNoError)
      return state.SkipWithError("analysis failed");
    std::int16_t shifts[3];
    impl.getShifts(shifts);
    benchmark::DoNotOptimize(shifts);
  }
}
BENCHMARK(digitalSceneBalance)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void orderOrientation(benchmark::State &state) {
  Engine engine;
  if (!engine.ok) return state.SkipWithError("the shipped folders did not install");
  const Roll roll(384, 256);
  OrvOrderOrientationCapabilityImpl impl(engine.scene, "orderOrientation");
  int frame = 0;
  for (auto _ : state) {
    OrvErrorPtr error;
    impl.analyze(error, engine.scene, roll.images[frame++ % kFrames], false);
    if (error != orvNoError) return state.SkipWithError("analysis failed");
    benchmark::DoNotOptimize(impl.frameOrientationProb);
  }
}
BENCHMARK(orderOrientation)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void panDetection(benchmark::State &state) {
  Engine engine;
  const Roll roll(720, 480);
  OrvPanDetectCapabilityImpl impl(engine.scene, "pan", nullptr);
  int frame = 0;
  for (auto _ : state) {
    OrvErrorPtr error;
    impl.analyze(error, engine.scene, roll.images[frame++ % kFrames]);
    if (error != orvNoError) return state.SkipWithError("analysis failed");
    benchmark::DoNotOptimize(impl.results.bIsPanoramic);
  }
}
BENCHMARK(panDetection)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace orv_balance_judgement_benchmark

BENCHMARK_MAIN();
