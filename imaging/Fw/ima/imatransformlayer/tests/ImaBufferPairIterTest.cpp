// The walking state of a buffer pair: addresses, strides, band offsets, and
// what mirroring and transposing do to the source.
#include <gtest/gtest.h>

#include <vector>

#include "ImaBufferPairIter.h"
#include "ImaError.h"

namespace ima_buffer_pair_iter_test {

// Two bytes a sample, which is where the numbers below come from: two interleaved bands make a
// pixel stride of 4, and seven such pixels a line stride of 28.
const ImaDataType kShort(ImaDataType::Short);

using Offsets = std::vector<std::int32_t>;

// Copies all kMaxBands places rather than just the bands in use, so the comparisons also fix what
// stands in the unused ones.
Offsets offsetsOf(const ImaBufferPairIter::Side &side) {
  return Offsets(side.bandOffsets, side.bandOffsets + ImaBufferPairIter::kMaxBands);
}

TEST(ImaBufferPairIter, TakesEachBuffersGeometry) {
  ImaRectBuffer source(7, 5, 2, PixelInterleaved, kShort);
  ImaRectBuffer destination(7, 5, 3, BandInterleaved, kShort);
  const ImaBufferPairIter pair(source, destination);
  EXPECT_TRUE(pair.lineOrBandInterleaved);
  EXPECT_EQ(pair.source.data, source.data());
  EXPECT_EQ(pair.source.width, 7);
  EXPECT_EQ(pair.source.height, 5);
  EXPECT_EQ(pair.source.numBands, 2);
  EXPECT_EQ(pair.source.pixelStride, 4);
  EXPECT_EQ(pair.source.lineStride, 28);
  EXPECT_EQ(pair.source.layout, PixelInterleaved);
  // Two bands: the second offset fills every place past them.
  EXPECT_EQ(offsetsOf(pair.source), (Offsets{0, 2, 2, 2, 2, 2}));
  EXPECT_EQ(pair.destination.data, destination.data());
  EXPECT_EQ(pair.destination.pixelStride, 2);
  EXPECT_EQ(pair.destination.lineStride, 14);
  EXPECT_EQ(pair.destination.layout, BandInterleaved);
  // Offsets are in bytes: a band holds 5 lines of 14 bytes, so the bands start at 0, 70 and 140.
  // With three bands the remaining places stay 0, unlike the two-band case above.
  EXPECT_EQ(offsetsOf(pair.destination), (Offsets{0, 70, 140, 0, 0, 0}));
}

// One line- or band-interleaved buffer is enough to raise the flag, on either side. Explicit does
// not raise it.
TEST(ImaBufferPairIter, InterleavingFlagLooksAtBothBuffers) {
  struct Case {
    ImaLayout source, destination;
    bool flag;
  };
  const Case cases[] = {
      {PixelInterleaved, PixelInterleaved, false}, {LineInterleaved, PixelInterleaved, true},
      {PixelInterleaved, BandInterleaved, true},   {Explicit, PixelInterleaved, false},
  };
  for (const Case &c : cases) {
    ImaRectBuffer source(4, 4, 3, c.source, kShort), destination(4, 4, 3, c.destination, kShort);
    EXPECT_EQ(ImaBufferPairIter(source, destination).lineOrBandInterleaved, c.flag)
        << c.source << " " << c.destination;
  }
}

TEST(ImaBufferPairIter, SubBuffersStartAtTheirOwnFirstPixel) {
  ImaRectBuffer whole(10, 10, 1, PixelInterleaved, kShort);
  const DroskSmartPtr<ImaRectBuffer> part = whole.subBuffer(ImaRect(2, 3, 4, 5));
  const ImaBufferPairIter pair(*part, whole);
  // The rectangle starts at x 2, y 3, so its first pixel lies 3 lines of 20 bytes and 2 pixels of
  // 2 bytes in, 64 bytes altogether. Width and height are the part's own, but the line stride
  // stays that of the whole buffer, since the lines lie there.
  EXPECT_EQ(pair.source.data, whole.data() + 3 * 20 + 2 * 2);
  EXPECT_EQ(pair.source.width, 4);
  EXPECT_EQ(pair.source.height, 5);
  EXPECT_EQ(pair.source.lineStride, 20);
}

TEST(ImaBufferPairIter, TransposeThenMirrorMovesOnlyTheSource) {
  struct Case {
    const char *name;
    bool flipX, flipY, transpose;
    // Byte distance from the buffer's first sample to where the walk begins. Flip x starts at the
    // last pixel of a line, 6 * 2 = 12, and flip y at the last line, 4 * 14 = 56. The transpose
    // comes before the mirroring, so flip x then runs over the 5 original lines and starts at 56
    // instead of 12.
    std::ptrdiff_t start;
    std::int32_t pixelStride, lineStride, width, height;
  };
  // A 7 x 5 single-band short picture: pixel stride 2, line stride 14.
  const Case cases[] = {
      {"plain", false, false, false, 0, 2, 14, 7, 5},
      {"flip x", true, false, false, 12, -2, 14, 7, 5},
      {"flip y", false, true, false, 56, 2, -14, 7, 5},
      {"both", true, true, false, 68, -2, -14, 7, 5},
      {"transpose", false, false, true, 0, 14, 2, 5, 7},
      {"transpose, flip x", true, false, true, 56, -14, 2, 5, 7},
      {"transpose, flip y", false, true, true, 12, 14, -2, 5, 7},
  };
  for (const Case &c : cases) {
    ImaRectBuffer source(7, 5, 1, PixelInterleaved, kShort), destination(7, 5, 1, PixelInterleaved, kShort);
    const ImaBufferPairIter pair(source, destination, c.flipX, c.flipY, c.transpose);
    EXPECT_EQ(pair.source.data - source.data(), c.start) << c.name;
    EXPECT_EQ(pair.source.pixelStride, c.pixelStride) << c.name;
    EXPECT_EQ(pair.source.lineStride, c.lineStride) << c.name;
    EXPECT_EQ(pair.source.width, c.width) << c.name;
    EXPECT_EQ(pair.source.height, c.height) << c.name;
    // Mirroring and transposing are expressed wholly in the source's walk, so the destination
    // keeps its start and strides in every case.
    EXPECT_EQ(pair.destination.data, destination.data()) << c.name;
    EXPECT_EQ(pair.destination.pixelStride, 2) << c.name;
    EXPECT_EQ(pair.destination.lineStride, 14) << c.name;
  }
}

TEST(ImaBufferPairIter, ABufferWithoutOrganisationIsRefused) {
  ImaRectBuffer bare(nullptr, ImaRect(0, 0, 4, 4));
  ImaRectBuffer destination(4, 4, 1, PixelInterleaved, kShort);
  // The constructor itself throws, whichever of the two sides has no organisation.
  EXPECT_THROW(ImaBufferPairIter(bare, destination), ImaError);
  EXPECT_THROW(ImaBufferPairIter(destination, bare), ImaError);
}

}  // namespace ima_buffer_pair_iter_test
