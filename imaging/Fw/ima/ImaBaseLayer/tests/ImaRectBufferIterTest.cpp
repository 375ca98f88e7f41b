// The flat rect-buffer walker and the band-by-band cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaErrorText.h"
#include "ImaRectBufferBandIter.h"
#include "ImaSimpleRectBufferIter.h"

namespace ima_rect_buffer_iter_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Offsets = std::vector<std::intptr_t>;
const ImaDataType kByte(ImaDataType::UnsignedChar);

Buffer bufferOf(std::int32_t width, std::int32_t height, std::int32_t bands, ImaLayout layout,
                const ImaDataType &type = kByte) {
  return Buffer(new ImaRectBuffer(width, height, bands, layout, type));
}

// The byte offsets the walker hands out, in order.
Offsets walked(ImaSimpleRectBufferIter &it) {
  Offsets offsets;
  // next() returns true once the walk is over. Otherwise position is the current sample, and the
  // caller must add innerStep before calling next() again.
  while (!it.next()) {
    offsets.push_back(it.position);
    it.position += it.innerStep;
    // The largest walk in these tests has 40 samples, so the limit is reached only by a walk that
    // fails to stop; the offsets then differ from the expected ones instead of filling memory.
    if (offsets.size() > 10000) break;  // a walk that does not end
  }
  return offsets;
}

Offsets walkedWithoutData(const Buffer &buffer, std::int32_t order, bool reverseX = false, bool reverseY = false) {
  // The second argument asks for a walk without data: only offsets are produced, and a non-empty
  // buffer stays unallocated.
  ImaSimpleRectBufferIter it(buffer, true, order, reverseX, reverseY);
  return walked(it);
}

TEST(ImaSimpleRectBufferIter, AutomaticOrderFollowsMemory) {
  struct Case {
    ImaLayout layout;
    std::int32_t order;
    Offsets offsets;
  };
  // 3 x 2 samples of 2 bands.
  const Case cases[] = {
      {PixelInterleaved, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {BandInterleaved, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {LineInterleaved, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case &c : cases) {
    const Buffer buffer = bufferOf(3, 2, 2, c.layout);
    // With no order given the walker picks the one whose innermost loop has the smallest step.
    // Afterwards loopOrder holds the order it chose, 2, 0 or 4 here, and not the code for an
    // automatic choice.
    ImaSimpleRectBufferIter it(buffer, true);
    EXPECT_EQ(walked(it), c.offsets) << c.layout;
    EXPECT_EQ(it.loopOrder, c.order) << c.layout;
    EXPECT_EQ(buffer->getDataBuffer()->bytes, nullptr) << "nothing allocated without data";
  }
}

TEST(ImaSimpleRectBufferIter, ExplicitOrdersNestTheLoops) {
  // Pixel-interleaved 3 x 2, 2 bands: x step 2, y step 6, band step 1.
  const Buffer buffer = bufferOf(3, 2, 2, PixelInterleaved);
  struct Case {
    std::int32_t order;
    Offsets offsets;
  };
  // From the innermost loop outward the orders are: 0 x, y, band; 1 y, x, band; 2 band, x, y; 3
  // band, y, x; 4 x, band, y; 5 y, band, x. Order 3, for example, takes both bands at 0 and 1,
  // steps down a line to 6 and 7, and only then moves right to 2 and 3.
  const Case cases[] = {
      {0, {0, 2, 4, 6, 8, 10, 1, 3, 5, 7, 9, 11}},  {1, {0, 6, 2, 8, 4, 10, 1, 7, 3, 9, 5, 11}},
      {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  {3, {0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11}},
      {4, {0, 2, 4, 1, 3, 5, 6, 8, 10, 7, 9, 11}},  {5, {0, 6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11}},
  };
  for (const Case &c : cases) EXPECT_EQ(walkedWithoutData(buffer, c.order), c.offsets) << "order " << c.order;
  // Reversed: the last sample of each line first, bottom line first.
  EXPECT_EQ(walkedWithoutData(bufferOf(4, 1, 1, PixelInterleaved), 0, true), (Offsets{3, 2, 1, 0}));
  // Reversing x and y starts at the last pixel, byte 6 + 2 * 2 = 10, and steps back from there.
  // Bands are not reversed, so each pixel still gives its lower offset first.
  EXPECT_EQ(walkedWithoutData(buffer, 2, true, true), (Offsets{10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1}));
}

TEST(ImaSimpleRectBufferIter, VisitsEverySampleOnce) {
  struct Case {
    std::int32_t width, height, bands;
    ImaLayout layout;
  };
  // Several shapes have a width, height or band count of 1, where a loop runs once and its step
  // must not disturb the others.
  const Case cases[] = {{1, 1, 1, PixelInterleaved}, {1, 1, 3, PixelInterleaved}, {5, 1, 1, PixelInterleaved},
                        {1, 4, 1, LineInterleaved},  {4, 3, 1, BandInterleaved}, {4, 3, 3, LineInterleaved},
                        {2, 5, 4, PixelInterleaved}};
  for (const Case &c : cases) {
    // Orders 0 to 5 are explicit, and 6 lets the walker choose.
    for (std::int32_t order : {0, 1, 2, 3, 4, 5, 6}) {
      const Buffer buffer = bufferOf(c.width, c.height, c.bands, c.layout, ImaDataType(ImaDataType::Short));
      Offsets offsets = walkedWithoutData(buffer, order);
      std::sort(offsets.begin(), offsets.end());
      Offsets expected;
      // These layouts have no padding and an element takes 2 bytes, so the sorted offsets must be
      // 0, 2, 4 and so on without gaps. A sample that is skipped or visited twice changes the
      // list.
      for (std::int32_t i = 0; i < c.width * c.height * c.bands; ++i) expected.push_back(2 * i);
      EXPECT_EQ(offsets, expected) << c.width << "x" << c.height << "x" << c.bands << " layout " << c.layout
                                   << " order " << order;
    }
  }
}

TEST(ImaSimpleRectBufferIter, WritesThroughTheData) {
  const Buffer buffer = bufferOf(4, 3, 3, LineInterleaved);
  ImaSimpleRectBufferIter it(buffer);
  std::uint8_t value = 0;
  while (!it.next()) {
    *it.sample() = ++value;
    // The walker does not step by itself within a run; without this line next() would not see the
    // position move on.
    it.position += it.innerStep;
  }
  EXPECT_EQ(value, 36);
  std::vector<std::uint8_t> bytes(buffer->data(), buffer->data() + 36);
  // Only the set of values matters here, not where the order placed them. Each of the 36 samples
  // must hold a different number from 1 to 36, and a second visit would have overwritten one.
  std::sort(bytes.begin(), bytes.end());
  for (std::uint8_t i = 0; i < 36; ++i) EXPECT_EQ(bytes[i], i + 1);
}

TEST(ImaSimpleRectBufferIter, EmptyWalks) {
  const Buffer empty(new ImaRectBuffer(ImaRect(3, 3, 0, 5), 1, PixelInterleaved, kByte));
  ImaSimpleRectBufferIter it(empty, true);
  EXPECT_TRUE(it.next());
  // A rect without columns is reduced to one without lines as well: the height goes from 5 to 0
  // while the origin stays at 3, 3.
  EXPECT_EQ(it.rect, ImaRect(3, 3, 0, 0));
  EXPECT_NE(empty->getDataBuffer()->bytes, nullptr);  // an empty walk asks for the data
  const Buffer unorganised(new ImaRectBuffer(nullptr, ImaRect(0, 0, 4, 4)));
  // Without an organisation there is nothing to step through, so the walk ends at once instead of
  // throwing, even though data was requested.
  ImaSimpleRectBufferIter none(unorganised);
  EXPECT_TRUE(none.next());
}

TEST(ImaSimpleRectBufferIter, FollowerMovesInLockstep) {
  const Buffer input = bufferOf(3, 2, 1, PixelInterleaved), output = bufferOf(3, 2, 1, PixelInterleaved);
  for (std::uint8_t i = 0; i < 6; ++i) input->data()[i] = static_cast<std::uint8_t>(10 + i);
  ImaSimpleRectBufferIter in(input);
  // Built from another walker, this one takes over its loop order, so both meet the same pixel and
  // band at the same time.
  ImaSimpleRectBufferIter out(output, in);
  EXPECT_EQ(out.loopOrder, in.loopOrder);
  // next() is called on the follower alone, and that moves the leading walker on too. The two
  // positions are still separate, so each has to be advanced by its own innerStep.
  while (!out.next()) {
    *out.sample() = static_cast<std::uint8_t>(*in.sample() * 2);
    out.position += out.innerStep;
    in.position += in.innerStep;
  }
  for (std::uint8_t i = 0; i < 6; ++i) EXPECT_EQ(output->data()[i], 20 + 2 * i);

  // A follower of fewer samples ends the walk.
  const Buffer shortBuffer = bufferOf(3, 1, 1, PixelInterleaved), longBuffer = bufferOf(3, 4, 1, PixelInterleaved);
  ImaSimpleRectBufferIter shorter(shortBuffer, true);
  // The leading walker has 3 samples and the one following it has 12. The walk stops after 3, when
  // the leading walker runs out.
  ImaSimpleRectBufferIter longer(longBuffer, shorter);
  std::size_t visited = 0;
  // The cap keeps a walk that misses its end from running forever; the count would then differ
  // from 3.
  while (!longer.next() && visited < 100) {
    ++visited;
    longer.position += longer.innerStep;
    shorter.position += shorter.innerStep;
  }
  EXPECT_EQ(visited, 3u);
}

TEST(ImaSimpleRectBufferIter, RefusesWhatItCannotWalk) {
  struct Case {
    Buffer buffer;
    std::int32_t order;
    std::uint32_t code;
    const char *text;
  };
  // The band offsets 0, 1, 3 are 1 and then 2 bytes apart, so no single band step can describe
  // them.
  const ImaSimpleDataOrg uneven(4, 4, kByte, std::vector<std::int32_t>{0, 1, 3}, 4, 16);
  // The bands are 2 bytes apart and so are the pixels. The steps tie, which leaves the automatic
  // order, 6, without a layout it can recognise.
  const ImaSimpleDataOrg tied(4, 4, kByte, std::vector<std::int32_t>{0, 2}, 2, 8);
  const Case cases[] = {
      {Buffer(new ImaRectBuffer(uneven, 0, 0, -1, -1)), 6, 152,
       "ImaSimpleRectBufferIter cannot be used with RectBuffers that have non-uniform band offsets"},
      {Buffer(new ImaRectBuffer(tied, 0, 0, -1, -1)), 6, 153, "Invalid data organization"},
      {bufferOf(2, 2, 1, PixelInterleaved), 7, 153, "Invalid loop order"},
      {bufferOf(2, 2, 1, PixelInterleaved), -1, 153, "Invalid loop order"},
  };
  for (const Case &c : cases) {
    try {
      // The refusal comes from the constructor, so no walker exists afterwards. Loop orders 7 and
      // -1 lie just outside the accepted range of 0 to 6.
      ImaSimpleRectBufferIter it(c.buffer, true, c.order);
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code);
      EXPECT_STREQ(error.getFileName(), "ImaSimpleRectBufferIter");
      EXPECT_EQ(imaErrorText(error), c.text);
    }
  }
}

TEST(ImaRectBufferBandIter, WalksBandByBand) {
  const Buffer buffer = bufferOf(3, 2, 2, LineInterleaved);
  for (std::uint8_t i = 0; i < 12; ++i) buffer->data()[i] = i;
  ImaRectBufferBandIter it(buffer);
  EXPECT_EQ(it.bandCount, 2);
  EXPECT_FALSE(it.planes);  // line blocks narrower than a line stride
  std::vector<std::uint8_t> seen;
  it.rewindBands();
  while (it.band < it.bandCount) {
    // Sets lineStart and linesLeft for the current band. The caller then uses them up: it counts
    // linesLeft down, moves lineStart by lineStride, and restarts pixel from lineStart on each
    // line.
    it.startBand();
    for (; it.linesLeft > 0; --it.linesLeft) {
      it.pixel = it.lineStart;
      for (std::int32_t x = 0; x < it.width; ++x, it.pixel += it.pixelStride) seen.push_back(*it.pixel);
      it.lineStart += it.lineStride;
    }
    it.nextBand();
  }
  // A line holds three bytes of band 0 and then three of band 1, and lines are 6 bytes apart. Band
  // 0 is therefore 0, 1, 2 and 6, 7, 8, followed by band 1 with 3, 4, 5 and 9, 10, 11.
  EXPECT_EQ(seen, (std::vector<std::uint8_t>{0, 1, 2, 6, 7, 8, 3, 4, 5, 9, 10, 11}));
  EXPECT_FALSE(ImaRectBufferBandIter(bufferOf(3, 2, 2, PixelInterleaved)).planes);
  EXPECT_TRUE(ImaRectBufferBandIter(bufferOf(3, 2, 2, BandInterleaved)).planes);

  // Past the last band nextBand only counts; rewinding goes back from the
  // last band's offset.
  ImaRectBufferBandIter fresh(buffer);
  std::uint8_t *const first = fresh.pixel;
  fresh.nextBand();
  fresh.nextBand();
  fresh.nextBand();
  EXPECT_EQ(fresh.band, 3);
  // Of the three calls only the first moves the pointer, by 3 bytes to band 1, which is the last
  // band. The other two just raise the counter, so rewindBands cannot work out the distance back
  // from the counter.
  EXPECT_EQ(fresh.pixel, first + 3);
  fresh.rewindBands();
  EXPECT_EQ(fresh.band, 0);
  EXPECT_EQ(fresh.pixel, first);
}

}  // namespace ima_rect_buffer_iter_test
