#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FDEyePairList.h"
#include "FDTFVData.h"
#include "mapPatchPoint.h"
#include "warpPatches.h"

namespace {

// A plane whose sample at (r, c) is r + 2c: bilinear interpolation of it is
// exact, so every patch pixel tells where it was sampled.
IemTPlane<short> ramp(std::int32_t rows, std::int32_t columns) {
  IemTPlane<short> plane(rows, columns);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c) plane.getRow(r)[c] = static_cast<short>(r + 2 * c);
  return plane;
}

FDEyePairList canonicalPairs() {
  FDEyePairList pairs;
  for (int i = 0; i < 3; ++i) pairs.append(28, 20, 28, 35);
  return pairs;
}

std::unique_ptr<FDWarpList> warpFor(float r1, float c1, float r2, float c2) {
  FDEyePairList detected;
  detected.setPair(r1, c1, r2, c2);
  return FDTFVData::computeWarps(detected, canonicalPairs(), 1, 1);
}

// Patch buffers as the data object holds them, without a verifier.
FDPatchBuffers buffers(std::int32_t n) {
  FDPatchBuffers planes;
  for (std::int32_t i = 0; i < n; ++i) planes.emplace_back(56, 56);
  return planes;
}

short at(const FDPatchBuffers &planes, std::int32_t b, std::int32_t k, std::int32_t l) {
  return planes[static_cast<std::size_t>(b)].getRow(k)[l];
}

}  // namespace

TEST(FDPatchCut, LevelEyesThirtyApartGiveScaleTwoAndTheWorkedTranslation) {
  std::unique_ptr<FDWarpList> warps = warpFor(100, 100, 100, 130);
  ASSERT_EQ(warps->count(), 1);
  const FDWarp &w = *warps->get(0);
  EXPECT_EQ(w.scale, 2.0f);
  EXPECT_EQ(w.angle, 0.0f);
  EXPECT_EQ(w.translation[0], 44.0f);
  EXPECT_EQ(w.translation[1], 60.0f);
  const FDImagePoint eye1 = mapPatchPoint(20, 28, w);
  const FDImagePoint eye2 = mapPatchPoint(35, 28, w);
  EXPECT_EQ(eye1.row, 100.0f);
  EXPECT_EQ(eye1.column, 100.0f);
  EXPECT_EQ(eye2.row, 100.0f);
  EXPECT_EQ(eye2.column, 130.0f);

  FDPatchBuffers out = buffers(1);
  warpPatches(ramp(300, 300), out, 0, *warps, 56, 56);
  EXPECT_EQ(at(out, 0, 28, 20), 100 + 2 * 100);
  EXPECT_EQ(at(out, 0, 28, 35), 100 + 2 * 130);
  for (std::int32_t k = 0; k < 56; k += 11)
    for (std::int32_t l = 0; l < 56; l += 7) EXPECT_EQ(at(out, 0, k, l), (44 + 2 * k) + 2 * (60 + 2 * l));
}

TEST(FDPatchCut, EyeTwoAboveEyeOneTurnsThePatchAQuarter) {
  std::unique_ptr<FDWarpList> warps = warpFor(130, 100, 100, 100);
  const FDWarp &w = *warps->get(0);
  EXPECT_FLOAT_EQ(w.angle, static_cast<float>(-M_PI / 2));
  FDPatchBuffers out = buffers(1);
  warpPatches(ramp(300, 300), out, 0, *warps, 56, 56);
  EXPECT_EQ(at(out, 0, 28, 20), 130 + 2 * 100);
  EXPECT_EQ(at(out, 0, 28, 35), 100 + 2 * 100);
  // Down the patch is to the right in the image (two columns per row) and
  // along it upward (two rows per column).
  EXPECT_EQ(at(out, 0, 29, 20) - at(out, 0, 28, 20), 2 * 2);
  EXPECT_EQ(at(out, 0, 28, 21) - at(out, 0, 28, 20), -2);
}

TEST(FDPatchCut, MirrorBufferIsTheReversedPatch) {
  std::unique_ptr<FDWarpList> warps = warpFor(90, 80, 97, 110);
  FDPatchBuffers out = buffers(2);
  warpPatchesMirrored(ramp(300, 300), out, 0, out, *warps, 56, 56);
  for (std::int32_t k = 0; k < 56; ++k)
    for (std::int32_t l = 0; l < 56; ++l) ASSERT_EQ(at(out, 1, k, l), at(out, 0, k, 55 - l)) << k << "," << l;
}

TEST(FDPatchCut, PixelsWhoseCornerLeavesTheSourceOrSitsOnItsLastRowOrColumnAreZero) {
  // Scale 1, translation (12, 20): patch (k, l) samples (12 + k, 20 + l) of
  // a 60 x 60 plane, whose last row and column are 59.
  std::unique_ptr<FDWarpList> warps = warpFor(40, 40, 40, 55);
  EXPECT_EQ(warps->get(0)->scale, 1.0f);
  FDPatchBuffers out = buffers(1);
  warpPatches(ramp(60, 60), out, 0, *warps, 56, 56);
  EXPECT_EQ(at(out, 0, 46, 0), 58 + 2 * 20);
  EXPECT_EQ(at(out, 0, 47, 0), 0);
  EXPECT_EQ(at(out, 0, 0, 38), 12 + 2 * 58);
  EXPECT_EQ(at(out, 0, 0, 39), 0);
  // Before the first row: eyes high up put the top of the patch above it.
  warps = warpFor(5, 40, 5, 55);
  warpPatches(ramp(60, 60), out, 0, *warps, 56, 56);
  EXPECT_EQ(at(out, 0, 0, 10), 0);
  EXPECT_EQ(at(out, 0, 28, 20), 5 + 2 * 40);
}

TEST(FDPatchCut, BilinearValuesRoundHalfAwayFromZero) {
  IemTPlane<short> source(4, 4);
  for (std::int32_t r = 0; r < 4; ++r)
    for (std::int32_t c = 0; c < 4; ++c) source.getRow(r)[c] = static_cast<short>(c % 2 == 0 ? -3 : -2);
  FDWarpList warps;
  // Every patch pixel at column 0.5 of the source: halfway between -3 and -2.
  warps.append(0.0f, {1.0f, 0.5f}, 0.0f, {1, 0, 0, 1}, 0, 1, FDWarpEyes{});
  FDPatchBuffers out = buffers(1);
  warpPatches(source, out, 0, warps, 56, 56);
  EXPECT_EQ(at(out, 0, 3, 3), -3);
  for (std::int32_t r = 0; r < 4; ++r)
    for (std::int32_t c = 0; c < 4; ++c) source.getRow(r)[c] = static_cast<short>(c % 2 == 0 ? 2 : 3);
  warpPatches(source, out, 0, warps, 56, 56);
  EXPECT_EQ(at(out, 0, 3, 3), 3);
}

TEST(FDPatchCut, EyesAtOnePointSampleEyeOneEverywhere) {
  std::unique_ptr<FDWarpList> warps = warpFor(50, 60, 50, 60);
  EXPECT_EQ(warps->get(0)->scale, 0.0f);
  FDPatchBuffers out = buffers(1);
  warpPatches(ramp(100, 100), out, 0, *warps, 56, 56);
  EXPECT_EQ(at(out, 0, 0, 0), 50 + 120);
  EXPECT_EQ(at(out, 0, 55, 55), 50 + 120);
}

TEST(FDPatchCut, MissingBufferIsRefusedNotWrittenPast) {
  std::unique_ptr<FDWarpList> warps = warpFor(100, 100, 100, 130);
  FDPatchBuffers out = buffers(1);
  EXPECT_THROW(warpPatchesMirrored(ramp(300, 300), out, 0, out, *warps, 56, 56), std::out_of_range);
  EXPECT_THROW(warpPatches(ramp(300, 300), out, 0, *warps, 57, 56), std::out_of_range);
}
