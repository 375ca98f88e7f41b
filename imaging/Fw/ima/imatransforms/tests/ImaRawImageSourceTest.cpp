// The raw source: files described by the caller read back pixel for pixel,
// numbers converted from the file's format, its statuses, its graph text,
// and broken files.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "ImaColorSpaceFamily.h"
#include "ImaRawImageSink.h"
#include "ImaRawImageSource.h"
#include "ImaTransformFactoryEntry.h"
#include "SinkTestKit.h"
#include "getAttributeValue.h"
#include "imaRenderToBuffer.h"

namespace ima_raw_image_source_test {

using sink_test_kit::fileBytes;
using sink_test_kit::newContext;
using sink_test_kit::rampSource;
using sink_test_kit::TempFile;
using sink_test_kit::writeFile;

DroskSmartPtr<ImaRawImageSource> rawSource(const TempFile &file) {
  return DroskSmartPtr<ImaRawImageSource>(new ImaRawImageSource(file.wide(), true));
}

// The rendered buffer comes back through the first argument and may be null if nothing was
// produced, so a caller that can't rule that out should test it before use.
DroskSmartPtr<ImaRectBuffer> renderAll(const DroskSmartPtr<ImaRawImageSource> &source) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(source.get()), DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0,
                    newContext());
  return result;
}

// The code is returned through the reference, so callers must call this before they look at the
// code.
std::string statusText(ImaTransform &transform, std::uint32_t &code) {
  DroskError status;
  transform.getStatusError(status);
  code = status.getCode();
  const std::string message = status.getMessage();
  // This drops the first line of the message. If there is no line break, find returns npos, adding
  // 1 wraps it to 0, and the whole message is kept.
  return message.substr(message.find('\n') + 1);
}

// The sink and the source check each other here: the sink writes a known ramp in a forced layout,
// and the source must get the same ramp back from the bytes and the caller's description alone.
TEST(ImaRawImageSource, ReadsWhatTheRawSinkWroteInEveryLayoutAfterAHeader) {
  struct Case {
    std::uint32_t organization;
    ImaLayout layout;
  };
  // Each case pairs the organization number that setFile takes with the layout it must stand for.
  // A wrong pairing would scramble the samples, and the mismatch count would show it.
  for (const Case &c : {Case{0, PixelInterleaved}, Case{1, BandInterleaved}, Case{2, LineInterleaved}}) {
    TempFile file("raw_round_trip.raw");
    const DroskSmartPtr<ImaRawImageSink> sink(new ImaRawImageSink(
        DroskSmartPtr<ImaTransform>(rampSource(300, 200, 3, 128, 128).get()), file.wide()));
    findSimpleAttribute<bool>(sink.get(), "overrideInterleaving")->setValue(true);
    findSimpleAttribute<ImaLayout>(sink.get(), "interleaving")->setValue(c.layout);
    sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
    // A 100-byte header in front of the pixels.
    std::vector<std::uint8_t> bytes(100, 0xAB);
    // The sink writes no header, so its 300 * 200 * 3 = 180,000 bytes are read back and the file
    // is rewritten with the header in front, 180,100 bytes in all.
    const std::vector<std::uint8_t> pixels = fileBytes(file.path);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    writeFile(file.path, bytes);
    const DroskSmartPtr<ImaRawImageSource> source = rawSource(file);
    // The offset of 100 must match the header length, or every sample would be read from the wrong
    // place. The colour space is left null on purpose, so that the source has to choose one.
    source->setFile(c.organization, 300, 200, 3, ConstDroskSmartPtr<ImaColorSpace>(),
                    ImaDataType(ImaDataType::UnsignedChar), 100, ImaHardwareDesc::intel());
    const DroskSmartPtr<ImaRectBuffer> result = renderAll(source);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(operation_test_kit::rampMismatches(*result, 0), 0) << c.layout;
    // With no colour space given, three channels of unsigned char must be taken as RGB.
    EXPECT_EQ(source->getPrimaryImageOutput()->getColorSpace()->getName(), "RGB");
  }
}

TEST(ImaRawImageSource, SwapsBigEndianSamplesAndLeavesLittleEndianOnes) {
  TempFile file("raw_16bit.raw");
  writeFile(file.path, {0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0});
  // The same six bytes are read under both byte orders, with a fresh source for each description.
  for (const ImaHardwareDesc &desc : {ImaHardwareDesc::sparc(), ImaHardwareDesc::intel()}) {
    const DroskSmartPtr<ImaRawImageSource> source = rawSource(file);
    source->setFile(0, 3, 1, 1, ConstDroskSmartPtr<ImaColorSpace>(), ImaDataType(ImaDataType::UnsignedShort), 0,
                    desc);
    const DroskSmartPtr<ImaRectBuffer> result = renderAll(source);
    const auto *samples = reinterpret_cast<const std::uint16_t *>(result->data());
    // The expected values are numbers and not byte patterns. The bytes 01 02 give 0x0102 when the
    // file is big endian and 0x0201 when it is little endian.
    const std::vector<std::uint16_t> expected =
        desc.littleEndian != 0 ? std::vector<std::uint16_t>{0x0201, 0x0403, 0xB0A0}
                               : std::vector<std::uint16_t>{0x0102, 0x0304, 0xA0B0};
    // The image is a single line of three samples, so they can be read straight from the start of
    // the buffer without regard to a line stride.
    EXPECT_EQ(std::vector<std::uint16_t>(samples, samples + 3), expected) << desc;
  }
}

TEST(ImaRawImageSource, AFileUrlPrefixIsDropped) {
  TempFile file("raw_file_url.raw");
  writeFile(file.path, {7, 8, 9, 10});
  // The name is the real path with "file:" in front. The pixels can only be read if the prefix is
  // removed before the file is opened.
  const DroskSmartPtr<ImaRawImageSource> source(
      new ImaRawImageSource(drosk_platform::wideFromNarrow("file:" + file.path), true));
  source->setFile(0, 2, 2, 1, ConstDroskSmartPtr<ImaColorSpace>(), ImaDataType(ImaDataType::UnsignedChar), 0,
                  ImaHardwareDesc::native());
  const DroskSmartPtr<ImaRectBuffer> result = renderAll(source);
  // Reading four bytes in a row assumes that the two lines of the buffer follow each other without
  // a gap.
  EXPECT_EQ(std::vector<std::uint8_t>(result->data(), result->data() + 4), (std::vector<std::uint8_t>{7, 8, 9, 10}));
}

// The status moves through three stages: no name, then a name without a description, then good.
// Each complaint must give way to the next as the caller fills in what is missing.
TEST(ImaRawImageSource, TheRegistrysSourceAsksForANameThenADescription) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("RawImageSource");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->roleCode(), 0);
  const DroskSmartPtr<ImaTransform> made = entry->create();
  // A cast to a reference throws std::bad_cast if the registry made another type, so no null check
  // is needed. The reference is valid only while made holds the object.
  auto &source = dynamic_cast<ImaRawImageSource &>(*made);
  std::uint32_t code = 0;
  ASSERT_FALSE(source.isStatusGood());
  EXPECT_EQ(statusText(source, code), "No filename on ImaRawImageSource");
  EXPECT_EQ(code, 130u);
  TempFile file("raw_registry.raw");
  // The file is written before its name is set, so the next complaint can only concern the
  // description and not a file that can't be found.
  writeFile(file.path, {1, 2, 3, 4});
  source.setWideName(file.wide());
  ASSERT_FALSE(source.isStatusGood());
  EXPECT_EQ(statusText(source, code), "No file attributes defined for ImaRawImageSource");
  source.setFile(0, 2, 2, 1, ConstDroskSmartPtr<ImaColorSpace>(), ImaDataType(ImaDataType::UnsignedChar), 0,
                 ImaHardwareDesc::native());
  EXPECT_TRUE(source.isStatusGood());
}

// A rejected description is reported twice: setFile throws, and the source then keeps the same
// error as its status for callers that ask later.
TEST(ImaRawImageSource, BadDescriptionsThrowAndStayTheStatus) {
  struct Case {
    std::uint32_t organization, width, height, channels;
    std::uint32_t code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {3, 10, 10, 1, 414, "unrecognized data org in ImaRawImageSource::setFile"},
      {0, 10, 0, 1, 13, "Illegal width, height, or num_channels value"},
      {0, 0, 10, 1, 13, "Illegal width, height, or num_channels value"},
      {0, 10, 10, 0, 13, "Illegal width, height, or num_channels value"},
  };
  TempFile file("raw_bad_description.raw");
  writeFile(file.path, {0});
  for (const Case &c : cases) {
    const DroskSmartPtr<ImaRawImageSource> source = rawSource(file);
    try {
      source->setFile(c.organization, c.width, c.height, c.channels, ConstDroskSmartPtr<ImaColorSpace>(),
                      ImaDataType(ImaDataType::UnsignedChar), 0, ImaHardwareDesc::native());
      // Reached only if setFile accepted the bad description. The text of the case tells which
      // one.
      ADD_FAILURE() << c.text;
    } catch (const DroskError &error) {
      // Only the code is taken from the exception. The text is compared below through the status,
      // where statusText removes the first line of the message.
      EXPECT_EQ(error.getCode(), c.code);
    }
    std::uint32_t code = 0;
    ASSERT_FALSE(source->isStatusGood());
    EXPECT_EQ(statusText(*source, code), c.text);
    EXPECT_EQ(code, c.code);
  }
  // Sizes whose bytes do not fit the organisation's arithmetic: a clear
  // error, never a wrapped buffer size.
  const DroskSmartPtr<ImaRawImageSource> huge = rawSource(file);
  // 70000 * 70000 * 3 is 14,700,000,000 bytes. Cut to 32 bits that would become 1,815,098,112,
  // which looks like a usable size, so the overflow has to be caught before a buffer is sized from
  // it.
  EXPECT_THROW(huge->setFile(0, 70000, 70000, 3, ConstDroskSmartPtr<ImaColorSpace>(),
                             ImaDataType(ImaDataType::UnsignedChar), 0, ImaHardwareDesc::native()),
               DroskError);
  EXPECT_FALSE(huge->isStatusGood());
}

TEST(ImaRawImageSource, MissingOrShortFilesGiveClearErrors) {
  TempFile missing("raw_missing.raw");
  const DroskSmartPtr<ImaRawImageSource> absent = rawSource(missing);
  // Describing a file that does not exist is no error in itself. The failure shows up when the
  // status is asked for.
  absent->setFile(0, 4, 4, 1, ConstDroskSmartPtr<ImaColorSpace>(), ImaDataType(ImaDataType::UnsignedChar), 0,
                  ImaHardwareDesc::native());
  std::uint32_t code = 0;
  ASSERT_FALSE(absent->isStatusGood());
  // rfind with position 0 tests only whether the text starts this way, because the system error
  // code that follows depends on the platform.
  EXPECT_EQ(statusText(*absent, code).rfind("Could not open file: \"" + missing.path + "\"System error code = ", 0), 0u);
  EXPECT_EQ(code, 130u);
  // Seeded truncations of a valid 40 x 30 file: each either reads whole or
  // fails with the read error, never anything else.
  TempFile file("raw_truncated.raw");
  std::vector<std::uint8_t> whole(40 * 30);
  for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<std::uint8_t>(i);
  // The fixed seed gives the same lengths on every run, so a failing round can be repeated.
  std::mt19937 random(20261217);
  for (int round = 0; round < 12; ++round) {
    // Round 0 forces the empty file. In the other rounds the remainder is at most 1,199 of the
    // 1,200 bytes, so at least one byte is missing each time and every render must fail.
    const std::size_t keep = round == 0 ? 0 : random() % whole.size();
    writeFile(file.path, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(keep)));
    const DroskSmartPtr<ImaRawImageSource> source = rawSource(file);
    source->setFile(0, 40, 30, 1, ConstDroskSmartPtr<ImaColorSpace>(), ImaDataType(ImaDataType::UnsignedChar), 0,
                    ImaHardwareDesc::native());
    // The message names all 30 lines however many the file still holds, since the image is read as
    // one piece.
    sink_test_kit::expectFailure([&] { renderAll(source); }, 130, "Raw Source: Unable to read image, lines: 0 -> 29");
  }
}

TEST(ImaRawImageSource, SavesAndRestoresItsDescription) {
  TempFile file("raw_text.raw");
  writeFile(file.path, std::vector<std::uint8_t>(64, 1));
  const DroskSmartPtr<ImaRawImageSource> source = rawSource(file);
  source->setLabel("raw");
  ImaSaveTransformVector list;
  // Saving before setFile must leave out the description keys altogether, so that no half-filled
  // description reaches the text.
  std::ostringstream bare;
  source->saveAttributes(list, bare, 0);
  EXPECT_EQ(bare.str().find("raw_img_"), std::string::npos) << "no description, no keys";
  // 4 * 4 pixels with 2 bands of 2 bytes take 64 bytes, exactly what the file holds. That matters
  // for the status check on the restored source.
  source->setFile(1, 4, 4, 2, ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(2, 0, 65535)),
                  ImaDataType(ImaDataType::UnsignedShort), 0, ImaHardwareDesc::sparc());
  std::ostringstream text;
  source->saveAttributes(list, text, 0);
  const std::string saved = text.str();
  EXPECT_NE(saved.find("\traw_img_width = 4 ;\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\traw_img_organization = BAND_INTERLEAVED ;\n"), std::string::npos);
  EXPECT_NE(saved.find("\traw_img_hardware_desc = sparcHWD ;\n"), std::string::npos);
  // The label must be the very first line of the saved text.
  EXPECT_EQ(saved.rfind("label = \"raw\"\n", 0), 0u);

  ImaRawImageSource restored;
  // The saved text starts with the label and has no opening brace, so the test adds the one that
  // restoreAttributes is to read.
  std::istringstream in("{" + saved);
  restored.restoreAttributes(list, in);
  EXPECT_EQ(restored.label, "raw");
  EXPECT_EQ(restored.getWideName(), file.wide());
  // The fields below are read through this pointer, so the test stops here if no description was
  // restored.
  ASSERT_FALSE(restored.fileOrg.isNull());
  EXPECT_EQ(restored.fileOrg->width, 4);
  EXPECT_EQ(restored.fileOrg->numBands, 2);
  EXPECT_EQ(restored.fileOrg->elementType(), ImaDataType(ImaDataType::UnsignedShort));
  EXPECT_EQ(restored.ImaRawImage::layout, BandInterleaved);
  // Machine 3 is what the sparcHWD name must turn back into.
  EXPECT_EQ(restored.fileDesc.machine, 3);
  EXPECT_TRUE(restored.isStatusGood());

  // Seven of the eight keys: label and attributes, but no description.
  std::string seven = saved;
  // This removes the whole offset line, from its tab through its line break. The count is the
  // position after the break minus the start of the key, so the neighbouring lines stay intact.
  seven.erase(seven.find("\traw_img_offset"), seven.find('\n', seven.find("\traw_img_offset")) + 1 -
                                                   seven.find("\traw_img_offset"));
  ImaRawImageSource partial;
  std::istringstream partialIn("{" + seven);
  partial.restoreAttributes(list, partialIn);
  EXPECT_EQ(partial.label, "raw");
  // The description is restored whole or not at all: with one key missing, the other seven must
  // not produce an organisation with a made-up offset.
  EXPECT_TRUE(partial.fileOrg.isNull());
}

}  // namespace ima_raw_image_source_test
