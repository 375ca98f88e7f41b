// The digital-camera analysis of a synthetic 36-scene order over the
// authored parameter data (milliseconds per scene), and the clipping of a
// work image (megapixels per second, the items rate). Run by hand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "OrvBlemishCapability.h"
#include "OrvCache.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDateCapability.h"
#include "OrvDttCapability.h"
#include "OrvDustCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvScratchCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvPnrCapability.h"
#include "OrvProcessingPathMgr.h"
#include "OrvSamplePicture.h"
#include "OrvSbaCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "dcMethods.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace dc_analyze_benchmark {

// Times two things apart: dcAnalyze over a whole order of scenes, and clipToCodeValues on a single
// picture of the same size. An Order object sets up the engine's global state, initializes the
// capabilities and declares each scene before timing begins, and takes the globals down again
// afterwards. The analysis loop then goes over the declared scenes, while the clipping loop needs
// no engine and works on a plain sample buffer. Because the globals are replaced by each Order,
// two of them must not be alive at once.
constexpr int kScenes = 36;
constexpr int kWidth = 1536;
constexpr int kHeight = 1024;

struct Path : OrvPathDouble {
  std::string getName() override { return "P"; }
};

// An engine over the authored data, an order of 36 declared scenes whose
// pictures differ in exposure and colour cast.
struct Order {
  Order() {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "install");
    // The parameter data is linked into the temporary install folder, not copied, so the
    // initializers below read the authored files in place.
    fs::create_directory_symlink(KORVEL_ORVANE_PARAMETERS, dir / "install" / "dataPathItems");
    fs::create_directory(dir / "cache");
    orvInstallFolder() = (dir / "install").string();
    cache = new OrvCache(1 << 26, (dir / "cache").string());
    orvEngineCache = cache;
    manager.registerPath("P", new Path());
    orvPathMgr = &manager;
    // Each initializer runs only while the ones before it succeeded, so failure keeps the first
    // error, and the scene loop is then skipped as well.
    for (OrvErrorPtr (*install)() :
         {&OrvSbaCapability::initialize, &OrvNoiseTableCapability::initialize, &OrvPnrCapability::initialize,
          &OrvNraCapability::initialize, &OrvSharpenAdjustCapability::initialize,
          &OrvLightingAdjustCapability::initialize, &OrvDSbaCapability::initialize, &OrvSraCapability::initialize,
          &OrvColorAdjustCapability::initialize, &OrvDttCapability::initialize, &OrvBlemishCapability::initialize,
          &OrvDateCapability::initialize, &OrvDustCapability::initialize, &OrvRedEyeCapability::initialize,
          &OrvScratchCapability::initialize})
      if (ok()) failure = install();
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    for (int s = 0; s < kScenes && ok(); ++s) {
      pictures.emplace_back(kWidth, kHeight);
      orv_testing::OrvSamplePicture &picture = pictures.back();
      picture.data.metric = ORV_ROM12;
      // The values stay within 12 bits without clipping: the largest is in scene 35, at 600 + 1400
      // + 1193 + 150 = 3343. The extra 150 moves from band to band with s % 3, which gives
      // neighbouring scenes different casts.
      picture.fill([s](int x, int y, int b) { return 600 + 40 * s + (x + 2 * y) / 3 + (b == s % 3 ? 150 : 0); });
      OrvSceneContextPtr context(new OrvSceneContext());
      const std::int32_t sourceType = 5, metric = 3;
      const std::int16_t code = 0;
      const bool useDp2 = false;
      context->insert("sourceType", 4, &sourceType, true);
      context->insert("metric", 4, &metric, true);
      context->insert("productCode", 2, &code, true);
      context->insert("genCode", 2, &code, true);
      context->insert("_useDP2LutBuilding_", 1, &useDp2, true);
      OrvScenePtr scene(new OrvScene(s + 1, picture.data, context));
      order->addScene(scene);
      scene->getImageList().push_back(picture.data);
      DigitalCameraPath::dcDeclare(failure, scene, true, false, true, true, true, true, true);
      scenes.push_back(scene);
    }
  }
  // Scenes and order are released while the path manager and the cache still exist, and the global
  // pointers are cleared before the cache is deleted. The temporary folder is the first member and
  // so is destroyed last, after everything that may use its files.
  ~Order() {
    scenes.clear();
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    delete cache;
    orvInstallFolder().clear();
  }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
  std::vector<orv_testing::OrvSamplePicture> pictures;
  std::vector<OrvScenePtr> scenes;
  // A default-constructed failure has to compare equal to orvNoError, since the constructor tests
  // it before anything is assigned.
  bool ok() const { return failure == orvNoError; }
  OrvErrorPtr failure;
};

void dcAnalyzeOrder(benchmark::State &state) {
  Order order;
  if (!order.ok()) {
    state.SkipWithError(order.failure->getMessage());
    return;
  }
  for (auto _ : state) {
    for (const OrvScenePtr &scene : order.scenes) {
      // Every round analyses the scene balance again, as a new order would.
      OrvCapabilityPtr sba;
      scene->findCapability("sba", sba);
      sba->isAnalysisComplete = false;
      OrvErrorPtr error;
      DigitalCameraPath::dcAnalyze(error, scene, true, "DC-Balance", "01.00", false, true, true, true, true, true);
      if (error != orvNoError) {
        state.SkipWithError(error->getMessage());
        return;
      }
    }
  }
  // The rate is 0.036 times the iterations per second, and inverting it yields milliseconds per
  // scene. A round of 0.72 s gives 0.036 / 0.72 = 0.05, inverted 20 ms, which is 720 ms over 36
  // scenes.
  state.counters["ms_per_scene"] =
      benchmark::Counter(static_cast<double>(kScenes) * 1e-3,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(dcAnalyzeOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

void clipWorkImage(benchmark::State &state) {
  orv_testing::OrvSamplePicture picture(kWidth, kHeight);
  // The values run from -500 to 5499, so there are samples to clip at both ends of the range.
  picture.fill([](int x, int y, int b) { return (x * 7 + y * 13 + b * 1000) % 6000 - 500; });
  const std::vector<orvPixel_t> original = picture.samples;
  for (auto _ : state) {
    // Clipping changes the samples in place, so without this restore later rounds would find
    // nothing left to clip. The copy is kept out of the measured time, and the image pointer is
    // set anew so that it does not depend on the vector keeping its buffer.
    state.PauseTiming();
    picture.samples = original;
    picture.data.image = picture.samples.data();
    state.ResumeTiming();
    benchmark::DoNotOptimize(DigitalCameraPath::clipToCodeValues(picture.data));
  }
  state.counters["MP_per_s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight * 1e-6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(clipWorkImage)->Unit(benchmark::kMillisecond);

}  // namespace dc_analyze_benchmark

BENCHMARK_MAIN();
