/*
 * Times the red-eye correction of one synthetic eye, from binding to pasting, at three eye
 * distances, and the best-area search on its own at three region capacities. The first benchmark
 * builds picture, candidate and parameters once and gives each iteration a fresh clone, because
 * pasting writes into the bound picture. The second grows its region ahead of the timing loop, so
 * only Find_Best_Area is measured.
 */
#include <cmath>
// One eye's growing and correction, and the best-area search over a region
// grown to its full capacity.
#include <benchmark/benchmark.h>

#include "RE_Correct.h"
#include "RE_CorrectFixtures.h"
#include "RE_Parameters.h"
#include "TRD_RE_Grow.h"

namespace {

using namespace re_correct_fixtures;

// A skin picture with a red pupil of radius eyeDistance / 10 and a glint.
std::unique_ptr<JImage8> eyePicture(int eyeDistance) {
  // For an eye distance of 70 the picture is 140 x 140, with the pupil centred on (70, 70) and a
  // radius of 7.
  const int side = 2 * eyeDistance, c = eyeDistance, r = eyeDistance / 10;
  std::unique_ptr<JImage8> picture(JImage8::create("", side, side, 3, 255));
  for (int y = 1; y <= side; ++y)
    for (int x = 1; x <= side; ++x) {
      const bool pupil = (x - c) * (x - c) + (y - c) * (y - c) <= r * r;
      picture->at(x, y, 1) = pupil ? 180 : 200;
      picture->at(x, y, 2) = pupil ? 30 : 150;
      picture->at(x, y, 3) = pupil ? 30 : 120;
    }
  for (int p = 1; p <= 3; ++p) picture->at(c + r / 2, c - r / 2, p) = 255;
  return picture;
}

void BM_GrowAndCorrectOneEye(benchmark::State &state) {
  const int eyeDistance = static_cast<int>(state.range(0));
  auto set = correctionParameters();
  set->DefectBlendWidth = 5;
  set->Regrain = 2;
  const auto picture = eyePicture(eyeDistance);
  RE_Candidate candidate;
  // The detection size equals the picture size, so the seed needs no scaling. The largest run
  // gives 600, well within 16 bits.
  candidate.detectionImageSize[0] = candidate.detectionImageSize[1] = static_cast<std::int16_t>(2 * eyeDistance);
  candidate.seed[0] = candidate.seed[1] = static_cast<std::int16_t>(eyeDistance);
  const RE_YHS red = yhsOf(180, 30, 30), skin = yhsOf(200, 150, 120);
  candidate.yhs[0] = red.Y;
  candidate.yhs[1] = red.H;
  candidate.yhs[2] = red.S;
  RE_SkinRegion region = skinRegion();
  region.interEyeDistance = eyeDistance;
  region.face.yhs[0] = skin.Y;
  region.face.yhs[1] = skin.H;
  region.face.yhs[2] = skin.S;
  set->nSizeToPupil[2] = 0.2;
  for (auto _ : state) {
    // The clone and the corrector's construction and destruction are inside the timed loop, so
    // their cost is part of the reported time.
    const auto copy = std::unique_ptr<JImage8>(picture->clone());
    RE_Correct<std::uint8_t> corrector;
    corrector.Set_Defect(copy.get(), &candidate, &region, set.get());
    corrector.Locate_Defect();
    corrector.Grow_Defect();
    corrector.Correct_Defect();
    corrector.Paste_Defect();
    benchmark::DoNotOptimize(copy->samples);
  }
}
BENCHMARK(BM_GrowAndCorrectOneEye)->Arg(70)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_FindBestAreaAtCapacity(benchmark::State &state) {
  const auto capacity = static_cast<std::int32_t>(state.range(0));
  auto set = correctionParameters();
  // A capacity of 900 gives a side of 2 * 30 + 4 = 64, which is 4096 pixels of one red, so there
  // are more than four times as many matching pixels as the region can hold.
  const int side = 2 * static_cast<int>(std::sqrt(double(capacity))) + 4;
  auto image = re_detect_fixtures::rgbImage(side, side, 180, 30, 30);
  auto mask = re_detect_fixtures::mask8(side, side);
  TRD_RE_Grow grower(image.get(), mask.get(), capacity, set.get());
  grower.noThreshold = 1;
  grower.Grow(side / 2, side / 2, -1, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(grower.Find_Best_Area(nullptr));
  // Reports the size the region reached, which shows whether it really filled the capacity.
  state.counters["size"] = grower.size;
}
BENCHMARK(BM_FindBestAreaAtCapacity)->Arg(900)->Arg(3600)->Arg(8100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
