// The memory sink and render-to-buffer: regions clipped to the buffer,
// items on the upstream tile grid, type and band checks, shared buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImaMemorySinkOperation.h"
#include "ImaTransformFactoryEntry.h"
#include "SinkTestKit.h"
#include "TransformTestKit.h"
#include "imaRenderToBuffer.h"

namespace ima_memory_sink_operation_test {

using operation_test_kit::rampAt;
using operation_test_kit::rampMismatches;
using sink_test_kit::newContext;
using sink_test_kit::rampSource;
using sink_test_kit::rectDesc;
using transform_test_kit::expectImaError;

DroskSmartPtr<ImaTransform> asTransform(const DroskSmartPtr<ImaBufferSource> &source) {
  return DroskSmartPtr<ImaTransform>(source.get());
}

TEST(ImaMemorySinkOperation, ARegionIsClippedToTheBufferWhichMovesOntoIt) {
  const DroskSmartPtr<ImaBufferSource> source = rampSource(400, 300, 3, 128, 128);
  DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(256, 256, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  std::memset(buffer->data(), 0xEE, 256 * 256 * 3);
  const DroskSmartPtr<ImaMemorySinkOperation> sink(new ImaMemorySinkOperation(asTransform(source), buffer));
  sink->render(rectDesc(*source, ImaRect(50, 40, 300, 200)), newContext());
  const ImaRect &r = buffer->getRect();
  EXPECT_EQ(std::vector<int>({r.x, r.y, r.width, r.height}), std::vector<int>({50, 40, 256, 200}));
  EXPECT_EQ(rampMismatches(*buffer, 0), 0);
  // Rows below the rendered 200 keep what the buffer held.
  int untouched = 0;
  for (std::int32_t i = 256 * 200 * 3; i < 256 * 256 * 3; ++i) untouched += buffer->data()[i] == 0xEE ? 1 : 0;
  EXPECT_EQ(untouched, 256 * 56 * 3);
}

TEST(ImaMemorySinkOperation, ItemsFollowTheUpstreamTileGrid) {
  struct Case {
    std::int32_t tileWidth, tileHeight;
    std::size_t items;
    ImaRect last;
  };
  // Tile sizes of the upstream grid lie between 128 and 256.
  for (const Case &c : {Case{256, 256, 2, ImaRect(256, 0, 44, 200)}, Case{128, 128, 6, ImaRect(256, 128, 44, 72)},
                        Case{256, 128, 4, ImaRect(256, 128, 44, 72)}}) {
    const DroskSmartPtr<ImaBufferSource> source = rampSource(300, 200, 1, c.tileWidth, c.tileHeight);
    const DroskSmartPtr<ImaMemorySinkOperation> sink(
        new ImaMemorySinkOperation(asTransform(source), DroskSmartPtr<ImaRectBuffer>()));
    ImaRegionVector regions;
    sink->prepareItems(rectDesc(*source, ImaRect(0, 0, 300, 200)), regions);
    ASSERT_EQ(regions.size(), c.items) << c.tileWidth;
    const ImaRect last = regions.back()->getPixelRect();
    EXPECT_EQ(std::vector<int>({last.x, last.y, last.width, last.height}),
              std::vector<int>({c.last.x, c.last.y, c.last.width, c.last.height}));
    EXPECT_FALSE(sink->orderedItems);
  }
}

TEST(ImaMemorySinkOperation, TypeAndBandMismatchesFailTheRender) {
  // 3 bands of unsigned 16-bit samples, band-interleaved, 100 x 50.
  std::vector<std::uint16_t> memory(3 * 100 * 50);
  const auto sixteenBit = [](std::int32_t bands) {
    return DroskSmartPtr<ImaBufferSource>(new ImaBufferSource(
        DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(100, 50, bands, PixelInterleaved,
                                                       ImaDataType(ImaDataType::UnsignedShort))),
        64, 64));
  };
  struct Case {
    DroskSmartPtr<ImaBufferSource> source;
    std::string text;
  };
  const std::vector<Case> cases = {
      {rampSource(100, 50, 3, 64, 64), "The data types do not match in ImaMemorySinkOperation L: input is " +
                                           ImaDataType(ImaDataType::UnsignedChar).name() + " vs. buffer is " +
                                           ImaDataType(ImaDataType::UnsignedShort).name()},
      {sixteenBit(4), "The numbers of bands do not match in ImaMemorySinkOperation L: input is 4 vs. buffer is 3"},
  };
  for (const Case &c : cases) {
    const DroskSmartPtr<ImaMemorySinkOperation> sink(new ImaMemorySinkOperation(
        asTransform(c.source), reinterpret_cast<std::uint8_t *>(memory.data()),
        ImaDataType(ImaDataType::UnsignedShort), 100, 50, 3, BandInterleaved, false));
    sink->setLabel("L");
    sink_test_kit::expectFailure([&] { sink->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 600, c.text);
  }
  // The right input renders into the caller's memory, which stays the caller's.
  const DroskSmartPtr<ImaMemorySinkOperation> sink(
      new ImaMemorySinkOperation(asTransform(sixteenBit(3)), reinterpret_cast<std::uint8_t *>(memory.data()),
                                 ImaDataType(ImaDataType::UnsignedShort), 100, 50, 3, BandInterleaved, false));
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  EXPECT_EQ(sink->getBuffer()->data(), reinterpret_cast<std::uint8_t *>(memory.data()));
}

TEST(ImaMemorySinkOperation, PlanarCallerMemoryGetsEachBandAsAPlane) {
  const DroskSmartPtr<ImaBufferSource> source = rampSource(30, 20, 3, 16, 16);
  std::vector<std::uint8_t> memory(3 * 30 * 20);
  const DroskSmartPtr<ImaMemorySinkOperation> sink(new ImaMemorySinkOperation(
      asTransform(source), memory.data(), ImaDataType(ImaDataType::UnsignedChar), 30, 20, 3, BandInterleaved, false));
  sink->setMultiThreaded(true, 3, 0);
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  int wrong = 0;
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < 20; ++y)
      for (std::int32_t x = 0; x < 30; ++x) wrong += memory[(b * 20 + y) * 30 + x] != rampAt(x, y, b, 0) ? 1 : 0;
  EXPECT_EQ(wrong, 0);
}

TEST(ImaMemorySinkOperation, ASinkWithoutBufferMakesOneAndKeepsIt) {
  const DroskSmartPtr<ImaBufferSource> source = rampSource(70, 60, 2, 32, 32);
  const DroskSmartPtr<ImaMemorySinkOperation> sink(
      new ImaMemorySinkOperation(asTransform(source), DroskSmartPtr<ImaRectBuffer>()));
  EXPECT_TRUE(sink->getBuffer().isNull());
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  const DroskSmartPtr<ImaRectBuffer> first = sink->getBuffer();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(rampMismatches(*first, 0), 0);
  sink->render(rectDesc(*source, ImaRect(10, 10, 20, 20)), newContext());
  EXPECT_EQ(sink->getBuffer().get(), first.get());
  EXPECT_EQ(first->getRect().x, 10);
  EXPECT_EQ(rampMismatches(*first, 0), 0);
  // A copy writes into the same buffer object.
  const DroskSmartPtr<ImaTransform> copy = sink->clone();
  EXPECT_EQ(dynamic_cast<ImaMemorySinkOperation &>(*copy).getBuffer().get(), first.get());
}

TEST(ImaMemorySinkOperation, IsRegisteredAsMemSink) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("MemSink");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaMemorySinkOperation");
  EXPECT_EQ(entry->roleCode(), 1);
  EXPECT_EQ(entry->categoryCode(), 3);
  const DroskSmartPtr<ImaTransform> made = entry->create();
  auto *sink = dynamic_cast<ImaMemorySinkOperation *>(made.get());
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(sink->getBuffer().isNull());
}

TEST(imaRenderToBuffer, WithoutBufferTheWholeOutputComesBackInItsOrganisation) {
  const DroskSmartPtr<ImaBufferSource> source = rampSource(333, 222, 3, 128, 64);
  for (const std::uint8_t threaded : {0, 1}) {
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, asTransform(source), DroskSmartPtr<ImaRectBuffer>(), threaded, 4, 0,
                      DroskSmartPtr<ImaRenderContext>());
    ASSERT_FALSE(result.isNull());
    std::int32_t w = 0, h = 0, bands = 0;
    ImaDataType type;
    result->getGeometry(w, h, bands, type);
    EXPECT_EQ(std::vector<int>({w, h, bands}), std::vector<int>({333, 222, 3}));
    EXPECT_EQ(type, ImaDataType(ImaDataType::UnsignedChar));
    EXPECT_EQ(rampMismatches(*result, 0), 0) << int(threaded);
  }
}

TEST(imaRenderToBuffer, AGivenBufferGetsItsRectangle) {
  const DroskSmartPtr<ImaBufferSource> source = rampSource(100, 100, 1, 32, 32);
  DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(ImaRect(20, 30, 40, 10), 1, PixelInterleaved,
                                                        ImaDataType(ImaDataType::UnsignedChar)));
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, asTransform(source), buffer, 0, 0, 0, newContext());
  EXPECT_EQ(result.get(), buffer.get());
  EXPECT_EQ(buffer->getRect().x, 20);
  EXPECT_EQ(rampMismatches(*buffer, 0), 0);
}

TEST(imaRenderToBuffer, RefusesWhatHasNoFixedImageOutput) {
  DroskSmartPtr<ImaRectBuffer> result;
  const DroskSmartPtr<ImaTransform> noOperation(new transform_test_kit::Probe());
  const DroskSmartPtr<ImaTransform> sinkOnly(new ImaMemorySinkOperation(DroskSmartPtr<ImaRectBuffer>()));
  for (const DroskSmartPtr<ImaTransform> &t : {noOperation, sinkOnly})
    expectImaError([&] { imaRenderToBuffer(result, t, DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, newContext()); }, 153,
                   "Transform argument to imaRenderToBuffer does not have a primary image output");
  const auto anySize = operation_test_kit::describedSource(operation_test_kit::inchSpace({{0, 0}}));
  expectImaError(
      [&] {
        imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(anySize.get()), DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0,
                          newContext());
      },
      153, "You must select a resolution im imaRenderToBuffer since any resolution is available");
  EXPECT_TRUE(result.isNull());
}

}  // namespace ima_memory_sink_operation_test
