// Per-frame cost of the frame judgements over a roll of 40 synthetic
// frames, on the shipped parameter folders: the digital scene balance at
// 1536 x 1024, the order orientation at 384 x 256 (block-averaged to
// 192 x 128) and the pan detection at 720 x 480.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "OrvCache.h"
#include "OrvDSbaCapability.h"
#include "OrvDSbaCapabilityImpl.h"
#include "OrvOrder.h"
#include "OrvOrderOrientationCapability.h"
#include "OrvPanDetectCapabilityImpl.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "OrvSamplePicture.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_balance_judgement_benchmark {

namespace fs = std::filesystem;

// Serves as both the roll's length and the fixed iteration count, so a run judges each frame once.
constexpr int kFrames = 40;

// The engine registers this path under the same "P" that getName returns and that the order asks
// for.
struct Path : OrvPathDouble {
  std::string getName() override { return "P"; }
};

// An engine on copies of the shipped folders, one order and one scene.
class Engine {
 public:
  // Builds the process-wide state in dependency order: the folders on disk, then the install
  // folder, cache and path manager that the engine reaches through globals, then the order and
  // scene. The capabilities are initialised last because they install their parameter files from
  // that folder.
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
    // Three 16-bit values, which is why the context entry below is given a size of 6 bytes.
    const std::int16_t dmin[3] = {300, 300, 300};
    context->insert("sourceType", 4, &sourceType, true);
    context->insert("metric", 4, &metric, true);
    context->insert("dmin", 6, dmin, true);
    scene = OrvScenePtr(new OrvScene(1, OrvImageData(), context));
    order->addScene(scene);
    // A constructor has no return value, so the outcome is kept in a flag for the benchmarks to
    // test; a failure of the first initialisation skips the second.
    ok = OrvDSbaCapability::initialize() == orvNoError && OrvOrderOrientationCapability::initialize() == orvNoError;
  }
  // Lets go of the scene and order while the cache and path manager still exist, then clears the
  // globals so that they do not point at members about to be destroyed.
  ~Engine() {
    scene = OrvScenePtr();
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    orvInstallFolder().clear();
  }

  // Declared first and so destroyed last: the folder outlives the cache that was given a directory
  // inside it.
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
    // Reserving up front means no frame is moved while later ones are added.
    frames.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f)
      frames.emplace_back(width, height).fill([&](int x, int y, int b) {
        // The top third of the rows is sky, the rest ground; with a height of 256, ground starts
        // at row 86.
        const bool ground = y * 3 > height;
        // Each frame is 20 codes brighter than the one before, and the tint pushes bands 0 and 2
        // apart around band 1. Frame 39's sky in band 2 is 900 + 780 + 700 + 1 * 4 * 15 = 2440.
        // Ground swaps the 700 for a pattern of 0, 60 or 120.
        return 900 + 20 * f + (ground ? ((x / 7 + y / 5) % 3) * 60 : 700) + (b - 1) * (f % 5) * 15;
      });
  }
  // Wraps around, so a running counter past the roll's end is still a valid index.
  const OrvImageData &operator[](int frame) const { return frames[static_cast<std::size_t>(frame % kFrames)].data; }
  std::vector<orv_testing::OrvSamplePicture> frames;
};

void digitalSceneBalance(benchmark::State &state) {
  Engine engine;
  if (!engine.ok) return state.SkipWithError("the shipped folders did not install");
  const Roll roll(1536, 1024);
  // One implementation serves all iterations, and it and the roll are made before the loop, so the
  // timing covers analysis and shifts but not construction.
  OrvDSbaCapabilityImpl impl(engine.scene);
  int frame = 0;
  for (auto _ : state) {
    if (impl.analyze(engine.scene, roll[frame++]) != orvNoError) return state.SkipWithError("analysis failed");
    std::int16_t shifts[3];
    impl.getShifts(shifts);
    // Keeps the compiler from dropping the shifts as an unused result.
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
    // This analysis reports through its first argument instead of its return value, so the error
    // is tested after the call.
    impl.analyze(error, engine.scene, roll[frame++], false);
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
    impl.analyze(error, engine.scene, roll[frame++]);
    if (error != orvNoError) return state.SkipWithError("analysis failed");
    benchmark::DoNotOptimize(impl.results.bIsPanoramic);
  }
}
BENCHMARK(panDetection)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace orv_balance_judgement_benchmark

BENCHMARK_MAIN();
