// The per-scene preparation of the standard analysis image from a
// 1536 x 1024 frame (its choice, resample and storage, and the resample
// alone in megapixels per second, on one thread and on several at once),
// and the balance of a 36-frame order on the shipped scene-balance folder.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "OrvSamplePicture.h"
#include "OrvSbaOrderFixture.h"
#include "cnMethods.h"
#include "pathUtils.h"

namespace {

using namespace orv_sba_order_fixture;

// Times three jobs: preparing and storing the analysis image, resampling alone, and balancing an
// order of 36 frames. Pictures, orders and capabilities are made ahead of the timed loops, and
// each pass undoes or resets what the last one left, so that passes do equal work. A failed call
// ends its benchmark through SkipWithError. The picture comes from a fixed formula kept within 0
// to 4095: x = 1000 in row 0 of band 0 gives 7000 % 4096 = 2904.
orv_testing::OrvSamplePicture frame1536() {
  orv_testing::OrvSamplePicture picture(1536, 1024);
  picture.fill([](std::int32_t x, std::int32_t y, std::int32_t b) { return (x * 7 + y * 3 + b * 500) % 4096; });
  return picture;
}

void prepareAnalysisImage(benchmark::State &state) {
  SbaOrder order(fs::path(KORVEL_ORVANE_PARAMETERS) / "sba");
  orv_testing::OrvSamplePicture picture = frame1536();
  OrvScenePtr scene = order.addScene();
  scene->getImageList().push_back(picture.data);
  for (auto _ : state) {
    OrvErrorPtr error;
    opuPutAnalysisImageInPortfolio(error, scene, kOpuAnalysisImageSize, kOpuAnalysisImageName);
    if (error != orvNoError) {
      state.SkipWithError("the analysis image was refused");
      return;
    }
    // Each pass must store under a name that is not yet taken, so the image is removed again. The
    // removal is inside the timed loop.
    scene->getPortfolio().erase(kOpuAnalysisImageName);
  }
  // The value is for one pass, and the library multiplies it by the passes and divides by the
  // time: 1.57 megapixels in 10 ms show as about 157 MP/s.
  state.counters["MP/s"] = benchmark::Counter(1536.0 * 1024.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(prepareAnalysisImage)->Unit(benchmark::kMillisecond);

// Each thread resamples a frame of its own.
void resampleOnly(benchmark::State &state) {
  orv_testing::OrvSamplePicture picture = frame1536();
  for (auto _ : state) {
    OrvImageData target;
    OrvErrorPtr error;
    pathUtils::resampleAnslysisImage(error, picture.data, kOpuAnalysisImageSize, &target);
    // Releasing before the error check keeps memory from growing from pass to pass and covers the
    // failing pass too.
    target.releaseMemory();
    if (error != orvNoError) {
      state.SkipWithError("the resample failed");
      return;
    }
  }
  state.counters["MP/s"] = benchmark::Counter(1536.0 * 1024.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(resampleOnly)->Unit(benchmark::kMillisecond)->Threads(1)->Threads(6)->UseRealTime();

void balanceOrder36(benchmark::State &state) {
  SbaOrder order(fs::path(KORVEL_ORVANE_PARAMETERS) / "sba");
  if (OrvSbaCapability::initialize() != orvNoError) {
    state.SkipWithError("the shipped folder does not install");
    return;
  }
  constexpr int kFrames = 36;
  std::vector<std::unique_ptr<Frame>> frames;
  std::vector<CnContext> contexts(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    // The second argument runs from -40 to 40 in steps of 10 and starts again every nine frames;
    // the first rises from 1600 to 1950.
    frames.push_back(std::make_unique<Frame>(1600 + 10 * i, (i % 9) * 10 - 40));
    contexts[i].scene = order.addScene();
    contexts[i].analysisImage = frames.back()->image;
    OrvSbaCapabilityPtr sba;
    if (OrvSbaCapability::acquire(contexts[i].scene, "sba", sba) != orvNoError) {
      state.SkipWithError("acquire failed");
      return;
    }
  }
  for (auto _ : state) {
    // The shifts go back to zero so that no pass starts from the balance found by the one before.
    for (CnContext &ctx : contexts) ctx.balance.shifts[0] = ctx.balance.shifts[1] = ctx.balance.shifts[2] = 0;
    OrvErrorPtr error;
    ColorNegativePath::analyzeBalanceOrder(error, order.order, &contexts, false, false);
    if (error != orvNoError) {
      state.SkipWithError("the balance failed");
      return;
    }
  }
  state.counters["frames"] = kFrames;
}
BENCHMARK(balanceOrder36)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
