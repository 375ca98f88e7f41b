// The codec layer over memory (and over a server on 127.0.0.1 for its
// network input): what goes in comes back within the loss the quality
// allows, reduced sizes are the coder's, and damaged or foreign streams
// give a failing status, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "JpegCompress.h"
#include "JpegDecompress.h"
#include "JpegMarkerKit.h"
#include "KorvelInternet.h"
#include "loopback_http_server.h"

namespace jpeg_codec_test {

using Bytes = std::vector<unsigned char>;

// A smooth image: every band a different slow ramp, so that the loss of a
// good quality stays within a few codes.
Bytes smoothImage(std::uint32_t width, std::uint32_t height, std::uint16_t bands) {
  // The highest sample stays below 256, so the cast does not wrap: at 200 by 120 with three bands
  // the last one is 64 + 59 + 39 + 40 = 202. Each band lies 20 codes above the one before, so
  // swapped bands would show as a large error.
  Bytes pixels(static_cast<std::size_t>(width) * height * bands);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      for (std::uint16_t b = 0; b < bands; ++b)
        pixels[(static_cast<std::size_t>(y) * width + x) * bands + b] =
            static_cast<unsigned char>(64 + x * 60 / width + y * 40 / height + 20 * b);
  return pixels;
}

// What encode sets on the codec. The space stays the first field, because a test fills it alone
// with Encoding{JpegGrayscale} and leaves the rest at their defaults.
struct Encoding {
  JpegColorSpace space = JpegRGB;
  std::uint16_t quality = 90;
  JpegSubSampling subSampling = JpegSubSampling444;
  bool app0 = true;
  bool density = false;
  std::uint16_t x = 0, y = 0, unit = 0;
  const std::uint16_t *table0 = nullptr;
  // Used only together with table0.
  std::int32_t tableQuality = 50;
};

Bytes encode(const Bytes &pixels, std::uint32_t width, std::uint32_t height, std::uint16_t bands,
             const Encoding &how = Encoding()) {
  // Twice the raw samples leaves room for a stream that hardly compresses, and the 4096 bytes hold
  // the headers and tables, which outweigh the samples of a tiny image: one grey pixel gets 4098
  // bytes.
  Bytes out(static_cast<std::size_t>(width) * height * bands * 2 + 4096);
  JpegCompress codec(JpegImplStandard);
  EXPECT_EQ(codec.setBufferOutput(out.data(), out.size()), JpegOk);
  EXPECT_EQ(codec.setImageInfo(width, height, bands, how.space), JpegOk);
  codec.setJpegQuality(how.quality);
  codec.setJpegSubSampling(how.subSampling);
  if (how.app0) codec.writeApp0();
  if (how.density) codec.setDPI(how.x, how.y, how.unit);
  if (how.table0 != nullptr) {
    EXPECT_EQ(codec.setJpegQuantTable(0, how.table0, how.tableQuality), JpegOk);
  }
  EXPECT_EQ(codec.startCompress(), JpegOk);
  std::uint32_t written = 0, next = 0;
  // The whole image goes in with one call. Rows lie next to each other without padding, so the
  // stride is width times bands, 600 bytes for 200 RGB pixels.
  EXPECT_EQ(codec.writeScanLines(pixels.data(), static_cast<std::int32_t>(width * bands), height, &written, &next),
            JpegOk);
  EXPECT_EQ(written, height);
  EXPECT_EQ(next, height);
  EXPECT_EQ(codec.stopCompress(), JpegOk);
  // Asked after stopCompress, so that the end of the stream is counted in; the spare room behind
  // it is cut off.
  out.resize(codec.getCompSize());
  return out;
}

// The outcome of a decode. The status is that of the first step that failed, and the pixels stay
// empty when that step came before the lines were read.
struct Decoded {
  JpegStatus status = JpegOk;
  std::uint32_t width = 0, height = 0;
  std::uint16_t components = 0;
  Bytes pixels;
};

// The decoder's input, set, decoded whole.
Decoded decodeInput(JpegDecompress &codec, JpegScaleFactor factor = JpegScaleFull) {
  Decoded result;
  // Every step stores its status before it is tested, so an early return carries the reason with
  // it. The damaged-stream tests depend on this: they compare the status and do not care which
  // step gave it.
  if ((result.status = codec.getImageInfo(&result.width, &result.height, &result.components, false)) != JpegOk)
    return result;
  if ((result.status = codec.setScaling(factor)) != JpegOk) return result;
  if ((result.status = codec.startDecompress()) != JpegOk) return result;
  // The size is asked again after the start because the header gives the full size: a 13 by 7
  // image at an eighth comes out as 2 by 1, and the buffer and stride must follow that.
  result.width = codec.outputWidth();
  result.height = codec.outputHeight();
  const std::int32_t stride = static_cast<std::int32_t>(result.width * codec.outputComps());
  result.pixels.assign(static_cast<std::size_t>(stride) * result.height, 0);
  std::uint32_t read = 0, next = 0;
  // Two calls: lines come on from where the first stopped.
  const std::uint32_t first = result.height / 2;
  // For an image one line high, first is 0, so this call asks for no lines and still has to
  // succeed with next at 0.
  result.status = codec.readScanLines(result.pixels.data(), first, stride, &read, &next);
  if (result.status != JpegOk) return result;
  EXPECT_EQ(next, first);
  // The target moves on by the lines already read. The next line is counted from the top of the
  // image and not from this call, so it ends at the full height.
  result.status = codec.readScanLines(result.pixels.data() + static_cast<std::size_t>(stride) * first,
                                      result.height - first, stride, &read, &next);
  if (result.status != JpegOk) return result;
  EXPECT_EQ(next, result.height);
  // Its status is the result, so that a fault reported only when the decoder finishes still fails
  // the decode.
  result.status = codec.stopDecompress();
  return result;
}

// The codec lives only for this call, while the stream belongs to the caller and stays in place
// throughout; the returned pixels are a buffer of their own.
Decoded decode(Bytes &stream, JpegScaleFactor factor = JpegScaleFull) {
  JpegDecompress codec(JpegImplStandard);
  const JpegStatus input = codec.setBufferInput(stream.data(), stream.size());
  if (input != JpegOk) return Decoded{input};
  return decodeInput(codec, factor);
}

struct RoundTrip {
  std::uint32_t width, height;
  std::uint16_t bands;
  JpegColorSpace space;
};

class JpegRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

// Quality 90 without chroma sub-sampling on a smooth image: the quantiser
// steps are 2 to 10 codes at that quality, and a ramp puts little energy in
// the coarse high frequencies, so no sample moves by more than 6 codes and
// the mean by less than 1.5 (with headroom over what the coder gives).
TEST_P(JpegRoundTripTest, ComesBackWithinTheLossOfItsQuality) {
  const RoundTrip c = GetParam();
  const Bytes pixels = smoothImage(c.width, c.height, c.bands);
  // The other fields keep their defaults, quality 90 and full-size chroma, on which the limits
  // below are based.
  Encoding how;
  how.space = c.space;
  Bytes stream = encode(pixels, c.width, c.height, c.bands, how);
  const Decoded back = decode(stream);
  ASSERT_EQ(back.status, JpegOk);
  EXPECT_EQ(back.width, c.width);
  EXPECT_EQ(back.height, c.height);
  EXPECT_EQ(back.components, c.bands);
  // Stops the test on a mismatch, as the loop below indexes both buffers by the size of one.
  ASSERT_EQ(back.pixels.size(), pixels.size());
  int worst = 0;
  double total = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int d = std::abs(int(back.pixels[i]) - int(pixels[i]));
    worst = std::max(worst, d);
    total += d;
  }
  EXPECT_LE(worst, 6);
  EXPECT_LT(total / static_cast<double>(pixels.size()), 1.5);
}

// One pixel is the smallest image; 17 by 9 and 33 by 17 end one sample past a multiple of 8, so
// their edge blocks are mostly padding. 64 by 48 fills its blocks exactly.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegRoundTripTest,
                         ::testing::Values(RoundTrip{1, 1, 1, JpegGrayscale}, RoundTrip{17, 9, 1, JpegGrayscale},
                                           RoundTrip{64, 48, 1, JpegGrayscale}, RoundTrip{1, 1, 3, JpegRGB},
                                           RoundTrip{33, 17, 3, JpegRGB}, RoundTrip{200, 120, 3, JpegRGB}));

TEST(JpegCodecTest, ReducedSizesAreTheCodersRoundedUp) {
  const Bytes pixels = smoothImage(1000, 800, 3);
  Bytes stream = encode(pixels, 1000, 800, 3);
  JpegDecompress codec(JpegImplStandard);
  ASSERT_EQ(codec.setBufferInput(stream.data(), stream.size()), JpegOk);
  std::uint32_t w = 0, h = 0;
  std::uint16_t n = 0;
  ASSERT_EQ(codec.getImageInfo(&w, &h, &n, false), JpegOk);
  // The rows follow the values of JpegScaleFactor, since the loop casts its index to that type: 0
  // is full size and 3 an eighth.
  const std::uint32_t expected[4][2] = {{1000, 800}, {500, 400}, {250, 200}, {125, 100}};
  for (int f = 0; f < 4; ++f) {
    ASSERT_EQ(codec.getJpegScaleSize(static_cast<JpegScaleFactor>(f), &w, &h), JpegOk);
    EXPECT_EQ(w, expected[f][0]);
    EXPECT_EQ(h, expected[f][1]);
  }
  // One past JpegScaleEighth, the last factor there is.
  EXPECT_EQ(codec.getJpegScaleSize(static_cast<JpegScaleFactor>(4), &w, &h), JpegBadCall);
  // A width that does not halve evenly rounds up, at every level.
  Bytes odd = encode(smoothImage(13, 7, 1), 13, 7, 1, Encoding{JpegGrayscale});
  // 13 / 8 is 1.6 and gives 2; 7 / 8 is 0.9 and gives 1, where rounding down would leave no lines
  // at all.
  const Decoded eighth = decode(odd, JpegScaleEighth);
  ASSERT_EQ(eighth.status, JpegOk);
  EXPECT_EQ(eighth.width, 2u);
  EXPECT_EQ(eighth.height, 1u);
}

TEST(JpegCodecTest, ScaledDecodingAveragesTheFullImage) {
  // A flat image stays flat at every level.
  const Bytes flat(64 * 32 * 3, 100);
  Bytes stream = encode(flat, 64, 32, 3);
  const Decoded quarter = decode(stream, JpegScaleQuarter);
  ASSERT_EQ(quarter.status, JpegOk);
  // A quarter of 64 by 32 is 16 by 8, with three bands in each pixel.
  ASSERT_EQ(quarter.pixels.size(), 16u * 8u * 3u);
  // One code of leeway covers the rounding of the colour conversion and the transform.
  for (unsigned char v : quarter.pixels) EXPECT_NEAR(v, 100, 1);
}

TEST(JpegCodecTest, DensityIsReadBackAsWritten) {
  Encoding how;
  how.density = true;
  // The two densities differ so that a swap of x and y would be noticed.
  how.x = 300;
  how.y = 150;
  how.unit = 2;
  Bytes stream = encode(smoothImage(8, 8, 3), 8, 8, 3, how);
  JpegDecompress codec(JpegImplStandard);
  ASSERT_EQ(codec.setBufferInput(stream.data(), stream.size()), JpegOk);
  // The outputs may be null when the caller wants none of them; the call is made here to read the
  // header, which holds the density.
  ASSERT_EQ(codec.getImageInfo(nullptr, nullptr, nullptr, false), JpegOk);
  std::uint16_t x = 0, y = 0, unit = 0;
  ASSERT_EQ(codec.getDPI(&x, &y, &unit), JpegOk);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 150);
  EXPECT_EQ(unit, 2);
  // Without the JFIF header there is no density to tell.
  how.app0 = false;
  // The density is still set on this encoder. Only writeApp0 is left out, which shows that the
  // density travels in that header and nowhere else.
  Bytes bare = encode(smoothImage(8, 8, 3), 8, 8, 3, how);
  JpegDecompress other(JpegImplStandard);
  ASSERT_EQ(other.setBufferInput(bare.data(), bare.size()), JpegOk);
  ASSERT_EQ(other.getImageInfo(nullptr, nullptr, nullptr, false), JpegOk);
  EXPECT_EQ(other.getDPI(&x, &y, &unit), JpegNotPresent);
}

TEST(JpegCodecTest, QuantisationTablesAreScaledByTheirQuality) {
  std::uint16_t table[64];
  // The steps run from 10 to 73 and no two are equal, so a table given back in another order, such
  // as the zigzag order of the stream, would fail.
  for (int i = 0; i < 64; ++i) table[i] = static_cast<std::uint16_t>(10 + i);
  Encoding how;
  how.space = JpegGrayscale;
  how.table0 = table;
  how.tableQuality = 50;  // 50 keeps the table as given
  Bytes stream = encode(smoothImage(16, 16, 1), 16, 16, 1, how);
  JpegDecompress codec(JpegImplStandard);
  ASSERT_EQ(codec.setBufferInput(stream.data(), stream.size()), JpegOk);
  ASSERT_EQ(codec.getImageInfo(nullptr, nullptr, nullptr, false), JpegOk);
  std::uint16_t back[64] = {};
  ASSERT_EQ(codec.getJpegQuantTable(0, back), JpegOk);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(back[i], table[i]) << i;
  // Slots run from 0 to 3. Slot 3 is a valid number whose table this stream lacks, while 4 is no
  // slot, so the two calls fail differently.
  EXPECT_EQ(codec.getJpegQuantTable(3, back), JpegNotPresent);
  EXPECT_EQ(codec.getJpegQuantTable(4, back), JpegBadCall);

  how.tableQuality = 100;  // 100 scales every step down to 1
  Bytes fine = encode(smoothImage(16, 16, 1), 16, 16, 1, how);
  JpegDecompress second(JpegImplStandard);
  ASSERT_EQ(second.setBufferInput(fine.data(), fine.size()), JpegOk);
  ASSERT_EQ(second.getImageInfo(nullptr, nullptr, nullptr, false), JpegOk);
  // The same array is filled again: its old values of 10 to 73 must all be replaced by 1, the
  // smallest step a table can hold.
  ASSERT_EQ(second.getJpegQuantTable(0, back), JpegOk);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(back[i], 1) << i;
}

TEST(JpegCodecTest, NoProfileGivesNothingToFree) {
  Bytes stream = encode(smoothImage(8, 8, 3), 8, 8, 3);
  JpegDecompress codec(JpegImplStandard);
  ASSERT_EQ(codec.setBufferInput(stream.data(), stream.size()), JpegOk);
  ASSERT_EQ(codec.getImageInfo(nullptr, nullptr, nullptr, false), JpegOk);
  // Both outputs start with values that are neither null nor zero, so the checks below show that
  // the call clears them. A caller that frees the pointer regardless of the status then frees
  // null.
  unsigned char *bytes = reinterpret_cast<unsigned char *>(&stream);
  std::uint32_t length = 7;
  EXPECT_EQ(codec.getICCProfile(&bytes, &length), JpegNotPresent);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(length, 0u);
}

TEST(JpegCodecTest, AProfileIsReadBackWhole) {
  Bytes stream = encode(smoothImage(8, 8, 3), 8, 8, 3);
  // The zero in the middle would cut the profile short if it were handled as a C string, and 255
  // would show a sign mistake.
  const Bytes profile{'p', 'r', 'o', 'f', 'i', 'l', 'e', 0, 1, 2, 255};
  // One APP2 chunk right after SOI: "ICC_PROFILE", chunk 1 of 1, the bytes.
  Bytes segment{0xFF, 0xE2, 0, 0, 'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
  segment.insert(segment.end(), profile.begin(), profile.end());
  // The length leaves out the two marker bytes: 18 bytes of header and 11 of profile make 29, so
  // 27 is stored. That fits the low byte, and the high byte stays 0.
  segment[3] = static_cast<unsigned char>(segment.size() - 2);
  // Offset 2 is just behind the SOI marker.
  stream.insert(stream.begin() + 2, segment.begin(), segment.end());
  JpegDecompress codec(JpegImplStandard);
  ASSERT_EQ(codec.setBufferInput(stream.data(), stream.size()), JpegOk);
  ASSERT_EQ(codec.getImageInfo(nullptr, nullptr, nullptr, false), JpegOk);
  unsigned char *bytes = nullptr;
  std::uint32_t length = 0;
  ASSERT_EQ(codec.getICCProfile(&bytes, &length), JpegOk);
  // The profile belongs to the caller and is released with free. It is held before the next
  // assertion, which may leave the test early.
  const std::unique_ptr<unsigned char, decltype(&std::free)> held(bytes, &std::free);
  ASSERT_EQ(length, profile.size());
  EXPECT_EQ(Bytes(bytes, bytes + length), profile);
}

// A frame header of 12-bit precision after SOI: the coder of this build
// decodes 8 bits only, but the size and precision are still reported.
Bytes twelveBitHeader() {
  // In the frame segment, 0x0B is the length, 8 bytes plus 3 for the one component. Then come
  // precision 12, height 0x20 = 32, width 0x30 = 48, the component count, and the component's
  // number, sampling and table. No scan follows, so only the header can be read.
  return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00,  // an APP0 of two bytes
               0xFF, 0xC1, 0x00, 0x0B, 12,   0x00, 0x20, 0x00, 0x30, 1, 1, 0x11, 0,
               0xFF, 0xD9};
}

TEST(JpegCodecTest, TwelveBitFramesReportTheirPrecisionAndDoNotDecode) {
  Bytes stream = twelveBitHeader();
  JpegDecompress codec(JpegImplStandard);
  ASSERT_EQ(codec.setBufferInput(stream.data(), stream.size()), JpegOk);
  std::uint32_t w = 0, h = 0;
  std::uint16_t n = 0;
  ASSERT_EQ(codec.getImageInfo(&w, &h, &n, false), JpegOk);
  EXPECT_EQ(w, 48u);
  EXPECT_EQ(h, 32u);
  EXPECT_EQ(n, 1);
  // The precision in the stream, told before any decoding, so that a caller can tell this refusal
  // from damage.
  EXPECT_EQ(codec.outputPrecision(), 12);
  EXPECT_EQ(codec.startDecompress(), JpegUnsupportedPrecision);
}

// What each output code gives from a colour (YCbCr) and a grey stream: the
// coder's conversions, the stream's own space, or a refusal.
TEST(JpegCodecTest, OutputColourSpacesAreConvertedOrRefused) {
  // One request and what must hold after it. For a refused request, given and components are the
  // defaults that stay in force: RGB with 3 for a colour stream, grey with 1 for a grey one.
  struct Case {
    std::uint16_t streamBands;
    JpegColorSpace asked;
    JpegStatus status;
    JpegColorSpace given;
    std::uint16_t components;
  };
  const Case cases[] = {
      {3, JpegRGB, JpegOk, JpegRGB, 3},
      {3, JpegRGBA, JpegOk, JpegRGBA, 4},
      {3, JpegRGBA2, JpegOk, JpegRGBA, 4},
      {3, JpegGrayscale, JpegOk, JpegGrayscale, 1},
      {3, JpegYCbCr, JpegOk, JpegYCbCr, 3},
      {3, JpegOther, JpegOk, JpegYCbCr, 3},
      {3, JpegCMYK, JpegBadCall, JpegRGB, 3},
      {3, JpegYCCK, JpegBadCall, JpegRGB, 3},
      {3, JpegYCC, JpegBadCall, JpegRGB, 3},
      {3, JpegYCbCrA, JpegBadCall, JpegRGB, 3},
      {3, JpegYCbCrALegacy, JpegBadCall, JpegRGB, 3},
      {3, JpegYCCA, JpegBadCall, JpegRGB, 3},
      {3, JpegColorSpace1, JpegBadCall, JpegRGB, 3},
      {1, JpegRGB, JpegOk, JpegRGB, 3},
      {1, JpegGrayscale, JpegOk, JpegGrayscale, 1},
      {1, JpegYCbCr, JpegBadCall, JpegGrayscale, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.streamBands << " bands asked " << c.asked);
    Encoding how;
    how.space = c.streamBands == 1 ? JpegGrayscale : JpegRGB;
    Bytes stream = encode(smoothImage(16, 8, c.streamBands), 16, 8, c.streamBands, how);
    JpegDecompress codec(JpegImplStandard);
    ASSERT_EQ(codec.setBufferInput(stream.data(), stream.size()), JpegOk);
    ASSERT_EQ(codec.getImageInfo(nullptr, nullptr, nullptr, false), JpegOk);
    // JpegRGBA2 is accepted but reported as JpegRGBA, and JpegOther yields the space the stream is
    // stored in, YCbCr here. This is why the space given is checked apart from the one asked for.
    EXPECT_EQ(codec.setOutputColorSpace(c.asked), c.status);
    EXPECT_EQ(codec.getOutputColorSpace(), c.given);
    EXPECT_EQ(codec.outputComps(), c.components);
    // What was answered is what comes out.
    ASSERT_EQ(codec.startDecompress(), JpegOk);
    EXPECT_EQ(codec.outputComps(), c.components);
    EXPECT_EQ(codec.getOutputColorSpace(), c.given);
    Bytes rows(16u * 8u * c.components);
    EXPECT_EQ(codec.readScanLines(rows.data(), 8, 16 * c.components, nullptr, nullptr), JpegOk);
  }
}

TEST(JpegCodecTest, BadCallsAreRefused) {
  JpegCompress encoder(JpegImplStandard);
  unsigned char row[12] = {};
  // Neither an output nor an image has been set yet.
  EXPECT_EQ(encoder.startCompress(), JpegBadCall);
  EXPECT_EQ(encoder.setImageInfo(0, 4, 3, JpegRGB), JpegBadCall);
  // One band does not make an RGB image, which needs three.
  EXPECT_EQ(encoder.setImageInfo(4, 4, 1, JpegRGB), JpegBadCall);
  EXPECT_EQ(encoder.writeScanLines(row, 12, 1, nullptr, nullptr), JpegBadCall);
  // A single 8-bit quantisation table segment takes 69 bytes (marker 2, length 2, number 1, steps
  // 64), so 64 bytes cannot hold even the headers.
  unsigned char small[64];
  ASSERT_EQ(encoder.setBufferOutput(small, sizeof small), JpegOk);
  ASSERT_EQ(encoder.setImageInfo(4, 1, 3, JpegRGB), JpegOk);
  // The stream does not fit 64 bytes: the buffer is never overrun.
  ASSERT_EQ(encoder.startCompress(), JpegOk);
  // The start succeeds and the first line fails, as libjpeg writes its tables and frame header
  // only when the first lines arrive.
  EXPECT_EQ(encoder.writeScanLines(row, 12, 1, nullptr, nullptr), JpegBufferFull);
  EXPECT_EQ(encoder.getState(), JpegStateFailed);
  // A null path is a bad call, while a path that cannot be opened has a status of its own. Both
  // are answered although the encoder is already in the failed state.
  EXPECT_EQ(encoder.setFileOutput(static_cast<char *>(nullptr)), JpegBadCall);
  char missing[] = "/nonexistent-folder/x.jpg";
  EXPECT_EQ(encoder.setFileOutput(missing), JpegCannotOpen);

  JpegDecompress decoder(JpegImplStandard);
  EXPECT_EQ(decoder.getImageInfo(nullptr, nullptr, nullptr, false), JpegBadCall);
  EXPECT_EQ(decoder.startDecompress(), JpegBadCall);
  EXPECT_EQ(decoder.setFileInput(missing), JpegCannotOpen);
}

// Network input is passed as a void pointer that carries the handle's number and points to
// nothing. The number is first widened to the size of a pointer.
void *urlHandle(InternetHandle handle) { return reinterpret_cast<void *>(static_cast<std::uintptr_t>(handle)); }

// Network input: the resource of an internet handle, read from the
// handle's position as a file is from its own, so that a caller can put
// the position back and start again; a handle that is no open resource is
// refused, and a resource cut short does not decode.
TEST(JpegCodecTest, NetworkInputReadsTheResourceFromTheHandlesPosition) {
  Bytes whole = encode(smoothImage(64, 48, 3), 64, 48, 3);
  // Built from a range, so the zero bytes inside the stream do not end the string.
  const std::string body(whole.begin(), whole.end());
  using korvel::testing::LoopbackHttpServer;
  LoopbackHttpServer server({{"/a.jpg", LoopbackHttpServer::ok(body)},
                             {"/after-junk", LoopbackHttpServer::ok("junk" + body)},
                             {"/half", LoopbackHttpServer::ok(body.substr(0, body.size() / 2))}},
                            3);
  const Decoded expected = decode(whole);
  ASSERT_EQ(expected.status, JpegOk);
  const InternetHandle root = InternetOpenW(u"JpegCodecTest", kInternetOpenTypeDirect, nullptr, nullptr, 0);
  ASSERT_NE(root, 0u);
  const auto open = [&](const std::string &path) {
    // The URL holds ASCII only, so widening each char gives its UTF-16 form.
    const std::string url = server.url(path);
    return InternetOpenUrlW(root, std::u16string(url.begin(), url.end()).c_str(), nullptr, 0, kInternetFlagRawData, 0);
  };
  const InternetHandle plain = open("/a.jpg"), junk = open("/after-junk"), half = open("/half");
  ASSERT_TRUE(plain != 0 && junk != 0 && half != 0);

  JpegDecompress decoder(JpegImplStandard);
  ASSERT_EQ(decoder.setFileInput(urlHandle(plain)), JpegOk);
  Decoded got = decodeInput(decoder);
  EXPECT_EQ(got.status, JpegOk);
  EXPECT_EQ(got.pixels, expected.pixels);
  // Again from the start, as a kernel restarts: the position put back, the
  // decoder reset.
  ASSERT_EQ(InternetSetFilePointer(plain, 0, nullptr, kInternetFromStart, 0), 0u);
  ASSERT_EQ(decoder.resetDecompress(), JpegOk);
  // The input is not set again: the reset keeps the handle. A different scale shows that the
  // second pass does not reuse the output size of the first.
  got = decodeInput(decoder, JpegScaleHalf);
  EXPECT_EQ(got.status, JpegOk);
  EXPECT_EQ(got.pixels, decode(whole, JpegScaleHalf).pixels);

  // Four bytes pass over the word "junk". Decoding has to begin there; from byte 0 the stream
  // would not start with SOI.
  ASSERT_EQ(InternetSetFilePointer(junk, 4, nullptr, kInternetFromStart, 0), 4u);
  JpegDecompress afterJunk(JpegImplStandard);
  ASSERT_EQ(afterJunk.setFileInput(urlHandle(junk)), JpegOk);
  got = decodeInput(afterJunk);
  EXPECT_EQ(got.status, JpegOk);
  EXPECT_EQ(got.pixels, expected.pixels);

  JpegDecompress cut(JpegImplStandard);
  // The server sends the half as a complete resource, so no read fails. The loss shows only when
  // the coder runs out of bytes and is given an end marker.
  ASSERT_EQ(cut.setFileInput(urlHandle(half)), JpegOk);
  EXPECT_NE(decodeInput(cut).status, JpegOk);

  // Closed before the loop, so that half is a stale handle there. With it come 0, which is no
  // handle, and root, which is an open session but not a resource.
  EXPECT_NE(InternetCloseHandle(half), 0);
  JpegDecompress refused(JpegImplStandard);
  for (const InternetHandle handle : {InternetHandle{0}, root, half})
    EXPECT_EQ(refused.setFileInput(urlHandle(handle)), JpegBadCall) << handle;
  // A refused input leaves the decoder without any, so reading the header is a call out of order.
  EXPECT_EQ(refused.getImageInfo(nullptr, nullptr, nullptr, false), JpegBadCall);
  for (const InternetHandle handle : {plain, junk, root}) EXPECT_NE(InternetCloseHandle(handle), 0);
}

TEST(JpegCodecTest, LinesMissingAtTheEndAbandonTheStream) {
  Bytes out(8192);
  JpegCompress encoder(JpegImplStandard);
  ASSERT_EQ(encoder.setBufferOutput(out.data(), out.size()), JpegOk);
  ASSERT_EQ(encoder.setImageInfo(8, 8, 1, JpegGrayscale), JpegOk);
  ASSERT_EQ(encoder.startCompress(), JpegOk);
  // Parentheses, not braces: eight samples of value 7, one full line of the image.
  const Bytes line(8, 7);
  ASSERT_EQ(encoder.writeScanLines(line.data(), 8, 1, nullptr, nullptr), JpegOk);
  // Only 1 of the 8 lines was written, and a stream short of lines cannot be finished.
  EXPECT_EQ(encoder.stopCompress(), JpegBadCall);
  EXPECT_EQ(encoder.getState(), JpegStateFailed);
}

// Damaged streams: cut short, header bytes changed, and seeded random
// changes. Each either decodes or gives a failing status.
TEST(JpegCodecTest, TruncatedStreamsFail) {
  const Bytes whole = encode(smoothImage(64, 64, 3), 64, 64, 3);
  // The cuts fall at nothing, inside SOI, after SOI, after the JFIF header (2 + 18 = 20 bytes),
  // twice further in, and just before the end, where the last 10 bytes include the end marker.
  for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{20}, whole.size() / 3,
                           whole.size() / 2, whole.size() - 10}) {
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
    cut.push_back(0);  // never an empty buffer
    // Takes the extra byte off again, except for keep 0, where one zero byte remains as the whole
    // stream.
    cut.resize(keep == 0 ? 1 : keep);
    EXPECT_NE(decode(cut).status, JpegOk) << keep;
  }
}

using jpeg_marker_kit::frame;
using jpeg_marker_kit::markers;

// A table of 64 ones, a DC table of one code, and a scan of the component.
const Bytes kTables{0xFF, 0xDB, 0x00, 0x43, 0x00, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                    1,    1,    1,    1,    1,    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                    1,    1,    1,    1,    1,    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                    0xFF, 0xC4, 0x00, 0x14, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The length 8 covers one component, number 1 with tables 0, and the coefficient range 0 to 0: a
// scan of DC values only, as a progressive stream begins. No entropy data follows.
const Bytes kFirstScan{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00};

// Headers that lie: each fails its header read or its start, quickly.
TEST(JpegCodecTest, DamagedHeadersFailTheirStep) {
  // headerReads tells which step must fail: getImageInfo when false, only startDecompress when
  // true. The name appears in the trace of a failure.
  struct Case {
    const char *name;
    Bytes stream;
    bool headerReads;
  };
  const Case cases[] = {
      {"length word 0", markers({Bytes{0xFF, 0xE1, 0x00, 0x00}, frame(0xC0, 8, 8, 8), kTables, kFirstScan}), false},
      {"length word 1", markers({Bytes{0xFF, 0xE1, 0x00, 0x01}, frame(0xC0, 8, 8, 8), kTables, kFirstScan}), false},
      {"lossless frame", markers({frame(0xC3, 8, 8, 8), kTables, kFirstScan}), false},
      {"zero width", markers({frame(0xC0, 8, 8, 0), kTables, kFirstScan}), false},
      {"zero height", markers({frame(0xC0, 8, 0, 8), kTables, kFirstScan}), false},
      {"no scan", markers({frame(0xC0, 8, 8, 8), kTables, Bytes{0xFF, 0xD9}}), false},
      {"cut inside the frame", markers({Bytes{0xFF, 0xC0, 0x00, 0x0B, 8, 0}}), false},
      // Every coefficient of 24000 by 24000 pixels would be held for a
      // progressive stream: more than the decoder may take.
      {"absurd progressive size", markers({frame(0xC2, 8, 24000, 24000), kTables, kFirstScan}), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const, so the decoder gets a copy. It is declared before the codec and
    // therefore outlives it.
    Bytes stream = c.stream;
    JpegDecompress codec(JpegImplStandard);
    ASSERT_EQ(codec.setBufferInput(stream.data(), stream.size()), JpegOk);
    const JpegStatus header = codec.getImageInfo(nullptr, nullptr, nullptr, false);
    if (!c.headerReads) {
      EXPECT_NE(header, JpegOk);
      // After a failed header read the start must be refused as well, so a caller that ignores the
      // first status still gets no image.
      EXPECT_NE(codec.startDecompress(), JpegOk);
      continue;
    }
    ASSERT_EQ(header, JpegOk);
    // At two bytes a coefficient, 24000 by 24000 comes to 1,152,000,000 bytes for one component.
    // The header itself is sound, so the refusal comes at the start.
    EXPECT_NE(codec.startDecompress(), JpegOk);
    EXPECT_EQ(codec.getState(), JpegStateFailed);
  }
}

TEST(JpegCodecTest, SeededMutationsNeverCrash) {
  const Bytes whole = encode(smoothImage(48, 40, 3), 48, 40, 3);
  // The seed is fixed and the standard defines the generator's sequence, so a failing round comes
  // up again on the next run.
  std::mt19937 random(20261217);
  int failed = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes mutated = whole;
    const int changes = 1 + static_cast<int>(random() % 8);
    // Even rounds change only the first 700 bytes, where the headers and tables lie; odd rounds
    // reach the whole stream. The minimum keeps the index inside a stream shorter than that.
    for (int c = 0; c < changes; ++c)
      mutated[random() % std::min<std::size_t>(mutated.size(), round % 2 == 0 ? 700 : mutated.size())] =
          static_cast<unsigned char>(random());
    const Decoded result = decode(mutated);
    // A changed stream may still decode, so neither outcome is an error. A decoded size is held to
    // what 16-bit dimensions and four components allow.
    if (result.status != JpegOk) ++failed;
    else EXPECT_LE(result.pixels.size(), 4u * 65535u * 65535u);
  }
  // Changes in the header and entropy data are mostly noticed.
  EXPECT_GT(failed, 0);
}

}  // namespace jpeg_codec_test
