// The JPEG source and its decoding kernels: recognition by frame type, the
// four levels, sequential decoding (restarts only when a request lies above
// the rows read), metadata, and damaged files.
#include <gtest/gtest.h>

#include <random>

#include "DroskEnv.h"
#include "Ima2DImage.h"
#include "ImaAnyImageSource.h"
#include "ImaJpegIJLImageSourceOp.h"
#include "ImaJpegImageSink.h"
#include "ImaJpegImageSource.h"
#include "ImaJpegStreamImageSourceOp.h"
#include "ImaTransformFactoryEntry.h"
#include "JpegMarkerKit.h"
#include "JpegTestKit.h"
#include "PmtMetadataT.h"
#include "imaRecognizeImageFile.h"
#include "imaRenderToBuffer.h"
#include "isSupportedJpegStream.h"
#include "loopback_http_server.h"
#include "setAttributeValue.h"
#include "special_files.h"
#include "temp_dir.h"

namespace ima_jpeg_image_source_test {

using jpeg_test_kit::Bytes;
using jpeg_test_kit::lum;
using jpeg_test_kit::rgb;
using jpeg_test_kit::SmoothImage;
using jpeg_test_kit::writeJpeg;
using sink_test_kit::newContext;
using sink_test_kit::TempFile;
using sink_test_kit::writeFile;

// The source comes back not yet set up, so a test can still set attributes such as color_space, or
// watch how set-up fails. Tests that need a ready source use setUpSource instead.
DroskSmartPtr<ImaJpegImageSource> jpegSource(const TempFile &file) {
  return DroskSmartPtr<ImaJpegImageSource>(new ImaJpegImageSource(file.wide(), true));
}

// A source over the image written as a file, set up.
DroskSmartPtr<ImaJpegImageSource> setUpSource(const TempFile &file, const SmoothImage &image,
                                              std::uint16_t quality = 90) {
  // The file has to be on disk before ensureSetUp, which reads it. A failed set-up is not reported
  // from here; it stays in the source's status, and the tests that depend on it assert
  // isStatusGood themselves.
  writeJpeg(file.path, image, quality);
  const DroskSmartPtr<ImaJpegImageSource> source = jpegSource(file);
  source->ensureSetUp();
  return source;
}

// Passes a null target buffer and takes the result back through the first argument. A source whose
// set-up failed makes this throw a DroskError, which the twelve-bit and damaged-file tests rely
// on.
DroskSmartPtr<ImaRectBuffer> renderAll(const DroskSmartPtr<ImaTransform> &source) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, source, DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, newContext());
  return result;
}

// The samples of a rendered buffer, rows packed.
Bytes packed(ImaRectBuffer &buffer) {
  // The cast is to a reference, so a buffer of another layout throws std::bad_cast and fails the
  // test rather than giving wrong samples.
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
  const ImaRect r = buffer.getRect();
  Bytes out;
  // Rows and columns count from the buffer's own corner, not from the image's: a strip whose rect
  // starts at y = 256 is still read from row 0. Padding is dropped, so the bytes compare directly
  // with those of decodedAt.
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < org.numBands; ++b) out.push_back(buffer.data()[org.offsetOf(x, y, b)]);
  return out;
}

// The file decoded straight through the codec at a scale factor.
Bytes decodedAt(const std::string &path, JpegScaleFactor factor, JpegColorSpace space = JpegOther) {
  // The byte vector is declared before the codec and so is destroyed after it; the codec is given
  // a pointer into it and must not outlive it.
  Bytes bytes = sink_test_kit::fileBytes(path);
  JpegDecompress codec(JpegImplStandard);
  codec.setBufferInput(bytes.data(), bytes.size());
  codec.getImageInfo(nullptr, nullptr, nullptr, false);
  codec.setScaling(factor);
  // JpegOther means no colour space is asked for and the codec's own choice stands. A refused
  // space or a failed start gives an empty vector, which cannot equal the samples of a real
  // render, so a broken reference does not pass unnoticed.
  if (space != JpegOther && codec.setOutputColorSpace(space) != JpegOk) return Bytes();
  if (codec.startDecompress() != JpegOk) return Bytes();
  // Output sizes are asked for after startDecompress, when scale and colour space are settled.
  // Rows are packed: 200 pixels of 3 components make a stride of 600 bytes, the same layout that
  // packed produces.
  const std::int32_t stride = static_cast<std::int32_t>(codec.outputWidth() * codec.outputComps());
  Bytes out(static_cast<std::size_t>(stride) * codec.outputHeight());
  codec.readScanLines(out.data(), codec.outputHeight(), stride, nullptr, nullptr);
  return out;
}

// Gives code 0 and an empty message for a good status. Comparing the message with an empty string,
// as some tests do, therefore also checks for success and prints the error text when it fails.
std::pair<std::uint32_t, std::string> statusOf(ImaTransform &transform) {
  transform.ensureSetUp();
  if (transform.isStatusGood()) return {0, std::string()};
  DroskError status;
  transform.getStatusError(status);
  return {status.getCode(), status.getMessage()};
}

using jpeg_marker_kit::frame;
using jpeg_marker_kit::markers;

// A small well-formed segment to put before a frame: the length word of 4 counts its own two bytes
// and the two that follow. It makes recognition step over a segment before it reaches the frame
// type.
const Bytes kApp0{0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00};

// Each byte sequence goes through two ways in, the stream check and the search by file, and both
// must give the same verdict, so a change to one that is not matched in the other fails here.
TEST(ImaJpegImageSource, FrameTypesDecideRecognition) {
  struct Case {
    const char *name;
    Bytes bytes;
    bool recognised;
  };
  // The length word counts itself, so 2 is its smallest valid value. The cases with 0 and 1 must
  // be rejected even though a good baseline frame follows, and a length of 0xFFFF must not carry
  // the scan beyond the file. Stray bytes between segments are skipped, not rejected.
  const Case cases[] = {
      {"arbitrary bytes", Bytes{1, 2, 3, 4, 5, 6, 7, 8}, false},
      {"baseline", markers({kApp0, frame(0xC0, 8, 8, 8)}), true},
      {"extended", markers({frame(0xC1, 8, 8, 8)}), true},
      {"progressive", markers({kApp0, frame(0xC2, 8, 8, 8)}), true},
      {"arithmetic", markers({frame(0xC9, 8, 8, 8)}), true},
      {"lossless", markers({kApp0, frame(0xC3, 8, 8, 8)}), false},
      {"hierarchical", markers({frame(0xC5, 8, 8, 8)}), false},
      {"end before a frame", markers({kApp0, Bytes{0xFF, 0xD9}}), false},
      {"only the start", markers({}), false},
      {"length word 0", markers({Bytes{0xFF, 0xE1, 0x00, 0x00}, frame(0xC0, 8, 8, 8)}), false},
      {"length word 1", markers({Bytes{0xFF, 0xE1, 0x00, 0x01}, frame(0xC0, 8, 8, 8)}), false},
      {"length past the end", markers({Bytes{0xFF, 0xE1, 0xFF, 0xFF}}), false},
      {"fill bytes before a frame", markers({Bytes{0x12, 0x34}, frame(0xC0, 8, 8, 8)}), true},
  };
  for (const Case &c : cases) {
    TempFile file("jpeg_recognise.jpg");
    writeFile(file.path, c.bytes);
    drosk_platform::File open;
    ASSERT_TRUE(open.open(file.path, "rb"));
    EXPECT_EQ(isSupportedJpegStream(open), c.recognised) << c.name;
    const DroskSmartPtr<ImaImageFileSource> found = imaRecognizeImageFile(file.wide(), true);
    // The cast gives null both when no source was found and when a source of another class was, so
    // the false cases accept either outcome.
    EXPECT_EQ(dynamic_cast<ImaJpegImageSource *>(found.get()) != nullptr, c.recognised) << c.name;
  }
}

TEST(ImaJpegImageSource, IsFoundByContentAndRegistered) {
  SmoothImage image(20, 10, 3, rgb());
  // The extension names another format on purpose: only the content can lead to the JPEG source.
  TempFile file("jpeg_named_wrong.bmp");
  writeJpeg(file.path, image);
  const DroskSmartPtr<ImaAnyImageSource> any(new ImaAnyImageSource(file.wide(), true));
  any->ensureSetUp();
  ASSERT_TRUE(any->isStatusGood());
  EXPECT_NE(dynamic_cast<ImaJpegImageSource *>(any->getFileSource().get()), nullptr);
  // The registry is the other way to a source: the entry is found by its short name, and create
  // must give the same class that recognition gives, here without any file name.
  ImaTransformRegistryEntry *entry = findTransformByShortName("JpegSource");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaJpegImageSource");
  EXPECT_NE(dynamic_cast<ImaJpegImageSource *>(entry->create().get()), nullptr);
}

TEST(ImaJpegImageSource, FullSizeDecodesAsTheCodecDoes) {
  for (std::int32_t bands : {1, 3}) {
    SmoothImage image(300, 260, bands, bands == 1 ? lum() : rgb());
    TempFile file("jpeg_full.jpg");
    writeJpeg(file.path, image);
    // This source is never set up explicitly, so the render has to do that itself. The colour
    // space and band count are read only afterwards.
    const DroskSmartPtr<ImaJpegImageSource> source = jpegSource(file);
    const DroskSmartPtr<ImaRectBuffer> result = renderAll(DroskSmartPtr<ImaTransform>(source.get()));
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->getRect().width, 300);
    EXPECT_EQ(result->getRect().height, 260);
    EXPECT_EQ(packed(*result), decodedAt(file.path, JpegScaleFull)) << bands;
    EXPECT_EQ(source->primaryOutput()->getColorSpace()->getName(), bands == 1 ? "Lum" : "RGB");
    EXPECT_EQ(source->numBands(), bands);
  }
}

// "color_space" reaches the decoder, and the output declares what it then
// gives; a space the decoder cannot produce from the file is refused.
TEST(ImaJpegImageSource, ColourSpaceAskedForIsDecodedOrRefusedWith133) {
  SmoothImage image(200, 150, 3, rgb());
  TempFile file("jpeg_asked.jpg");
  writeJpeg(file.path, image);
  struct Case {
    const char *name;
    std::uint32_t code;
    const char *space;
    std::int32_t bands;
    JpegColorSpace decoded;
  };
  // The accepted rows pair the name asked for with the space then declared, which may differ:
  // GRAYSCALE is declared as Lum. The refused rows include names the kernel does recognise, such
  // as CMYK, so knowing a name is not enough; the decoder must also be able to produce that space
  // from this three-band file.
  const Case cases[] = {
      {"Lum", 0, "Lum", 1, JpegGrayscale},
      {"GRAYSCALE", 0, "Lum", 1, JpegGrayscale},
      {"RGBA", 0, "RGBA", 4, JpegRGBA},
      {"YCbCr", 0, "YCbCr", 3, JpegYCbCr},
      {"RGB", 0, "RGB", 3, JpegRGB},
      {"YCC", 133, "", 0, JpegOther},
      {"YCbCrA", 133, "", 0, JpegOther},
      {"YCbCrA_LEGACY", 133, "", 0, JpegOther},
      {"YCCA", 133, "", 0, JpegOther},
      {"CMYK", 133, "", 0, JpegOther},
      {"YCCK", 133, "", 0, JpegOther},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaJpegImageSource> source = jpegSource(file);
    // The attribute is set before statusOf, because set-up is where the name is accepted or
    // refused.
    setAttributeValue<std::string>(source.get(), "color_space", c.name);
    const auto status = statusOf(*source);
    EXPECT_EQ(status.first, c.code);
    if (c.code != 0) {
      EXPECT_NE(status.second.find("\nInvalid ColorSpace detected in Jpeg file"), std::string::npos) << status.second;
      // A refused source has no output worth comparing, so the checks on bands and samples are
      // left out for it.
      continue;
    }
    EXPECT_EQ(source->primaryOutput()->getColorSpace()->getName(), c.space);
    EXPECT_EQ(source->numBands(), c.bands);
    const DroskSmartPtr<ImaRectBuffer> result = renderAll(DroskSmartPtr<ImaTransform>(source.get()));
    ASSERT_FALSE(result.isNull());
    const Bytes expected = decodedAt(file.path, JpegScaleFull, c.decoded);
    // Guards the comparison below: decodedAt returns an empty vector when the codec refuses the
    // space. For RGBA the size has to be 200 x 150 x 4 = 120000 bytes.
    ASSERT_EQ(expected.size(), 200u * 150u * static_cast<std::uint32_t>(c.bands));
    EXPECT_EQ(packed(*result), expected);
  }
}

// Another name after a render: new kernels decode to it from the top.
TEST(ImaJpegImageSource, ChangingTheColourSpaceAfterARenderDecodesAnew) {
  SmoothImage image(120, 300, 3, rgb());
  TempFile file("jpeg_changed.jpg");
  writeJpeg(file.path, image);
  const DroskSmartPtr<ImaJpegImageSource> source = jpegSource(file);
  // This first render takes the decoder through all 300 rows, so the renders that follow cannot
  // succeed by simply reading on.
  ASSERT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get()))->getRect().height, 300);
  setAttributeValue<std::string>(source.get(), "color_space", "Lum");
  // statusOf runs set-up again after the attribute change; the band count read next depends on it.
  ASSERT_EQ(statusOf(*source).first, 0u);
  EXPECT_EQ(source->numBands(), 1);
  const DroskSmartPtr<ImaRectBuffer> grey = renderAll(DroskSmartPtr<ImaTransform>(source.get()));
  EXPECT_EQ(packed(*grey), decodedAt(file.path, JpegScaleFull, JpegGrayscale));
  setAttributeValue<std::string>(source.get(), "color_space", "");
  ASSERT_EQ(statusOf(*source).first, 0u);
  // The reference asks for no colour space, so anything left over from the Lum setting, such as a
  // one-band kernel or cached grey tiles, would show as a difference.
  EXPECT_EQ(packed(*renderAll(DroskSmartPtr<ImaTransform>(source.get()))), decodedAt(file.path, JpegScaleFull));
}

TEST(ImaJpegImageSource, RenderThreadsShareTheDecoder) {
  SmoothImage image(130, 900, 3, rgb());
  TempFile file("jpeg_threads.jpg");
  const DroskSmartPtr<ImaJpegImageSource> source = setUpSource(file, image);
  const Bytes expected = decodedAt(file.path, JpegScaleFull);
  // One source serves all three rounds, so the later ones start from whatever decoder position and
  // cached tiles the earlier ones left. The samples must not depend on that state.
  for (int round = 0; round < 3; ++round) {
    DroskSmartPtr<ImaRectBuffer> result;
    // The same call as in renderAll except for the 1 and 4, where renderAll passes zeros.
    imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(source.get()), DroskSmartPtr<ImaRectBuffer>(), 1, 4, 0,
                      newContext());
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(packed(*result), expected) << round;
  }
}

TEST(ImaJpegImageSource, OffersFourLevelsFullSizeFirst) {
  SmoothImage image(1000, 800, 3, rgb());
  TempFile file("jpeg_levels.jpg");
  const DroskSmartPtr<ImaJpegImageSource> source = setUpSource(file, image, 75);
  ASSERT_TRUE(source->isStatusGood());
  // Each level halves the one before. 1000 and 800 both divide by 8, so no rounding enters here;
  // odd sizes are covered by the test of reduced levels.
  const std::int32_t expected[4][2] = {{1000, 800}, {500, 400}, {250, 200}, {125, 100}};
  ASSERT_EQ(source->kernel->numResolutions(), 4);
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = source->primaryOutput()->getCoordSpace();
  for (std::int32_t level = 0; level < 4; ++level) {
    std::int32_t w = 0, h = 0;
    source->kernel->getResolution(level, w, h);
    EXPECT_EQ(w, expected[level][0]);
    EXPECT_EQ(h, expected[level][1]);
    // The kernel's list and the output's coordinate space must agree: a size the kernel offers but
    // the space does not declare could not be asked for through the output.
    EXPECT_TRUE(space->isResolutionSupported(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)));
  }
  EXPECT_EQ(source->width(), 1000);
  EXPECT_EQ(source->height(), 800);
}

TEST(ImaJpegImageSource, ReducedLevelsDecodeThroughTheCodecsScaling) {
  SmoothImage image(200, 300, 3, rgb());
  TempFile file("jpeg_reduced.jpg");
  const DroskSmartPtr<ImaJpegImageSource> source = setUpSource(file, image);
  // Level n divides by 2 to the power n and rounds up: 300 rows at level 3 are 37.5, so 38. The
  // loop starts at 1 because full size has a test of its own.
  const std::uint32_t sizes[4][2] = {{200, 300}, {100, 150}, {50, 75}, {25, 38}};
  for (std::int32_t factor = 1; factor < 4; ++factor) {
    DroskSmartPtr<ImaRectBuffer> result;
    // The level is chosen by the size asked for, not by an index, so these numbers must match a
    // declared level exactly.
    imaRenderToBuffer(result, source->primaryOutput(), DroskSmartPtr<ImaRectBuffer>(), sizes[factor][0],
                      sizes[factor][1], 0, 0, 0, newContext());
    ASSERT_FALSE(result.isNull()) << factor;
    // The loop counter doubles as the codec's scale factor, which ties the order of the levels to
    // the values of JpegScaleFactor.
    EXPECT_EQ(packed(*result), decodedAt(file.path, static_cast<JpegScaleFactor>(factor))) << factor;
  }
}

TEST(ImaJpegImageSource, LevelsHaveKernelsOfTheirOwnAndOtherSizesAreRefused) {
  SmoothImage image(64, 64, 1, lum());
  TempFile file("jpeg_kernels.jpg");
  const DroskSmartPtr<ImaJpegImageSource> source = setUpSource(file, image);
  // The last two numbers of a tile id are the size of the whole level, and they decide which
  // kernel answers. 64 x 64 is full size and gets the source's own kernel; 16 x 16 is a quarter
  // and gets a separate one, so that decoding one level does not move the other's row position.
  const DroskSmartPtr<ImaImageOp> full = source->determineOp(ImaTileId(0, 0, 64, 64), 0);
  const DroskSmartPtr<ImaImageOp> quarter = source->determineOp(ImaTileId(0, 0, 16, 16), 0);
  EXPECT_EQ(full.get(), source->kernel.get());
  EXPECT_NE(quarter.get(), full.get());
  auto *own = dynamic_cast<ImaJpegImageSourceOp *>(quarter.get());
  ASSERT_NE(own, nullptr);
  std::int32_t w = 0, h = 0;
  own->getCurrentResolution(w, h);
  EXPECT_EQ(w, 16);
  // A 64 x 64 file has levels of 64, 32, 16 and 8, so 20 x 20 matches none. It must be refused
  // rather than served from the nearest level.
  sink_test_kit::expectFailure([&] { source->determineOp(ImaTileId(0, 0, 20, 20), 0); }, 3,
                               "Unsupported resolution");
}

// A stream kernel that counts its restarts.
class CountingKernel : public ImaJpegStreamImageSourceOp {
 public:
  using ImaJpegStreamImageSourceOp::ImaJpegStreamImageSourceOp;
  // Counts the call before passing it on, so a restart that fails is counted too. The result of
  // the real rewind is returned unchanged, and decoding behaves as it does without the counter.
  bool rewindInput() override {
    ++rewinds;
    return ImaJpegStreamImageSourceOp::rewindInput();
  }
  int rewinds = 0;
};

// Builds a buffer shaped like the kernel's own strips: the layout keeps the full width and 128
// rows, while the rect may be shorter, as for the last strip. A nonzero x narrows the rect to
// width - x, which makes a request that does not cover whole rows.
DroskSmartPtr<ImaRectBuffer> strip(std::int32_t width, std::int32_t bands, std::int32_t y, std::int32_t height,
                                   std::int32_t x = 0) {
  const ImaSimpleDataOrg org(width, 128, ImaDataType(ImaDataType::UnsignedChar), bands, PixelInterleaved);
  DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(org, x, y, width - x, height));
  buffer->allocate();
  return buffer;
}

TEST(ImaJpegDecodingKernel, StripsFromTheTopDecodeOnceAndARequestAboveRestarts) {
  SmoothImage image(40, 700, 3, rgb());
  TempFile file("jpeg_strips.jpg");
  writeJpeg(file.path, image);
  const Bytes expected = decodedAt(file.path, JpegScaleFull);
  CountingKernel kernel(file.wide(), true);
  ASSERT_TRUE(kernel.isOk());
  ImaOutputInfo info;
  ASSERT_TRUE(kernel.getOutputInfo(info, 0));
  // Everything below counts in steps of 128 rows, so the strip height is asserted first.
  ASSERT_EQ(info.dataOrg->height, 128);
  // Cuts the strip's rows out of the full decode: 40 pixels of 3 bands are 120 bytes a row, so the
  // strip at row 256 starts at byte 30720.
  const auto check = [&](ImaRectBuffer &buffer) {
    const Bytes got = packed(buffer);
    const ImaRect r = buffer.getRect();
    const Bytes want(expected.begin() + static_cast<std::ptrdiff_t>(r.y) * 40 * 3,
                     expected.begin() + static_cast<std::ptrdiff_t>(r.y + r.height) * 40 * 3);
    EXPECT_EQ(got, want) << r.y;
  };
  // 700 rows make five strips of 128 and a last one of 60, since 5 x 128 = 640. nextRow is the
  // first row not yet read; after the last strip it stops at 700, not 768.
  for (std::int32_t s = 0; s < 6; ++s) {
    const DroskSmartPtr<ImaRectBuffer> buffer = strip(40, 3, s * 128, std::min(128, 700 - s * 128));
    kernel.genRect(*buffer, 0);
    check(*buffer);
    EXPECT_EQ(kernel.nextRow, std::min(700, (s + 1) * 128));
  }
  EXPECT_EQ(kernel.rewinds, 0) << "strips in order never restart";
  const DroskSmartPtr<ImaRectBuffer> second = strip(40, 3, 256, 128);
  // nextRow stands at 700 and the request starts at row 256. Rows can only be read forwards, so
  // the kernel must go back to the top once and read down again, leaving nextRow at 384.
  kernel.genRect(*second, 0);
  check(*second);
  EXPECT_EQ(kernel.rewinds, 1);
  // Skipping ahead passes rows over without a restart.
  const DroskSmartPtr<ImaRectBuffer> fifth = strip(40, 3, 640, 60);
  // From 384 the kernel reads through rows 384 to 639 without keeping them for this buffer, then
  // fills rows 640 to 699. The count of 1 shows that only a request above nextRow costs a restart.
  kernel.genRect(*fifth, 0);
  check(*fifth);
  EXPECT_EQ(kernel.rewinds, 1);
}

TEST(ImaJpegDecodingKernel, RowsPassedOverFillTheTilesWaitingForThem) {
  SmoothImage image(40, 600, 3, rgb());
  TempFile file("jpeg_pass_over.jpg");
  const DroskSmartPtr<ImaJpegImageSource> source = setUpSource(file, image);
  ASSERT_TRUE(source->isStatusGood());
  const Bytes expected = decodedAt(file.path, JpegScaleFull);
  // The cache belongs to the full-size level, the same 40 x 600 that the tile id below names. A
  // tile of another level would not be filled by this kernel's rows.
  Ima2DImage *cached = source->get2DImage(40, 600);
  ASSERT_NE(cached, nullptr);
  // Strip 1 waits in the cache; strips 0 and 2 have no tiles.
  const DroskSmartPtr<ImaTile> waiting = cached->createTile(0, 1);
  ASSERT_FALSE(waiting.isNull());
  // The tile must start out uncomputed, or the same check after genRect would prove nothing.
  ASSERT_FALSE(waiting->testFlags(ImaRenderedItem::computed));
  // The kernel is taken from the source instead of being built alone, so it works for the image
  // whose cache holds the waiting tile. Row 3 in the id is the strip that starts at 3 x 128 = 384.
  const DroskSmartPtr<ImaImageOp> kernel = source->determineOp(ImaTileId(0, 3, 40, 600), 0);
  const DroskSmartPtr<ImaRectBuffer> fourth = strip(40, 3, 384, 128);
  // To reach row 384 the decoder has to pass rows 0 to 383. Rows 128 to 255 belong to the waiting
  // tile and are stored there on the way, which spares a later restart to fetch them.
  kernel->genRect(*fourth, 0);
  EXPECT_TRUE(waiting->testFlags(ImaRenderedItem::computed));
  const Bytes got = packed(*waiting);
  // Strip 1 covers bytes 15360 to 30719 of the full decode, at 120 bytes a row.
  EXPECT_EQ(got, Bytes(expected.begin() + 128 * 40 * 3, expected.begin() + 256 * 40 * 3));
  EXPECT_EQ(packed(*fourth), Bytes(expected.begin() + 384 * 40 * 3, expected.begin() + 512 * 40 * 3));
  EXPECT_TRUE(cached->findTile(0, 2).isNull()) << "no tile is made for rows passed over";
}

TEST(ImaJpegDecodingKernel, RefusesRequestsItCannotFill) {
  SmoothImage image(40, 200, 1, lum());
  TempFile file("jpeg_refuse.jpg");
  writeJpeg(file.path, image);
  ImaJpegStreamImageSourceOp kernel(file.wide(), true);
  // Starting at x = 8 leaves a rect 32 wide in a 40-wide image. The kernel fills whole rows only,
  // so it refuses instead of writing part of a row.
  const DroskSmartPtr<ImaRectBuffer> shifted = strip(40, 1, 0, 128, 8);
  sink_test_kit::expectFailure([&] { kernel.genRect(*shifted, 0); }, 3,
                               "Mismatch in request to ImaJpegImageSourceOp::genRect(). ImaJpegImageSourceOp::genRect() "
                               "can not fill requested rect =8, 0, 32, 128");
  // Row 256 lies below the last of the 200 rows, so no row of the request exists. The message
  // gives both the request and the real size.
  const DroskSmartPtr<ImaRectBuffer> below = strip(40, 1, 256, 128);
  sink_test_kit::expectFailure([&] { kernel.genRect(*below, 0); }, 411,
                               "requested (0,256) w=40, h=128 pixels from Jpeg resolution which is 40x200 pixels");
}

// Names are matched by what they contain, as ImaYCbCrAColorSpace shows, so order matters:
// YCbCrA_LEGACY contains YCbCrA, which contains YCbCr, and RGBA contains RGB. Testing a shorter
// name first would drop the alpha or legacy variant. A name that matches nothing gives 12.
TEST(ImaJpegDecodingKernel, ColourSpaceNamesMapMostSpecificFirst) {
  const std::pair<const char *, std::int32_t> cases[] = {
      {"YCbCrA_LEGACY", 7}, {"ImaYCbCrAColorSpace", 6}, {"YCCA", 8}, {"YCCK", 9}, {"RGBA", 4}, {"RVDYCC", 3},
      {"RGB", 0},           {"YCbCr", 2},               {"CMYK", 10}, {"GRAYSCALE", 11}, {"Lum", 11}, {"XYZ", 12}};
  for (const auto &c : cases) EXPECT_EQ(jpegColorSpaceOfName(c.first), c.second) << c.first;
}

TEST(ImaJpegImageSource, TwelveBitFilesAreRefusedWith135) {
  TempFile file("jpeg_twelve.jpg");
  // The same frame type with 8-bit samples is recognised in the test of frame types, so the sample
  // precision of 12 is what gets this file refused.
  writeFile(file.path, markers({kApp0, frame(0xC1, 12, 16, 16), Bytes{0xFF, 0xD9}}));
  const DroskSmartPtr<ImaJpegImageSource> source = jpegSource(file);
  const auto status = statusOf(*source);
  EXPECT_EQ(status.first, 135u);
  EXPECT_NE(status.second.find("Can only support 8 bit data"), std::string::npos) << status.second;
  // Rendering after a failed set-up throws the stored error with its code, so a caller who skips
  // the status check still learns the real cause.
  sink_test_kit::expectFailure([&] { renderAll(DroskSmartPtr<ImaTransform>(source.get())); }, 135,
                               "Can only support 8 bit data");
}

// Names are opened by the stream factory, whose error the source hands on:
// a file that is not there, with or without "file:", or a kind of stream
// that cannot be read.
TEST(ImaJpegImageSource, NamesThatCannotBeReadGiveTheirErrors) {
  const DroskSmartPtr<ImaJpegImageSource> unnamed(new ImaJpegImageSource(std::string(), true));
  auto status = statusOf(*unnamed);
  EXPECT_EQ(status.first, 130u);
  EXPECT_NE(status.second.find("No filename specified in ImaJpegImagesource"), std::string::npos);
  const std::string missing = "(system error code=2, System Error 2 occurred: No such file or directory)";
  struct Refused {
    std::string name;
    std::uint32_t code;
    std::string detail;  // the message after its header line
  } refused[] = {
      {"/no/such/folder/a.jpg", 22, "Unable to open, /no/such/folder/a.jpg " + missing},
      {"file:/no/such/folder/a.jpg", 22, "Unable to open, file:/no/such/folder/a.jpg " + missing},
      {"File:/no/such/folder/a.jpg", 22, "Unable to open, File:/no/such/folder/a.jpg " + missing},
      {"file:", 22, "Unable to open, file: " + missing},
      {"mem:1024", 26, "DroskMBufStream: access mode must be wb or wb+"},
  };
  for (const Refused &r : refused) {
    const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(r.name, true));
    source->ensureSetUp();
    ASSERT_FALSE(source->isStatusGood()) << r.name;
    DroskError error;
    source->getStatusError(error);
    EXPECT_EQ(error.getCode(), r.code) << r.name;
    // The component shows that the error is the stream's own, handed on without being wrapped in
    // one of the source's.
    EXPECT_EQ(error.getComponent(), "DroskStream") << r.name;
    const std::string message = error.getMessage();
    // Drops the header line and compares the rest whole. With no line break in the message, npos +
    // 1 wraps to 0 and the full text is compared, so the check fails visibly.
    EXPECT_EQ(message.substr(message.find('\n') + 1), r.detail) << r.name;
  }
}

// A name that is not a regular file's is refused by the file stream at
// once, bare or "file:", and a folder (the root among them, as "file://" and
// "file:///" name it) is told as one: nothing is read from it, and a FIFO
// that nobody writes does not hold the open.
TEST(ImaJpegImageSource, NamesThatAreNotFilesAreRefusedAtOnce) {
  // The folder is declared before the special files made in it, so it is destroyed after them.
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  const std::string notAFile =
      "(system error code=1920, System Error 1920 occurred: The name is that of a FIFO, a device or a socket, not of "
      "a regular file)";
  const std::string folder = "(system error code=21, System Error 21 occurred: Is a directory)";
  // A link is judged by what it leads to, so the link to the FIFO gets the same refusal as the
  // FIFO. Folders get the system's code 21 instead of 1920, whichever way they are named.
  const struct {
    std::string name;
    std::string detail;
  } refused[] = {
      {special.fifo.string(), notAFile},          {"file:" + special.fifo.string(), notAFile},
      {"FILE:" + special.fifo_link.string(), notAFile}, {"file:" + special.socket.string(), notAFile},
      {"file:/dev/null", notAFile},               {special.folder.string(), folder},
      {"file:" + special.folder.string(), folder}, {"file://", folder},
      {"file:///", folder},
  };
  for (const auto &r : refused) {
    const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(r.name, true));
    source->ensureSetUp();
    ASSERT_FALSE(source->isStatusGood()) << r.name;
    DroskError error;
    source->getStatusError(error);
    EXPECT_EQ(error.getCode(), 22u) << r.name;
    EXPECT_EQ(error.getComponent(), "DroskStream") << r.name;
    const std::string message = error.getMessage();
    EXPECT_EQ(message.substr(message.find('\n') + 1), "Unable to open, " + r.name + " " + r.detail) << r.name;
  }
  EXPECT_FALSE(special.released());
}

// A "file:" name, in any letter case, reads the file its path names, as
// the bare path does.
TEST(ImaJpegImageSource, FileNamesAreReadThroughTheFileStream) {
  TempFile file("jpeg_file_name.jpg");
  writeJpeg(file.path, SmoothImage(97, 61, 3, rgb()));
  const Bytes expected = decodedAt(file.path, JpegScaleFull);
  for (const std::string prefix : {"", "file:", "FILE:"}) {
    const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(prefix + file.path, true));
    // Comparing the message rather than the code prints the stream's error text when a prefix is
    // not understood.
    ASSERT_EQ(statusOf(*source).second, "") << prefix;
    EXPECT_EQ(packed(*renderAll(DroskSmartPtr<ImaTransform>(source.get()))), expected) << prefix;
  }
}

// An "http:" name is read through the network stream: the pixels of every
// level are the file's, and an address that gives no JPEG, or more than
// the stream's limit, gives the stream's error.
TEST(ImaJpegImageSource, HttpNamesAreReadThroughTheNetworkStream) {
  SmoothImage image(300, 260, 3, rgb());
  TempFile file("jpeg_network.jpg");
  writeJpeg(file.path, image);
  const Bytes bytes = sink_test_kit::fileBytes(file.path);
  const std::string body(bytes.begin(), bytes.end());
  // The half file is served with a normal success answer, so nothing at the network level tells
  // that it is short; only decoding can find out. The redirect must end at the same bytes as the
  // direct address.
  korvel::testing::LoopbackHttpServer server({{"/a.jpg", korvel::testing::LoopbackHttpServer::ok(body)},
                                              {"/moved", korvel::testing::LoopbackHttpServer::redirect("/a.jpg")},
                                              {"/half", korvel::testing::LoopbackHttpServer::ok(body.substr(0, body.size() / 2))},
                                              {"/private", korvel::testing::LoopbackHttpServer::answer("401 Unauthorized", "")}},
                                             32);
  // Sizes round up as for local files: at an eighth, 300 x 260 gives 37.5 x 32.5, so 38 x 33.
  const std::uint32_t sizes[4][2] = {{300, 260}, {150, 130}, {75, 65}, {38, 33}};
  for (const char *path : {"/a.jpg", "/moved"}) {
    const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(server.url(path), true));
    ASSERT_EQ(statusOf(*source).second, "") << path;
    // Full size, then each smaller level (a kernel of its own, sharing the
    // stream), then full size again (a restart from the top).
    for (const std::int32_t factor : {0, 1, 2, 3, 0}) {
      DroskSmartPtr<ImaRectBuffer> result;
      imaRenderToBuffer(result, source->primaryOutput(), DroskSmartPtr<ImaRectBuffer>(), sizes[factor][0],
                        sizes[factor][1], 0, 0, 0, newContext());
      ASSERT_FALSE(result.isNull()) << path << " " << factor;
      EXPECT_EQ(packed(*result), decodedAt(file.path, static_cast<JpegScaleFactor>(factor))) << path << " " << factor;
    }
  }
  struct Refused {
    std::string path;
    const char *most;  // KORVEL_NETWORK_MAX_BYTES, or null
    std::string detail;
  };
  const Refused refused[] = {
      {"/missing", nullptr,
       "(system error code=12028, System Error 12028 occurred: The server has no such resource; the server answered "
       "\"HTTP/1.1 404 Not Found\")"},
      {"/private", nullptr,
       "(system error code=12003, System Error 12003 occurred: The server refused the request; the server answered "
       "\"HTTP/1.1 401 Unauthorized\")"},
      {"/a.jpg", "1000",
       "(system error code=223, System Error 223 occurred: The server's answer is larger than the network stream "
       "takes (KORVEL_NETWORK_MAX_BYTES); the server answered \"HTTP/1.1 200 OK\")"},
  };
  for (const Refused &r : refused) {
    // The limit must be in place before set-up, which is when the answer is fetched, and it ends
    // with each pass of the loop so that it does not reach the next case or the half file below.
    // The last case asks for an address that was read successfully above, so only the limit can
    // refuse it.
    korvel::testing::ScopedEnv most("KORVEL_NETWORK_MAX_BYTES", r.most);
    const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(server.url(r.path), true));
    const auto status = statusOf(*source);
    const std::string detail = "Unable to open, " + server.url(r.path) + " " + r.detail;
    // The subtraction on the next line is unsigned and would wrap if the message were shorter than
    // the expected ending.
    ASSERT_GE(status.second.size(), detail.size()) << status.second;
    EXPECT_EQ(status.second.substr(status.second.size() - detail.size()), detail);
  }
  // Half a JPEG: its header reads, its picture does not decode.
  const DroskSmartPtr<ImaJpegImageSource> half(new ImaJpegImageSource(server.url("/half"), true));
  // Set-up needs only the header, so it succeeds here; the missing data must surface as an
  // exception from the render and not as a partly filled picture.
  ASSERT_EQ(statusOf(*half).second, "");
  EXPECT_THROW(renderAll(DroskSmartPtr<ImaTransform>(half.get())), DroskError);
}

// A source whose kernel counts the density questions.
class CountingFacade : public ImaJpegImageSourceOp {
 public:
  using ImaJpegImageSourceOp::ImaJpegImageSourceOp;
  // Counts how often the question reaches the decoder, then answers as the base class does. The
  // test uses it to tell a remembered answer from a repeated question.
  bool getDensity(std::uint16_t &x, std::uint16_t &y, std::uint8_t &unit) override {
    ++asked;
    return ImaJpegImageSourceOp::getDensity(x, y, unit);
  }
  int asked = 0;
};

class CountingSource : public ImaJpegImageSource {
 public:
  using ImaJpegImageSource::ImaJpegImageSource;
  // Puts the counting kernel where the source creates its own. The smart pointer owns it; facade
  // is only a second, non-owning way to reach the counter, valid while kernel holds the object and
  // null until this has run.
  void createKernel() override {
    facade = new CountingFacade(getWideName(), keepOpen());
    kernel = DroskSmartPtr<ImaJpegImageSourceOp>(facade);
  }
  CountingFacade *facade = nullptr;
};

// Returns a null pointer when the source has nothing for the key, which lets the tests tell no
// answer from an empty one.
ZnSmartPtr<PmtMetadata> ask(ImaTransform &source, const char *key) {
  ZnSmartPtr<PmtMetadata> out;
  source.queryMetadataKey(key, out, 0);
  return out;
}

TEST(ImaJpegImageSource, AnswersDensityProfileAndTables) {
  SmoothImage image(16, 16, 3, rgb());
  TempFile file("jpeg_metadata.jpg");
  const DroskSmartPtr<ImaJpegImageSink> sink(new ImaJpegImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), file.wide()));
  // The two resolutions differ so that swapped axes would be noticed.
  setAttributeValue<float>(sink.get(), "Xresolution", 300.0f);
  setAttributeValue<float>(sink.get(), "Yresolution", 200.0f);
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  // ensureSetUp is not called here: the first query has to bring the source far enough to have a
  // kernel, without which facade would still be null at the check below.
  const DroskSmartPtr<CountingSource> source(new CountingSource(file.wide(), true));
  const auto x = ask(*source, "ImageContainer.DisplayXResolution");
  const auto y = ask(*source, "ImageContainer.DisplayYResolution");
  const auto unit = ask(*source, "ImageContainer.DisplayResolutionUnit");
  ASSERT_FALSE(x.isNull());
  ASSERT_FALSE(y.isNull());
  ASSERT_FALSE(unit.isNull());
  EXPECT_EQ(dynamic_cast<PmtMetadataT<float> &>(*x).mValue, 300.0f);
  EXPECT_EQ(dynamic_cast<PmtMetadataT<float> &>(*y).mValue, 200.0f);
  // The file's unit 1 is answered as 2, so the value is translated into the metadata's numbering,
  // not copied.
  EXPECT_EQ(dynamic_cast<PmtMetadataT<std::uint8_t> &>(*unit).mValue, 2) << "JFIF 1, per inch";
  EXPECT_TRUE(x->mValueSet);
  // Three keys were asked for, yet one question reached the decoder: the first answer supplies
  // both resolutions and the unit.
  EXPECT_EQ(source->facade->asked, 1) << "the decoder is asked once per file";

  const auto profile = ask(*source, "DigitalProcess.ICCProfile");
  ASSERT_FALSE(profile.isNull()) << "no profile is an empty list, not nothing";
  EXPECT_TRUE(dynamic_cast<PmtMetadataT<std::vector<std::uint8_t>> &>(*profile).mValue.empty());

  const auto luminance = ask(*source, "DigitalProcess.Jpeg.LuminQTable");
  ASSERT_FALSE(luminance.isNull());
  std::uint16_t table[64];
  // Table 0 is the luminance table. Its entries are 16 bits wide while the metadata holds one byte
  // each, so the comparison takes the low byte.
  ASSERT_TRUE(source->kernel->getQuantTable(0, table));
  const auto &bytes = dynamic_cast<PmtMetadataT<std::vector<std::uint8_t>> &>(*luminance).mValue;
  ASSERT_EQ(bytes.size(), 64u);
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], table[i] & 0xFF);
  EXPECT_TRUE(ask(*source, "DigitalProcess.Jpeg.AlphaQTable").isNull()) << "a three-band file has two tables";
}

TEST(ImaJpegImageSource, IntelSettingUsesTheKernelThatOpensByName) {
  SmoothImage image(50, 140, 3, rgb());
  TempFile file("jpeg_intel_source.jpg");
  writeJpeg(file.path, image);
  // The setting is not tied to one source: it must be on before set-up, when the kernel is chosen,
  // and off again before other tests run.
  DroskEnv::setIntelJpeg(true);
  const DroskSmartPtr<ImaJpegImageSource> source = jpegSource(file);
  source->ensureSetUp();
  // The result is kept in a variable and checked only after the setting is switched back, because
  // a failing ASSERT leaves the test at once and would skip the reset. The null check keeps a
  // failed set-up from being dereferenced.
  const bool intel = !source->kernel.isNull() &&
                     dynamic_cast<ImaJpegIJLImageSourceOp *>(&source->kernel->decodingKernel()) != nullptr;
  const DroskSmartPtr<ImaRectBuffer> result = renderAll(DroskSmartPtr<ImaTransform>(source.get()));
  DroskEnv::setIntelJpeg(false);
  EXPECT_TRUE(intel);
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(packed(*result), decodedAt(file.path, JpegScaleFull));
}

// The kernel that the codec opens by name refuses what is not a regular
// file at once too: its codec cannot open it.
TEST(ImaJpegImageSource, TheKernelThatOpensByNameRefusesWhatIsNotAFile) {
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  DroskEnv::setIntelJpeg(true);
  for (const std::filesystem::path &path :
       {special.fifo, special.fifo_link, special.socket, std::filesystem::path("/dev/null"), special.folder}) {
    const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(path.u16string(), true));
    const auto status = statusOf(*source);
    // The code differs from the 22 of the stream tests because no stream is involved: the codec
    // fails to open the name, and the source reports that as a header it could not read, with the
    // codec's status in the text.
    EXPECT_EQ(status.first, 130u) << path;
    EXPECT_NE(status.second.find("Error Reading Jpeg Header, Jpeg Status = " + std::to_string(JpegCannotOpen)),
              std::string::npos)
        << path << ":\n" << status.second;
  }
  DroskEnv::setIntelJpeg(false);
  EXPECT_FALSE(special.released());
}

// Where the frame header of a file written by the codec begins.
std::size_t frameAt(const Bytes &bytes) {
  // Looks for the baseline marker only, so it suits files whose frame is of that type. The bound
  // is written as i + 1 so that an empty vector does not wrap. When nothing is found the size is
  // returned, which the caller's range check turns into a failure.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) return i;
  return bytes.size();
}

// Damaged files: a clear error from set-up or render, or a decoded image;
// never a crash or a hang.
void readDamaged(const std::string &path, const std::u16string &wide, std::int32_t &failures) {
  (void)path;
  const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(wide, true));
  try {
    source->ensureSetUp();
    // Set-up reports through the status and rendering through an exception; both count as one
    // failure, and the early return keeps a file from being counted twice. Only DroskError is
    // caught, so an exception of another type escapes and fails the test.
    if (!source->isStatusGood()) {
      ++failures;
      return;
    }
    renderAll(DroskSmartPtr<ImaTransform>(source.get()));
  } catch (const DroskError &) {
    ++failures;
  }
}

TEST(ImaJpegImageSource, DamagedFilesGiveErrors) {
  SmoothImage image(64, 300, 3, rgb());
  TempFile good("jpeg_good.jpg");
  writeJpeg(good.path, image);
  const Bytes whole = sink_test_kit::fileBytes(good.path);
  TempFile file("jpeg_damaged.jpg");
  std::int32_t failures = 0;
  // Cut short, from inside the header to just before the end.
  const std::size_t cuts[] = {2, 30, 200, whole.size() / 2, whole.size() - 4};
  // The cuts fall in different stages of reading: 2 leaves no more than the start, while the last
  // loses only four bytes and must still be reported. Each must add exactly one failure.
  for (const std::size_t keep : cuts) {
    writeFile(file.path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)));
    const std::int32_t before = failures;
    readDamaged(file.path, file.wide(), failures);
    EXPECT_EQ(failures, before + 1) << "cut at " << keep;
  }
  // The good file with one thing wrong.
  const std::size_t sof = frameAt(whole);
  // withFrame writes up to sof + 8, so those bytes must exist. This also catches a frame that was
  // not found, where sof equals the size.
  ASSERT_LT(sof + 9, whole.size());
  // Patches a copy of the good file in place. The marker is the frame's second byte; height is at
  // 5 and 6 and width at 7 and 8, high byte first, so 300 is written as 0x01, 0x2C. The segment's
  // length and everything after it stay as they were.
  const auto withFrame = [&](std::uint8_t marker, std::uint16_t height, std::uint16_t width) {
    Bytes bytes = whole;
    bytes[sof + 1] = marker;
    bytes[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    bytes[sof + 6] = static_cast<std::uint8_t>(height);
    bytes[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    bytes[sof + 8] = static_cast<std::uint8_t>(width);
    return bytes;
  };
  // Position 2 is just after the start marker, so the bad segment is the first one met and intact
  // data follows it.
  const auto withSegment = [&](const Bytes &segment) {
    Bytes bytes = whole;
    bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
    return bytes;
  };
  struct Case {
    const char *name;
    Bytes bytes;
  };
  // The image is 64 x 300, so the lossless case alters the marker alone and the zero height case
  // the height alone. 65535 x 65535 in three bands would need over 12 GB and has to end as an
  // error. 65535 x 64 is about 12.5 MB, which can be held, but the data ends long before the rows
  // do.
  const Case cases[] = {
      {"zero width", markers({frame(0xC0, 8, 16, 0), Bytes{0xFF, 0xD9}})},
      {"a frame without a scan", markers({kApp0, frame(0xC0, 8, 16, 16), Bytes{0xFF, 0xD9}})},
      {"length word 0", withSegment(Bytes{0xFF, 0xE1, 0x00, 0x00})},
      {"length word 1", withSegment(Bytes{0xFF, 0xE1, 0x00, 0x01})},
      {"lossless frame", withFrame(0xC3, 300, 64)},
      {"zero height", withFrame(0xC0, 0, 64)},
      {"absurd size", withFrame(0xC0, 65535, 65535)},
      {"absurd progressive size", withFrame(0xC2, 65535, 65535)},
      {"absurd height", withFrame(0xC0, 65535, 64)},
  };
  for (const Case &c : cases) {
    writeFile(file.path, c.bytes);
    const std::int32_t before = failures;
    readDamaged(file.path, file.wide(), failures);
    EXPECT_EQ(failures, before + 1) << c.name;
  }
  // Seeded changes of a few bytes anywhere.
  std::mt19937 random(1217);
  // Starts the count afresh, so the failures of the fixed cases above cannot satisfy the final
  // check.
  failures = 0;
  for (int round = 0; round < 60; ++round) {
    Bytes mutated = whole;
    // Positions may repeat and a byte may get the value it already had, so up to four bytes
    // change. The fixed seed repeats the same sequence on every run, which makes a failing round
    // reproducible.
    for (int c = 0; c < 4; ++c) mutated[random() % mutated.size()] = static_cast<std::uint8_t>(random());
    writeFile(file.path, mutated);
    readDamaged(file.path, file.wide(), failures);
  }
  // A changed byte may still leave a decodable picture, so no exact count is expected, only that
  // some damage is noticed. The main demand is that all 60 rounds finish without a crash, a hang
  // or a foreign exception.
  EXPECT_GT(failures, 0);
}

}  // namespace ima_jpeg_image_source_test
