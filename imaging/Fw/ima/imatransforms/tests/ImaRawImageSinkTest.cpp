// The raw sink: strips written at their place, buffered and unbuffered, in
// the input's or a forced interleaving, and its failures.
#include <gtest/gtest.h>

#include <vector>

#include "ImaRawImageSink.h"
#include "ImaTransformFactoryEntry.h"
#include "SinkTestKit.h"
#include "TransformTestKit.h"
#include "getAttributeValue.h"

namespace ima_raw_image_sink_test {

using operation_test_kit::rampAt;
using sink_test_kit::expectFailure;
using sink_test_kit::fileBytes;
using sink_test_kit::newContext;
using sink_test_kit::rampSource;
using sink_test_kit::TempFile;

// The ramp of width x height x bands in a layout, as a raw file holds it.
std::vector<std::uint8_t> rampFile(std::int32_t width, std::int32_t height, std::int32_t bands, ImaLayout layout) {
  // The organisation supplies the byte position of every sample, so the one loop serves all three
  // layouts. For 1000 x 600 x 3 samples of one byte each, the vector holds 1,800,000 bytes.
  const ImaSimpleDataOrg org(width, height, ImaDataType(ImaDataType::UnsignedChar), bands, layout);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(org.byteSize()));
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < bands; ++b)
        bytes[static_cast<std::size_t>(org.offsetOf(x, y, b))] = rampAt(x, y, b, 0);
  return bytes;
}

// Callers pass a temporary source, so the pointer given to the sink has to keep the source alive
// after the calling statement ends.
DroskSmartPtr<ImaRawImageSink> rawSink(const DroskSmartPtr<ImaBufferSource> &source, const std::u16string &name) {
  return DroskSmartPtr<ImaRawImageSink>(new ImaRawImageSink(DroskSmartPtr<ImaTransform>(source.get()), name));
}

// The size and the content are both checked because unbuffered writing usually works in whole disk
// blocks. 1,800,000 is not a multiple of 512, so a file left padded to a block boundary would fail
// the size check.
TEST(ImaRawImageSink, WritesTheInputInStripsBufferedOrNot) {
  struct Case {
    bool unbuffered;
    bool threaded;
  };
  for (const Case &c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    TempFile file("raw_sink_strips.raw");
    const DroskSmartPtr<ImaRawImageSink> sink = rawSink(rampSource(1000, 600, 3, 256, 256), file.wide());
    findSimpleAttribute<bool>(sink.get(), "useUnbufferedIO")->setValue(c.unbuffered);
    // With several threads the strips may finish in any order, and the file must still come out
    // byte for byte the same.
    if (c.threaded) sink->setMultiThreaded(true, 3, 0);
    ImaSmartRenderedItemVector items;
    sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
    EXPECT_EQ(sink->tileOrg->height, 256) << c.unbuffered;
    const std::vector<std::uint8_t> written = fileBytes(file.path);
    EXPECT_EQ(written.size(), 1800000u);
    // The vectors are compared inside EXPECT_TRUE, so a failure prints the two flags of the case
    // and not the pixel bytes.
    EXPECT_TRUE(written == rampFile(1000, 600, 3, PixelInterleaved)) << c.unbuffered << c.threaded;
  }
}

TEST(ImaRawImageSink, CutsTheRegionIntoFullWidthStrips) {
  TempFile file("raw_sink_items.raw");
  const DroskSmartPtr<ImaRawImageSink> sink = rawSink(rampSource(1000, 600, 3, 256, 256), file.wide());
  ImaRegionVector regions;
  // The items are prepared without rendering, which lets the cut be checked apart from the
  // writing. The region passed in is the whole 1000 x 600 image.
  sink->prepareItems(DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(
                         sink->connectedImageOutput()->getMaxResRegion())),
                     regions);
  std::vector<std::int32_t> heights;
  for (const auto &r : regions) {
    // The source is tiled 256 pixels wide, yet each strip must span the full line.
    EXPECT_EQ(r->getPixelRect().width, 1000);
    heights.push_back(r->getPixelRect().height);
  }
  // 600 lines are cut at 256 and 512, which leaves 600 - 512 = 88 for the last strip.
  EXPECT_EQ(heights, (std::vector<std::int32_t>{256, 256, 88}));
  // The strips need no fixed order, since each one has its own place in the file.
  EXPECT_FALSE(sink->orderedItems);
}

// In the band interleaved case a strip is not one contiguous run in the file. Each plane takes
// 1000 * 600 = 600,000 bytes, so the second strip of band 1 starts at 600,000 + 256 * 1000 =
// 856,000, and its other two bands lie in the other planes.
TEST(ImaRawImageSink, AForcedInterleavingWritesThatLayout) {
  for (const ImaLayout layout : {BandInterleaved, LineInterleaved, PixelInterleaved}) {
    for (const bool unbuffered : {false, true}) {
      TempFile file("raw_sink_planes.raw");
      const DroskSmartPtr<ImaRawImageSink> sink = rawSink(rampSource(1000, 600, 3, 256, 256), file.wide());
      findSimpleAttribute<bool>(sink.get(), "overrideInterleaving")->setValue(true);
      findSimpleAttribute<ImaLayout>(sink.get(), "interleaving")->setValue(layout);
      findSimpleAttribute<bool>(sink.get(), "useUnbufferedIO")->setValue(unbuffered);
      sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
      EXPECT_TRUE(fileBytes(file.path) == rampFile(1000, 600, 3, layout)) << layout << unbuffered;
    }
  }
}

// One sink is reused throughout, so nothing it derived from the first input may survive the change
// of input.
TEST(ImaRawImageSink, ASecondRenderAfterTheInputChangedDescribesTheNewInput) {
  TempFile file("raw_sink_twice.raw");
  const DroskSmartPtr<ImaRawImageSink> sink = rawSink(rampSource(100, 50, 3, 128, 128), file.wide());
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  EXPECT_TRUE(fileBytes(file.path) == rampFile(100, 50, 3, PixelInterleaved)) << "the same file twice";
  const DroskSmartPtr<ImaBufferSource> smaller = rampSource(60, 40, 1, 128, 128);
  sink->setPrimaryInput(DroskSmartPtr<ImaTransform>(smaller.get()), 0);
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  // The new image takes 60 * 40 = 2,400 bytes where the old one took 100 * 50 * 3 = 15,000. Bytes
  // left over from the longer file would make the vectors differ in length.
  EXPECT_TRUE(fileBytes(file.path) == rampFile(60, 40, 1, PixelInterleaved));
}

TEST(ImaRawImageSink, FailsWithoutNameOrFolder) {
  const DroskSmartPtr<ImaRawImageSink> unnamed = rawSink(rampSource(10, 10, 1, 128, 128), std::u16string());
  // Building the sink without a name succeeds, and the error is raised only when it renders.
  expectFailure([&] { unnamed->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 600,
                "No filename given in ImaRawImageSink");
  // Both ways of opening the file must report the same code and the same text, with the path in
  // it.
  for (const bool unbuffered : {false, true}) {
    const std::string name = testing::TempDir() + "no_such_folder/out.raw";
    const DroskSmartPtr<ImaRawImageSink> sink =
        rawSink(rampSource(10, 10, 1, 128, 128), drosk_platform::wideFromNarrow(name));
    findSimpleAttribute<bool>(sink.get(), "useUnbufferedIO")->setValue(unbuffered);
    expectFailure([&] { sink->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 130,
                  "ImaRawImageSink could not open output file: " + name);
  }
}

TEST(ImaRawImageSink, IsRegisteredAsRawImageSink) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("RawImageSink");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaRawImageSink");
  EXPECT_EQ(entry->roleCode(), 1);
  // The registry creates the sink with neither input nor name, so a caller has to supply both
  // before rendering.
  const DroskSmartPtr<ImaTransform> made = entry->create();
  auto *sink = dynamic_cast<ImaRawImageSink *>(made.get());
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(sink->getWideName().empty());
  EXPECT_FALSE(sink->useUnbufferedIO());
}

}  // namespace ima_raw_image_sink_test
