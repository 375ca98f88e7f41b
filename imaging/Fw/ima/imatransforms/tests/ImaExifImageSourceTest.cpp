// The Exif source: its resolutions (four scales, thumbnail, extended
// image), the pixels of each read whole, colour kinds, metadata through the
// Exif accessor and the ICC profile, deferred errors and recognition.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DroskEnv.h"
#include "ExifFileKit.h"
#include "ExifTagEntry.h"
#include "ImaExifImageSink.h"
#include "ImaExifImageSource.h"
#include "ImaImageOutputCP.h"
#include "ImaJpegImageSource.h"
#include "JpegTestKit.h"
#include "NIFExif.h"
#include "PmtError.h"
#include "PmtExifAccessor.h"
#include "PmtMetadataT.h"
#include "SinkTestKit.h"
#include "imaRecognizeImageFile.h"
#include "imaRenderToBuffer.h"
#include "pmtInitialize.h"
#include "pmtOpenAccessor.h"
#include "setAttributeValue.h"

namespace ima_exif_image_source_test {

using jpeg_test_kit::Bytes;
using jpeg_test_kit::rgb;
using jpeg_test_kit::SmoothImage;
using sink_test_kit::newContext;
using sink_test_kit::TempFile;

// An Exif file written by the Exif sink: a 160x120 thumbnail by default,
// an extended image when asked.
void writeExif(const TempFile &file, SmoothImage &image, std::int32_t extendedWidth = 0,
               std::int32_t extendedHeight = 0) {
  // The size has to be set before render, which writes the file. With the default 0 the call is
  // left out, so the sink keeps its own setting for the extended image.
  const DroskSmartPtr<ImaExifImageSink> sink(
      new ImaExifImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), file.wide()));
  if (extendedWidth > 0) sink->setExtendedImageSize(extendedWidth, extendedHeight);
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
}

// An Exif file written through the library's handle, with tags set on it.
void writeTagged(const TempFile &file, const std::vector<ExifTagEntry> &tags) {
  // The ASSERTs work here because the function returns void; a failure leaves only this helper,
  // and the calling test carries on to its own checks.
  NIFExifHandle handle;
  NIFImageInfo info;
  info.width = 32;
  info.height = 16;
  info.components = 3;
  ASSERT_EQ(NIFEXIF_Create(file.path.c_str(), 1, &info, &handle, 0, 0), kNifOk);
  // Each entry is taken by value so that the operation can be set without touching the caller's
  // list. The value pointer is still the caller's, so the data behind it has to live through this
  // call. Despite its name, NIFEXIF_ReadTagList is what puts the tag on the handle being written:
  // the metadata test reads tag 271 back from such a file.
  for (ExifTagEntry entry : tags) {
    entry.operation = 3;
    ASSERT_EQ(NIFEXIF_ReadTagList(&handle, &entry), kNifOk) << entry.tag;
  }
  // 32 * 16 * 3 = 1536 bytes, matching the size and component count given to NIFEXIF_Create. The
  // tests that use these files look at tags and colour spaces, so a flat picture is enough.
  Bytes pixels(32 * 16 * 3, 90);
  NIFImageDesc desc = exif_file_kit::rgbDescriptor(pixels.data(), 32, 16);
  short written = 0, done = 0;
  ASSERT_EQ(NIFEXIF_WriteScanLines(&handle, &desc, 16, &written, &done), kNifOk);
  ASSERT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);
}

// Builds an entry that borrows the value rather than copying it, so the caller keeps the data
// alive. The count is in elements of the type, and for text it includes the terminator: "R03" is
// passed with 4.
ExifTagEntry tag(std::uint16_t number, std::uint16_t type, ExifTagLocation location, const void *value,
                 std::uint32_t count) {
  ExifTagEntry entry;
  entry.tag = number;
  entry.type = type;
  entry.count = count;
  entry.location = location;
  entry.value = const_cast<void *>(value);
  return entry;
}

// What the library itself reads of the file: `read` fills a descriptor of
// that size.
template <class Read>
Bytes readThroughLibrary(const std::string &path, std::uint32_t width, std::uint32_t height, Read read) {
  // A file that fails to open is reported with its path but does not stop the helper, as EXPECT
  // only records the failure.
  exif_file_kit::ExifFile file(path);
  EXPECT_EQ(file.status, kNifOk) << path;
  return file.pixels(width, height, [&](NIFImageDesc *desc) { return read(file.handle, *desc); });
}

// Renders the whole picture at one size and returns it as packed bytes, row by row with the bands
// of a pixel side by side, so that it can be compared directly with what the library decodes. No
// result buffer gives an empty vector, which then fails the comparison with real pixels.
Bytes renderAt(ImaExifImageSource &source, std::uint32_t width, std::uint32_t height) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, source.primaryOutput(), DroskSmartPtr<ImaRectBuffer>(), width, height, 0, 0, 0,
                    newContext());
  if (result.isNull()) return Bytes();
  // The cast is to a reference, so a buffer with another kind of layout throws std::bad_cast
  // instead of being read wrongly.
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*result->getDataOrg());
  const ImaRect r = result->getRect();
  Bytes out;
  // x and y count from 0 within the buffer, whatever the origin of the rectangle. Going through
  // offsetOf leaves out any padding between rows or pixels.
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < org.numBands; ++b) out.push_back(result->data()[org.offsetOf(x, y, b)]);
  return out;
}

// The text an error was raised with, after the generated heading line.
std::string reason(const DroskError &error) {
  // Only the first line is cut, so a reason of several lines stays whole, and a message without a
  // line feed is returned as it is.
  const std::string message = error.getMessage();
  const std::size_t feed = message.find('\n');
  return feed == std::string::npos ? message : message.substr(feed + 1);
}

// Set-up is run first because the source keeps its errors as a status instead of throwing them. A
// good transform gives code 0 and an empty text; otherwise the pair is the error's code and its
// reason without the heading.
std::pair<std::uint32_t, std::string> statusOf(ImaTransform &transform) {
  transform.ensureSetUp();
  if (transform.isStatusGood()) return {0, std::string()};
  DroskError status;
  transform.getStatusError(status);
  return {status.getCode(), reason(status)};
}

// The 0 is the open mode; the update test passes 1 in the same place. A file that can't be opened
// does not make this throw, the error turns up in statusOf.
DroskSmartPtr<ImaExifImageSource> sourceOf(const TempFile &file) {
  return DroskSmartPtr<ImaExifImageSource>(new ImaExifImageSource(file.wide(), 0, true));
}

// Lists the sizes in the order of the coordinate space. A source without a coordinate space gives
// an empty list, so callers should check the status first.
std::vector<std::pair<std::uint32_t, std::uint32_t>> resolutionsOf(ImaExifImageSource &source) {
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = source.primaryOutput()->getCoordSpace();
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  for (std::uint32_t i = 0; !space.isNull() && i < space->numResolutions(); ++i) {
    std::uint32_t w = 0, h = 0;
    space->getResolutionPixels(i, w, h);
    out.emplace_back(w, h);
  }
  return out;
}

// A process-wide setting changed for one test.
struct Setting {
  // The old value is fetched in the initializer list, before the body overwrites it. The
  // destructor puts it back even when an ASSERT leaves the test early, so later tests in the same
  // process see the setting unchanged.
  Setting(const std::u16string &name, const std::u16string &value) : name(name), old(DroskEnv::get(name)) {
    DroskEnv::set(name, value);
  }
  ~Setting() { DroskEnv::set(name, old); }
  std::u16string name, old;
};

// The 160x120 thumbnail has exactly the size of the 640x480 image at a quarter, so two resolutions
// could answer that request. The test fixes that the thumbnail wins.
TEST(ImaExifImageSource, ThumbnailOfAScalesSizeIsReadAsTheThumbnail) {
  SmoothImage image(640, 480, 3, rgb());
  TempFile file("exif_source_thumb.jpg");
  writeExif(file, image);
  const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
  ASSERT_EQ(statusOf(*source).first, 0u) << statusOf(*source).second;
  // The four scales take indexes 0 to 3, so the thumbnail comes next at 4; -1 stands for a
  // resolution the file does not have.
  EXPECT_EQ(source->thumbnailResolution, 4);
  EXPECT_EQ(source->extendedResolution, -1);
  const auto sizes = resolutionsOf(*source);
  // The full size divided by 1, 2, 4 and 8. Each is looked for anywhere in the list, so neither
  // the order nor further entries matter here.
  for (const auto &size : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{640, 480}, {320, 240}, {160, 120}, {80, 60}})
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), size), sizes.end()) << size.first;

  // The thumbnail is compressed separately from the main image, so comparing with the library's
  // own thumbnail read shows which of the two was used.
  const Bytes thumbnail = readThroughLibrary(file.path, 160, 120, [](NIFExifHandle &h, NIFImageDesc &d) {
    return NIFEXIF_ReadThumbnail(&h, &d);
  });
  EXPECT_EQ(renderAt(*source, 160, 120), thumbnail);
  const Bytes full = readThroughLibrary(file.path, 640, 480, [](NIFExifHandle &h, NIFImageDesc &d) {
    short read = 0, done = 0;
    return NIFEXIF_ReadScanLines(&h, &d, 480, &read, &done);
  });
  EXPECT_EQ(renderAt(*source, 640, 480), full);
  // Read twice: the decoder starts again at the top.
  EXPECT_EQ(renderAt(*source, 640, 480), full);
}

TEST(ImaExifImageSource, WithThumbnailsOffTheSameSizeDecodesAtAQuarter) {
  // Has to come before the source is made, so that the setting is in force when the resolutions
  // are worked out. Note the sense: "true" goes with no thumbnail resolution.
  Setting off(u"ThumbnailRes", u"true");
  SmoothImage image(640, 480, 3, rgb());
  TempFile file("exif_source_nothumb.jpg");
  writeExif(file, image);
  const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
  ASSERT_EQ(statusOf(*source).first, 0u);
  EXPECT_EQ(source->thumbnailResolution, -1);
  // The expected pixels come from the main image: factor 4 turns 640x480 into 160x120. It is set
  // before the first scan line is read because it decides the size of the rows that come out.
  const Bytes quarter = readThroughLibrary(file.path, 160, 120, [](NIFExifHandle &h, NIFImageDesc &d) {
    unsigned w = 0, ht = 0;
    NIFEXIF_SetJPEGReadSampleFactor(&h, 4, &w, &ht);
    short read = 0, done = 0;
    return NIFEXIF_ReadScanLines(&h, &d, 120, &read, &done);
  });
  EXPECT_EQ(renderAt(*source, 160, 120), quarter);
}

TEST(ImaExifImageSource, ExtendedImageIsTheLastResolution) {
  SmoothImage image(200, 100, 3, rgb());
  TempFile file("exif_source_extended.jpg");
  writeExif(file, image, 20, 10);
  const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
  ASSERT_EQ(statusOf(*source).first, 0u);
  // With both extra images present the thumbnail keeps index 4 and the extended image follows at
  // 5.
  EXPECT_EQ(source->thumbnailResolution, 4);
  EXPECT_EQ(source->extendedResolution, 5);
  // No scale of 200x100 is 20 wide, as even an eighth is 25, so only the extended image can answer
  // this size.
  const Bytes extended = readThroughLibrary(file.path, 20, 10, [](NIFExifHandle &h, NIFImageDesc &d) {
    return NIFEXIF_ReadExtendedImage(&h, &d);
  });
  EXPECT_EQ(renderAt(*source, 20, 10), extended);
}

TEST(ImaExifImageSource, SizesTheFileDoesNotOfferAreRefused) {
  SmoothImage image(64, 48, 3, rgb());
  TempFile file("exif_source_size.jpg");
  writeExif(file, image);
  const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
  ASSERT_EQ(statusOf(*source).first, 0u);
  // Large enough for the request, with rows of 100 * 3 = 300 bytes, so the refusal can only be
  // about the resolution and not about the memory.
  Bytes buffer(100 * 100 * 3);
  try {
    source->readTile(buffer.data(), 100, 100, 3, 300);
    ADD_FAILURE() << "no error";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    EXPECT_EQ(reason(error), "Unsupported resolution requested: 100x100");
  }
  // A buffer whose rows are too short for the image is never written.
  Bytes narrow(64 * 48 * 3);
  // The vector holds the whole image, but the row stride passed is 64 where a row needs 64 * 3 =
  // 192 bytes. The size itself is one the file offers, so it is the stride that is refused.
  EXPECT_THROW(source->readTile(narrow.data(), 64, 48, 3, 64), DroskError);
}

TEST(ImaExifImageSource, ColourSpaceNamesSelectTheColourKind) {
  pmtInitialize();
  SmoothImage image(32, 32, 3, rgb());
  TempFile file("exif_source_colour.jpg");
  writeExif(file, image);
  // An empty or unknown name falls back to RGB without an error. The two grey names ask for one
  // band, which a file of three components can't give, and end in code 133.
  struct Case {
    const char *name;
    std::uint32_t code;
    const char *colourSpace;
  } cases[] = {{"", 0, "RGB"}, {"sRGB", 0, "RGB"}, {"YCbCr", 0, "YCbCr"}, {"Other", 0, "RGB"},
               {"GRAYSCALE", 133, ""}, {"Lum", 133, ""}};
  for (const Case &c : cases) {
    // Every case gets a fresh source, and the name is set before statusOf runs the set-up that
    // uses it.
    const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
    setAttributeValue<std::string>(source.get(), "color_space", c.name);
    const auto status = statusOf(*source);
    EXPECT_EQ(status.first, c.code) << c.name;
    if (c.code == 133) {
      EXPECT_EQ(status.second, "Cannot Read 1 channel from multichannel source") << c.name;
      continue;
    }
    EXPECT_EQ(source->primaryOutput()->getColorSpace()->getName(), c.colourSpace) << c.name;
  }
}

// The file is a plain JPEG from the test kit, not one from the Exif sink. The source reads it when
// given its name directly, although recognition leaves such files to the JPEG source.
TEST(ImaExifImageSource, AOneComponentFileIsReadAsOneLuminanceBand) {
  SmoothImage image(40, 24, 1, jpeg_test_kit::lum());
  TempFile file("exif_source_grey.jpg");
  jpeg_test_kit::writeJpeg(file.path, image);
  const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
  ASSERT_EQ(statusOf(*source).first, 0u) << statusOf(*source).second;
  EXPECT_EQ(source->bands, 1);
  EXPECT_EQ(source->primaryOutput()->getColorSpace()->getName(), "Lum");
  // The library decodes the same rows into one band.
  exif_file_kit::ExifFile back(file.path);
  ASSERT_EQ(back.status, kNifOk);
  Bytes grey(40 * 24);
  // The descriptor is filled by hand because the kit's rgbDescriptor describes three bands. One
  // byte per pixel and 40 per row pack the picture into 40 * 24 = 960 bytes, the same layout
  // renderAt returns.
  NIFImageDesc desc;
  desc.bandCount = 1;
  desc.width = 40;
  desc.height = 24;
  desc.bands[0].code = 6;
  desc.bands[0].pixelStride = 1;
  desc.bands[0].lineStride = 40;
  desc.bands[0].data = grey.data();
  short read = 0, done = 0;
  ASSERT_EQ(NIFEXIF_ReadScanLines(&back.handle, &desc, 24, &read, &done), kNifOk);
  EXPECT_EQ(renderAt(*source, 40, 24), grey);
  // Only the one-band kind is checked against the file: a YCbCr name gives
  // three bands, which the decoder makes when it can.
  setAttributeValue<std::string>(source.get(), "color_space", "YCbCr");
  // The name was changed after a finished set-up, and the same source takes it up: the band count
  // goes from 1 to 3 without making a new one.
  EXPECT_EQ(statusOf(*source).first, 0u);
  EXPECT_EQ(source->bands, 3);
}

TEST(ImaExifImageSource, UncalibratedFilesAreAdobeRgbOnlyWithItsInteroperabilityIndex) {
  // Tag 40961 is the Exif ColorSpace, where 0xFFFF means uncalibrated. That alone does not name a
  // colour space, so the interoperability index decides: R03 gives Adobe RGB, while R98 stays with
  // plain RGB.
  const std::uint16_t uncalibrated = 0xFFFF;
  for (const char *index : {"R03", "R98"}) {
    TempFile file(std::string("exif_source_") + index + ".jpg");
    writeTagged(file, {tag(40961, 3, EXIF_APP1_EXIF_IFD, &uncalibrated, 1), tag(1, 2, EXIF_APP1_INTEROP_IFD, index, 4)});
    const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
    ASSERT_EQ(statusOf(*source).first, 0u) << index;
    EXPECT_EQ(source->primaryOutput()->getColorSpace()->getName(), std::string(index) == "R03" ? "AdobeSRGB" : "RGB");
  }
}

TEST(ImaExifImageSource, MetadataComesFromTheTagsAndTheProfileFromItsSegment) {
  pmtInitialize();
  // sizeof make is 8, the seven letters and the terminator. The terminator is stored in the tag
  // but is not part of the string the metadata returns.
  const char make[] = "Scanner";
  std::vector<unsigned char> profile(300);
  // The values wrap after 255, so byte 256 is 0 again. The profile is only a recognisable pattern;
  // nothing here needs it to be a valid one.
  for (std::size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<unsigned char>(i);
  TempFile file("exif_source_metadata.jpg");
  writeTagged(file, {tag(271, 2, EXIF_APP1_IFD0, make, sizeof make),
                     tag(34675, 7, EXIF_APP1_IFD0, profile.data(), static_cast<std::uint32_t>(profile.size()))});
  const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
  // Asked without a set-up beforehand: the metadata request itself gets the file open.
  const ZnSmartPtr<PmtMetadata> makeItem = source->getOwnMetadata("CaptureDevice.Make", 0);
  const auto *answered = dynamic_cast<PmtMetadataT<std::string> *>(makeItem.get());
  ASSERT_NE(answered, nullptr);
  EXPECT_EQ(answered->mValue, "Scanner");
  // A tag the file does not hold gives a null item, not an error.
  EXPECT_TRUE(source->getOwnMetadata("SceneContent.ImageDescription", 0).isNull());
  const ZnSmartPtr<PmtMetadata> profileItem = source->getOwnMetadata("DigitalProcess.ICCProfile", 0);
  const auto *icc = dynamic_cast<PmtMetadataT<std::vector<std::uint8_t>> *>(profileItem.get());
  ASSERT_NE(icc, nullptr);
  // The profile as the library assembles it from the file's segments.
  NIFExifHandle handle;
  NIFImageInfo info;
  int opened = 0;
  ASSERT_EQ(NIFEXIF_OpenByFileName(file.path.c_str(), &opened, &info, 0, &handle), kNifOk);
  char *stored = nullptr;
  unsigned length = 0;
  ASSERT_EQ(NIFEXIF_GetICCProfile(&handle, &stored, &length), kNifOk);
  // The library hands over a new array that the caller frees with delete[], so the bytes are
  // copied out before it goes.
  const std::vector<std::uint8_t> expected(stored, stored + length);
  delete[] stored;
  NIFEXIF_Close(&handle, nullptr);
  EXPECT_EQ(expected.size(), profile.size());
  EXPECT_EQ(icc->mValue, expected);
  EXPECT_TRUE(icc->mValueSet);

  // The setting is made before the second source, which then answers nothing from the tags. The
  // profile is still returned, as it is not covered by this setting.
  Setting ignore(u"ExifValidation", u"ExifIgnoreMetadata");
  const DroskSmartPtr<ImaExifImageSource> ignoring = sourceOf(file);
  EXPECT_TRUE(ignoring->getOwnMetadata("CaptureDevice.Make", 0).isNull());
  EXPECT_FALSE(ignoring->getOwnMetadata("DigitalProcess.ICCProfile", 0).isNull());
}

TEST(ImaExifImageSource, AnUnopenableFileIsADeferredErrorUntilTheNameChanges) {
  TempFile missing("exif_source_missing.jpg");
  const DroskSmartPtr<ImaExifImageSource> source = sourceOf(missing);
  const auto status = statusOf(*source);
  EXPECT_EQ(status.first, 130u);
  // rfind from position 0 compares only the start of the text, since the number after "System
  // error code = " depends on the system.
  EXPECT_EQ(status.second.rfind("Error trying to open " + missing.path + "System error code = ", 0), 0u)
      << status.second;
  EXPECT_EQ(source->deferredCode, 130);

  SmoothImage image(32, 16, 3, rgb());
  TempFile present("exif_source_present.jpg");
  writeExif(present, image);
  // A new name clears the deferred error at once: deferredCode is already 0 before the next set-up
  // has tried the new file.
  source->setWideName(present.wide());
  EXPECT_EQ(source->deferredCode, 0);
  EXPECT_EQ(statusOf(*source).first, 0u);

  const DroskSmartPtr<ImaExifImageSource> unnamed(new ImaExifImageSource());
  // A source without any name fails with its own code 4, apart from the 130 of a file that won't
  // open.
  EXPECT_EQ(statusOf(*unnamed), (std::pair<std::uint32_t, std::string>{4, "No filename set"}));
}

TEST(ImaExifImageSource, RecognitionAsksTheExifSourceFirst) {
  SmoothImage image(32, 16, 3, rgb());
  TempFile exif("exif_source_recognised.jpg");
  writeExif(exif, image);
  TempFile plain("exif_source_plain.jpg");
  jpeg_test_kit::writeJpeg(plain.path, image);
  // The returned smart pointer is a temporary that lives to the end of the full expression, long
  // enough for the cast and the comparison. The next result is kept in a variable because it is
  // checked twice.
  EXPECT_NE(dynamic_cast<ImaExifImageSource *>(imaRecognizeImageFile(exif.wide(), true).get()), nullptr);
  const DroskSmartPtr<ImaImageFileSource> other = imaRecognizeImageFile(plain.wide(), true);
  EXPECT_EQ(dynamic_cast<ImaExifImageSource *>(other.get()), nullptr);
  EXPECT_NE(dynamic_cast<ImaJpegImageSource *>(other.get()), nullptr);
}

TEST(ImaExifImageSource, ALentHandleStaysOpenUntilTheSourceGoes) {
  SmoothImage image(32, 16, 3, rgb());
  TempFile file("exif_source_lent.jpg");
  writeExif(file, image);
  const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
  NIFExifHandle *lent = source->getExifHandle();
  ASSERT_NE(lent, nullptr);
  // After getExifHandle a caller may still hold the pointer, so closeFile leaves the file open and
  // the library's object in place.
  source->closeFile();
  EXPECT_TRUE(source->open);
  EXPECT_NE(lent->object, nullptr);
  // A clone begins closed, not lent and without a library object. If it took over the object, two
  // sources would each believe they had to close it.
  const DroskSmartPtr<ImaTransform> copy = source->clone();
  auto *copied = dynamic_cast<ImaExifImageSource *>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->open);
  EXPECT_FALSE(copied->handleLent);
  EXPECT_EQ(copied->handle.object, nullptr);

  const DroskSmartPtr<ImaExifImageSource> unnamed(new ImaExifImageSource());
  // Here the error is thrown straight away and not deferred, as there is no handle to return.
  EXPECT_THROW(unnamed->getExifHandle(), DroskError);
}

TEST(ImaExifImageSource, OpenModeOneOpensTheFileForUpdateByName) {
  SmoothImage image(32, 16, 3, rgb());
  TempFile file("exif_source_update.jpg");
  writeExif(file, image);
  // In mode 0 the source opens the file itself and keeps it in its file member; in mode 1 that
  // member stays null.
  for (const std::int32_t mode : {0, 1}) {
    const DroskSmartPtr<ImaExifImageSource> source(new ImaExifImageSource(file.wide(), mode, true));
    NIFExifHandle *lent = source->getExifHandle();
    ASSERT_NE(lent, nullptr);
    // The handle's mode: 1 read, 2 update.
    EXPECT_EQ(lent->mode, mode == 1 ? 2 : 1) << mode;
    // Only a source that opened the file itself holds it.
    EXPECT_EQ(source->file != nullptr, mode == 0) << mode;
  }
}

// Damaged copies of a good file: the source's set-up, its reads and the
// Exif accessor end in an error or a picture, never a crash or a hang.
TEST(ImaExifImageSource, SeededMutationsEndInAnErrorOrAPicture) {
  pmtInitialize();
  SmoothImage image(64, 48, 3, rgb());
  TempFile original("exif_source_original.jpg");
  // The 16x12 extended image puts a further picture in the file for the damage to reach, besides
  // the main image and the thumbnail.
  writeExif(original, image, 16, 12);
  const Bytes good = sink_test_kit::fileBytes(original.path);
  // The rounds take random numbers modulo the size, so an empty file must be ruled out here; it
  // also shows that the sink wrote something substantial.
  ASSERT_GT(good.size(), 1000u);
  // The seed is fixed so that a failing round, named by SCOPED_TRACE, can be run again with the
  // same damage.
  std::mt19937 random(20261218);
  TempFile file("exif_source_mutated.jpg");
  for (int round = 0; round < 80; ++round) {
    Bytes bytes = good;
    // Most rounds damage the headers and segments, where the offsets and
    // counts are; some truncate the file.
    const std::size_t reach = round % 3 == 0 ? bytes.size() : std::min<std::size_t>(bytes.size(), 2048);
    // Overwrites one to four bytes: round 7 gives 1 + 7 % 4 = 4. A byte can by chance get its old
    // value or be hit twice.
    for (int flips = 1 + round % 4; flips > 0; --flips) bytes[random() % reach] = static_cast<std::uint8_t>(random());
    // Rounds 9, 19 and so on to 79 cut the file to anything from 0 bytes to one less than its full
    // size.
    if (round % 10 == 9) bytes.resize(random() % bytes.size());
    sink_test_kit::writeFile(file.path, bytes);
    SCOPED_TRACE(round);
    const DroskSmartPtr<ImaExifImageSource> source = sourceOf(file);
    const auto status = statusOf(*source);
    // A refused file says why.
    if (status.first != 0) EXPECT_FALSE(status.second.empty());
    if (status.first == 0) {
      for (const auto &size : resolutionsOf(*source)) {
        // The try is inside the loop so that an error at one size does not keep the others from
        // being read. Any exception other than DroskError still fails the test.
        try {
          renderAt(*source, size.first, size.second);
        } catch (const DroskError &) {
        }
      }
      try {
        source->getOwnMetadata("CaptureDevice.Make", 0);
        source->getOwnMetadata("DigitalProcess.ICCProfile", 0);
      } catch (const DroskError &) {
      }
    }
    // The accessor is tried in every round, also when the source refused the file, because it
    // opens the file separately and reports with its own error class. A null accessor is accepted
    // too.
    try {
      const ZnSmartPtr<PmtAccessor> accessor = pmtOpenAccessor(file.path.c_str(), PMT_READ);
      if (!accessor.isNull()) accessor->readMetadata("");
    } catch (const PmtError &) {
    }
  }
}

}  // namespace ima_exif_image_source_test
