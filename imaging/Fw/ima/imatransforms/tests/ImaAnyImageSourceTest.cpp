// File recognition and "Any Image Source": sources found by content in
// priority order, failing recognisers skipped, and the errors of names that
// lead nowhere.
#include <gtest/gtest.h>

#include <vector>

#include "ImaAnyImageSource.h"
#include "ImaBMPImageSource.h"
#include "SinkTestKit.h"
#include "getAttributeValue.h"
#include "imaRecognizeImageFile.h"
#include "imaRenderToBuffer.h"

namespace ima_any_image_source_test {

using sink_test_kit::newContext;
using sink_test_kit::TempFile;
using sink_test_kit::writeFile;

// A 2 x 1 24-bit bitmap: pixel 0 blue-green-red (1, 2, 3), pixel 1 (4, 5, 6).
std::vector<std::uint8_t> tinyBitmap() {
  // 14 bytes of file header and 40 of information header come first, then one row. The row is 2
  // pixels x 3 bytes = 6, padded to 8 because bitmap rows end on a 4-byte boundary.
  std::vector<std::uint8_t> b(54 + 8, 0);
  b[0] = 'B';
  b[1] = 'M';
  // The header fields are little-endian and each value here is below 256, so writing the low byte
  // into the zeroed vector sets the whole field: pixel data at 54, header size 40, width 2, height
  // 1, one plane, 24 bits.
  b[10] = 54;
  b[14] = 40;
  b[18] = 2;
  b[22] = 1;
  b[26] = 1;
  b[28] = 24;
  const std::uint8_t row[] = {1, 2, 3, 4, 5, 6, 0, 0};
  std::copy(row, row + 8, b.begin() + 54);
  return b;
}

// Gives an empty string for a good status, otherwise the code, a space and the message without its
// first line. A message with no line break is kept whole, since npos + 1 wraps to 0.
std::string statusText(ImaTransform &transform) {
  if (transform.isStatusGood()) return std::string();
  DroskError status;
  transform.getStatusError(status);
  const std::string message = status.getMessage();
  return std::to_string(status.getCode()) + " " + message.substr(message.find('\n') + 1);
}

// Counts calls so that the test can tell a recogniser that was asked and failed from one that was
// passed over.
int thrown = 0;
ImaImageFileSource *throwingRecognizer(const std::u16string &, drosk_platform::File *, bool) {
  ++thrown;
  throw ImaError(77, "cannot tell", "test", 1);
}
int asked = 0;
// Returns null, the answer for "not my kind of file", so the search goes on to the next
// recogniser.
ImaImageFileSource *decliningRecognizer(const std::u16string &, drosk_platform::File *, bool) {
  ++asked;
  return nullptr;
}

TEST(imaRecognizeImageFile, FindsABitmapByContentPastFailingRecognisers) {
  TempFile file("recognised_bitmap.jpg");
  writeFile(file.path, tinyBitmap());
  // The counters are globals, so they are reset here to keep the exact counts below right when the
  // test is repeated in one process.
  thrown = asked = 0;
  {
    // Asked before the bitmap recogniser (priority 0); the lower one never.
    const ImaFileSourceRegistration first(throwingRecognizer, 100);
    // With priority -5 this one comes after the bitmap recogniser: `asked` stays 0 while the
    // bitmap is found and becomes 1 for the text file, which the bitmap recogniser declines.
    const ImaFileSourceRegistration second(decliningRecognizer, -5);
    const DroskSmartPtr<ImaImageFileSource> found = imaRecognizeImageFile(file.wide(), false);
    ASSERT_NE(dynamic_cast<ImaBMPImageSource *>(found.get()), nullptr);
    // The `false` passed to the search must arrive at the source it creates.
    EXPECT_FALSE(found->keepOpen());
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(asked, 0);
    // Something no recogniser takes reaches the last one and gives null.
    TempFile text("recognised_text.bmp");
    // The name ends in .bmp but the content is plain text, the reverse of the bitmap named .jpg
    // above; neither name may decide the result.
    writeFile(text.path, {'h', 'e', 'l', 'l', 'o'});
    EXPECT_TRUE(imaRecognizeImageFile(text.wide(), true).isNull());
    EXPECT_EQ(asked, 1);
  }
  EXPECT_TRUE(imaRecognizeImageFile(std::u16string(), true).isNull());
  EXPECT_TRUE(imaRecognizeImageFile(u"http://example.invalid/a.bmp", true).isNull()) << "no network files";
}

TEST(ImaAnyImageSource, ShowsTheRecognisedSourcesImage) {
  TempFile file("any_source.jpg");
  writeFile(file.path, tinyBitmap());
  const DroskSmartPtr<ImaAnyImageSource> any(new ImaAnyImageSource(file.wide(), true));
  ASSERT_TRUE(any->isStatusGood()) << statusText(*any);
  const DroskSmartPtr<ImaImageFileSource> member = any->getFileSource();
  ASSERT_NE(dynamic_cast<ImaBMPImageSource *>(member.get()), nullptr);
  DroskSmartPtr<ImaRectBuffer> result;
  // A null buffer is passed as the target, and the rendered one comes back through `result`.
  imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(any.get()), DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0,
                    newContext());
  ASSERT_FALSE(result.isNull());
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*result->getDataOrg());
  std::vector<int> samples;
  // Samples are fetched through offsetOf, so the test does not depend on how the buffer is laid
  // out. The file stores blue, green, red and the image has red first, so 1, 2, 3 is expected back
  // as 3, 2, 1.
  for (std::int32_t x = 0; x < 2; ++x)
    for (std::int32_t b = 0; b < 3; ++b) samples.push_back(result->data()[org.offsetOf(x, 0, b)]);
  EXPECT_EQ(samples, (std::vector<int>{3, 2, 1, 6, 5, 4}));
}

TEST(ImaAnyImageSource, NamesThatLeadNowhere) {
  // Nothing is written under this name, so opening it has to fail.
  TempFile missing("any_missing.bmp");
  struct Case {
    std::u16string name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {std::u16string(), "153 No file name given"},
      {missing.wide(), "153 Failed to open the given file: " + missing.path},
      {u"http://example.invalid/a.bmp", "153 Failed to open the given file: http://example.invalid/a.bmp"},
  };
  // The three names fail before a member source exists, which is why both the null file source and
  // the zero member count are checked.
  for (const Case &c : cases) {
    const DroskSmartPtr<ImaAnyImageSource> any(new ImaAnyImageSource(c.name, true));
    EXPECT_EQ(statusText(*any), c.text);
    EXPECT_TRUE(any->getFileSource().isNull());
    EXPECT_EQ(any->memberCount(), 0u);
  }
  // A bitmap the source cannot read passes the member's status on.
  TempFile broken("any_broken.bmp");
  std::vector<std::uint8_t> bytes = tinyBitmap();
  // Byte 28 is the bit count. The "BM" signature stays intact, so the file still looks like a
  // bitmap and the complaint comes from the bitmap source.
  bytes[28] = 16;
  writeFile(broken.path, bytes);
  const DroskSmartPtr<ImaAnyImageSource> any(new ImaAnyImageSource(broken.wide(), true));
  EXPECT_NE(statusText(*any).find("Only 8 and 24 bit bmp images are supported"), std::string::npos);
  EXPECT_TRUE(any->getFileSource().isNull());
}

}  // namespace ima_any_image_source_test
