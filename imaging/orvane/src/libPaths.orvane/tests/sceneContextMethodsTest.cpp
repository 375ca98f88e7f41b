// What the slide, archive and digital-camera paths read of a scene's
// context (flash switch, IX block, scene-balance choice, lighting), the
// flash state made of it, and the digital-camera image check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "OrvAuthoredSceneFixture.h"
#include "OrvSamplePicture.h"
#include "archiveMethods.h"
#include "cpMethods.h"
#include "dcMethods.h"
#include "ixFlashState.h"

namespace scene_context_methods_test {

// Puts items into a scene's context and checks what three readers make of them, then checks which
// pictures dcVerifyImage accepts. The readers are given the same frame, so their results can be
// set side by side, and flashStateOf turns the values read into 1, 0 or -1. An item whose size is
// not the expected one is an error and is not converted. The image tests need no scene and build
// their pictures directly.
class SceneContextMethods : public orv_testing::OrvAuthoredSceneFixture {
 protected:
  // An IX block whose flash word is `word` (little-endian at byte 468).
  void putIxInfo(std::uint32_t word, std::uint32_t size = 1100) {
    // The filler is not zero, so a flash word read from a wrong offset would not pass for an empty
    // one.
    std::string block(size, '\x5a');
    // The lowest byte goes first: 0x200 is stored as 00 02 00 00 in bytes 468 to 471. The second
    // condition stops the loop from writing past a block that is too short.
    for (int i = 0; i < 4 && 468 + i < static_cast<int>(size); ++i)
      block[468 + i] = static_cast<char>((word >> (8 * i)) & 0xFF);
    ASSERT_TRUE(context->insert("aid", size, block.data(), true) == orvNoError);
  }
  void putByte(const std::string &key, unsigned char value) {
    ASSERT_TRUE(context->insert(key, 1, &value, true) == orvNoError);
  }
};

TEST_F(SceneContextMethods, TheFlashStateComesFromTheSwitchThenTheIxWord) {
  // The switch wins over the IX word whenever it is present, and any non-zero switch tried is read
  // as 1, so a stored 2 gives 1. Without a switch the word decides: 2 gives state 0, while 0, 3
  // and 0x200 give 1. With neither, the state is -1.
  const struct {
    const char *name;
    int flashFire;  // -1: no "flashFire"
    int ixWord;     // -1: no "aid"
    std::int16_t readFlashFire;
    std::int32_t state;
  } cases[] = {
      {"switch on, IX says no flash", 1, 2, 1, 1}, {"switch off, IX says flash", 0, 0, 0, 0},
      {"switch stored as 2", 2, -1, 1, 1},         {"nothing known", -1, -1, -1, -1},
      {"IX word 2", -1, 2, -1, 0},                 {"IX word 0", -1, 0, -1, 1},
      {"IX word 0x200", -1, 0x200, -1, 1},         {"IX word 3", -1, 3, -1, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one context and absence is itself a case, so both items are removed before
    // the wanted ones are put in.
    context->remove("flashFire");
    context->remove("aid");
    if (c.flashFire >= 0) putByte("flashFire", static_cast<unsigned char>(c.flashFire));
    if (c.ixWord >= 0) putIxInfo(static_cast<std::uint32_t>(c.ixWord));

    // A new object for each case, because a reader need not write the fields whose items are
    // absent.
    CpContext cp;
    OrvErrorPtr error;
    getCpContext(error, frame, &cp);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    EXPECT_EQ(cp.flashFire, c.readFlashFire);
    EXPECT_EQ(cp.hasIxInfo, c.ixWord >= 0);
    EXPECT_EQ(flashStateOf(cp.flashFire, cp.hasIxInfo, cp.ixInfo), c.state);

    // The archive reader fills the same type, so its result can be compared with the first one
    // field by field.
    CpContext archive;
    ArchivePath::getArchiveContext(error, frame, &archive);
    ASSERT_TRUE(error == orvNoError);
    EXPECT_EQ(archive.flashFire, cp.flashFire);
    EXPECT_EQ(archive.hasIxInfo, cp.hasIxInfo);
    EXPECT_EQ(std::memcmp(archive.ixInfo, cp.ixInfo, sizeof cp.ixInfo), 0);

    DcContext dc;
    DigitalCameraPath::getDcContext(error, frame, &dc);
    ASSERT_TRUE(error == orvNoError);
    EXPECT_EQ(flashStateOf(dc.flashFire, dc.hasIxInfo, dc.ixInfo), c.state);
  }
}

TEST_F(SceneContextMethods, WrongSizesAreRefusedWithTheContextsTexts) {
  // One byte short of the size the other tests use. The flash word still fits inside, so it is the
  // length alone that is refused.
  putIxInfo(2, 1099);
  CpContext cp;
  OrvErrorPtr error;
  getCpContext(error, frame, &cp);
  EXPECT_EQ(messageOf(error), "Function: getCpContext: Can't get IX information from scene context");
  ArchivePath::getArchiveContext(error, frame, &cp);
  EXPECT_EQ(messageOf(error), "Function: ArchivePath::getArchiveContext: Can't get IX information from scene context");
  DcContext dc;
  DigitalCameraPath::getDcContext(error, frame, &dc);
  EXPECT_EQ(messageOf(error), "Function: DigitalCameraPath::getDcContext: Can't get IX information from scene context");

  // The bad block has to go first, or its error could take the place of the one wanted next.
  context->remove("aid");
  const std::uint16_t twoBytes = 1;
  // The value 1 would be a valid switch; only its two bytes instead of one make it wrong.
  ASSERT_TRUE(context->insert("flashFire", 2, &twoBytes, true) == orvNoError);
  getCpContext(error, frame, &cp);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_TRUE(mentions(error, "does not match size of stored value (2)"));
  EXPECT_TRUE(mentions(error, "getCpContext"));
}

TEST_F(SceneContextMethods, AnEmptyContextGivesTheDigitalCameraDefaults) {
  DcContext dc;
  // A mark to show that the reader does not clear the block when there is no "aid". Callers must
  // therefore test hasIxInfo before they use ixInfo.
  dc.ixInfo[0] = 7;
  OrvErrorPtr error;
  DigitalCameraPath::getDcContext(error, frame, &dc);
  ASSERT_TRUE(error == orvNoError);
  EXPECT_EQ(dc.flashFire, -1);
  EXPECT_FALSE(dc.useSba);
  EXPECT_FALSE(dc.hasIxInfo);
  EXPECT_EQ(dc.ixInfo[0], 7);  // left as it was
  EXPECT_EQ(dc.lighting, 0);
}

TEST_F(SceneContextMethods, TheDigitalCameraContextReadsInOrderUntilAFailure) {
  putByte("flashFire", 2);
  putByte("_OrvaneUseSBA_", 1);
  putIxInfo(2);
  // The type is part of the test: lighting is read as a 16-bit value and keeps its sign.
  put("lighting", std::int16_t{-3});
  DcContext dc;
  OrvErrorPtr error;
  DigitalCameraPath::getDcContext(error, frame, &dc);
  ASSERT_TRUE(error == orvNoError);
  EXPECT_EQ(dc.flashFire, 1);
  EXPECT_TRUE(dc.useSba);
  EXPECT_TRUE(dc.hasIxInfo);
  EXPECT_EQ(dc.lighting, -3);

  // The same key now holds four bytes, which the reader refuses.
  put("lighting", std::int32_t{4});
  DcContext partly;
  DigitalCameraPath::getDcContext(error, frame, &partly);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_TRUE(mentions(error, "Scene context item named 'lighting'"));
  EXPECT_TRUE(mentions(error, "DigitalCameraPath::getDcContext"));
  // Lighting is read after the other three, so a failure there leaves them filled in and lighting
  // at its default. After an error the context may be partly written.
  EXPECT_EQ(partly.flashFire, 1);
  EXPECT_TRUE(partly.useSba);
  EXPECT_TRUE(partly.hasIxInfo);
  EXPECT_EQ(partly.lighting, 0);
}

TEST(DcVerifyImage, OnlyThreeBandTwelveBitRimOrRomImagesWithSamplesPass) {
  struct Case {
    const char *name;
    void (*change)(OrvImageData &);
    bool accepted;
  };
  // Every case starts from an accepted 4 x 3 RIM12 picture. Each refused one changes a single
  // property, so the refusal can have no other cause.
  const Case cases[] = {
      {"RIM pixel-interleaved", [](OrvImageData &) {}, true},
      {"ROM band-interleaved", [](OrvImageData &d) { d.metric = ORV_ROM12, d.layout = ORV_BAND_INTERLEAVED; }, true},
      {"line-interleaved", [](OrvImageData &d) { d.layout = ORV_LINE_INTERLEAVED; }, true},
      {"padded lines", [](OrvImageData &d) { d.lineStride = 4; }, true},
      {"PD12", [](OrvImageData &d) { d.metric = ORV_PD12; }, false},
      {"8 bits", [](OrvImageData &d) { d.bitsPerPixel = 8; }, false},
      {"one band", [](OrvImageData &d) { d.nBands = 1; }, false},
      {"8-bit packing", [](OrvImageData &d) { d.packing = ORV_SINGLE_8; }, false},
      {"no width", [](OrvImageData &d) { d.width = 0; }, false},
      {"no height", [](OrvImageData &d) { d.height = 0; }, false},
      {"negative stride", [](OrvImageData &d) { d.lineStride = -1; }, false},
      {"unknown layout", [](OrvImageData &d) { d.layout = static_cast<OrvImageLayout>(3); }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The change edits the picture in place, so each case needs one of its own.
    orv_testing::OrvSamplePicture picture(4, 3);
    picture.data.metric = ORV_RIM12;
    c.change(picture.data);
    OrvErrorPtr error;
    DigitalCameraPath::dcVerifyImage(error, &picture.data, "DC-Balance", "01.02");
    if (c.accepted) {
      EXPECT_TRUE(error == orvNoError);
      continue;
    }
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 1u);
    const std::string message = error->getMessage();
    EXPECT_NE(message.find("\nImage format { Metric = "), std::string::npos);
    // The refusal quotes the path name and version passed in above. The two full stops after the
    // version belong to the expected text.
    EXPECT_NE(message.find("             }\nis not supported by the DC-Balance path, version 01.02..\n"),
              std::string::npos)
        << message;
  }
}

TEST(DcVerifyImage, AnAcceptedImageWithoutSamplesIsRefused) {
  // The format set below would be accepted, so the check gets as far as the sample pointer, which
  // is left as constructed.
  OrvImageData image;
  image.metric = ORV_ROM12;
  image.layout = ORV_BAND_INTERLEAVED;
  image.packing = ORV_SINGLE_16;
  image.width = image.height = 1;
  image.nBands = 3;
  image.bitsPerPixel = 12;
  OrvErrorPtr error;
  DigitalCameraPath::dcVerifyImage(error, &image, "DC-Fastray", "1");
  ASSERT_FALSE(error == orvNoError);
  const std::string message = error->getMessage();
  // Only the text after the first line break is compared. Without a line break, npos + 1 wraps to
  // 0 and the whole message would be compared.
  EXPECT_EQ(message.substr(message.find('\n') + 1),
            "Function: DigitalCameraPath::dcVerifyImage: No image data (m_pImage pointer is NULL).");
}

}  // namespace scene_context_methods_test
