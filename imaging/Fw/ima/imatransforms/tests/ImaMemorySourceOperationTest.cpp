// The memory source: caller memory wrapped without a copy, the colour space
// it reports, and its failure without a buffer.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "Ima2DImage.h"
#include "ImaColorSpaceFamily.h"
#include "ImaImageOutputCP.h"
#include "ImaMemorySinkOperation.h"
#include "ImaMemorySourceOperation.h"
#include "ImaTransformFactoryEntry.h"
#include "SinkTestKit.h"
#include "imaDebugFlags.h"
#include "imaRenderToBuffer.h"

namespace ima_memory_source_operation_test {

using sink_test_kit::newContext;

DroskSmartPtr<ImaMemorySourceOperation> sourceOver(std::vector<std::uint8_t> &memory, std::int32_t type,
                                                   std::int32_t width, std::int32_t height, std::int32_t bands,
                                                   ImaLayout layout) {
  return DroskSmartPtr<ImaMemorySourceOperation>(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(type), width, height, bands, layout, ConstDroskSmartPtr<ImaColorSpace>(), false));
}

TEST(ImaMemorySourceOperation, WithoutColorSpaceTheOutputSpansTheTypesRange) {
  struct Case {
    std::int32_t type;
    double minimum, maximum;
  };
  const std::vector<Case> cases = {
      {ImaDataType::UnsignedChar, 0, 255},
      {ImaDataType::Char, -128, 127},
      {ImaDataType::UnsignedShort, 0, 65535},
      {ImaDataType::Short, -32768, 32767},
      {ImaDataType::UnsignedLong, 0, 4294967295.0},
      {ImaDataType::Long, -2147483648.0, 2147483647.0},
      {ImaDataType::Float, -3.4028234663852886e38, 3.4028234663852886e38},
      {ImaDataType::Double, -1.7976931348623157e308, 1.7976931348623157e308},
  };
  for (const Case &c : cases) {
    std::vector<std::uint8_t> memory(2 * 2 * 3 * 8);
    const DroskSmartPtr<ImaMemorySourceOperation> source = sourceOver(memory, c.type, 2, 2, 3, BandInterleaved);
    ImaImageOutputCP *out = source->getPrimaryImageOutput();
    const ConstDroskSmartPtr<ImaColorSpace> colors = out->getColorSpace();
    ASSERT_FALSE(colors.isNull()) << c.type;
    EXPECT_NE(dynamic_cast<const ImaGenericColorSpace *>(colors.get()), nullptr);
    EXPECT_EQ(colors->getNumBands(), 3);
    EXPECT_EQ(colors->minValue, c.minimum) << c.type;
    EXPECT_EQ(colors->maxValue, c.maximum) << c.type;
    std::int32_t w = 0, h = 0;
    out->getMaxAvailableResolution(w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_TRUE(out->getCoordSpace()->hasSelectedResolution());
  }
}

TEST(ImaMemorySourceOperation, TheRegistrysSourceHasNoBuffer) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("MemSource");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaMemorySourceOperation");
  EXPECT_EQ(entry->roleCode(), 0);
  EXPECT_EQ(entry->categoryCode(), 14);
  const DroskSmartPtr<ImaTransform> made = entry->create();
  made->setLabel("M");
  ASSERT_FALSE(made->isStatusGood());
  DroskError status;
  made->getStatusError(status);
  EXPECT_EQ(status.getCode(), 600u);
  const std::string message = status.getMessage();
  EXPECT_NE(message.find("The external buffer of transform M(ImaMemorySourceOperation) is null"), std::string::npos);
}

TEST(ImaMemorySourceOperation, AChangedColorSpaceIsTakenAtTheNextSetUp) {
  std::vector<std::uint8_t> memory(4 * 4 * 3);
  const DroskSmartPtr<ImaMemorySourceOperation> source = sourceOver(memory, ImaDataType::UnsignedChar, 4, 4, 3,
                                                                    PixelInterleaved);
  ASSERT_TRUE(source->isStatusGood());
  EXPECT_TRUE(source->isSetUp());
  ImaColorSpaceAttribute *attribute = findColorSpaceAttribute("colorSpace", source.get());
  ASSERT_NE(attribute, nullptr);
  attribute->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaSRGBColorSpace(0, 255)));
  EXPECT_FALSE(source->isSetUp()) << "the change marks the source changed";
  EXPECT_EQ(source->getPrimaryImageOutput()->getColorSpace()->getName(), "SRGB");
  std::ostringstream text;
  attribute->writeValue(text);
  EXPECT_EQ(text.str().rfind("ImaSRGBColorSpace[", 0), 0u) << text.str();
  attribute->setValue(ConstDroskSmartPtr<ImaColorSpace>());
  std::ostringstream none;
  attribute->writeValue(none);
  EXPECT_EQ(none.str(), "NULL");
  const DroskSmartPtr<ImaTransform> copy = source->clone();
  EXPECT_NE(findColorSpaceAttribute("colorSpace", copy.get()), attribute);
  EXPECT_NE(findColorSpaceAttribute("colorSpace", copy.get()), nullptr);
}

TEST(ImaMemorySourceOperation, TheOnlyTileIsTheCallersMemory) {
  std::vector<std::uint8_t> memory(40 * 30 * 2);
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>(i * 7);
  const DroskSmartPtr<ImaMemorySourceOperation> source =
      sourceOver(memory, ImaDataType::UnsignedShort, 40, 30, 1, PixelInterleaved);
  // Changed after wrapping, before any tile is computed: the graph sees it.
  memory[0] = 99;
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(source.get()), DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0,
                    newContext());
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(std::vector<std::uint8_t>(result->data(), result->data() + memory.size()), memory);
  Ima2DImage *image = source->getPrimaryImageOutput()->get2DImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->columns() * image->rows(), 1);
  const DroskSmartPtr<ImaTile> tile = image->getTile(0, 0);
  ASSERT_FALSE(tile.isNull());
  EXPECT_EQ(tile->data(), memory.data()) << "shared, not copied";
}

TEST(ImaMemorySourceOperation, DebugOutputSaysWhetherATileSharedOrCopied) {
  std::vector<std::uint8_t> memory(6 * 4 * 2);
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>(i);
  const DroskSmartPtr<ImaMemorySourceOperation> source =
      sourceOver(memory, ImaDataType::UnsignedChar, 6, 4, 2, PixelInterleaved);
  ASSERT_TRUE(source->isStatusGood());
  struct Case {
    ImaLayout layout;
    ImaRect rect;
    std::uint32_t flags;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {PixelInterleaved, ImaRect(0, 0, 6, 4), 1, "Successfully shared without copying\n"},
      {BandInterleaved, ImaRect(0, 0, 6, 4), 1, "Successfully copied [0,0,6,4]\n"},
      {PixelInterleaved, ImaRect(4, 2, 5, 5), 1, "Successfully copied [4,2,2,2]\n"},
      {BandInterleaved, ImaRect(0, 0, 6, 4), 0, ""},
  };
  for (const Case &c : cases) {
    const DroskSmartPtr<ImaRectBuffer> target(
        new ImaRectBuffer(c.rect, 2, c.layout, ImaDataType(ImaDataType::UnsignedChar)));
    target->allocate();
    setImaDebugFlags(c.flags);
    testing::internal::CaptureStdout();
    source->genRect(target, DroskSmartPtr<ImaImageRequestDesc>());
    const std::string printed = testing::internal::GetCapturedStdout();
    setImaDebugFlags(0);
    EXPECT_EQ(printed, c.printed) << c.rect;
    // Whichever way, the samples are the caller's.
    const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*target->getDataOrg());
    EXPECT_EQ(target->data()[org.offsetOf(1, 1, 1)], memory[((c.rect.y + 1) * 6 + c.rect.x + 1) * 2 + 1]) << c.rect;
  }
}

}  // namespace ima_memory_source_operation_test
