// The Ast pixel kernel: the neutral and the fixed-point band arithmetic,
// results held to the sample range, neutrals outside the tables, any
// rectangle and in place, and the refusals of its output check.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DroskEnv.h"
#include "Ima2DImage.h"
#include "ImaAstOpT.h"
#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"
#include "builderTestImages.h"

namespace ima_ast_op_t_test {

using builder_test_images::Buffer;
using builder_test_images::imageOf;
using builder_test_images::Pixel;
using builder_test_images::pixelsOf;
using builder_test_images::shortBuffer;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

// Calls entry(i) for i from 0 to count - 1 and hands the block over in copy mode, so the local
// vector may go when the function returns. A count of 0 gives a table without entries, which the
// refusal cases need.
template <class E>
Table tableOf(std::int32_t count, const std::function<E(std::int32_t)> &entry) {
  // Never empty: a table copies from the block even for no entries.
  std::vector<E> entries(static_cast<std::size_t>(count > 0 ? count : 1));
  for (std::int32_t i = 0; i < count; ++i) entries[static_cast<std::size_t>(i)] = entry(i);
  return Table(new Tsc1DLutT<E>(entries.data(), 1, count, Tsc1DLutT<E>::copy));
}

Table tones(std::function<short(std::int32_t)> f, std::int32_t count = 4096) { return tableOf<short>(count, f); }
// One gain for every neutral. Gains carry 14 fraction bits, so 16384 is 1.0, 8192 is a half and 0
// drops the colour differences altogether.
Table gains(std::int32_t gain, std::int32_t count = 4096) {
  return tableOf<std::int32_t>(count, [gain](std::int32_t) { return gain; });
}
// With tone[n] = n the result shows the computed neutral itself, plus whatever the gain adds back.
Table identity() {
  return tones([](std::int32_t n) { return static_cast<short>(n); });
}

// Null tables are passed on as they are, so that the refusal tests can see how the kernel answers
// them.
DroskSmartPtr<ImaAstOpT<short>> kernelOver(const Buffer &input, const Table &tone, const Table &gain) {
  return DroskSmartPtr<ImaAstOpT<short>>(
      new ImaAstOpT<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), tone, gain));
}

// Lays the pixels out as a picture one row high and computes into a separate buffer of the same
// width, so result i belongs to pixel i.
std::vector<Pixel> applied(const std::vector<Pixel> &pixels, const Table &tone, const Table &gain) {
  const Buffer input = imageOf(pixels, static_cast<std::int32_t>(pixels.size()));
  const Buffer output = shortBuffer(static_cast<std::int32_t>(pixels.size()), 1, 3);
  kernelOver(input, tone, gain)->genRect(*output, 0);
  return pixelsOf(output);
}

TEST(ImaAstOpT, NeutralToneAndGains) {
  struct Case {
    const char *what;
    Pixel in;
    Table tone, gain;
    Pixel out;
  };
  // The expected values follow band = tone[N] + ((gain x (band - N) + 8192) >> 14), held to
  // 0..32767. For half gain N = 1400, so red is 1400 + (8192 x -400 + 8192 >> 14) = 1200. 21845 is
  // a third of 65536 rounded down, which makes N the rounded mean. In the huge gain case N is
  // 10922, past the 4096 entries, and blue lies 21845 above it.
  const Case cases[] = {
      // N = (600 x 21845 + 32768) >> 16 = 200: with no gain every band is tone[200].
      {"neutral of (100, 200, 300)", {100, 200, 300}, identity(), gains(0), {200, 200, 200}},
      {"gain 1 and the identity", {100, 200, 300}, identity(), gains(16384), {100, 200, 300}},
      {"grey takes the tone whatever the gain",
       {700, 700, 700},
       tones([](std::int32_t n) { return short(n / 2); }),
       gains(5 * 16384),
       {350, 350, 350}},
      {"half gain", {1000, 1400, 1800}, identity(), gains(8192), {1200, 1400, 1600}},
      // Rounding: (16384 x -5 + 8192) >> 14 = -4.5 floored to -5, held to 0.
      {"negative result", {0, 0, 15}, tones([](std::int32_t) { return short(0); }), gains(16384), {0, 0, 10}},
      // 4000 + 18 x 2000 = 40000 and 4000 + 33 x 2000 = 70000 both stop at
      // the top of the sample range instead of wrapping.
      {"result above 32767",
       {0, 0, 3000},
       tones([](std::int32_t) { return short(4000); }),
       gains(18 * 16384),
       {0, 0, 32767}},
      {"result above 65535",
       {0, 0, 3000},
       tones([](std::int32_t) { return short(4000); }),
       gains(33 * 16384),
       {0, 0, 32767}},
      // A gain whose product leaves 32 bits still gives the held result.
      {"huge gain", {0, 0, 32767}, tones([](std::int32_t) { return short(0); }), gains(1 << 30), {0, 0, 32767}},
  };
  for (const Case &c : cases) EXPECT_EQ(applied({c.in}, c.tone, c.gain), std::vector<Pixel>{c.out}) << c.what;
}

TEST(ImaAstOpT, InRangeResultsAreUnchangedExhaustivelyForGrey) {
  std::vector<Pixel> greys;
  // For a grey the band sum is 3v, and 3v x 21845 = 65535v. Adding 32768 before the shift makes up
  // for the missing v / 65536, so N is exactly v over this whole range.
  for (std::int32_t v = 0; v < 4096; ++v) greys.push_back({v, v, v});
  EXPECT_EQ(applied(greys, identity(), gains(16384)), greys);
  // Gain 0 leaves only the tone, so each band must be 4095 - v. A neutral that was off by one
  // would show here as a neighbouring entry.
  const std::vector<Pixel> inverted = applied(greys, tones([](std::int32_t n) { return short(4095 - n); }), gains(0));
  for (std::int32_t v = 0; v < 4096; ++v) EXPECT_EQ(inverted[v], (Pixel{4095 - v, 4095 - v, 4095 - v})) << v;
}

TEST(ImaAstOpT, NeutralsOutsideTheTablesTakeTheNearestEntry) {
  // Ten entries, 100 to 109, against a gain table of three: the two tables differ in length, so
  // each index has to be held to its own table. Neutral 5 is inside the tone table but already
  // past the gains.
  const Table ramp = tones([](std::int32_t n) { return short(100 + n); }, 10);
  const std::vector<Pixel> in = {{-300, -300, -300}, {4000, 4000, 4000}, {5, 5, 5}};
  EXPECT_EQ(applied(in, ramp, gains(0, 3)), (std::vector<Pixel>{{100, 100, 100}, {109, 109, 109}, {105, 105, 105}}));
  // A table starting above 0 clamps at its first index too.
  auto *shifted = new Tsc1DLutT<short>(*dynamic_cast<const Tsc1DLutT<short> *>(ramp.get()));
  // The entries now serve neutrals 50 to 59: 52 reads the third one, 102, and 0 reads the first,
  // 100. The index is set on a copy, before the const Table takes ownership of it, so ramp keeps
  // its own start.
  shifted->firstIndex = 50;
  EXPECT_EQ(applied({{0, 0, 0}, {52, 52, 52}}, Table(shifted), gains(0)),
            (std::vector<Pixel>{{100, 100, 100}, {102, 102, 102}}));
}

TEST(ImaAstOpT, AnyRectangleInAnyLayoutAndInPlace) {
  std::vector<Pixel> pixels;
  // The three multipliers give the bands unrelated values, such as (97, 331, 1009) for the second
  // pixel, so a swapped band or a shifted row or column changes the result.
  for (std::int32_t i = 0; i < 7 * 5; ++i) pixels.push_back({(i * 97) % 4096, (i * 331) % 4096, (i * 1009) % 4096});
  const Table tone = tones([](std::int32_t n) { return short(n / 2 + 900); });
  const Table gain = gains(3 * 16384 / 2);
  const Buffer whole = imageOf(pixels, 7);
  const Buffer expected = shortBuffer(7, 5, 3);
  // The result for the whole picture serves as the reference for both checks below.
  kernelOver(whole, tone, gain)->genRect(*expected, 0);

  // A rectangle away from the origin, computed into a band-interleaved buffer.
  const ImaRect part(2, 1, 4, 3);
  // The buffer covers columns 2 to 5 and rows 1 to 3 of the picture. Its first sample therefore
  // belongs to pixel (2, 1), and a kernel that counted from the start of the input would give
  // other values.
  const Buffer rect(new ImaRectBuffer(part, 3, BandInterleaved, ImaDataType(ImaDataType::Short)));
  kernelOver(whole, tone, gain)->genRect(*rect, 0);
  EXPECT_EQ(pixelsOf(rect), pixelsOf(expected->subBuffer(part)));

  // The output may be the input's own samples.
  const Buffer same = imageOf(pixels, 7, BandInterleaved);
  // The neutral depends on all three bands, so they must be read before any of them is
  // overwritten. Writing red first would change the neutral used for green and blue.
  kernelOver(same, tone, gain)->genRect(*same, 0);
  EXPECT_EQ(pixelsOf(same), pixelsOf(expected));
}

TEST(ImaAstOpT, OutputCheckRefusesWhatItCannotCompute) {
  const Buffer bytes(new ImaRectBuffer(2, 2, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // The temporary vector lasts only to the end of this statement, which is enough because the
  // table copies its entries. The Table in the last case takes ownership of the pointer.
  auto *floats = new Tsc1DLutT<float>(std::vector<float>(4, 1.0f).data(), 1, 4, Tsc1DLutT<float>::copy);
  struct Case {
    const char *what;
    Buffer input;
    Table tone, gain;
    std::uint32_t code;
    const char *text;
  };
  // A table of the right type without entries gets the same kind of refusal as one of the wrong
  // type; a null table has a message of its own. All table refusals share code 13.
  const Case cases[] = {
      {"fit", shortBuffer(2, 2, 3), identity(), gains(1), 0, ""},
      {"8-bit", bytes, identity(), gains(1), 603, "This op only works with I16 data."},
      {"four bands", shortBuffer(2, 2, 4), identity(), gains(1), 414, "This op only works with 3 band data."},
      {"no tone table", shortBuffer(2, 2, 3), Table(), gains(1), 13, "toneLutPtr is NULL."},
      {"no gain table", shortBuffer(2, 2, 3), identity(), Table(), 13, "colorLutPtr is NULL."},
      {"empty tone table", shortBuffer(2, 2, 3), tones([](std::int32_t) { return short(0); }, 0), gains(1), 13,
       "toneLutPtr holds no signed 16-bit entries."},
      {"float gains", shortBuffer(2, 2, 3), identity(), Table(floats), 13, "colorLutPtr holds no 32-bit entries."},
  };
  for (const Case &c : cases) {
    const auto kernel = kernelOver(c.input, c.tone, c.gain);
    ImaOutputInfo info;
    EXPECT_EQ(kernel->getOutputInfo(info, 0), c.code == 0) << c.what;
    if (c.code == 0) continue;
    EXPECT_EQ(info.status.getCode(), c.code) << c.what;
    // Only part of the message is compared, so the status may put other text around the expected
    // words.
    EXPECT_NE(std::string(info.status.getMessage()).find(c.text), std::string::npos) << info.status.getMessage();
  }
}

TEST(ImaAstOpT, ComputingWithoutTablesRaisesBeforeWriting) {
  const Buffer input = imageOf({{1, 2, 3}}, 1);
  // The sevens differ from the input and from anything the identity tone would give, so even one
  // band written before the refusal shows in the last check.
  const Buffer output = imageOf({{7, 7, 7}}, 1);
  try {
    kernelOver(input, identity(), Table())->genRect(*output, 0);
    // Reached only when genRect returns normally; an exception of another type is not caught here
    // and fails the test as well.
    FAIL() << "no error";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 13u);
    EXPECT_NE(std::string(error.getMessage()).find("colorLutPtr is NULL."), std::string::npos);
  }
  EXPECT_EQ(pixelsOf(output), (std::vector<Pixel>{{7, 7, 7}}));
}

TEST(ImaAstOpT, ThePlatformSettingIsTakenAtConstructionAndChangesNoResult) {
  const std::u16string platform = DroskEnv::get(u"Platform");
  const std::vector<Pixel> pixels = {{100, 200, 300}, {4000, 10, 2000}};
  const Table tone = tones([](std::int32_t n) { return short(4095 - n); });
  std::vector<std::vector<Pixel>> results;
  for (const char16_t *setting : {u"INTEL_MMX", u"INTEL_PC"}) {
    DroskEnv::set(u"Platform", setting);
    const Buffer input = imageOf(pixels, 2);
    const auto kernel = kernelOver(input, tone, gains(3 * 8192));
    // The setting goes back before the kernel is asked or run, so the answers below can only rest
    // on what the constructor took. It also leaves the environment as it was for other tests.
    DroskEnv::set(u"Platform", platform);
    EXPECT_EQ(kernel->clearsMultimediaState(), std::u16string(setting) == u"INTEL_MMX");
    const Buffer output = shortBuffer(2, 1);
    kernel->genRect(*output, 0);
    results.push_back(pixelsOf(output));
  }
  // The second pixel makes the comparison reach the lower hold: N = 2003 gives tone 2092, and
  // green at 1.5 x (10 - 2003) falls below 0.
  EXPECT_EQ(results[0], results[1]);
}

}  // namespace ima_ast_op_t_test
