// The shipped CNA settings on photographs' analysis images: the tone scale
// normalises a frame's contrast about the level the scene balance gave it.
// A photograph of ordinary contrast keeps the span of its greys, and the
// 18 % grey stays where the balance put it, whatever the frame's spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CnaFrames.h"
#include "OrvCnaCapabilityImpl.h"
#include "OrvCnaDPI.h"
#include "orvNoError.h"

namespace orv_cna_shipped_tone_test {

using namespace cna_testing;

// Where a normally exposed frame's greys lie on the working scale after the
// scene balance (the output cube prints them at 0.18, 0.53 and 0.93; the
// scene's own rendering at 0.19, 0.46 and 0.80).
constexpr std::int32_t kGrey03 = 1380, kGrey18 = 1870, kGrey60 = 2190;

OrvCnaParams shippedParams() {
  const OrvCnaDPI dpi(
      (std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "cna" / "orvane-cna-default-default.dpi").string());
  EXPECT_EQ(dpi.getError(), orvNoError);
  return dpi.params;
}

// A photograph's regions, their levels spread as a logistic distribution
// about `centre` with standard deviation `spread` (code values).
CnaFrame photograph(double centre, double spread) {
  const double scale = spread * std::sqrt(3.0) / 3.14159265358979;
  return photographFrame(192, 128, [=](double u) {
    return std::clamp(centre + scale * std::log(u / (1.0 - u)), 600.0, 2800.0);
  });
}

// The tone scale of `frame` with the shipped settings.
std::vector<std::int16_t> toneScale(CnaFrame frame) {
  auto impl = std::make_unique<OrvCnaCapabilityImpl>(shippedParams());
  EXPECT_EQ(impl->getError(), orvNoError);
  OrvErrorPtr error;
  impl->allocateMemory(error, frame.width, frame.height);
  EXPECT_EQ(error, orvNoError);
  const OrvImageData image = frame.record();
  impl->runAnalysis(error, image);
  EXPECT_EQ(error, orvNoError);
  return {impl->results.ToneScaleLut, impl->results.ToneScaleLut + 4096};
}

struct Photograph {
  double centre, spread;
};

// A photograph whose edges spread as those of the middle half of the tuning
// rolls' photographs do (240 to 340 code values), dark, normal or light,
// keeps its greys' span within 0.75 to 1.25 of what it was: through the
// output cube, which prints a scene's greys 1.18 times as far apart as the
// scene's own rendering, three quarters of it still clears the bar of 0.50
// (the scene spans 0.61). The library's target spread of 243.75 code values
// and blur of the whole spread pressed the wider of these to 0.7 of it, and
// real ones printed their greys spanning .38-.50.
TEST(ShippedCnaTone, APhotographOfOrdinaryContrastKeepsItsGreysSpan) {
  for (const double centre : {1550.0, 1780.0, 2000.0})
    for (const double spread : {240.0, 290.0, 340.0}) {
      const std::vector<std::int16_t> t = toneScale(photograph(centre, spread));
      const double kept = static_cast<double>(t[kGrey60] - t[kGrey03]) / (kGrey60 - kGrey03);
      EXPECT_GE(kept, 0.75) << "centre " << centre << ", spread " << spread;
      EXPECT_LE(kept, 1.25) << "centre " << centre << ", spread " << spread;
    }
}

// Whatever a frame's spread and where its tones crowd, the 18 % grey stays
// within 20 code values (some 0.02 of a print) of where the scene balance
// put it: the tone scale turns about the mid grey. About the library's pivot
// of 1550, a dark grey, a night frame's gain of contrast lifted its mid grey
// by some 50 to 80 code values (prints at .63 to .73) and a wide frame's loss
// darkened it by as much.
TEST(ShippedCnaTone, TheMidGreyStaysWhereTheBalancePutIt) {
  const Photograph frames[] = {
      {1500, 200},  // a night frame: dark, its lights few
      {1450, 240},  {1600, 200}, {1550, 300}, {1700, 120},  // a flat frame
      {1780, 250},  {1780, 330}, {1750, 400},  // a wide one
      {2000, 240},  {2000, 400},
  };
  for (const Photograph &p : frames) {
    const std::vector<std::int16_t> t = toneScale(photograph(p.centre, p.spread));
    EXPECT_NEAR(t[kGrey18], kGrey18, 20) << "centre " << p.centre << ", spread " << p.spread;
  }
}

}  // namespace orv_cna_shipped_tone_test
