// Rect buffers: construction, shared views, hand-over of bytes, strides.
#include <gtest/gtest.h>

#include <string>

#include "ImaError.h"
#include "ImaErrorText.h"
#include "ImaRectBuffer.h"

namespace ima_rect_buffer_test {

const ImaDataType kByte(ImaDataType::UnsignedChar);
const ImaDataType kShort(ImaDataType::Short);

using Buffer = DroskSmartPtr<ImaRectBuffer>;

TEST(ImaRectBuffer, ConstructorsPlaceOrganisationAndBlock) {
  const Buffer plain(new ImaRectBuffer(10, 4, 3, PixelInterleaved, kByte));
  EXPECT_EQ(plain->getRect(), ImaRect(0, 0, 10, 4));
  EXPECT_EQ(plain->getDataBuffer()->size, 120);
  EXPECT_EQ(plain->getDataBuffer()->bytes, nullptr);  // constructors never allocate

  // The first two arguments are the block size and the byte offset of the first sample. The
  // samples need 16 + 10 * 4 * 3 = 136 bytes, so a requested 500 is kept, while the 100 requested
  // further down is raised to 136.
  const Buffer placed(new ImaRectBuffer(500, 16, ImaRect(7, 9, 10, 4), 3, LineInterleaved, kByte));
  EXPECT_EQ(placed->getDataOrg()->originX, 7);
  EXPECT_EQ(placed->getDataOrg()->originY, 9);
  EXPECT_EQ(placed->getDataOffset(), 16);
  EXPECT_EQ(placed->getDataBuffer()->size, 500);
  EXPECT_EQ(Buffer(new ImaRectBuffer(100, 16, ImaRect(7, 9, 10, 4), 3, LineInterleaved, kByte))->getDataBuffer()->size,
            136);

  const ImaSimpleDataOrg org(8, 6, kShort, 2, BandInterleaved);
  // A width and height of -1 take the size of the organisation, 8 x 6 here.
  const Buffer whole(new ImaRectBuffer(org, 3, 4, -1, -1));
  EXPECT_EQ(whole->getRect(), ImaRect(3, 4, 8, 6));
  // The buffer holds its own copy of the organisation, so the local one may change or go away
  // without affecting it.
  EXPECT_NE(whole->getDataOrg().get(), &org);
  EXPECT_TRUE(whole->getDataOrg()->isSameLayout(org, false));

  // The rect is wider than the 8 columns of the organisation, so the buffer's copy is widened to
  // 12 and the block is sized from that copy.
  const Buffer grown(new ImaRectBuffer(&org, ImaRect(0, 0, 12, 6)));
  EXPECT_EQ(grown->getDataOrg()->width, 12);
  EXPECT_EQ(grown->getDataBuffer()->size, grown->getDataOrg()->getByteSize());
  // Without an organisation no block size can be worked out, so there is no data block object
  // either, not merely one without bytes.
  const Buffer none(new ImaRectBuffer(nullptr, ImaRect(0, 0, 12, 6)));
  EXPECT_TRUE(none->getDataOrg().isNull());
  EXPECT_TRUE(none->getDataBuffer().isNull());

  std::uint8_t memory[120] = {};
  const Buffer adopted(new ImaRectBuffer(ImaRect(2, 2, 10, 4), 3, PixelInterleaved, kByte, memory, false));
  EXPECT_EQ(adopted->data(), memory);
}

TEST(ImaRectBuffer, SubBuffersShareTheBytes) {
  const Buffer parent(new ImaRectBuffer(100, 50, 3, PixelInterleaved, kByte));
  EXPECT_EQ(parent->useCount(), 1);
  const Buffer sub = parent->subBuffer(ImaRect(10, 20, 5, 5));
  // A line takes 100 * 3 = 300 bytes, so pixel (10, 20) starts at 20 * 300 + 10 * 3 = 6030.
  EXPECT_EQ(sub->getDataOffset(), 6030);
  EXPECT_EQ(sub->getRect(), ImaRect(10, 20, 5, 5));
  EXPECT_EQ(parent->useCount(), 2);
  // data() of the view already includes its offset, so index 1 is band 1 of the view's first
  // pixel, and the write is visible through the parent.
  sub->data()[1] = 77;  // band 1 of pixel (10, 20)
  EXPECT_EQ(parent->data()[parent->offsetOf(10, 20) + 1], 77);
  // Views are clipped to the parent: of 10 columns from 95 and 10 lines from 45, only 5 of each
  // remain. An area wholly outside gives an empty view, not an error.
  EXPECT_EQ(parent->subBuffer(ImaRect(95, 45, 10, 10))->getRect(), ImaRect(95, 45, 5, 5));
  EXPECT_TRUE(parent->subBuffer(ImaRect(200, 0, 5, 5))->getRect().isEmpty());

  // Only the coordinates move; the bytes are shared and stay where they are.
  const Buffer moved = parent->translated(-10, 3);
  EXPECT_EQ(moved->getRect(), ImaRect(-10, 3, 100, 50));
  EXPECT_EQ(moved->data(), parent->data());
}

TEST(ImaRectBuffer, CopyTakesOnlyTheValidBit) {
  ImaRectBuffer source(4, 4, 1, PixelInterleaved, kByte);
  source.setFlags(ImaRenderedItem::requested | ImaRenderedItem::computed, true);
  // The copy shares the source's data block, so the computed flag stays true of it, while the
  // requested flag belongs to the source alone.
  const ImaRectBuffer copy(source);
  EXPECT_TRUE(copy.testFlags(ImaRenderedItem::computed));
  EXPECT_FALSE(copy.testFlags(ImaRenderedItem::requested));
  EXPECT_EQ(copy.getDataBuffer().get(), source.getDataBuffer().get());
}

TEST(ImaRectBuffer, TheFullImageSizeIsUnsaidUntilSetAndCopied) {
  ImaRectBuffer source(4, 4, 1, PixelInterleaved, kByte);
  EXPECT_EQ(source.getFullImageWidth(), 0);
  EXPECT_EQ(source.getFullImageHeight(), 0);
  source.setFullImageSize(640, 480);
  const ImaRectBuffer copy(source);
  EXPECT_EQ(copy.getFullImageWidth(), 640);
  EXPECT_EQ(copy.getFullImageHeight(), 480);
}

TEST(ImaRectBuffer, HandsOverAndAdoptsBytes) {
  const Buffer a(new ImaRectBuffer(10, 4, 3, PixelInterleaved, kByte));
  const Buffer b(new ImaRectBuffer(10, 4, 3, PixelInterleaved, kByte));
  std::uint8_t *const bytesOfB = b->data();
  a->takeData(*b);
  EXPECT_EQ(a->data(), bytesOfB);
  // The bytes moved to the other buffer, but this one keeps its block object and size, so it can
  // still be given new bytes.
  EXPECT_EQ(b->getDataBuffer()->bytes, nullptr);
  EXPECT_EQ(b->getDataBuffer()->size, 120);

  // Unlike takeData, this makes both buffers use the same block. That sharing is why replacing the
  // bytes of the first buffer is refused just below.
  EXPECT_TRUE(b->adoptData(*a, false));
  EXPECT_EQ(b->data(), bytesOfB);
  // Now shared: a third buffer may not replace a's bytes under b.
  const Buffer c(new ImaRectBuffer(10, 4, 3, PixelInterleaved, kByte));
  EXPECT_FALSE(a->adoptData(*c, false));
  // A buffer of signed bytes matches by size only.
  const Buffer d(new ImaRectBuffer(10, 4, 3, PixelInterleaved, ImaDataType(ImaDataType::Char)));
  // The second argument decides how strict the match is: false also demands the same element type,
  // while true accepts any block of fitting size.
  EXPECT_FALSE(d->adoptData(*c, false));
  EXPECT_TRUE(d->adoptData(*c, true));
  EXPECT_EQ(d->getDataBuffer().get(), c->getDataBuffer().get());

  d->releaseData();
  // Releasing drops the whole block object, so the next data() call has to size a new one from the
  // organisation, 10 * 4 * 3 = 120 bytes.
  EXPECT_TRUE(d->getDataBuffer().isNull());
  EXPECT_NE(d->data(), nullptr);  // allocates a fresh block
  EXPECT_EQ(d->getDataBuffer()->size, 120);

  std::uint8_t memory[120];
  d->adopt(memory, false);
  EXPECT_EQ(d->data(), memory);
  try {
    d->adopt(nullptr, true);
    ADD_FAILURE() << "null memory adopted";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 4u);
    EXPECT_EQ(imaErrorText(error), "Argument is a NULL pointer");
  }
  // The null pointer is refused before anything changes, so the buffer still uses the memory it
  // adopted earlier.
  EXPECT_EQ(d->data(), memory);
}

TEST(ImaRectBuffer, StridesInElements) {
  struct Case {
    ImaRectBuffer buffer;
    std::int32_t pixel, line, band;
  };
  // Strides count elements, not bytes: the double buffer has a band stride of 10, which is 80
  // bytes. In the band-interleaved case a band is a full plane, 10 * 4 = 40 elements. With a
  // single band there is no next one, and the band stride is 0.
  const Case cases[] = {
      {ImaRectBuffer(10, 4, 3, PixelInterleaved, kShort), 3, 30, 1},
      {ImaRectBuffer(10, 4, 3, BandInterleaved, kShort), 1, 10, 40},
      {ImaRectBuffer(10, 4, 3, LineInterleaved, ImaDataType(ImaDataType::Double)), 1, 30, 10},
      {ImaRectBuffer(10, 4, 1, PixelInterleaved, kShort), 1, 10, 0},
  };
  for (const Case &c : cases) {
    // Starts from -1, a value no case expects, so an output that is left unset fails the
    // comparison.
    std::int32_t pixel = -1, line = -1, band = -1;
    c.buffer.getStrides(pixel, line, band);
    EXPECT_EQ(pixel, c.pixel);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(band, c.band);
  }
  std::int32_t width = 0, height = 0, bands = 0;
  ImaDataType type;
  cases[2].buffer.getGeometry(width, height, bands, type);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 4);
  EXPECT_EQ(bands, 3);
  EXPECT_EQ(type.code(), ImaDataType::Double);
}

TEST(ImaRectBuffer, RefusesWhatItCannotDo) {
  ImaRectBuffer buffer(4, 4, 1, PixelInterleaved, kByte);
  try {
    buffer.compute();
    ADD_FAILURE() << "computed";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    EXPECT_EQ(imaErrorText(error), "May not call compute() on ImaRectBuffer");
  }
  // A data offset that pushes the block past 32-bit sizes.
  try {
    // The offset 2147483392 plus 1000 bytes of samples makes 2147484392, above the signed 32-bit
    // limit of 2147483647. The constructor has to detect this and throw, not wrap to a negative
    // size.
    ImaRectBuffer(0, 0x7fffff00, ImaRect(0, 0, 1000, 1), 1, PixelInterleaved, kByte);
    ADD_FAILURE() << "oversized block accepted";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 9u);
  }
}

}  // namespace ima_rect_buffer_test
