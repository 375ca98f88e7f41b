// The four- and eight-sample fast forms of the skin-region stages: the
// packed arithmetic they compute with, their results against the plain
// forms within the pictures' range, and where the packed arithmetic makes
// them differ (saturated sums, clamped labels).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "JImage.h"
#include "RE_Array3D.h"
#include "RE_Lanes.h"
#include "RE_SegmentLST.h"
#include "RE_Select.h"

namespace re_fast_forms_test {

using Image8 = std::unique_ptr<JImage8>;
using Image16 = std::unique_ptr<JImage16>;
using Image32 = std::unique_ptr<JImage32>;

// Samples drawn evenly from low..high, the same for a seed.
Image16 randomImage(std::int32_t width, std::int32_t height, std::int32_t planes, std::int32_t low,
                    std::int32_t high, std::uint32_t seed, std::int32_t maxValue = 4095) {
  // create returns a raw pointer that the smart pointer takes over. The tests wrap the results of
  // reduce2, enlargeN and the fast forms in the same way, so each picture is freed at the end of
  // its scope.
  Image16 image(JImage16::create("random", width, height, planes, maxValue));
  std::mt19937 random(seed);
  // Both bounds can be drawn. The C++ standard fixes the generator's sequence for a seed but
  // leaves its mapping onto low..high to the library, so pictures may differ between toolchains.
  // The tests can live with that because they compare two forms on one picture instead of
  // expecting fixed samples.
  std::uniform_int_distribution<std::int32_t> draw(low, high);
  for (std::int32_t i = 0; i < image->totalSamples; ++i) image->samples[i] = static_cast<std::int16_t>(draw(random));
  return image;
}

TEST(RE_Lanes, PackedArithmeticWrapsSaturatesAndFloors) {
  using namespace re_lanes;
  // splat gives the lanes one common value, so lane 2 stands for the rest. Lanes are stored
  // unsigned, hence signedLane before comparing with a negative number.
  const auto lane = [](const Words &w) { return static_cast<std::int32_t>(signedLane(w, 2)); };
  EXPECT_EQ(addSaturatingUnsigned(splat(60000), splat(10000)).lane[2], 65535);
  EXPECT_EQ(addSaturatingUnsigned(splat(-4), splat(0)).lane[2], 65532) << "lanes are unsigned there";
  // 60000 does not fit a signed lane and wraps to 60000 - 65536 = -5536, whereas the unsigned
  // saturating sum above stops at 65535.
  EXPECT_EQ(lane(add(splat(30000), splat(30000))), -5536);
  EXPECT_EQ(lane(subtract(splat(-32768), splat(1))), 32767);
  // The product -3 is 0xFFFFFFFD in 32 bits and its upper half 0xFFFF reads as -1; a truncating
  // division by 65536 would give 0.
  EXPECT_EQ(lane(multiplyHigh(splat(-3), splat(1))), -1) << "the high half floors";
  EXPECT_EQ(lane(multiplyHigh(splat(24570), splat(18882))), (24570 * 18882) >> 16);
  EXPECT_EQ(lane(shiftRightArithmetic(splat(-3), 1)), -2);
  // The lane holds 65532 and a zero bit is shifted in, giving 32766; the arithmetic shift would
  // give -2.
  EXPECT_EQ(shiftRightLogical(splat(-4), 1).lane[2], 32766);
  EXPECT_EQ(lane(shiftLeft(splat(16383), 1)), 32766);
  EXPECT_EQ(lane(minSigned(splat(-7), splat(3))), -7);
  EXPECT_EQ(lane(maxSigned(splat(-7), splat(3))), 3);
  const std::int16_t four[4] = {-5, 0, 255, 300};
  // Signed words are clamped as they narrow to bytes: -5 becomes 0 and 300 becomes 255.
  const Bytes packed = packUnsignedSaturating(load(four), load(four));
  EXPECT_EQ(packed.lane, (std::array<std::uint8_t, 8>{0, 0, 255, 255, 0, 0, 255, 255}));
  EXPECT_EQ(doubleBytes(packed, 0).lane, (std::array<std::uint8_t, 8>{0, 0, 0, 0, 255, 255, 255, 255}));
  const std::uint8_t row[8] = {1, 7, 7, 0, 7, 2, 9, 7};
  // A match yields a byte of all ones and a mismatch 0, so the result can be used directly as a
  // bit mask.
  EXPECT_EQ(compareEqual(loadBytes(row), splatByte(7)).lane,
            (std::array<std::uint8_t, 8>{0, 255, 255, 0, 255, 0, 0, 255}));
  const std::int16_t values[4] = {-2000, 1999, 4095, -1};
  // A fixed-point scaling by 6554 / 16384, about 0.4, where adding 8192 (half of 16384) before the
  // shift rounds to nearest. -2000 gives (-13108000 + 8192) >> 14, which is -799.5 floored to
  // -800; 1999 gives 13109638 >> 14 = 800, though 1999 * 0.4 is 799.6. The products need 32 bits,
  // hence the wide multiply.
  const Dwords bins = shiftRightArithmetic(add(multiplyWide(load(values), splat(6554), 0), 8192), 14);
  EXPECT_EQ(bins.lane[0], -800);
  EXPECT_EQ(bins.lane[1], 800);
}

TEST(RE_FastForms, ReductionAndConversionGiveThePlainResultsWithinTheMaximum) {
  // Widths whose halves leave 0, 1, 2 and 3 samples after the last group
  // of four.
  const std::array<std::int32_t, 4> widths = {16, 10, 12, 22};
  for (const std::int32_t maxValue : {511, 1023, 4095})
    for (const std::int32_t width : widths) {
      SCOPED_TRACE(testing::Message() << maxValue << " " << width);
      const Image16 picture = randomImage(width, 7, 3, 0, maxValue, static_cast<std::uint32_t>(width + maxValue));
      Image16 plain(picture->reduce2());
      Image16 fast(RE_Select::Reduce2_Fast(*picture));
      ASSERT_TRUE(plain && fast);
      ASSERT_EQ(fast->width, plain->width);
      // Seven rows make three pairs; the odd last row has no partner and gives no output row.
      ASSERT_EQ(fast->height, 3);
      // The fast reduction hands on twice the mean, and LST_Convert_Fast expects that doubled
      // picture, so the two fast steps belong together. This check must come before the
      // conversions, which work in place; after them both pictures have to hold equal values.
      for (std::int32_t i = 0; i < plain->totalSamples; ++i) ASSERT_EQ(fast->samples[i], 2 * plain->samples[i]) << i;
      RE_SegmentLST::Extremes plainExtremes, fastExtremes;
      RE_Select::LST_Convert(*plain, maxValue, plainExtremes);
      RE_Select::LST_Convert_Fast(*fast, maxValue, fastExtremes);
      for (std::int32_t i = 0; i < plain->totalSamples; ++i) ASSERT_EQ(fast->samples[i], plain->samples[i]) << i;
      EXPECT_EQ(fastExtremes.Lmin, plainExtremes.Lmin);
      EXPECT_EQ(fastExtremes.Lmax, plainExtremes.Lmax);
      EXPECT_EQ(fastExtremes.Smin, plainExtremes.Smin);
      EXPECT_EQ(fastExtremes.Smax, plainExtremes.Smax);
      EXPECT_EQ(fastExtremes.Tmin, plainExtremes.Tmin);
      EXPECT_EQ(fastExtremes.Tmax, plainExtremes.Tmax);
    }
}

TEST(RE_FastForms, TheFastReductionSaturatesItsBlockSums) {
  const struct {
    std::int16_t sample;
    std::int16_t plain, fast;
  } cases[] = {
      {4095, 4095, 8190},
      // 80000 saturates at 65535: 16383 doubled.
      {20000, 20000, 32766},
      // A negative sample is a large unsigned one in the lanes.
      {-4, -4, 32766},
  };
  for (const auto &c : cases) {
    // A 4 x 2 picture of one value halves to 2 x 1, so whichever position is read below is a mean
    // of four equal samples. 4095 sums to 16380 without saturating, giving 4095 and, doubled,
    // 8190. -4 is 65532 in a lane, so its sum stops at 65535 as for 20000, while the plain signed
    // mean stays -4.
    Image16 picture(JImage16::create("p", 4, 2, 3, 4095));
    std::fill(picture->samples, picture->samples + picture->totalSamples, c.sample);
    Image16 plain(picture->reduce2());
    Image16 fast(RE_Select::Reduce2_Fast(*picture));
    EXPECT_EQ(plain->at(1, 1, 2), c.plain) << c.sample;
    EXPECT_EQ(fast->at(2, 1, 3), c.fast) << c.sample;
  }
}

TEST(RE_FastForms, TheFastEnlargementClampsWhereThePlainKeepsTheLowByte) {
  // 11 columns: one group of eight and a tail of three.
  Image16 map = randomImage(11, 3, 1, 0, 199, 5);
  // Copied before the labels below are planted, so this map keeps to 0..199 for the second
  // comparison.
  Image16 withinBytes(map->clone());
  // Column 2 lies in the group of eight, columns 11 and 9 in the tail, so both paths must clamp.
  // The results are 255, 0 and 255, where the low bytes would be 44, 251 and 0.
  map->at(2, 1) = 300;
  map->at(11, 3) = -5;
  map->at(9, 2) = 256;
  Image8 fast(RE_Select::Enlarge2_Fast(*map));
  ASSERT_TRUE(fast);
  ASSERT_EQ(fast->width, 22);
  ASSERT_EQ(fast->height, 6);
  for (std::int32_t y = 1; y <= 6; ++y)
    for (std::int32_t x = 1; x <= 22; ++x)
      ASSERT_EQ(fast->at(x, y), std::clamp<std::int32_t>(map->at((x + 1) / 2, (y + 1) / 2), 0, 255)) << x << "," << y;
  // Labels that fit a byte come out as the plain form's.
  Image8 narrow(JImage8::create("n", 11, 3, 1, 255));
  // The plain enlargement runs on an 8-bit copy of the labels; with values up to 199 the mask
  // changes none of them.
  for (std::int32_t i = 0; i < 33; ++i) narrow->samples[i] = static_cast<std::uint8_t>(withinBytes->samples[i] & 0xFF);
  Image8 plain(narrow->enlargeN(2));
  Image8 fastWithin(RE_Select::Enlarge2_Fast(*withinBytes));
  for (std::int32_t i = 0; i < plain->totalSamples; ++i) ASSERT_EQ(fastWithin->samples[i], plain->samples[i]) << i;
}

TEST(RE_FastForms, FastBinningGivesThePlainCellsAndCounts) {
  // Widths 4, 7 and 9 leave 0, 3 and 1 pixels over after groups of four, and so do the whole
  // planes of 20, 35 and 45 pixels.
  for (const double scale : {1.0, 2.5, 8.0})
    for (const std::int32_t width : {4, 7, 9}) {
      SCOPED_TRACE(testing::Message() << scale << " " << width);
      const Image16 lst = randomImage(width, 5, 3, -40, 60, static_cast<std::uint32_t>(width * 10 + scale));
      RE_SegmentLST::Extremes e;
      // The extremes start inverted, so the first sample replaces both ends.
      e.Lmin = e.Smin = e.Tmin = 32767;
      e.Lmax = e.Smax = e.Tmax = -32767;
      for (std::int32_t i = 0; i < lst->planeSamples; ++i) {
        e.Lmin = std::min<std::int32_t>(e.Lmin, lst->plane(1)[i]);
        e.Lmax = std::max<std::int32_t>(e.Lmax, lst->plane(1)[i]);
        e.Smin = std::min<std::int32_t>(e.Smin, lst->plane(2)[i]);
        e.Smax = std::max<std::int32_t>(e.Smax, lst->plane(2)[i]);
        e.Tmin = std::min<std::int32_t>(e.Tmin, lst->plane(3)[i]);
        e.Tmax = std::max<std::int32_t>(e.Tmax, lst->plane(3)[i]);
      }
      // The last pixel lies beyond the measured extremes: held at them.
      lst->plane(1)[lst->planeSamples - 1] = static_cast<std::int16_t>(e.Lmax + 40);
      const std::int32_t q = RE_SegmentLST::Bin_Factor(scale);
      // Counts both end bins, and works for negative bin numbers too: low in bin -5 and high in
      // bin 8 make 14 bins.
      const auto count = [q](std::int32_t low, std::int32_t high) {
        return RE_SegmentLST::Bin(high, q) - RE_SegmentLST::Bin(low, q) + 1;
      };
      // The histogram is sized from the extremes alone. The pixel raised by 40 would land beyond
      // nL - 1, by about 5 bins at scale 8, if binning did not hold it at Lmax.
      const std::int32_t nL = count(e.Lmin, e.Lmax), nS = count(e.Smin, e.Smax), nT = count(e.Tmin, e.Tmax);
      // Results go back through references because ASSERT_TRUE may be used only in functions that
      // return void.
      const auto binned = [&](bool fast, Image32 &bins, std::unique_ptr<RE_Array3D> &histogram) {
        // A pixel stores one cell number for all three axes, the largest being nL * nS * nT - 1.
        // The samples span up to 101 values an axis, and 101 bins on each would make 1030301
        // cells, too many for 16-bit samples.
        bins.reset(JImage32::create("bins", width, 5, 1, nL * nS * nT - 1));
        histogram.reset(RE_Array3D::Create(0, nL - 1, 0, nS - 1, 0, nT - 1));
        ASSERT_TRUE(bins && histogram);
        if (fast)
          RE_SegmentLST::Bin_Pixels_Fast(*lst, e, q, q, q, *bins, *histogram);
        else
          RE_SegmentLST::Bin_Pixels(*lst, e, q, q, q, *bins, *histogram);
      };
      Image32 plainBins, fastBins;
      std::unique_ptr<RE_Array3D> plainHistogram, fastHistogram;
      binned(false, plainBins, plainHistogram);
      binned(true, fastBins, fastHistogram);
      // Equal counts alone would not show two pixels with exchanged cells, so the cell of each
      // pixel is compared as well.
      for (std::int32_t i = 0; i < lst->planeSamples; ++i) ASSERT_EQ(fastBins->samples[i], plainBins->samples[i]) << i;
      for (std::int32_t c = 0; c < plainHistogram->cellCount; ++c)
        ASSERT_EQ(fastHistogram->cells[c], plainHistogram->cells[c]) << c;
    }
}

TEST(RE_FastForms, FastBinariseGivesThePlainMaskOfPlaneOne) {
  // These widths cover all remainders from 0 to 7 after groups of eight, and 1, 4 and 7 have no
  // full group at all.
  for (std::int32_t width = 1; width <= 37; width += 3) {
    Image16 values = randomImage(width, 3, 1, 0, 5, static_cast<std::uint32_t>(width));
    Image8 plain(JImage8::create("m", width, 3, 1, 255)), fast(JImage8::create("m", width, 3, 1, 255));
    for (std::int32_t i = 0; i < plain->totalSamples; ++i)
      plain->samples[i] = fast->samples[i] = static_cast<std::uint8_t>(values->samples[i]);
    plain->binarise(3);
    fast->binariseFast(3);
    for (std::int32_t i = 0; i < plain->totalSamples; ++i) ASSERT_EQ(fast->samples[i], plain->samples[i]) << width;
  }
  // Only plane 1 is masked.
  Image8 twoPlanes(JImage8::create("m", 9, 1, 2, 255));
  std::fill(twoPlanes->samples, twoPlanes->samples + 18, std::uint8_t{3});
  // Nine columns are one group of eight and a single pixel more; the checks read that ninth
  // column, so the tail must have been masked too.
  twoPlanes->binariseFast(3);
  EXPECT_EQ(twoPlanes->at(9, 1, 1), 255);
  EXPECT_EQ(twoPlanes->at(9, 1, 2), 3);
}

TEST(RE_FastForms, FastBoundsFindThePlainBox) {
  // Maps built of S x S blocks, as the kept maps are, 40 columns wide.
  const struct {
    std::int16_t S;
    std::int32_t left, top, right, bottom;  // in blocks, from 0
  } cases[] = {{1, 3, 2, 30, 9}, {2, 0, 0, 19, 4}, {2, 7, 1, 8, 1}, {3, 12, 3, 12, 3}, {1, 39, 0, 39, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.S << " " << c.left);
    // Whole blocks only: with S = 3 there are 13 blocks and the map is 39 columns wide. Block 12
    // is then the last one, covering columns 37 to 39.
    const std::int32_t blocks = 40 / c.S;
    Image8 map(JImage8::create("map", blocks * c.S, 12, 1, 255));
    map->zeroSamples();
    for (std::int32_t y = 1; y <= map->height; ++y)
      for (std::int32_t x = 1; x <= map->width; ++x) {
        const std::int32_t bx = (x - 1) / c.S, by = (y - 1) / c.S;
        const bool inside = bx >= c.left && bx <= c.right && by >= c.top && by <= c.bottom;
        // Another region's label on a diagonal corner, outside the box.
        map->at(x, y) = inside ? 7 : (bx == by ? 9 : 0);
      }
    // Both bounds functions work without a parameter set, hence the null, but sampleFactor has to
    // hold the block size before either is called.
    RE_Select select(nullptr);
    select.sampleFactor = c.S;
    Face plain, fast;
    select.Region_Bounds(*map, 7, plain);
    select.Region_Bounds_Fast(*map, 7, fast);
    EXPECT_EQ(fast.left, plain.left);
    EXPECT_EQ(fast.right, plain.right);
    EXPECT_EQ(fast.top, plain.top);
    EXPECT_EQ(fast.bottom, plain.bottom);
    // Bounds are pixel positions from 1 with both ends inside the box: blocks 7 to 8 with S = 2
    // give left 15 and right 18.
    EXPECT_EQ(plain.left, c.left * c.S + 1);
    EXPECT_EQ(plain.right, (c.right + 1) * c.S);
    // A label the map does not hold leaves the box as it was.
    Face untouched;
    untouched.left = 5;
    untouched.top = 6;
    select.Region_Bounds_Fast(*map, 42, untouched);
    EXPECT_EQ(untouched.left, 5);
    EXPECT_EQ(untouched.top, 6);
  }
}

}  // namespace re_fast_forms_test
