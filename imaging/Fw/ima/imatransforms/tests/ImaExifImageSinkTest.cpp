// The Exif sink: files it writes read back through the Exif library and the
// plain JPEG decoder, its settings operations and the renders it refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExifFileKit.h"
#include "ImaExifImageSink.h"
#include "ImaMetadataOperation.h"
#include "JpegTestKit.h"
#include "NIFExif.h"
#include "PmtExifAccessor.h"
#include "PmtMetadataT.h"
#include "SinkTestKit.h"
#include "getAttributeValue.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtLoadTranslationTables.h"
#include "pmtQueueTranslationTable.h"
#include "setAttributeValue.h"

namespace {

using exif_file_kit::ExifFile;
using jpeg_test_kit::ReadBack;
using jpeg_test_kit::rgb;
using jpeg_test_kit::SmoothImage;
using sink_test_kit::expectFailure;
using sink_test_kit::newContext;
using sink_test_kit::TempFile;

DroskSmartPtr<ImaExifImageSink> exifSink(SmoothImage &image, const TempFile &file) {
  // The reference count lives in the source object, so a second smart pointer made from the raw
  // one shares ownership with the image instead of starting a count of its own.
  return DroskSmartPtr<ImaExifImageSink>(
      new ImaExifImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), file.wide()));
}

// Passes no data description and takes a new context for each call, so a second render of the same
// sink carries nothing over from the first through its context.
void render(ImaExifImageSink &sink) { sink.render(DroskSmartPtr<ImaDataDesc>(), newContext()); }

TEST(ImaExifImageSink, WideImageGetsALetterboxedThumbnail) {
  SmoothImage image(4000, 2000, 3, rgb());
  TempFile file("exif_wide.jpg");
  render(*exifSink(image, file));
  ExifFile back(file.path);
  ASSERT_EQ(back.status, 0);
  EXPECT_EQ(back.info.width, 4000u);
  EXPECT_EQ(back.info.height, 2000u);
  NIFThumbnailSize size;
  bool present = false, isJpeg = false;
  int jpegSize = 0;
  ASSERT_EQ(NIFEXIF_GetThumbnailInfo(&back.handle, &size, &present, &isJpeg, &jpegSize), 0);
  ASSERT_TRUE(present);
  EXPECT_EQ(size.width, 160u);
  EXPECT_EQ(size.height, 120u);
  // The handle must still be open here, because the thumbnail is decoded on demand: `back`
  // prepares the descriptor for 160 by 120 pixels and the function passed in fills it.
  const std::vector<std::uint8_t> thumb =
      back.pixels(160, 120, [&](NIFImageDesc *d) { return NIFEXIF_ReadThumbnail(&back.handle, d); });
  // 2:1 in a 4:3 frame: 80 picture rows between two bars of 20 black rows.
  const auto row = [&](int y) {
    // The mean over the 480 samples of one row, so a few stray values from lossy coding do not
    // decide whether the row counts as black.
    int sum = 0;
    for (int x = 0; x < 160 * 3; ++x) sum += thumb[static_cast<std::size_t>(y) * 160 * 3 + x];
    return sum / (160 * 3);
  };
  // The picture fills rows 20 to 99. The sampled rows keep a distance from the borders at 20 and
  // 100, where JPEG compression can mix bar and picture; that is also why a bar may reach 8
  // instead of exactly 0.
  for (int y : {0, 10, 16, 104, 110, 119}) EXPECT_LE(row(y), 8) << y;
  for (int y : {24, 40, 60, 80, 95}) EXPECT_GE(row(y), 60) << y;
}

TEST(ImaExifImageSink, PlainJpegDecoderReadsTheMainImage) {
  SmoothImage image(200, 90, 3, rgb());
  TempFile file("exif_plain.jpg");
  const DroskSmartPtr<ImaExifImageSink> sink = exifSink(image, file);
  // A high quality keeps the coding loss small enough for the limit of 6 below. The height of 90
  // is no multiple of the 8 by 8 JPEG block, so the last block row is partly padding that must not
  // show up in the decoded size.
  sink->setQuality(95);
  render(*sink);
  ReadBack back(file.path);
  ASSERT_TRUE(back.valid);
  EXPECT_EQ(back.width, 200u);
  EXPECT_EQ(back.height, 90u);
  EXPECT_EQ(back.components, 3);
  EXPECT_LE(jpeg_test_kit::worstDifference(image, back.pixels()), 6);
}

TEST(ImaExifImageSink, ExtendedImageTakesEveryTenthPixel) {
  SmoothImage image(640, 480, 3, rgb());
  TempFile file("exif_extended.jpg");
  const DroskSmartPtr<ImaExifImageSink> sink = exifSink(image, file);
  // 640 / 64 and 480 / 48 are both 10, so the reduction has the same whole step in both directions
  // and the result can be compared with single source pixels.
  sink->setExtendedImageSize(64, 48);
  sink->setQuality(95);
  render(*sink);
  ExifFile back(file.path);
  ASSERT_EQ(back.status, 0);
  unsigned size[2] = {0, 0};
  bool valid = false;
  ASSERT_EQ(NIFEXIF_GetExtendedImageInfo(&back.handle, size, &valid), 0);
  ASSERT_TRUE(valid);
  EXPECT_EQ(size[0], 64u);
  EXPECT_EQ(size[1], 48u);
  const std::vector<std::uint8_t> reduced =
      back.pixels(64, 48, [&](NIFImageDesc *d) { return NIFEXIF_ReadExtendedImage(&back.handle, d); });
  // Pixel (i, j) is held against source pixel (10 i, 10 j): the last one, (63, 47), against (630,
  // 470). The limit of 8 leaves room for the JPEG loss, so this is no test for exact equality.
  int worst = 0;
  for (int j = 0; j < 48; ++j)
    for (int i = 0; i < 64; ++i)
      for (int b = 0; b < 3; ++b)
        worst = std::max(worst, std::abs(int(reduced[(static_cast<std::size_t>(j) * 64 + i) * 3 + b]) -
                                         int(image.at(i * 10, j * 10, b))));
  EXPECT_LE(worst, 8);
}

TEST(ImaExifImageSink, ThumbnailWidthZeroWritesNone) {
  SmoothImage image(64, 48, 3, rgb());
  TempFile file("exif_nothumb.jpg");
  const DroskSmartPtr<ImaExifImageSink> sink = exifSink(image, file);
  // The height stays at its default of 120, so a width of 0 must be enough by itself to leave the
  // thumbnail out.
  setAttributeValue<std::int32_t>(sink.get(), "thumbnailWidth", 0);
  render(*sink);
  ExifFile back(file.path);
  ASSERT_EQ(back.status, 0);
  NIFThumbnailSize size;
  // Starts as true, so the false expected below has to be written by the library call.
  bool present = true, isJpeg = false;
  int jpegSize = 0;
  NIFEXIF_GetThumbnailInfo(&back.handle, &size, &present, &isJpeg, &jpegSize);
  EXPECT_FALSE(present);
}

TEST(ImaExifImageSink, SettingsOperations) {
  SmoothImage image(8, 8, 3, rgb());
  TempFile file("exif_settings.jpg");
  const DroskSmartPtr<ImaExifImageSink> sink = exifSink(image, file);
  // 999 is the value before any quality is set and lies above the limit of 100 that setQuality
  // applies: 150 becomes 100. Negative values pass unchanged, so -5 is read back as it was given.
  EXPECT_EQ(sink->getQuality(), 999);
  sink->setQuality(150);
  EXPECT_EQ(sink->getQuality(), 100);
  sink->setQuality(-5);
  EXPECT_EQ(sink->getQuality(), -5);
  std::int32_t w = 0, h = 0;
  sink->getThumbnailSize(w, h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  sink->clearThumbnailSize();
  sink->getThumbnailSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  sink->setExifVersion(ImaExifSinkCommon::EXIF_V2_1);
  EXPECT_EQ(sink->getExifVersion(), ImaExifSinkCommon::EXIF_V2_1);

  unsigned short table[64];
  for (int i = 0; i < 64; ++i) table[i] = static_cast<unsigned short>(i + 1);
  unsigned short out[64] = {};
  // Reading a slot that was never filled returns false and does not throw. Filling slot 2 makes
  // the same call succeed, and the last entry, 64, shows that the whole table was copied.
  EXPECT_FALSE(sink->getQuantTable(2, out));
  sink->setQuantTable(2, table);
  ASSERT_TRUE(sink->getQuantTable(2, out));
  EXPECT_EQ(out[63], 64);
  // Slots run from 0 to 3. For slot 4 the two directions differ: reading answers false, while
  // writing throws with code 13, as does a null table for a valid slot.
  EXPECT_FALSE(sink->getQuantTable(4, out));
  expectFailure([&] { sink->setQuantTable(4, table); }, 13, "slot value of 4 the maximum value is3");
  expectFailure([&] { sink->setQuantTable(1, nullptr); }, 13, "no table specified");
}

TEST(ImaExifImageSink, RefusedRenders) {
  {
    SmoothImage grey(8, 8, 1, jpeg_test_kit::lum());
    TempFile file("exif_grey.jpg");
    const DroskSmartPtr<ImaExifImageSink> sink = exifSink(grey, file);
    try {
      render(*sink);
      ADD_FAILURE() << "rendered a grey input";
    } catch (const DroskError &error) {
      EXPECT_EQ(error.getCode(), 133u);
      // Just the end of the message is compared, from the closing bracket on, so the part in front
      // of it may vary.
      EXPECT_NE(std::string(error.getMessage()).find(") Exif Sink only accepts RGB or YCbCr"), std::string::npos);
    }
  }
  {
    SmoothImage image(8, 8, 3, rgb());
    const DroskSmartPtr<ImaExifImageSink> sink(
        new ImaExifImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), std::string()));
    // An empty name is refused at render time, not in the constructor, which accepts it without an
    // error.
    expectFailure([&] { render(*sink); }, 600, "No filename given in ImaExifImageSink");
  }
  {
    SmoothImage image(8, 8, 3, rgb());
    TempFile file("no_such_folder/exif.jpg");
    const DroskSmartPtr<ImaExifImageSink> sink = exifSink(image, file);
    try {
      render(*sink);
      ADD_FAILURE() << "created a file in a missing folder";
    } catch (const DroskError &error) {
      EXPECT_EQ(error.getCode(), 130u);
      // The message must hold the full path that was tried. The library's error number comes after
      // the searched text and is left open.
      EXPECT_NE(std::string(error.getMessage())
                    .find("ImaExifImageSink could not create output file " + file.path + " (NIFExif err = "),
                std::string::npos)
          << error.getMessage();
    }
  }
}

// The name is all the sink looks at.
class AdobeRgbSpace : public ImaRGBColorSpace {
 public:
  AdobeRgbSpace() : ImaRGBColorSpace(0, 255) {}
  std::string getName() const override { return "AdobeSRGB"; }
  // Returns this same type, so a copy of the colour space still reports the name that the sink
  // looks for.
  ImaColorSpace *clone() const override { return new AdobeRgbSpace(*this); }
};

TEST(ImaExifImageSink, AdobeRgbInputSuppliesItsColourDescription) {
  pmtInitialize();
  SmoothImage image(16, 16, 3, ConstDroskSmartPtr<ImaColorSpace>(new AdobeRgbSpace()));
  TempFile file("exif_adobe.jpg");
  const DroskSmartPtr<ImaExifImageSink> sink = exifSink(image, file);
  // The description is not there before rendering: it is render that finds the colour space and
  // fills the sink's own metadata, so the checks below have to come after it.
  EXPECT_TRUE(sink->getOwnMetadata("ImageContainer.Gamma", 0).isNull());
  render(*sink);
  const ZnSmartPtr<PmtMetadata> gamma = sink->getOwnMetadata("ImageContainer.Gamma", 0);
  const auto *value = dynamic_cast<PmtMetadataT<float> *>(gamma.get());
  ASSERT_NE(value, nullptr);
  EXPECT_FLOAT_EQ(value->mValue, 2.2f);
  EXPECT_TRUE(gamma->mValueSet);
  const auto *index = dynamic_cast<PmtMetadataT<std::string> *>(
      sink->getOwnMetadata("ImageContainer.Interoperability.Index", 0).get());
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->mValue, "R03");
  const auto *white =
      dynamic_cast<PmtMetadataT<std::vector<float>> *>(sink->getOwnMetadata("ImageContainer.WhitePoint", 0).get());
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->mValue, (std::vector<float>{0.313f, 0.329f}));
  // Not everything is filled in: the interoperability index is supplied, but its version stays
  // absent.
  EXPECT_TRUE(sink->getOwnMetadata("ImageContainer.Interoperability.Version", 0).isNull());
}

// The leaf's value in a tree, or `absent` without one.
template <class T>
T leafOr(const ZnSmartPtr<PmtMetadata> &tree, const char *key, const T &absent) {
  // With false the lookup does not create the leaf, so the tree stays as it was read. A leaf of
  // another type fails the cast and also gives `absent`; a test that asks with the wrong T sees
  // the same result as a missing value.
  const auto *typed = dynamic_cast<PmtMetadataT<T> *>(tree->getMetadata(key, false).get());
  return typed == nullptr ? absent : typed->mValue;
}

// The file's metadata as the Exif accessor reads it back.
ZnSmartPtr<PmtMetadata> readBackMetadata(const std::string &path) {
  PmtExifAccessor accessor;
  // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
  // function that has to return one.
  EXPECT_TRUE(accessor.open(path.c_str(), PMT_READ)) << path;
  return accessor.readMetadata("");
}

TEST(ImaExifImageSink, UpstreamMetadataUnderItsKeysReachesTheFile) {
  pmtInitialize();
  SmoothImage image(32, 16, 3, rgb());
  const ZnSmartPtr<PmtMetadata> upstream = pmtCreateMetadataTree("");
  // With true the lookup creates the leaf, and the cast to a reference throws if it does not hold
  // text. Value and mValueSet are separate members, so both are filled in here.
  dynamic_cast<PmtMetadataT<std::string> &>(*upstream->getMetadata("CaptureDevice.Make", true)).mValue = "Upstream camera";
  upstream->getMetadata("CaptureDevice.Make", false)->mValueSet = true;
  dynamic_cast<PmtMetadataT<std::string> &>(*upstream->getMetadata("SceneContent.ImageDescription", true)).mValue =
      "Invert";
  upstream->getMetadata("SceneContent.ImageDescription", false)->mValueSet = true;
  const DroskSmartPtr<ImaMetadataOperation> edits(
      new ImaMetadataOperation(DroskSmartPtr<ImaTransform>(image.source.get())));
  // Both leaves travel with the image, so the description that is missing from the file at the end
  // was dropped by the sink's choice of keys and not by the operation before it.
  edits->addMetadata(upstream->getMetadata("CaptureDevice.Make", false));
  edits->addMetadata(upstream->getMetadata("SceneContent.ImageDescription", false));
  TempFile file("exif_persist.jpg");
  const DroskSmartPtr<ImaExifImageSink> sink(
      new ImaExifImageSink(DroskSmartPtr<ImaTransform>(edits.get()), file.wide()));
  // Only the keys the sink names are persisted.
  sink->metadataKeys->mutableValue() = {"CaptureDevice.Make"};
  setAttributeValue<float>(sink.get(), "Xresolution", 300.0f);
  render(*sink);
  const ZnSmartPtr<PmtMetadata> read = readBackMetadata(file.path);
  EXPECT_EQ(leafOr<std::string>(read, "CaptureDevice.Make", ""), "Upstream camera");
  const ZnSmartPtr<PmtMetadata> description = read->getMetadata("SceneContent.ImageDescription", false);
  // A leaf that exists without a set value counts as not written, so both forms of absence are
  // accepted.
  EXPECT_TRUE(description.isNull() || !description->mValueSet);
  // A resolution given once serves both directions.
  EXPECT_FLOAT_EQ(leafOr<float>(read, "ImageContainer.DisplayXResolution", 0), 300.0f);
  EXPECT_FLOAT_EQ(leafOr<float>(read, "ImageContainer.DisplayYResolution", 0), 300.0f);
}

TEST(ImaExifImageSink, AdobeRgbColourDescriptionIsWrittenToTheFile) {
  pmtInitialize();
  SmoothImage image(16, 16, 3, ConstDroskSmartPtr<ImaColorSpace>(new AdobeRgbSpace()));
  TempFile file("exif_adobe_persist.jpg");
  const DroskSmartPtr<ImaExifImageSink> sink = exifSink(image, file);
  render(*sink);
  const ZnSmartPtr<PmtMetadata> read = readBackMetadata(file.path);
  // The test before looked at the metadata in memory; these values have gone through the file. The
  // type given to leafOr must be the leaf's own, such as uint16_t for the colour space entry, or
  // the lookup falls back to 0.
  EXPECT_FLOAT_EQ(leafOr<float>(read, "ImageContainer.Gamma", 0), 2.2f);
  EXPECT_EQ(leafOr<std::uint16_t>(read, "ImageContainer.ColorSpaceInformation", 0), 65535);
  EXPECT_EQ(leafOr<std::string>(read, "ImageContainer.Interoperability.Index", ""), "R03");
  const std::vector<float> white = leafOr<std::vector<float>>(read, "ImageContainer.WhitePoint", {});
  ASSERT_EQ(white.size(), 2u);
  // Exif stores the white point as fractions, so the value is compared with a small tolerance.
  EXPECT_NEAR(white[0], 0.313f, 1e-6);
}

TEST(ImaExifImageSink, AMetadataTableThatFailsToLoadIsTheSinksErrorAndClosesTheFile) {
  pmtInitialize();
  // The clear further down empties the whole queue, which all tests in the process share. Loading
  // first keeps tables that are still waiting from being thrown away along with the bad one.
  pmtLoadTranslationTables();
  SmoothImage image(16, 16, 3, rgb());
  TempFile file("exif_table_fails.jpg");
  const DroskSmartPtr<ImaExifImageSink> sink = exifSink(image, file);
  // Queuing a missing file raises no error yet; it comes up when render writes the metadata and
  // the tables are loaded.
  pmtQueueTranslationTable((testing::TempDir() + "no_such_table.xml").c_str(), ptstring<char>());
  try {
    render(*sink);
    ADD_FAILURE() << "no error";
  } catch (const DroskError &error) {
    const std::string message = error.getMessage();
    EXPECT_EQ(error.getCode(), 130u);
    // The message carries two layers: the cause from the metadata library and, on a line of its
    // own, the sink's note about what it was doing.
    EXPECT_NE(message.find("PmtAccessor::load could not locate file path: "), std::string::npos) << message;
    EXPECT_NE(message.find("\nError writing metadata in exif sink"), std::string::npos) << message;
  }
  // The failing source stays queued; the next tests must not meet it.
  pmtPendingTranslationTables().clear();
  // The sink is usable again: the next write makes a whole file.
  render(*sink);
  ExifFile back(file.path);
  EXPECT_EQ(back.status, 0);
  EXPECT_EQ(back.info.width, 16u);
}

}  // namespace
