// The pedestal filter's engine: the sampling pair, the control signal's
// thresholds and transition, the blends, the pyramid and its
// reconstruction, and the errors of planes and records that do not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GaussianKernel.h"
#include "Pfd.h"

namespace pfd_test {

using Plane = Pfd::Plane;

// Exercises the Pfd engine bottom up: the two sampling steps, the plane arithmetic, the control
// signal, the residual and base filters, and at last whole pyramids split into pedestal and
// texture. Planes are built from a function of row and column and read back with rowOf, so that
// expected samples can be worked out by hand. Refusals go through raised, which turns an IemError
// into text. A control sample of 128 stands for a smooth place and 0 for an edge; the residual
// filter removes detail at 128 and keeps it at 0.
Plane planeOf(std::int32_t rows, std::int32_t cols, const std::function<short(std::int32_t, std::int32_t)> &value) {
  Plane plane(rows, cols);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) plane.getRow(i)[j] = value(i, j);
  return plane;
}

// Copies exactly getCols() samples, so whatever may lie behind a row's end never enters a
// comparison.
std::vector<short> rowOf(const Plane &plane, std::int32_t row) {
  return std::vector<short>(plane.getRow(row), plane.getRow(row) + plane.getCols());
}

// The raised error's type name and user text.
std::string raised(const std::function<void()> &call) {
  // Only IemError is turned into text; an exception of another type passes through and fails the
  // test.
  try {
    call();
  } catch (const IemError &error) {
    // The qualified call bypasses any override of getMessage, which leaves the user text alone.
    return std::string(error.getErrorType().getName()) + ": " + error.DroskError::getMessage();
  }
  // Differs from every expected text, so a refusal that does not happen fails with a readable
  // message.
  return "nothing raised";
}

// With no base pass the reconstruction needs no Gaussian blur.
PfdParams residualOnly() {
  PfdParams params;
  params.nBaseFilterPasses = 0;
  return params;
}

TEST(PfdSampling, DownSamplingPairsAtOddAndEvenEnds) {
  Pfd pfd{PfdParams()};
  // Columns hold 16 x column: each output is the mean of its pair.
  const struct {
    std::int32_t cols;
    std::vector<short> means;
  } cases[] = {{8, {8, 24, 56, 88, 104}}, {7, {8, 24, 56, 72, 88}}, {3, {8, 8, 24}}, {4, {8, 24, 40}}};
  for (const auto &c : cases) {
    const Plane source = planeOf(3, c.cols, [](std::int32_t, std::int32_t j) { return static_cast<short>(16 * j); });
    // An extent n shrinks to (n + 1) / 2 + 1. Eight columns give five outputs from the pairs 0-1,
    // 1-2, 3-4, 5-6 and 6-7; the last two outputs always use the last three columns, which is why
    // three columns give 8, 8, 24 with pair 0-1 used twice.
    Plane out(3, (c.cols + 1) / 2 + 1);
    pfd.downSample(source, out);
    EXPECT_EQ(rowOf(out, 0), c.means) << c.cols;
    EXPECT_EQ(rowOf(out, 2), c.means) << c.cols;
  }
  // Rows pair the same way; the +2 rounds the quarter sum.
  const Plane rows = planeOf(7, 3, [](std::int32_t i, std::int32_t) { return static_cast<short>(i == 6 ? 1 : 0); });
  Plane out(5, 3);
  pfd.downSample(rows, out);
  EXPECT_EQ(out.getRow(4)[0], 1) << "(0 + 0 + 1 + 1 + 2) >> 2";
  EXPECT_EQ(out.getRow(3)[0], 0);
  // Negative samples shift arithmetically.
  const Plane negative = planeOf(3, 3, [](std::int32_t, std::int32_t) { return static_cast<short>(-3); });
  Plane small(3, 3);
  pfd.downSample(negative, small);
  // The sum is -10; a division by 4 would truncate it to -2 and make a constant negative plane
  // drift toward zero.
  EXPECT_EQ(small.getRow(0)[0], -3) << "(-12 + 2) >> 2 rounds toward minus infinity";
}

TEST(PfdSampling, UpSamplingNineThreeThreeOne) {
  Pfd pfd{PfdParams()};
  const Plane source = planeOf(2, 2, [](std::int32_t i, std::int32_t j) { return static_cast<short>(16 * (i + j)); });
  Plane out(2, 2);
  pfd.upSample(source, out);
  // Each output weighs its nearest four samples 9, 3, 3 and 1 over 16. The first is (9 x 0 + 3 x
  // 16 + 3 x 16 + 32) / 16 = 8.
  EXPECT_EQ(rowOf(out, 0), (std::vector<short>{8, 16}));
  EXPECT_EQ(rowOf(out, 1), (std::vector<short>{16, 24}));
  // An odd size's last row and column use the same formula.
  const Plane ramp = planeOf(3, 3, [](std::int32_t, std::int32_t j) { return static_cast<short>(16 * j); });
  Plane odd(3, 3);
  pfd.upSample(ramp, odd);
  // With equal rows only the column weights 3 and 1 remain: (0 + 16) / 4 = 4, (0 + 3 x 16) / 4 =
  // 12, (3 x 16 + 32) / 4 = 20.
  EXPECT_EQ(rowOf(odd, 2), (std::vector<short>{4, 12, 20}));
}

TEST(PfdSampling, RefusedSizes) {
  Pfd pfd{PfdParams()};
  const Plane tiny(2, 5);
  // This is the right output size for 2 x 5, so the source's two rows are the only reason left to
  // refuse.
  Plane out(2, 4);
  EXPECT_EQ(raised([&] { pfd.downSample(tiny, out); }),
            "Dimension mismatch: Can't down-sample a plane of 2 x 5: 3 rows and 3 columns are needed.");
  const Plane three(3, 3);
  Plane wrong(3, 2);
  EXPECT_EQ(raised([&] { pfd.downSample(three, wrong); }),
            "Dimension mismatch: The down-sampled plane is 3 x 2 instead of 3 x 3.");
  Plane big(5, 5);
  // Up-sampling to 5 x 5 takes the size that 5 x 5 shrinks to, 4 x 4; two rows would run out.
  const Plane two(2, 2);
  EXPECT_EQ(raised([&] { pfd.upSample(two, big); }), "Dimension mismatch: A plane of 2 x 2 can't be up-sampled to 5 x 5.");
  // Handles without samples are refused rather than read through.
  Plane none;
  const std::string empty = "Empty object: A plane has no samples.";
  EXPECT_EQ(raised([&] { pfd.upSample(none, big); }), empty);
  EXPECT_EQ(raised([&] { pfd.downSample(three, none); }), empty);
  // The previous control may be empty, as the constant-plane test shows; here it is the output
  // without samples that is refused.
  EXPECT_EQ(raised([&] { pfd.computeControlSignal(three, none, 0.9, 10, false, 60, 1.4, none); }), empty);
  EXPECT_EQ(raised([&] { pfd.filterResidual(none, three, big); }), empty);
}

TEST(PfdFastArithmetic, WrapsAndRefusesOtherSizes) {
  const Plane a = planeOf(2, 3, [](std::int32_t, std::int32_t) { return static_cast<short>(32767); });
  const Plane b = planeOf(2, 3, [](std::int32_t, std::int32_t j) { return static_cast<short>(j); });
  Plane out(2, 3);
  fastAdd(a, b, out);
  // 32767 + 1 wraps to -32768 and 32767 + 2 to -32767; the sum is not limited to the range of
  // short.
  EXPECT_EQ(rowOf(out, 1), (std::vector<short>{32767, -32768, -32767}));
  fastSubtract(b, a, out);
  EXPECT_EQ(rowOf(out, 0), (std::vector<short>{-32767, -32766, -32765}));
  const Plane wide(2, 4);
  // The message names the source that disagrees with the destination, so each call below spoils a
  // different one.
  EXPECT_EQ(raised([&] { fastAdd(wide, b, out); }), "Dimension mismatch: rSrc1Plane: (2 x 4) vs. rDstPlane: (2 x 3)");
  EXPECT_EQ(raised([&] { fastSubtract(a, wide, out); }),
            "Dimension mismatch: rSrc2Plane: (2 x 4) vs. rDstPlane: (2 x 3)");
  EXPECT_EQ(raised([&] { fastAdd(Plane(), b, out); }), "Empty object: A plane has no samples.");
}

// A plane of 6 x 8 with a vertical step of `height` between columns 3 and
// 4; W is 3 for the default sigma, so the two columns beside the step see
// gx = 3 x height.
Plane stepPlane(short height) {
  return planeOf(6, 8, [height](std::int32_t, std::int32_t j) { return static_cast<short>(j < 4 ? 1000 : 1000 + height); });
}

// Returns the control of row 2, away from the top and bottom borders. The previous control is
// smooth everywhere and is passed in both cases; smoothBefore decides whether it raises the
// threshold.
std::vector<short> controlOnStep(short height, std::int32_t threshold, bool smoothBefore) {
  Pfd pfd{PfdParams()};
  const Plane plane = stepPlane(height);
  const Plane previous = planeOf(5, 6, [](std::int32_t, std::int32_t) { return static_cast<short>(128); });
  Plane control(6, 8);
  pfd.computeControlSignal(plane, previous, 0.9, threshold, smoothBefore, 60, 1.4, control);
  return rowOf(control, 2);
}

TEST(PfdControlSignal, ThresholdsAndTransition) {
  // Without a previous control: h = 150 against 2W t = 300 x ... g2 / e =
  // 9 x 150^2 / (36 x 50^2) = 2.25, entry 128 (2 - 1.5) = 64.
  EXPECT_EQ(controlOnStep(150, 50, false), (std::vector<short>{128, 128, 128, 64, 64, 128, 128, 128}));
  // A coarser level that was smooth everywhere raises t0 by trunc(51 x
  // 1.4) = 71: 242 = 2 x 121 is still smooth, 243 just past it (k 101).
  EXPECT_EQ(controlOnStep(242, 50, true)[3], 128);
  // One step further the ratio is 729^2 / 726^2 = 1.0083, which rounds to k = 101, and 128 x (2 -
  // sqrt(1.01)) = 127.4.
  EXPECT_EQ(controlOnStep(243, 50, true)[3], 127);
  // Past four times e the step is an edge.
  EXPECT_EQ(controlOnStep(2000, 60, false)[4], 0);
  // e >= 1,000,000: both shifted right by 10 first, which gives k = 106
  // (entry 124) where the unshifted ratio would give 105 (entry 125).
  EXPECT_EQ(controlOnStep(343, 167, false)[3], 124);
}

TEST(PfdControlSignal, ConstantPlaneIsSmoothEverywhere) {
  Pfd pfd{PfdParams()};
  const Plane plane = planeOf(4, 5, [](std::int32_t, std::int32_t) { return static_cast<short>(2222); });
  Plane control(4, 5);
  // Threshold 0 makes the limit 0 as well as the gradient, so the flat plane has to be settled as
  // smooth without dividing by it.
  pfd.computeControlSignal(plane, Plane(), 6.0, 0, false, 60, 1.4, control);
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(rowOf(control, i), std::vector<short>(5, 128));
}

TEST(PfdFilter, BlendsByTheControl) {
  Pfd pfd{PfdParams()};
  const Plane plane = planeOf(1, 4, [](std::int32_t, std::int32_t j) { return static_cast<short>(j == 3 ? -100 : 1000); });
  // The control runs 0, 64, 128, 128, since the last product, 192, is capped at the largest
  // control value.
  const Plane control = planeOf(1, 4, [](std::int32_t, std::int32_t j) { return static_cast<short>(j * 64 > 128 ? 128 : j * 64); });
  Plane out(1, 4);
  pfd.filterResidual(plane, control, out);
  // The residual is scaled by (128 - control) / 128: kept whole at 0, halved at 64 and removed at
  // 128.
  EXPECT_EQ(rowOf(out, 0), (std::vector<short>{1000, 500, 0, 0}));
  // Sigma 0: the blur is the plane limited to 0 ... 4095, so the base blend
  // only clips.
  PfdParams sharp;
  sharp.pedestalSigma = 0.0;
  Pfd flat{sharp};
  Plane blur(1, 4);
  flat.filterBase(plane, control, 0.0, blur, out);
  EXPECT_EQ(rowOf(blur, 0), (std::vector<short>{1000, 1000, 1000, 0}));
  EXPECT_EQ(rowOf(out, 0), (std::vector<short>{1000, 1000, 1000, 0}));
  std::vector<double> taps;
  flat.makeKernel(0.0, 1, taps);
  EXPECT_EQ(taps, std::vector<double>{1.0});
}

TEST(PfdFilter, GaussianTaps) {
  Pfd pfd{PfdParams()};
  std::vector<double> taps;
  pfd.makeKernel(0.9, 5, taps);
  ASSERT_EQ(taps.size(), 5u);
  // The taps are normalized; otherwise a blur would brighten or darken a constant plane.
  EXPECT_NEAR(taps[0] + taps[1] + taps[2] + taps[3] + taps[4], 1.0, 1e-15);
  EXPECT_DOUBLE_EQ(taps[0], taps[4]);
  // taps[2] is the centre, so its neighbour at distance 1 is smaller by exp(-1 / (2 sigma^2)),
  // where 0.81 is 0.9 squared.
  EXPECT_NEAR(taps[1] / taps[2], std::exp(-1.0 / (2 * 0.81)), 1e-15);
  std::vector<double> built;
  GaussianKernel::build(built, 0.9);
  // build takes no width; it has to arrive at the same five taps as makeKernel did when given 5.
  ASSERT_EQ(built.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(built[i], taps[i], 1e-15);
  GaussianKernel::build(built, 0.0);
  EXPECT_EQ(built, std::vector<double>{1.0});
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // rest of the text open.
  EXPECT_EQ(raised([&] { GaussianKernel::build(built, -1.0); }).rfind("Bad argument passed to function", 0), 0u);
}

TEST(PfdFilter, GaussianBlurMatchesTheMirroredConvolution) {
  Pfd pfd{PfdParams()};
  std::vector<double> taps;
  pfd.makeKernel(0.9, 5, taps);
  // The remainder keeps every sample within 0 ... 4095, so limiting does not disturb the
  // comparison with the plain convolution.
  const Plane plane = planeOf(9, 11, [](std::int32_t i, std::int32_t j) {
    return static_cast<short>((i * 397 + j * 1013 + i * j * 31) % 4096);
  });
  Plane blur(9, 11);
  Plane none;
  pfd.applyGaussianKernel(plane, 0.9, none, blur);
  // The mirror of the pad kernel: without repeating the edge sample.
  const auto mirrored = [](std::int32_t k, std::int32_t n) { return k < 0 ? -k : (k >= n ? 2 * n - 2 - k : k); };
  for (std::int32_t i = 0; i < 9; ++i)
    for (std::int32_t j = 0; j < 11; ++j) {
      // Reference value from the full 5 x 5 sum; the offset -2 centres the window on the sample.
      // The blur stores whole numbers, hence the tolerance of 1.
      double expected = 0;
      for (std::int32_t a = 0; a < 5; ++a)
        for (std::int32_t b = 0; b < 5; ++b)
          expected += taps[a] * taps[b] * plane.getRow(mirrored(i + a - 2, 9))[mirrored(j + b - 2, 11)];
      EXPECT_NEAR(blur.getRow(i)[j], expected, 1.0) << i << "," << j;
    }

  // A constant stays constant; samples outside 0 ... 4095 are limited.
  const Plane high = planeOf(6, 7, [](std::int32_t, std::int32_t) { return static_cast<short>(5000); });
  const Plane low = planeOf(6, 7, [](std::int32_t, std::int32_t) { return static_cast<short>(-20); });
  const Plane level = planeOf(6, 7, [](std::int32_t, std::int32_t) { return static_cast<short>(1234); });
  for (const auto &[input, result] : {std::pair<Plane, short>{high, 4095}, {low, 0}, {level, 1234}}) {
    Plane out(6, 7);
    pfd.applyGaussianKernel(input, 0.9, none, out);
    for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(rowOf(out, i), std::vector<short>(7, result));
  }
  // A scratch plane with room holds the padded plane; the result is the same.
  Plane scratch(13, 15);
  Plane again(9, 11);
  pfd.applyGaussianKernel(plane, 0.9, scratch, again);
  for (std::int32_t i = 0; i < 9; ++i) EXPECT_EQ(rowOf(again, i), rowOf(blur, i));
  // A one-sample side is extended, not mirrored.
  const Plane column = planeOf(5, 1, [](std::int32_t i, std::int32_t) { return static_cast<short>(100 * i); });
  Plane columnBlur(5, 1);
  pfd.applyGaussianKernel(column, 0.9, none, columnBlur);
  // The ramp is symmetric about row 2, so the weighted mean is the middle value, 200.
  EXPECT_NEAR(columnBlur.getRow(2)[0], 200, 1);
  EXPECT_EQ(raised([&] { pfd.applyGaussianKernel(plane, 0.9, none, columnBlur); }).rfind("Dimension mismatch", 0),
            0u);
}

TEST(PfdPyramid, LevelSizesAndAConstantPlane) {
  PfdParams params;
  params.nLevels = 4;
  Pfd pfd{params};
  const Plane input = planeOf(20, 13, [](std::int32_t, std::int32_t) { return static_cast<short>(1234); });
  std::vector<Plane> pyramid;
  pfd.makePyramid(input, pyramid);
  ASSERT_EQ(pyramid.size(), 4u);
  // Each extent n is followed by (n + 1) / 2 + 1: 20, 11, 7, 5 and 13, 8, 5, 4.
  const std::int32_t sizes[4][2] = {{20, 13}, {11, 8}, {7, 5}, {5, 4}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(pyramid[k].getRows(), sizes[k][0]);
    EXPECT_EQ(pyramid[k].getCols(), sizes[k][1]);
    // The finer levels hold only what the next coarser one cannot predict, nothing for a constant;
    // the last level keeps the plane itself.
    for (std::int32_t i = 0; i < pyramid[k].getRows(); ++i)
      EXPECT_EQ(rowOf(pyramid[k], i), std::vector<short>(static_cast<std::size_t>(sizes[k][1]), k == 3 ? 1234 : 0));
  }
  EXPECT_EQ(input.getRow(0)[0], 1234) << "the input is not written";

  Plane pedestal;
  Plane texture;
  // Eight levels work on this small plane without validate, because an extent of 3 shrinks to 3
  // again and never falls below what down-sampling needs.
  Pfd residual{residualOnly()};
  residual.generatePedestal(input, pedestal, texture);
  for (std::int32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(rowOf(pedestal, i), std::vector<short>(13, 1234));
    EXPECT_EQ(rowOf(texture, i), std::vector<short>(13, 0));
  }
}

TEST(PfdPyramid, OneLevelIsTheClampedInput) {
  PfdParams params;
  params.nLevels = 1;
  Pfd pfd{params};
  const Plane input = planeOf(3, 4, [](std::int32_t i, std::int32_t j) { return static_cast<short>(i == 0 ? -7 + j : 5000 * j); });
  Plane pedestal;
  Plane texture;
  pfd.generatePedestal(input, pedestal, texture);
  EXPECT_EQ(rowOf(pedestal, 0), (std::vector<short>{0, 0, 0, 0}));
  // The texture takes what the limit cut off, input minus pedestal, so -7 survives there although
  // the pedestal holds 0.
  EXPECT_EQ(rowOf(texture, 0), (std::vector<short>{-7, -6, -5, -4}));
  EXPECT_EQ(rowOf(pedestal, 1), (std::vector<short>{0, 4095, 4095, 4095}));
  EXPECT_EQ(input.getRow(1)[1], 5000);
}

TEST(PfdPyramid, AStepOf2000IsKeptInThePedestal) {
  PfdParams params = residualOnly();
  params.nLevels = 4;
  Pfd pfd{params};
  const Plane input = planeOf(40, 48, [](std::int32_t, std::int32_t j) { return static_cast<short>(j < 24 ? 1000 : 3000); });
  Plane pedestal;
  Plane texture;
  pfd.generatePedestal(input, pedestal, texture);
  for (std::int32_t i = 0; i < 40; ++i) {
    // Column 24 is the first one past the step; at most 100 of its 2000 may leak into the texture.
    EXPECT_GE(pedestal.getRow(i)[24] - pedestal.getRow(i)[23], 1900) << i;
    EXPECT_EQ(pedestal.getRow(i)[0], 1000);
    EXPECT_EQ(pedestal.getRow(i)[47], 3000);
    // Pedestal plus texture must give back the input exactly at every sample, however the filter
    // divided it.
    for (std::int32_t j = 0; j < 48; ++j)
      EXPECT_EQ(pedestal.getRow(i)[j] + texture.getRow(i)[j], input.getRow(i)[j]);
  }
}

TEST(PfdPyramid, RefusedPyramidsAndRecords) {
  PfdParams params = residualOnly();
  params.nLevels = 3;
  Pfd pfd{params};
  // The planes follow the size rule, 9 to 6 to 4 to 3, so the number of levels is the only thing
  // wrong with them.
  std::vector<Plane> pyramid{Plane(9, 9), Plane(6, 6)};
  Plane pedestal;
  EXPECT_EQ(raised([&] { pfd.reconstructPedestal(pyramid, pedestal); }),
            "Mismatched number of planes: The pyramid has 2 levels instead of 3.");
  pyramid.emplace_back(4, 4);
  pyramid.emplace_back(3, 3);
  EXPECT_EQ(raised([&] { pfd.reconstructPedestal(pyramid, pedestal); }),
            "Mismatched number of planes: The pyramid has 4 levels instead of 3.");
  pfd.params.gradientThresholdVec.clear();
  // Back to the three levels the record asks for, which leaves the empty threshold list as the
  // only reason to refuse.
  pyramid.pop_back();
  EXPECT_EQ(raised([&] { pfd.reconstructPedestal(pyramid, pedestal); }),
            "Empty object: The gradient threshold vector is empty.");
  EXPECT_FALSE(pedestal.isValid());

  // Planes too small for the pair rule are refused, not read past.
  Pfd deep{residualOnly()};
  Plane texture;
  const Plane tiny = planeOf(2, 9, [](std::int32_t, std::int32_t) { return static_cast<short>(1); });
  EXPECT_EQ(raised([&] { deep.generatePedestal(tiny, pedestal, texture); }).rfind("Dimension mismatch: Can't down-sample", 0),
            0u);
  // Neither output handle may be left holding a plane when the pyramid could not be built.
  EXPECT_FALSE(pedestal.isValid());
  EXPECT_FALSE(texture.isValid());
  EXPECT_EQ(raised([&] { deep.generatePedestal(Plane(), pedestal, texture); }), "Empty object: The input plane is empty.");
}

TEST(PfdPyramid, TheDefaultRecordSmoothsFlatAreasAndKeepsTheStep) {
  // Large enough for the default depth of 8 levels with one base pass.
  const std::int32_t rows = 640, cols = 720, step = 360;
  // A step of 2000 under a small deterministic texture.
  const Plane input = planeOf(rows, cols, [](std::int32_t i, std::int32_t j) {
    // The texture runs from -8 to 8 around 1000 and 3000, far from 0 and 4095, so limiting plays
    // no part in the result.
    return static_cast<short>((j < step ? 1000 : 3000) + ((i * 7 + j * 13) % 17) - 8);
  });
  PfdParams params;
  // 640 is the smallest side that keeps all eight levels: halved seven times it is 5, the kernel
  // width of sigma 0.9, while 639 would end at 4.
  params.validate(rows);
  ASSERT_EQ(params.nLevels, 8);
  ASSERT_EQ(params.nBaseFilterPasses, 1);
  Pfd pfd{params};
  Plane pedestal;
  Plane texture;
  pfd.generatePedestal(input, pedestal, texture);
  ASSERT_TRUE(pedestal.isValid());
  // Sample-to-sample changes along the rows of the flat side.
  double inputVariation = 0, pedestalVariation = 0;
  std::int32_t wrongSums = 0, outOfRange = 0;
  for (std::int32_t i = 0; i < rows; ++i) {
    EXPECT_GE(pedestal.getRow(i)[step] - pedestal.getRow(i)[step - 1], 1900) << i;
    for (std::int32_t j = 0; j < cols; ++j) {
      // Counted and checked once after the loops, so a broken filter gives one failure instead of
      // up to 460800.
      if (pedestal.getRow(i)[j] + texture.getRow(i)[j] != input.getRow(i)[j]) ++wrongSums;
      if (pedestal.getRow(i)[j] < 0 || pedestal.getRow(i)[j] > 4095) ++outOfRange;
    }
    // Stops 32 columns short of the step, whose kept edge would otherwise count as remaining
    // variation.
    for (std::int32_t j = 1; j < step - 32; ++j) {
      inputVariation += std::abs(input.getRow(i)[j] - input.getRow(i)[j - 1]);
      pedestalVariation += std::abs(pedestal.getRow(i)[j] - pedestal.getRow(i)[j - 1]);
    }
  }
  EXPECT_EQ(wrongSums, 0);
  EXPECT_EQ(outOfRange, 0);
  EXPECT_LT(pedestalVariation, inputVariation / 20) << "the texture of the flat side leaves the pedestal";
}

}  // namespace pfd_test
