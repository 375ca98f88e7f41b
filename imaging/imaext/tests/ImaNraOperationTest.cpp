// The noise-table driven reduction as an operation: renders against a
// brute-force star-window sigma filter over mirrored borders, with both
// filter kernels, the edge cases of the filter, the parameter check in its
// order, the refusals of the kernel, the registry entry and the text form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DroskEnv.h"
#include "ImaBufferSource.h"
#include "ImaNraOp.h"
#include "ImaNraOperation.h"
#include "ImaTransformFactoryEntry.h"
#include "SinkTestKit.h"
#include "Tsc1DLutT.h"
#include "imaRenderToBuffer.h"
#include "setAttributeValue.h"

namespace ima_nra_operation_test {

using Table = ConstDroskSmartPtr<Tsc1DLut>;
using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Plane = std::vector<std::int16_t>;  // three bands, pixel after pixel

// Returns a reference, so bufferOf writes through it and rendered reads through it. x and y are in
// the buffer's own coordinates: the rectangle's origin comes off before the data layout turns them
// into a byte offset. The cast is unchecked, so the buffer must hold 16-bit samples.
std::int16_t &sample(ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
  const ImaRect &r = buffer.getRect();
  return *reinterpret_cast<std::int16_t *>(buffer.data() + buffer.getDataOrg()->getByteOffset(x - r.x, y - r.y, b));
}

// An unpadded picture whose bands lie side by side in a pixel. With w = 7, band 0 of pixel (3, 3)
// sits at (3 * 7 + 3) * 3 = 72 and its other two bands at 73 and 74.
struct Image {
  std::int32_t w, h;
  Plane samples;
  std::int16_t at(std::int32_t x, std::int32_t y, std::int32_t b) const {
    return samples[static_cast<std::size_t>((y * w + x) * 3 + b)];
  }
};

// Both low and high can occur. A fixed seed repeats the picture from run to run, and the tests
// derive what they expect from the picture itself, not from particular random values.
Image randomImage(std::int32_t w, std::int32_t h, std::uint32_t seed, std::int32_t low, std::int32_t high) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int32_t> value(low, high);
  Image image{w, h, Plane(static_cast<std::size_t>(w * h * 3))};
  for (std::int16_t &s : image.samples) s = static_cast<std::int16_t>(value(random));
  return image;
}

Buffer bufferOf(const Image &image) {
  Buffer buffer(new ImaRectBuffer(image.w, image.h, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  for (std::int32_t y = 0; y < image.h; ++y)
    for (std::int32_t x = 0; x < image.w; ++x)
      for (std::int32_t b = 0; b < 3; ++b) sample(*buffer, x, y, b) = image.at(x, y, b);
  return buffer;
}

// channels x 4096 (or `entries`) noise values from a function of the
// channel and the level.
template <class F>
Table noiseTable(F noise, std::int32_t channels = 3, std::int32_t entries = 4096) {
  // Channels follow one another whole: entry e of channel c is at c * entries + e, so channel 1 of
  // a 4096-entry table starts at 4096.
  std::vector<float> values(static_cast<std::size_t>(channels) * entries);
  for (std::int32_t c = 0; c < channels; ++c)
    for (std::int32_t e = 0; e < entries; ++e) values[static_cast<std::size_t>(c) * entries + e] = noise(c, e);
  // The values vector dies on return, so the table has to be built with the copy mode.
  return Table(new Tsc1DLutT<float>(values.data(), channels, entries, Tsc1DLutT<float>::copy));
}

Table flatTable(float sigma) {
  return noiseTable([sigma](std::int32_t, std::int32_t) { return sigma; });
}

// The filter as the text defines it, computed the slow way: mirrored
// borders, the star window (diagonals, vertical, horizontal), the strict
// bounds of the sigma at the centre's level, the truncated mean.
Image reference(const Image &in, const Table &table, std::int32_t n, float scale) {
  // A table whose elements are not floats makes this cast throw std::bad_cast.
  const auto &floats = dynamic_cast<const Tsc1DLutT<float> &>(*table);
  const std::int32_t h = n / 2;
  // The border sample is not repeated: for size 9, k = -1 gives 1 and k = 9 gives 7. One
  // reflection is enough as long as n / 2 is below the size, which holds for a window no wider or
  // higher than the picture.
  const auto mirror = [](std::int32_t k, std::int32_t size) { return k < 0 ? -k : (k >= size ? 2 * (size - 1) - k : k); };
  Image out = in;
  for (std::int32_t y = 0; y < in.h; ++y)
    for (std::int32_t x = 0; x < in.w; ++x)
      for (std::int32_t b = 0; b < 3; ++b) {
        const std::int32_t q = in.at(x, y, b);
        // The sigma row is indexed by the centre sample, so a negative level uses entry 0 and one
        // past the end uses the last entry.
        const std::int32_t level = std::min(std::max(q, 0), table->numEntries - 1);
        // In the default rounding mode nearbyint takes halves to the even neighbour, 2.5 to 2 and
        // 3.5 to 4; SigmaTableRoundsHalvesToEven expects the same of the operation's table.
        const auto s = static_cast<std::int32_t>(std::nearbyint(floats.channel(b)[level] * scale));
        // The sample keeps the value copied from the input. Without this skip the strict bounds
        // would refuse even the centre, and the mean would divide by a count of zero.
        if (s <= 0) continue;
        std::int32_t sum = 0, count = 0;
        for (std::int32_t dy = -h; dy <= h; ++dy)
          for (std::int32_t dx = -h; dx <= h; ++dx) {
            // Keeps the row, the column and the two diagonals through the centre: 4n - 3
            // positions, such as 17 of the 25 in a 5 x 5 window.
            if (dy != 0 && dx != 0 && std::abs(dx) != std::abs(dy)) continue;
            const std::int32_t v = in.at(mirror(x + dx, in.w), mirror(y + dy, in.h), b);
            // The difference is narrowed to 16 bits. Samples between 0 and 4095 differ by at most
            // 4095, so nothing wraps for them.
            const auto d = static_cast<std::int16_t>(v - q);
            // The centre has d = 0 and s is at least 1 here, so it passes and count ends at 1 or
            // more.
            if (-s < d && d < s) {
              sum += v;
              ++count;
            }
          }
        out.samples[static_cast<std::size_t>((y * in.w + x) * 3 + b)] = static_cast<std::int16_t>(sum / count);
      }
  return out;
}

DroskSmartPtr<ImaNraOperation> nra(const Image &image, const Table &table, std::int16_t n, float scale = 1.0f) {
  return DroskSmartPtr<ImaNraOperation>(new ImaNraOperation(
      DroskSmartPtr<ImaTransform>(new ImaBufferSource(bufferOf(image), 8, 8)), table, n, 0, 4095, scale));
}

// The operation rendered through a graph, with the fast row kernel or not.
Image rendered(ImaNraOperation &op, bool mmx) {
  // The platform setting selects the kernel, so it is changed before the render and put back to
  // INTEL_MMX after it; otherwise later renders in this process would start from INTEL_PC.
  DroskEnv::set(u"Platform", mmx ? u"INTEL_MMX" : u"INTEL_PC");
  Buffer out;
  imaRenderToBuffer(out, op.getPrimaryImageOutput(), Buffer(), 0, 0, 0, sink_test_kit::newContext());
  DroskEnv::set(u"Platform", u"INTEL_MMX");
  const ImaRect r = out->getRect();
  Image image{r.width, r.height, Plane(static_cast<std::size_t>(r.width * r.height * 3))};
  // Counting from 0 relies on the rendered rectangle starting at (0, 0), because sample()
  // subtracts r.x and r.y from the coordinates it is given.
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < 3; ++b)
        image.samples[static_cast<std::size_t>((y * r.width + x) * 3 + b)] = sample(*out, x, y, b);
  return image;
}

// A size mismatch gives -1 rather than 0, so a test that expects 0 fails on it too, and the sample
// loop is not entered with vectors of unequal length.
int mismatches(const Image &a, const Image &b) {
  if (a.w != b.w || a.h != b.h) return -1;
  int wrong = 0;
  for (std::size_t i = 0; i < a.samples.size(); ++i) wrong += a.samples[i] != b.samples[i];
  return wrong;
}

// Drops the first line of the message. If there is no newline, find gives npos, adding 1 wraps it
// to 0, and the whole text is returned.
std::string reason(const DroskError &error) {
  const std::string text = error.getMessage();
  return text.substr(text.find('\n') + 1);
}

TEST(ImaNraOperation, BothKernelsMatchTheBruteForceFilterOnRandomImages) {
  struct Case {
    std::int32_t w, h;
    std::int16_t n;
    float scale;
  };
  // At levels 1000 to 1200 the unscaled sigma runs from about 40 to 44 in band 0 and is 7.5 higher
  // per band, so a kernel that reads the wrong channel or level gives different means.
  const Table table = noiseTable([](std::int32_t c, std::int32_t e) { return 20.0f + 0.02f * e + 7.5f * c; });
  std::uint32_t seed = 1;
  // The sizes include a window as large as the picture (17 on 17 x 17) and one of 19 on a height
  // of 20, where the mirrored border reaches far inwards. Unequal widths and heights bring out
  // swapped axes.
  for (const Case &c : {Case{9, 7, 3, 1.0f}, Case{16, 11, 5, 2.5f}, Case{23, 19, 11, 0.75f}, Case{17, 17, 17, 1.0f},
                        Case{31, 20, 19, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", N = " << c.n);
    // Noise of about the sigma around two levels, so that some neighbours
    // are taken and some refused.
    const Image image = randomImage(c.w, c.h, seed++, 1000, 1200);
    const Image expected = reference(image, table, c.n, c.scale);
    const DroskSmartPtr<ImaNraOperation> op = nra(image, table, c.n, c.scale);
    // Both kernels are held against the reference rather than against each other, so an error they
    // share still shows.
    EXPECT_EQ(mismatches(rendered(*op, false), expected), 0);
    EXPECT_EQ(mismatches(rendered(*op, true), expected), 0);
  }
}

TEST(ImaNraOperation, FilterEdgeCases) {
  // The mean of equal samples is exact, 25 * 2222 / 25 for the star of 7, so truncation must not
  // lower it.
  const Image uniform{12, 10, Plane(12 * 10 * 3, 2222)};
  EXPECT_EQ(mismatches(rendered(*nra(uniform, flatTable(300), 7), true), uniform), 0);
  const Image noisy = randomImage(12, 10, 99, 0, 4095);
  // A scale of 0 turns the sigma of 300 into 0, and the noisy picture has to come through
  // unchanged.
  EXPECT_EQ(mismatches(rendered(*nra(noisy, flatTable(300), 5, 0.0f), false), noisy), 0);

  // One pixel of 4000 on 1000: with sigma 50 nothing near it is taken; with
  // sigma 4000 at its level it becomes the mean of its nine samples while
  // its neighbours keep 1000.
  Image spot{7, 7, Plane(7 * 7 * 3, 1000)};
  for (std::int32_t b = 0; b < 3; ++b) spot.samples[static_cast<std::size_t>((3 * 7 + 3) * 3 + b)] = 4000;
  EXPECT_EQ(mismatches(rendered(*nra(spot, flatTable(50), 3), true), spot), 0);
  // The sigma belongs to the centre's level, not the neighbour's. The spot accepts a difference of
  // 3000 under its sigma of 4000, while a neighbour at 1000 looks up 50 and refuses the spot.
  const Table wide = noiseTable([](std::int32_t, std::int32_t e) { return e == 4000 ? 4000.0f : 50.0f; });
  const Image smoothed = rendered(*nra(spot, wide, 3), false);
  // (4000 + 8 * 1000) / 9 is 1333.3, truncated to 1333.
  EXPECT_EQ(smoothed.at(3, 3, 0), 1333);
  EXPECT_EQ(smoothed.at(2, 3, 1), 1000);
  EXPECT_EQ(smoothed.at(4, 4, 2), 1000);

  // A neighbour exactly sigma away is refused, one less is taken.
  Image pair{3, 3, Plane(3 * 3 * 3, 1000)};
  // Changes band 0 alone, to the right and to the left of the centre pixel (1, 1).
  pair.samples[(1 * 3 + 2) * 3] = 1050;
  pair.samples[(1 * 3 + 0) * 3] = 1049;
  const Image strict = rendered(*nra(pair, flatTable(50), 3), true);
  // 8049 / 8 truncates to 1006. Had the sample at 1050 been taken as well, the result would be
  // 9099 / 9 = 1011.
  EXPECT_EQ(strict.at(1, 1, 0), (1000 * 7 + 1049) / 8);
}

TEST(ImaNraOperation, ParameterCheckInItsOrder) {
  const Image image = randomImage(6, 5, 3, 0, 4095);
  struct Case {
    const char *name;
    Table table;
    std::int16_t n, low, high;
    float scale;
    std::string message;
  };
  // Most rows break one rule. The window of 7 exceeds both the width of 6 and the height of 5 and
  // must report the width, which fixes the order of those two checks. Equal minimum and maximum
  // are refused, and so is a table one row short of 4096.
  const std::vector<Case> cases = {
      {"no table", Table(), 3, 0, 4095, 1, "_noiseTablePtr cannot equal NULL."},
      {"two channels", noiseTable([](std::int32_t, std::int32_t) { return 1.0f; }, 2), 3, 0, 4095, 1,
       "_noiseTable must have at minimum 3 bands"},
      {"4095 rows", noiseTable([](std::int32_t, std::int32_t) { return 1.0f; }, 3, 4095), 3, 0, 4095, 1,
       "_noiseTable must have at minimum 4096 rows"},
      {"size 1", flatTable(1), 1, 0, 4095, 1, "_filterSize must be 3 or greater."},
      {"even size", flatTable(1), 4, 0, 4095, 1, "_filterSize must be odd."},
      {"wider than the image", flatTable(1), 7, 0, 4095, 1, "_filterSize can not be larger than image width: 6"},
      {"higher than the image", flatTable(1), 5, 0, 10, 1, ""},
      {"min not below max", flatTable(1), 3, 4095, 4095, 1, "_minValue must be less than _maxValue."},
      {"negative scale", flatTable(1), 3, 0, 4095, -1, "_scaleFactor must be positive ."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The window of 5 fits the usual 6 x 5 picture, so the height case needs one of 6 x 4. The
    // conditional yields a temporary, which the const reference keeps alive for the loop pass.
    const Image &in = std::string(c.name) == "higher than the image" ? randomImage(6, 4, 4, 0, 10) : image;
    // Built outside the try block: bad parameters, even a null table, must not throw here but wait
    // for genRect.
    ImaNraOp<short> op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(bufferOf(in))), c.table, c.n, c.low, c.high, c.scale);
    ImaRectBuffer out(in.w, in.h, 3, PixelInterleaved, ImaDataType(ImaDataType::Short));
    try {
      op.genRect(out, 0);
      FAIL() << "no error";
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 13u);
      // An empty message in the case table stands for the height text.
      const std::string expected = c.message.empty() ? "_filterSize can not be larger than image height: 4" : c.message;
      EXPECT_EQ(reason(error), expected);
    }
  }
}

TEST(ImaNraOperation, KernelRefusals) {
  const Image image = randomImage(8, 6, 5, 0, 4095);
  const DroskSmartPtr<Ima2DImage> input(new Ima2DImage(bufferOf(image)));
  ImaNraOp<short> op(input, flatTable(10), 3, 0, 4095, 1);
  struct Case {
    ImaRect rect;
    std::int32_t bands;
    std::string message;
  };
  // One output covers half of the 8 x 6 picture, the other covers it whole with one band. Both
  // give code 203, unlike the 13 of the parameter check.
  for (const Case &c : {Case{ImaRect(0, 0, 4, 6), 3, "The NRA op can only produce entire images."},
                        Case{ImaRect(0, 0, 8, 6), 1, "The output image has 1 bands. It should have 3 bands."}}) {
    ImaRectBuffer out(c.rect, c.bands, PixelInterleaved, ImaDataType(ImaDataType::Short));
    try {
      op.genRect(out, 0);
      FAIL() << "no error for " << c.message;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 203u);
      EXPECT_EQ(reason(error), c.message);
    }
  }
  // Only three-band signed 16-bit input is described.
  ImaOutputInfo info;
  EXPECT_TRUE(op.getOutputInfo(info, 0));
  EXPECT_EQ(info.width, 8);
  const DroskSmartPtr<Ima2DImage> bytes(new Ima2DImage(
      Buffer(new ImaRectBuffer(8, 6, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)))));
  // An unsupported sample type is reported by a false return from getOutputInfo; construction
  // still succeeds.
  ImaNraOp<unsigned char> byteOp(bytes, flatTable(10), 3, 0, 4095, 1);
  EXPECT_FALSE(byteOp.getOutputInfo(info, 0));
  // A table of another element type is never read as floats.
  short values[3] = {1, 2, 3};
  const Table shorts(new Tsc1DLutT<short>(values, 3, 1, Tsc1DLutT<short>::copy));
  // Unlike the parameter check, which waits for genRect, a wrong element type is refused in the
  // constructor.
  EXPECT_THROW(ImaNraOp<short>(input, shorts, 3, 0, 4095, 1), ImaError);
}

TEST(ImaNraOperation, SigmaTableRoundsHalvesToEven) {
  // The entries repeat 0.5, 1.5, 2.5, 3.5. Rounding halves upwards would give 1, 2, 3, 4 instead
  // of 0, 2, 2, 4.
  const Table table = noiseTable([](std::int32_t, std::int32_t e) { return 0.5f + static_cast<float>(e % 4); }, 3, 4096);
  // The sigma table depends on the noise table and the scale, so it can be read from an operation
  // without an input picture.
  ImaNraOp<short> op(DroskSmartPtr<Ima2DImage>(), table, 3, 0, 4095, 1.0f);
  const short *row = op.sigmaTable()->channel(2);
  EXPECT_EQ((std::vector<short>(row, row + 4)), (std::vector<short>{0, 2, 2, 4}));
  // 4000 * 1000 is far beyond a short and must stop at 32767 instead of wrapping.
  ImaNraOp<short> huge(DroskSmartPtr<Ima2DImage>(), flatTable(4000), 3, 0, 4095, 1000.0f);
  EXPECT_EQ(huge.sigmaTable()->channel(0)[7], 32767);
}

TEST(ImaNraOperation, RegisteredSavedAndSetUp) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("ImaNraOperationBase");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaNraOperation");
  EXPECT_EQ(entry->roleCode(), 2);
  const DroskSmartPtr<ImaTransform> made = entry->create();
  auto &op = dynamic_cast<ImaNraOperation &>(*made);
  EXPECT_TRUE(op.getNoiseTablePtr().isNull());
  EXPECT_EQ(op.getFilterSize(), 11);
  EXPECT_EQ(op.getMinValue(), 0);
  EXPECT_EQ(op.getMaxValue(), 4095);
  EXPECT_EQ(op.getScaleFactor(), 1.0f);
  EXPECT_TRUE(made->hasInputNamed("in0"));

  // 7 differs from the default of 11, so finding it again after the text has been read back shows
  // that the value travelled through the text.
  setAttributeValue<std::int16_t>(made.get(), "filterSize", 7);
  ImaSaveTransformVector list{{made.get(), "0"}};
  std::ostringstream text;
  ASSERT_TRUE(made->writeHeader(list, text, "0: Transform ", 0));
  EXPECT_NE(text.str().find("filterSize = 7 ;"), std::string::npos) << text.str();
  std::istringstream in(text.str());
  // Takes the leading "0:" and "Transform" off the stream, so readTransform starts at what follows
  // them.
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  EXPECT_EQ(dynamic_cast<ImaNraOperation &>(*back).getFilterSize(), 7);

  // Unsigned 16-bit input is no type the operation switches on.
  const DroskSmartPtr<ImaNraOperation> wrong(new ImaNraOperation(
      DroskSmartPtr<ImaTransform>(new ImaBufferSource(
          Buffer(new ImaRectBuffer(8, 8, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedShort))), 8, 8)),
      flatTable(1)));
  // The wrong sample type shows up as a bad status with code 603, not as an exception from the
  // constructor.
  EXPECT_FALSE(wrong->isStatusGood());
  DroskError status;
  wrong->getStatusError(status);
  EXPECT_EQ(status.getCode(), 603u);
  // The output is made in one piece.
  const Image image = randomImage(8, 8, 6, 0, 4095);
  const DroskSmartPtr<ImaNraOperation> good = nra(image, flatTable(1), 3);
  ASSERT_TRUE(good->isStatusGood());
  EXPECT_EQ(good->getPrimaryImageOutput()->getDefaultDataOrg()->width, 0);
}

}  // namespace ima_nra_operation_test
