// The defect correction kernel: dust marks are filled from clean
// neighbours, clean samples are never written, and the result is that of one
// pass over the region in row order, as a plain model of the rules gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ombrel_api.h"
#include "ombrel_engine.h"
#include "ombrel_frames.h"
#include "ombrel_kernel.h"

namespace ombrel {
namespace {

using testing::DustMark;
using testing::Frame;
using testing::FrameSpec;

using testing::EnginePtr;

using testing::make_engine;

// ---- a plain model of the correction, one sample at a time ----

struct Model {
  // The samples are held by reference and corrected in place, so `run` and `fix` read back what
  // they have already written. The struct is filled positionally by its two users, so the order of
  // these fields is part of its contract.
  const OmbrelEngine &e;
  std::vector<uint16_t> &s;
  int32_t width, height;
  int32_t left, top, right, bottom;
  bool wide;
  float kk, g, o, t, a, b, u, big_e;
  const float *f;

  uint16_t &at(int p, int32_t x, int32_t y) {
    // Planes lie one after another, each in row order. The widening cast comes first in each
    // product, so the offset is computed in `std::size_t` rather than in 32 bits.
    return s[static_cast<std::size_t>(p) * width * height + static_cast<std::size_t>(y) * width + x];
  }
  float log(uint16_t v) const { return e.logTable[v]; }
  // Takes plane 0's share out of the infrared log code and rescales the rest. With kk = 0.1, a
  // plane-0 code of 5000 and an infrared code of 14900 give (14900 - 500) / 0.9 = 16000, the clear
  // level that `Frame` mixed in.
  float ir(int32_t x, int32_t y) { return (log(at(3, x, y)) - kk * log(at(0, x, y))) * g; }
  // The weight is linear in the shortfall from `o`, capped at `u` and then floored at 0.02. The
  // negated comparison also sends NaN to the floor. Since no weight can reach zero, the divisions
  // by weight sums in `fix` always have a positive divisor.
  float weight(float i) const {
    float w = b + a * (o - i);
    if (w > u) w = u;
    if (!(w >= 0.02f)) w = 0.02f;
    return w;
  }
  // Scales a shortfall by a table factor. A negative or NaN shortfall gives 0. The index is
  // truncated, so d = 120.7 yields 120.7 * f[120]. From `topCode` upwards the last entry is used,
  // but the product still takes the full `d`.
  float comp(float d) const {
    if (!(d >= 0.0f)) return 0.0f;
    const int32_t idx = d < e.topCode ? static_cast<int32_t>(d) : static_cast<int32_t>(e.topCode) - 1;
    return d * f[idx];
  }
  // A dead zone: values between `lo` and `hi` become 0 and values outside keep only their excess.
  // With bounds -2 and 3, 5 becomes 2, -6 becomes -4 and 1 becomes 0. It needs `lo` <= `hi`.
  static float core(float x, float lo, float hi) { return x > hi ? x - hi : x < lo ? x - lo : 0.0f; }

  void run() {
    // The scan order is part of the result: a sample's neighbourhood holds corrected values above
    // and to the left, uncorrected ones below and to the right. The threshold test is strict, so a
    // shortfall of exactly `t` is left alone.
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t x = left; x <= right; ++x)
        if (o - ir(x, y) > t) fix(x, y);
  }

  void fix(int32_t x, int32_t y) {
    // The wide neighbourhood needs two samples of region on every side. It is measured against the
    // region and not the frame, so a region inside a larger frame has border samples too.
    const bool interior = x - 2 >= left && x + 2 <= right && y - 2 >= top && y + 2 <= bottom;
    float out[3];
    if (!interior) {
      float sw = 0, swi = 0, swl[3] = {0, 0, 0};
      for (int32_t yy = y - 1; yy <= y + 1; ++yy)
        for (int32_t xx = x - 1; xx <= x + 1; ++xx) {
          // Samples beyond the region are skipped even when the frame has them. The sums are
          // divided by the weight actually gathered, so a cut neighbourhood needs no other
          // adjustment.
          if (xx < left || xx > right || yy < top || yy > bottom) continue;
          const float i = ir(xx, yy), w = weight(i);
          sw += w;
          swi += w * i;
          for (int p = 0; p < 3; ++p) swl[p] += w * log(at(p, xx, yy));
        }
      // The neighbours may themselves be dusty. What their mean infrared still lacks to the clear
      // level `o` is turned into a log-code offset and added to all three colour means alike.
      const float dd = comp(o - swi / sw);
      for (int p = 0; p < 3; ++p) out[p] = swl[p] / sw + dd;
    } else {
      // One walk gathers two nested means: the `i` sums cover the 3 × 3 core and the `a` sums the
      // whole neighbourhood. Their differences split the content into a coarse level, a middle
      // band and the finest detail at the centre.
      float si = 0, sa = 0, sii = 0, sia = 0, sli[3] = {0, 0, 0}, sla[3] = {0, 0, 0};
      for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) {
          // Dropping the four corners of the 5 × 5 square leaves 21 samples.
          if ((dy == -2 || dy == 2) && (dx == -2 || dx == 2)) continue;
          const float i = ir(x + dx, y + dy), w = weight(i);
          const bool inner = std::abs(dx) <= 1 && std::abs(dy) <= 1;
          sa += w;
          sia += w * i;
          // The comma joins both additions into one statement, so both depend on `inner`.
          // Splitting them without braces would add every sample to `sii`.
          if (inner) si += w, sii += w * i;
          for (int p = 0; p < 3; ++p) {
            const float l = log(at(p, x + dx, y + dy));
            sla[p] += w * l;
            if (inner) sli[p] += w * l;
          }
        }
      const float ii = sii / si, ia = sia / sa, ip = ir(x, y), wp = weight(ip);
      for (int p = 0; p < 3; ++p) {
        const float qi = sli[p] / si, qa = sla[p] / sa, lp = log(at(p, x, y));
        if (!wide) {
          // Each band of colour detail loses the infrared detail of the same band, since dust
          // shows in both. The middle band is scaled by the mean weight of the nine core samples
          // and the finest by the centre's own weight: at the 0.02 floor, almost none of the
          // damaged sample's detail survives.
          out[p] = qa + comp(o - ia) + si * 0.111111f * ((qi - qa) - (ii - ia)) +
                   wp * ((lp - qi) - (ip - ii));
        } else {
          const float d1 = ip - ii, d2 = ii - ia;
          // The bounds swap with the sign of the infrared detail so that the lower one stays below
          // the upper. For d1 = -10 they are -20 and -8: a colour detail of -15 is put down to
          // dust and becomes 0, while -25 leaves -5. The middle band does the same with factors
          // 0.5 and 1.6.
          const float flo = d1 > 0 ? 0.8f * d1 : 2.0f * d1, fhi = d1 > 0 ? 2.0f * d1 : 0.8f * d1;
          const float mlo = d2 > 0 ? 0.5f * d2 : 1.6f * d2, mhi = d2 > 0 ? 1.6f * d2 : 0.5f * d2;
          float d = o - ia;
          if (!(d >= 0)) d = 0;
          out[p] = qa + core(qi - qa, mlo, mhi) + core(lp - qi, flo, fhi) + comp(d);
        }
      }
    }
    // Colour goes first, because the infrared line below reads the new plane-0 sample. With
    // `big_e` = o / g, a later `ir` call on this sample gives `o` again up to rounding, so it
    // counts as clear film for the neighbours that follow.
    for (int p = 0; p < 3; ++p) at(p, x, y) = e.logToSample(out[p]);
    at(3, x, y) = e.logToSample(kk * log(at(0, x, y)) + big_e);
  }
};

// The model's result for a frame, with the constants the engine measured.
std::vector<uint16_t> model_result(OmbrelEngine &engine, std::vector<uint16_t> samples,
                                   const OmbrelInfoDynamicTag &info, bool wide) {
  // The region bounds come from the record kept in the engine, the frame size from the one passed
  // in. `process` must have run on this engine first, or there are no measured constants to use.
  const OmbrelInfoDynamicTag &r = engine.dynamicInfo;
  float kk = engine.crosstalk;
  // A crosstalk of exactly 1 would make the next line divide by zero; 0.99999 keeps `g` finite, at
  // about 100000.
  if (kk == 1.0f) kk = 0.99999f;
  const float g = 1.0f / (1.0f - kk);
  // `samples` is this function's own copy, bound to the model by reference, so the caller's vector
  // stays as it was and the corrected copy is returned.
  Model m{engine, samples, info.width, info.height, r.regionLeft, r.regionTop, r.regionRight,
          r.regionBottom, wide, kk, g, engine.clearLevel,
          engine.defectThreshold(engine.crosstalk, 14), engine.weightSlope, engine.weightOffset,
          wide ? 0.99f : 1.0f, engine.clearLevel / g,
          engine.strongCrosstalk(engine.crosstalk) != 0.0f ? engine.strongFactorTable
                                                           : engine.weakFactorTable};
  m.run();
  return samples;
}

// The marks are the same in every run: the seed is fixed, unsigned arithmetic wraps by definition,
// and a braced list evaluates its calls from left to right. Radii run from 0 to 3 and
// transmissions from 0.25 to 0.65.
std::vector<DustMark> scattered_marks(int32_t width, int32_t height) {
  std::vector<DustMark> marks;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int32_t>((seed >> 8) % n);
  };
  for (int i = 0; i < 12; ++i)
    marks.push_back({next(width), next(height), next(4), 0.25 + 0.1 * next(5)});
  marks.push_back({0, 0, 1, 0.4});                   // a corner
  marks.push_back({width - 1, height / 2, 2, 0.5});  // the right edge
  return marks;
}

// The four bounds are read only when `region` is true; they are inclusive.
struct ModelCase {
  const char *name;
  int32_t width, height;
  double crosstalk;
  bool region;
  int32_t left, top, right, bottom;
};

class KernelMatchesModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(KernelMatchesModel, SameSamplesAsOnePassInRowOrder) {
  const ModelCase &c = GetParam();
  FrameSpec spec{c.width, c.height, 14, c.crosstalk, 0.92, scattered_marks(c.width, c.height)};
  // A long scratch across the split between the two threads' rows.
  const int32_t scratch_row = c.region ? (c.top + c.bottom + 1) / 2 : c.height / 2;
  // Radius-1 marks at every second column join into an unbroken line. Columns between two centres
  // are covered twice, so they keep 0.5 * 0.5 = 0.25 of their light.
  for (int32_t x = 3; x < c.width - 3; x += 2) spec.marks.push_back({x, scratch_row, 1, 0.5});
  Frame frame(spec);
  const std::vector<uint16_t> before = frame.samples();
  const OmbrelInfoDynamicTag info =
      c.region ? testing::region_record(c.width, c.height, c.left, c.top, c.right, c.bottom)
               : testing::dynamic_record(c.width, c.height);
  EnginePtr engine = make_engine();
  ASSERT_EQ(process(engine.get(), info, frame.planes()), kStatusOk);
  // The class follows the frame's width and not the region's: the 100-column region in a 2400-wide
  // frame is still wide. The 1999 and 2000 cases sit on either side of the limit.
  const bool wide = c.width >= 2000;
  const std::vector<uint16_t> expected = model_result(*engine, before, info, wide);
  // Without this check, a kernel and a model that both did nothing would pass.
  ASSERT_NE(expected, before) << "the frame must have something to correct";
  EXPECT_EQ(frame.samples(), expected);
  // The other width class's rules would have given another frame.
  EXPECT_NE(model_result(*engine, before, info, !wide), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KernelMatchesModel,
    ::testing::Values(ModelCase{"narrow", 256, 128, 0.1, false, 0, 0, 0, 0},
                      ModelCase{"narrow_weak", 200, 96, 0.02, false, 0, 0, 0, 0},
                      ModelCase{"narrow_1999", 1999, 40, 0.1, false, 0, 0, 0, 0},
                      ModelCase{"wide_2000", 2000, 40, 0.1, false, 0, 0, 0, 0},
                      ModelCase{"wide_region_100", 2400, 64, 0.1, true, 700, 5, 799, 60},
                      ModelCase{"narrow_region", 256, 128, 0.2, true, 30, 20, 200, 100},
                      ModelCase{"region_9_rows", 256, 64, 0.1, true, 0, 10, 255, 18},
                      ModelCase{"region_8_rows", 256, 64, 0.1, true, 0, 31, 255, 38},
                      ModelCase{"odd_height", 131, 37, 0.1, false, 0, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- behaviour on known content ----

struct RestoreCase {
  const char *name;
  int32_t width, height;
  double crosstalk;
  int32_t bitDepth;
};

class KernelRestores : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(KernelRestores, MarkedSamplesComeBackCloseToTheContentAndOthersStay) {
  const RestoreCase &c = GetParam();
  std::vector<DustMark> marks;
  for (int32_t i = 0; i < 8; ++i)
    marks.push_back({c.width / 9 * (i + 1), 10 + (i * 7) % (c.height - 20), 1 + i % 2, 0.45});
  // A thin scratch.
  for (int32_t x = c.width / 3; x < c.width / 3 + 40; ++x) marks.push_back({x, c.height - 12, 0, 0.5});
  Frame frame(FrameSpec{c.width, c.height, c.bitDepth, c.crosstalk, 0.92, marks});
  // `process` corrects the planes in place, so the dusty frame is copied beforehand as the
  // baseline for both branches below.
  const Frame original = frame;
  EnginePtr engine = make_engine(c.bitDepth);
  ASSERT_EQ(process(engine.get(), testing::dynamic_record(c.width, c.height), frame.planes()), 0);

  int32_t marked = 0;
  for (int32_t y = 0; y < c.height; ++y) {
    for (int32_t x = 0; x < c.width; ++x) {
      if (!frame.marked(x, y)) {
        for (int p = 0; p < 4; ++p)
          ASSERT_EQ(frame.at(p, x, y), original.at(p, x, y)) << p << " " << x << "," << y;
        continue;
      }
      ++marked;
      for (int p = 0; p < 3; ++p) {
        const double want = frame.clean(p, x, y);
        // Two limits apply. For a true value of 8000 darkened to 3600, the first allows an error
        // of 320 and the second a fifth of the 4400 lost, 880. The second also fails if the mark
        // never darkened the sample.
        ASSERT_NEAR(frame.at(p, x, y), want, 0.04 * want) << p << " at " << x << "," << y;
        ASSERT_LT(std::fabs(frame.at(p, x, y) - want), 0.2 * (want - original.at(p, x, y)))
            << "the mark must be mostly gone at " << x << "," << y;
      }
    }
  }
  // Makes sure the loop met enough marks. Four radius-1 marks of 5 samples, four radius-2 marks of
  // 13 and the 40-sample scratch give at most 112.
  EXPECT_GT(marked, 60);
}

INSTANTIATE_TEST_SUITE_P(Cases, KernelRestores,
                         ::testing::Values(RestoreCase{"narrow_strong", 256, 128, 0.1, 14},
                                           RestoreCase{"narrow_weak", 256, 128, 0.01, 14},
                                           RestoreCase{"narrow_12_bits", 256, 128, 0.1, 12},
                                           RestoreCase{"wide", 2400, 64, 0.1, 14}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OmbrelKernel, CleanFrameComesBackUnchanged) {
  for (int32_t width : {256, 2000}) {
    Frame frame(FrameSpec{width, 48, 14, 0.1});
    const std::vector<uint16_t> before = frame.samples();
    EnginePtr engine = make_engine();
    ASSERT_EQ(process(engine.get(), testing::dynamic_record(width, 48), frame.planes()), 0);
    EXPECT_EQ(frame.samples(), before) << width;
  }
}

// After a pass, the same constants find nothing left to correct.
TEST(OmbrelKernel, SecondPassWithTheSameConstantsChangesNothing) {
  for (int32_t width : {256, 2000}) {
    Frame frame(FrameSpec{width, 64, 14, 0.1, 0.92, scattered_marks(width, 64)});
    EnginePtr engine = make_engine();
    const OmbrelInfoDynamicTag info = testing::dynamic_record(width, 64);
    ASSERT_EQ(process(engine.get(), info, frame.planes()), 0);
    const std::vector<uint16_t> once = frame.samples();
    // The model does the second pass, with the constants left in the engine by the first. Calling
    // `process` again would not keep to those constants by construction.
    std::vector<uint16_t> again = once;
    const bool wide = width >= kWideFrameWidth;
    EXPECT_EQ(model_result(*engine, again, info, wide), once) << width;
  }
}

TEST(OmbrelKernel, RegionLeavesEverythingOutsideUntouched) {
  FrameSpec spec{256, 96, 14, 0.1, 0.92, scattered_marks(256, 96)};
  // The dotted line crosses the whole frame, so there are defects on both sides of the region's
  // left and right borders. Those outside must keep their dust.
  for (int32_t x = 0; x < 256; x += 3) spec.marks.push_back({x, 40, 0, 0.4});
  Frame frame(spec);
  const Frame original = frame;
  const int32_t left = 40, top = 20, right = 180, bottom = 70;
  EnginePtr engine = make_engine();
  ASSERT_EQ(process(engine.get(), testing::region_record(256, 96, left, top, right, bottom),
                    frame.planes()),
            0);
  int32_t changed_inside = 0;
  for (int32_t y = 0; y < 96; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const bool inside = x >= left && x <= right && y >= top && y <= bottom;
      for (int p = 0; p < 4; ++p) {
        // The `else` belongs to `!inside`: gtest's assertion macros are built so that they do not
        // capture a following `else`.
        if (!inside)
          ASSERT_EQ(frame.at(p, x, y), original.at(p, x, y)) << p << " " << x << "," << y;
        else if (frame.at(p, x, y) != original.at(p, x, y))
          ++changed_inside;
      }
    }
  EXPECT_GT(changed_inside, 0);
}

// A region's border samples take 3 × 3 neighbourhoods cut at the region: a
// corner averages 4 samples, an edge 6, one in from an edge 9.
struct EdgeCase {
  const char *name;
  int32_t x, y;              // the defect, relative to the region
  int32_t x0, y0, x1, y1;    // the samples its neighbourhood holds
};

class EdgeNeighbourhood : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeNeighbourhood, AveragesOnlyTheSamplesInsideTheRegion) {
  const EdgeCase &c = GetParam();
  const int32_t left = 8, top = 8;
  Frame frame(FrameSpec{64, 64, 14, 0.0});
  // Uniform colour 4000 inside the neighbourhood, 12000 everywhere else;
  // clean infrared except at the defect.
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool near = x >= left + c.x0 && x <= left + c.x1 && y >= top + c.y0 && y <= top + c.y1;
      for (int p = 0; p < 3; ++p) frame.at(p, x, y) = near ? 4000 : 12000;
      frame.at(3, x, y) = 15000;
    }
  // Infrared and colour are darkened by the same factor, 6000 / 15000 = 1600 / 4000 = 0.4, as real
  // dust marks in these frames are.
  frame.at(3, left + c.x, top + c.y) = 6000;
  for (int p = 0; p < 3; ++p) frame.at(p, left + c.x, top + c.y) = 1600;
  EnginePtr engine = make_engine();
  ASSERT_EQ(process(engine.get(), testing::region_record(64, 64, left, top, left + 40, top + 40),
                    frame.planes()),
            0);
  for (int p = 0; p < 3; ++p) {
    const int v = frame.at(p, left + c.x, top + c.y);
    // The lower limit shows that the defect was filled, the upper that nothing leaked in. Means
    // are taken on log codes, so one 12000 sample averaged equally with a corner's three 4000
    // neighbours would give about 4000 * 3^(1/4), or 5260.
    EXPECT_GT(v, 3800) << p;
    EXPECT_LT(v, 4600) << p << ": only the neighbourhood's samples may count";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeNeighbourhood,
                         ::testing::Values(EdgeCase{"corner", 0, 0, 0, 0, 1, 1},
                                           EdgeCase{"top_edge", 5, 0, 4, 0, 6, 1},
                                           EdgeCase{"left_edge", 0, 5, 0, 4, 1, 6},
                                           EdgeCase{"one_in", 1, 1, 0, 0, 2, 2},
                                           EdgeCase{"bottom_right_corner", 40, 40, 39, 39, 40, 40}),
                         [](const auto &info) { return std::string(info.param.name); });

// A defect two samples wide: the right-hand sample's neighbourhood already
// holds the corrected left-hand one at full weight.
TEST(OmbrelKernel, PairIsCorrectedLeftToRight) {
  Frame frame(FrameSpec{64, 32, 14, 0.1, 0.92, {{20, 10, 0, 0.4}, {21, 10, 0, 0.4}}});
  // A steep gradient in plane 1, so a neighbour's weight shows in the mean.
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 64; ++x)
      frame.at(1, x, y) = static_cast<uint16_t>((1000 + 200 * x) * (frame.marked(x, y) ? 0.4 : 1.0));
  // Taken after plane 1 is rewritten, so the model starts from the same samples as the engine.
  // From here on `clean` no longer describes plane 1.
  const std::vector<uint16_t> before = frame.samples();
  EnginePtr engine = make_engine();
  const OmbrelInfoDynamicTag info = testing::dynamic_record(64, 32);
  ASSERT_EQ(process(engine.get(), info, frame.planes()), 0);
  // Correcting only the right-hand sample against the uncorrected left-hand
  // one gives another value: the order shows.
  std::vector<uint16_t> right_first = before;
  const float g = 1.0f / (1.0f - engine->crosstalk);
  Model m{*engine, right_first, 64, 32, 0, 0, 63, 31, false, engine->crosstalk, g,
          engine->clearLevel, engine->defectThreshold(engine->crosstalk, 14),
          engine->weightSlope, engine->weightOffset, 1.0f, engine->clearLevel / g,
          engine->strongFactorTable};
  // Calls `fix` directly, without the scan, so sample 20 is still dusty when 21 is computed. In
  // the engine's pass it has already been restored.
  m.fix(21, 10);
  EXPECT_NE(m.at(1, 21, 10), frame.at(1, 21, 10));
  for (int32_t x : {20, 21}) {
    const std::size_t i = 3 * 64 * 32 + 10 * 64 + x;
    EXPECT_GT(frame.samples()[i], before[i]) << "the infrared goes back to clear at " << x;
  }
}

}  // namespace
}  // namespace ombrel
