// Red-eye detection of a 3000 x 2000 picture with one and with four faces,
// with the shipped data and the build's face verifier: the skin selection
// and the eye search together, and the eye search alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RE_Detect.h"
#include "RE_Parameters.h"
#include "RE_Select.h"
#include "RE_SkinRegion.h"
#include "ShippedRedeyeSet.h"
#include "redeyePortrait.h"

namespace {

// Gives a region list to Delete_List when its unique_ptr goes, since the list must not be released
// by a plain delete.
struct ListDeleter {
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};

// The set is built on the first call and then shared by both benchmarks. Each calls this before
// its timing loop, so loading is not measured.
ShippedRedeyeSet &shipped() {
  static ShippedRedeyeSet set;
  return set;
}

// Faces of eye distance 80 spread over the picture.
std::unique_ptr<JImage16> picture(int faces) {
  // A fixed seed keeps the picture the same from run to run, so that timings can be compared.
  RedeyeRandom random(4242);
  std::vector<RedeyeFace> list;
  for (int i = 0; i < faces; ++i) {
    RedeyeFace f;
    // Faces fill a grid of two columns: face 3 is centred at (2500, 1500). A fifth would fall at y
    // 2500, below the 2000 rows.
    f.centerX = 500 + (i % 2) * 2000;
    f.centerY = 500 + (i / 2) * 1000;
    f.eyeDistance = 80;
    f.tilt = 0.03 * i;
    f.tone = i;
    list.push_back(f);
  }
  return renderPortrait(3000, 2000, list, random, nullptr);
}

void BM_SelectAndDetect(benchmark::State &state) {
  ShippedRedeyeSet &set = shipped();
  if (set.error != nullptr) {
    state.SkipWithError(set.error);
    return;
  }
  const std::unique_ptr<JImage16> image = picture(static_cast<int>(state.range(0)));
  std::int32_t found = 0;
  for (auto _ : state) {
    // Detection writes into the regions, so each pass starts from a new list, and making and
    // releasing it counts in the time.
    std::unique_ptr<RE_SkinRegion, ListDeleter> regions(
        RE_Select::New_Regions(&set.parameters, image->name, image->width, image->height, 0));
    RE_Select selector(&set.parameters);
    selector.Find_Faces(*image, regions.get());
    RE_Detect<short> detector(&set.parameters);
    detector.Detect_All_Redeyes(*image, regions.get(), selector, nullptr);
    found = detector.redeyeCount;
  }
  state.counters["redEyeRegions"] = found;
}
BENCHMARK(BM_SelectAndDetect)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_DetectAllRedeyes(benchmark::State &state) {
  ShippedRedeyeSet &set = shipped();
  if (set.error != nullptr) {
    state.SkipWithError(set.error);
    return;
  }
  const std::unique_ptr<JImage16> image = picture(static_cast<int>(state.range(0)));
  std::unique_ptr<RE_SkinRegion, ListDeleter> regions(
      RE_Select::New_Regions(&set.parameters, image->name, image->width, image->height, 0));
  RE_Select selector(&set.parameters);
  selector.Find_Faces(*image, regions.get());
  const std::int32_t count = RE_SkinRegion::List_Size(regions.get());
  // Entry 0 is copied as well as regions 1 to count, hence the + 1. The copy is taken after
  // Find_Faces and before any detection.
  std::vector<RE_SkinRegion> fresh(regions.get(), regions.get() + count + 1);
  for (auto _ : state) {
    state.PauseTiming();
    // Puts back the state that Find_Faces left, untimed. Otherwise later passes would start from
    // regions already marked by the previous detection.
    for (std::int32_t r = 0; r <= count; ++r) regions.get()[r] = fresh[static_cast<std::size_t>(r)];
    state.ResumeTiming();
    RE_Detect<short> detector(&set.parameters);
    detector.Detect_All_Redeyes(*image, regions.get(), selector, nullptr);
    benchmark::DoNotOptimize(detector.redeyeCount);
  }
}
BENCHMARK(BM_DetectAllRedeyes)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
