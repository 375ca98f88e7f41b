// The adaptive sharpening kernel: the sharpening delta's factor modes and
// bases, and whole requests (identity settings, flat pictures, edges that
// sharpen, the output range, requests smaller than the filter windows,
// only the requested rectangle read, noise tables of any element type and
// length), and one kernel serving many tiles and threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AdaptSharpAmosCalculator.h"
#include "Ima2DImage.h"
#include "ImaAdaptSharpOpT.h"
#include "Tsc1DLutT.h"

namespace ima_adapt_sharp_op_t_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Op = ImaAdaptSharpOpT<short>;
using Plane = ImaPlaneView<std::int16_t>;
using Weights = ImaPlaneView<std::uint8_t>;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

Buffer filled(std::int32_t width, std::int32_t height, std::int32_t bands, std::int32_t value) {
  Buffer buffer(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) Plane(*buffer, b).at(x, y) = static_cast<std::int16_t>(value);
  return buffer;
}

Buffer randomImage(std::int32_t width, std::int32_t height, std::uint32_t seed, std::int32_t low, std::int32_t high) {
  Buffer buffer = filled(width, height, 3, 0);
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int32_t> sample(low, high);
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) Plane(*buffer, b).at(x, y) = static_cast<std::int16_t>(sample(random));
  return buffer;
}

Buffer weightsOf(std::int32_t width, std::int32_t height, std::uint8_t value) {
  Buffer buffer(new ImaRectBuffer(width, height, 1, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) Weights(*buffer, 0).at(x, y) = value;
  return buffer;
}

Table doubles(const std::vector<double> &values) {
  return Table(new Tsc1DLutT<double>(const_cast<double *>(values.data()), 1, static_cast<std::int32_t>(values.size()),
                                     Tsc1DLutT<double>::copy));
}

// The delta of a single pixel of luminance l, blur b and base mc under the
// settings, with a fixed signal variance.
std::int32_t deltaOf(const ImaAdaptSharpParams &p, const Tsc1DLutT<double> *noise, std::int32_t l, std::int32_t b,
                     std::int32_t mc) {
  const Buffer lb = filled(1, 1, 1, l), bb = filled(1, 1, 1, b), mb = filled(1, 1, 1, mc), pn = filled(7, 7, 1, l);
  const Buffer g = weightsOf(1, 1, 100), d = filled(1, 1, 1, 0);
  Op::computeSharpeningDelta(p, noise, Plane(*lb, 0), Plane(*bb, 0), Plane(*mb, 0), Weights(*g, 0), Plane(*pn, 0),
                             nullptr, Plane(*d, 0));
  return Plane(*d, 0).at(0, 0);
}

TEST(ImaAdaptSharpOpT, FactorFromVarianceAndNoise) {
  ImaAdaptSharpParams p;  // factors 2.0 at minSnr, 3.5 at maxSnr
  const Table noise = doubles({0.0, 4.0});
  const auto *table = dynamic_cast<const Tsc1DLutT<double> *>(noise.get());
  const struct {
    double signalVariance;
    std::int32_t l;
    std::int32_t expected;  // trunc(mc + f (l - mc) + 0.5) - l with mc = l - 10
  } cases[] = {
      {0.0, 1, 10},      // no variance: the factor of minSnr
      {16.0, 1, 10},     // variance at the noise variance: r = 100, minSnr
      {5.0, 0, 25},      // noise entry 0: maxSnr
      {64.0, 1, 0},      // r = 400: SNR 1.73, between (below)
      {1e9, 1, 25},      // far beyond: maxSnr
      {16.0, 4000, 10},  // luminance past the table: its last entry
      {16.0, -300, 26},  // below it: the first (0); trunc(-274.5) is -274
  };
  for (const auto &c : cases) {
    p.signalVariance = c.signalVariance;
    std::int32_t expected = c.expected;
    if (c.signalVariance == 64.0) {
      // r = 400 gives Q[300] = trunc(500 sqrt(3) + 0.5) = 866.
      const double f = (3.5 - 2.0) * (866 - 200) / (1000 - 200) + 2.0;
      expected = static_cast<std::int32_t>(std::trunc(c.l - 10 + f * 10 + 0.5)) - c.l;
    }
    EXPECT_EQ(deltaOf(p, table, c.l, c.l, c.l - 10), expected) << c.signalVariance << " " << c.l;
  }
  // The texture as variance: |l - mc| = 10 against noise 4 gives r = 63: minSnr.
  p.signalVariance = ImaAdaptSharpParams::useTextureAsVariance;
  EXPECT_EQ(deltaOf(p, table, 1, 1, -9), 10);
  // Adaptive without a table.
  p.signalVariance = 3;
  try {
    deltaOf(p, nullptr, 1, 1, 1);
    FAIL() << "no noise table";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 719u);
    EXPECT_NE(std::string(error.getMessage()).find("noiseTablePtr is NULL."), std::string::npos);
  }
}

TEST(ImaAdaptSharpOpT, ConstantAndUnitFactors) {
  ImaAdaptSharpParams p;
  p.minSharpeningFactor = p.maxSharpeningFactor = 3.0;
  EXPECT_EQ(deltaOf(p, nullptr, 100, 100, 90), 20);  // trunc(90 + 30 + 0.5) - 100
  p.highPassGain = 0.5;
  EXPECT_EQ(deltaOf(p, nullptr, 100, 80, 90), 30);  // h d = 10 more
  p.minSharpeningFactor = p.maxSharpeningFactor = 1.0;
  EXPECT_EQ(deltaOf(p, nullptr, 100, 80, 90), 10);    // only h d
  EXPECT_EQ(deltaOf(p, nullptr, 100, 121, 90), -10);  // trunc(-10.5 + 0.5)
  p.highPassGain = 0;
  EXPECT_EQ(deltaOf(p, nullptr, 100, 3, 4000), 0);
}

TEST(ImaAdaptSharpOpT, MorphologicalBaseWhereWeightsAreBelowFull) {
  const std::int32_t width = 6, height = 5, window = 3, m = window / 2;
  ImaAdaptSharpParams p;
  p.minSharpeningFactor = p.maxSharpeningFactor = 2.0;
  p.morphWindowSize = window;
  const Buffer l = randomImage(width, height, 3, 0, 4095);
  const Buffer morph = randomImage(width + 2 * m, height + 2 * m, 4, 0, 4095);
  const Buffer mc = morph->subBuffer(ImaRect(m, m, width, height))->translated(-m, -m);
  const Buffer g = weightsOf(width, height, 100);
  for (std::int32_t x = 0; x < width; ++x) Weights(*g, 0).at(x, 2) = static_cast<std::uint8_t>(x * 20);
  const Buffer pn = filled(width + 6, height + 6, 1, 0);
  const Plane morphPlane(*morph, 0), lv(*l, 0), mv(*mc, 0);
  const auto run = [&](const ImaAdaptSharpParams &settings, const Plane *morphBase) {
    const Buffer d = filled(width, height, 1, 0);
    Op::computeSharpeningDelta(settings, nullptr, lv, lv, mv, Weights(*g, 0), Plane(*pn, 0), morphBase, Plane(*d, 0));
    return d;
  };
  const Buffer withMorph = run(p, &morphPlane), without = run(p, nullptr);
  AdaptSharpAmosCalculator amos(morphPlane, window, p.morphSlope);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t w = Weights(*g, 0).at(x, y), lval = lv.at(x, y), mcv = mv.at(x, y);
      double base = mcv;
      if (w < 100) {
        const std::int32_t a = amos.amos(y, x);
        base = a + (mcv - a) * w * 0.01;
      }
      EXPECT_EQ(Plane(*withMorph, 0).at(x, y),
                static_cast<std::int32_t>(std::trunc(base + 2.0 * (lval - mcv) + 0.5)) - lval)
          << x << "," << y;
      EXPECT_EQ(Plane(*without, 0).at(x, y),
                static_cast<std::int32_t>(std::trunc(mcv + 2.0 * (lval - mcv) + 0.5)) - lval);
    }
  // A window of 1 never uses the base, whatever the weights.
  p.morphWindowSize = 1;
  const Buffer single = run(p, &morphPlane);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) EXPECT_EQ(Plane(*single, 0).at(x, y), Plane(*without, 0).at(x, y));
}

Buffer sharpened(const Buffer &image, const ImaAdaptSharpParams &p, const ImaRect &rect) {
  const Buffer out(new ImaRectBuffer(rect, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  Op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), p).genRect(*out, 0);
  return out;
}

Buffer sharpened(const Buffer &image, const ImaAdaptSharpParams &p) { return sharpened(image, p, image->getRect()); }

std::vector<std::int16_t> samplesOf(const Buffer &buffer) {
  std::vector<std::int16_t> samples;
  const ImaRect r = buffer->getRect();
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < r.height; ++y)
      for (std::int32_t x = 0; x < r.width; ++x) samples.push_back(Plane(*buffer, b).at(x, y));
  return samples;
}

ImaAdaptSharpParams adaptive() {
  ImaAdaptSharpParams p;
  std::vector<double> noise(4096);
  for (std::int32_t i = 0; i < 4096; ++i) noise[i] = 2 + i / 400.0;
  p.noiseTable = doubles(noise);
  return p;
}

TEST(ImaAdaptSharpOpT, UnitFactorWithoutGainOrBaseOnlyClips) {
  ImaAdaptSharpParams p;
  p.minSharpeningFactor = p.maxSharpeningFactor = 1.0;
  p.morphWindowSize = 1;
  p.minValue = 10;
  p.maxValue = 3000;
  const Buffer image = randomImage(17, 9, 5, -200, 5000);
  std::vector<std::int16_t> expected = samplesOf(image);
  for (std::int16_t &v : expected) v = std::clamp<std::int16_t>(v, 10, 3000);
  EXPECT_EQ(samplesOf(sharpened(image, p)), expected);
}

TEST(ImaAdaptSharpOpT, FlatPicturesStayAndEdgesSharpen) {
  const ImaAdaptSharpParams p = adaptive();
  const Buffer flat = filled(12, 8, 3, 1234);
  EXPECT_EQ(samplesOf(sharpened(flat, p)), samplesOf(flat));
  // A soft vertical edge: the dark side darker and the bright side brighter
  // next to it, the far parts as they were.
  Buffer edge = filled(16, 6, 3, 1000);
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < 6; ++y)
      for (std::int32_t x = 8; x < 16; ++x) Plane(*edge, b).at(x, y) = 1100;
  const Buffer out = sharpened(edge, p);
  for (std::int32_t b = 0; b < 3; ++b) {
    EXPECT_LT(Plane(*out, b).at(7, 3), 1000);
    EXPECT_GT(Plane(*out, b).at(8, 3), 1100);
    EXPECT_EQ(Plane(*out, b).at(0, 3), 1000);
    EXPECT_EQ(Plane(*out, b).at(15, 3), 1100);
  }
}

TEST(ImaAdaptSharpOpT, OutputInRangeForAnyRequestSize) {
  ImaAdaptSharpParams p = adaptive();
  p.sigma = 2.5;         // margins of 7
  p.noiseBlockSize = 9;  // and 4
  p.maxSharpeningFactor = 10;
  p.minValue = 5;
  p.maxValue = 4000;
  const Buffer image = randomImage(23, 13, 9, -500, 4600);
  for (const ImaRect &rect : {ImaRect(0, 0, 23, 13), ImaRect(3, 2, 2, 3), ImaRect(22, 12, 1, 1), ImaRect(4, 4, 9, 1)}) {
    const std::vector<std::int16_t> samples = samplesOf(sharpened(image, p, rect));
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(rect.width * rect.height * 3));
    for (const std::int16_t v : samples) {
      ASSERT_GE(v, 5);
      ASSERT_LE(v, 4000);
    }
  }
}

TEST(ImaAdaptSharpOpT, OnlyTheRequestedRectangleIsRead) {
  const ImaAdaptSharpParams p = adaptive();
  const Buffer image = randomImage(20, 15, 11, 0, 4095);
  const ImaRect rect(5, 4, 9, 7);
  // The same samples alone, at the same place.
  const Buffer alone(new ImaRectBuffer(rect, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  alone->copyFrom(*image, rect);
  EXPECT_EQ(samplesOf(sharpened(image, p, rect)), samplesOf(sharpened(alone, p, rect)));
}

TEST(ImaAdaptSharpOpT, NoiseTablesOfAnyTypeAndLength) {
  ImaAdaptSharpParams p = adaptive();
  const Buffer image = randomImage(14, 10, 13, -40, 4200);
  std::vector<short> shorts(4096);
  std::vector<double> same(4096);
  for (std::int32_t i = 0; i < 4096; ++i) same[i] = shorts[i] = static_cast<short>(3 + i / 500);
  p.noiseTable = Table(new Tsc1DLutT<short>(shorts.data(), 1, 4096, Tsc1DLutT<short>::copy));
  const std::vector<std::int16_t> fromShorts = samplesOf(sharpened(image, p));
  p.noiseTable = doubles(same);
  EXPECT_EQ(fromShorts, samplesOf(sharpened(image, p)));
  // Two entries: every grey level takes the nearer end.
  p.noiseTable = doubles({3.0, 11.0});
  std::vector<double> ends(4201, 11.0);
  ends[0] = 3.0;
  const std::vector<std::int16_t> shortTable = samplesOf(sharpened(image, p));
  p.noiseTable = doubles(ends);
  // Luminances below 0 read entry 0 of both.
  EXPECT_EQ(shortTable, samplesOf(sharpened(image, p)));
  // No entries at all: refused.
  p.noiseTable = Table(new Tsc1DLutT<double>(ends.data(), 1, 0, Tsc1DLutT<double>::copy));
  EXPECT_THROW(sharpened(image, p), ImaError);
}

// What a kernel makes from its settings on its first tile must serve later
// tiles, on any thread, as a kernel of their own would.
TEST(ImaAdaptSharpOpT, OneKernelServesTilesOnManyThreadsAlike) {
  ImaAdaptSharpParams p = adaptive();
  std::vector<short> noise(4096);
  for (std::int32_t i = 0; i < 4096; ++i) noise[i] = static_cast<short>(2 + i / 400);
  p.noiseTable = Table(new Tsc1DLutT<short>(noise.data(), 1, 4096, Tsc1DLutT<short>::copy));
  p.sigma = 1.5;
  const Buffer image = randomImage(40, 24, 17, -100, 4300);
  Op shared(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), p);
  std::vector<ImaRect> tiles;
  for (std::int32_t y = 0; y < 24; y += 8)
    for (std::int32_t x = 0; x < 40; x += 10) tiles.emplace_back(x, y, 10, 8);
  std::vector<Buffer> outputs;
  for (const ImaRect &rect : tiles)
    outputs.emplace_back(new ImaRectBuffer(rect, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  std::vector<std::thread> threads;
  for (std::size_t first = 0; first < 4; ++first)
    threads.emplace_back([&, first] {
      for (std::size_t t = first; t < tiles.size(); t += 4) shared.genRect(*outputs[t], 0);
    });
  for (std::thread &thread : threads) thread.join();
  for (std::size_t t = 0; t < tiles.size(); ++t)
    EXPECT_EQ(samplesOf(outputs[t]), samplesOf(sharpened(image, p, tiles[t]))) << "tile " << t;
}

// Settings refused on one tile stay refused on the next.
TEST(ImaAdaptSharpOpT, RefusedSettingsFailEveryTile) {
  const Buffer image = randomImage(8, 8, 3, 0, 4095);
  for (const double sigma : {0.0, 1e9}) {
    ImaAdaptSharpParams p = adaptive();
    p.sigma = sigma;
    Op op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), p);
    for (std::int32_t tile = 0; tile < 2; ++tile) {
      ImaRectBuffer out(ImaRect(0, 0, 4, 4), 3, PixelInterleaved, ImaDataType(ImaDataType::Short));
      try {
        op.genRect(out, 0);
        ADD_FAILURE() << "sigma " << sigma << " accepted on tile " << tile;
      } catch (const ImaError &error) {
        EXPECT_EQ(error.getCode(), 719u) << "sigma " << sigma << ", tile " << tile;
      }
    }
  }
}

}  // namespace ima_adapt_sharp_op_t_test
