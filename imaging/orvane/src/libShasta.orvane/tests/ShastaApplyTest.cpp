// Shasta's pixel work: the tone table alone, the chroma scaling with and
// without the lift, the secondary tables built on first need, clamped
// table indexes and the refusals.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "IemError.h"
#include "Pfd.h"
#include "Shasta.h"
#include "shastaApplyLutInPlace.h"

namespace shasta_apply_test {

// Builds a one-row, three-plane image whose width is the length of l. c1 and c2 are indexed by l's
// length without a check, so each must be at least as long, or the copy reads past its end.
IemTImage<short> imageOf(const std::vector<short> &l, const std::vector<short> &c1, const std::vector<short> &c2) {
  const std::int32_t cols = static_cast<std::int32_t>(l.size());
  IemTImage<short> image(3, 1, cols);
  for (std::int32_t c = 0; c < cols; ++c) {
    image.getTPlane(0).getRow(0)[c] = l[static_cast<std::size_t>(c)];
    image.getTPlane(1).getRow(0)[c] = c1[static_cast<std::size_t>(c)];
    image.getTPlane(2).getRow(0)[c] = c2[static_cast<std::size_t>(c)];
  }
  return image;
}

// Copies out row 0 alone, which is the whole plane only for the one-row images that imageOf
// builds.
std::vector<short> planeOf(const IemTImage<short> &image, int plane) {
  const short *row = image.getTPlane(plane).getRow(0);
  return std::vector<short>(row, row + image.getCols());
}

// An engine whose tone table maps v to 4095 - v, or to 70000 + v.
Shasta engineWith(bool astOn, std::int32_t offset = -1) {
  // A negative offset, the default, selects the inverting table; zero or more selects offset + v.
  // Because 4095 is odd, no whole value maps to itself under the inversion, so a sample that
  // skipped the lookup always shows.
  Shasta engine;
  engine.results.bAstOn = astOn;
  engine.results.toneLut.resize(4096);
  for (std::int32_t v = 0; v < 4096; ++v)
    engine.results.toneLut[static_cast<std::size_t>(v)] = offset < 0 ? 4095 - v : offset + v;
  return engine;
}

}  // namespace shasta_apply_test

using namespace shasta_apply_test;

TEST(ShastaApply, SwitchesOffChangeOnlyTheLuminance) {
  Shasta engine = engineWith(false);
  IemTImage<short> image = imageOf({0, 100, 4095}, {3, -3, 7}, {9, 8, -7});
  engine.apply(image);
  EXPECT_EQ(planeOf(image, 0), (std::vector<short>{4095, 3995, 0}));
  EXPECT_EQ(planeOf(image, 1), (std::vector<short>{3, -3, 7}));
  EXPECT_EQ(planeOf(image, 2), (std::vector<short>{9, 8, -7}));
  // With the switch off, apply must not build the secondary tables either.
  EXPECT_TRUE(engine.results.astLut.empty());
  // Samples outside the table take its nearest entry.
  IemTImage<short> outside = imageOf({-5, 5000}, {0, 0}, {0, 0});
  engine.apply(outside);
  // -5 takes entry 0, which holds 4095, and 5000 takes entry 4095, which holds 0.
  EXPECT_EQ(planeOf(outside, 0), (std::vector<short>{4095, 0}));
  // Entries beyond 16 bits keep their low 16 bits (70000 -> 4464).
  Shasta wide = engineWith(false, 70000);
  IemTImage<short> low = imageOf({0}, {0}, {0});
  wide.apply(low);
  EXPECT_EQ(planeOf(low, 0), (std::vector<short>{4464}));
}

TEST(ShastaApply, ChromaScaledWithAndWithoutTheLift) {
  Shasta engine = engineWith(true);
  // The three tables are preset at full size, and the results below rely on apply using these
  // values instead of building its own.
  engine.results.shadowDesatLut.assign(4096, 0.5);
  engine.results.astLut.assign(4096, 1.0);
  engine.results.ataLut.assign(4096, 1.0);
  // Turns the luminance lift off, so that plane 0 shows the tone table alone: 4095 - 10 = 4085.
  engine.params.shadowDesatLumAdj = 0;
  IemTImage<short> image = imageOf({10, 10}, {3, -3}, {5, -5});
  engine.apply(image);
  EXPECT_EQ(planeOf(image, 1), (std::vector<short>{2, -1}));   // 1.5 + 0.5; -1.5 + 0.5
  EXPECT_EQ(planeOf(image, 2), (std::vector<short>{3, -2}));   // 2.5 + 0.5; -2.5 + 0.5
  EXPECT_EQ(planeOf(image, 0), (std::vector<short>{4085, 4085}));

  // With the lift: (1 - 0.5) x (1 x 82) + 0.5 -> 41 code values, added
  // before the tone table.
  engine.params.shadowDesatLumAdj = 1;
  IemTImage<short> lifted = imageOf({10}, {4}, {0});
  engine.apply(lifted);
  // The sample 10 is raised by 41 to 51 and then inverted to 4044. Adding the lift after the table
  // would give 4085 + 41 = 4126 instead.
  EXPECT_EQ(planeOf(lifted, 0), (std::vector<short>{4095 - 51}));
  EXPECT_EQ(planeOf(lifted, 1), (std::vector<short>{2}));
}

TEST(ShastaApply, SecondaryTablesAreBuiltOnFirstNeed) {
  Shasta engine = engineWith(true);
  // Building the tables refuses a neutralBalance outside 0 to maxValue, so a valid one has to be
  // set before apply runs.
  engine.results.neutralBalance = 1550;
  engine.results.black = 600;
  IemTImage<short> image = imageOf({2000}, {10}, {-10});
  engine.apply(image);
  EXPECT_EQ(engine.results.astLut.size(), 4096u);
  EXPECT_EQ(engine.results.shadowDesatLut.size(), 4096u);
  // 4095 - 2000 = 2095, so no lift is added at this luminance.
  EXPECT_EQ(planeOf(image, 0), (std::vector<short>{2095}));
}

TEST(ShastaApply, TextureScaledByItsTable) {
  Shasta engine;
  // Only three entries, so the last index, 9, lies past the end and takes the factor 2.0: 7
  // becomes 14.
  engine.results.ataLut = {1.0, 0.5, 2.0};
  IemTPlane<short> index(1, 4);
  IemTPlane<short> texture(1, 4);
  const short indexes[] = {0, 1, 2, 9};
  const short values[] = {5, 5, -3, 7};
  for (int c = 0; c < 4; ++c) {
    index.getRow(0)[c] = indexes[c];
    texture.getRow(0)[c] = values[c];
  }
  engine.applyAta(index, texture);
  // Scaling adds 0.5 and then drops the fraction. 5 x 0.5 = 2.5 gives 3, while -3 x 2 = -6 becomes
  // -5.5 and then -5, not -6.
  EXPECT_EQ(std::vector<short>(texture.getRow(0), texture.getRow(0) + 4), (std::vector<short>{5, 3, -5, 14}));
}

TEST(ShastaApply, RefusalsAreIemErrors) {
  struct Case {
    std::function<void()> run;
    const char *type;
    const char *text;
  };
  const Case cases[] = {
      {[] {
         Shasta engine = engineWith(true);
         // A valid neutralBalance leaves the missing chroma planes as the reason for the refusal.
         engine.results.neutralBalance = 1550;
         IemTImage<short> one(1, 1, 2);
         engine.apply(one);
       },
       "Depth mismatch", " in a 1-plane image"},
      {[] {
         Shasta engine = engineWith(false);
         engine.results.bFilterOn = true;
         // The filter takes its settings from params.pfd, so emptying this vector matters only
         // because bFilterOn is set.
         engine.params.pfd.gradientThresholdVec.clear();
         IemTImage<short> image = imageOf({1}, {1}, {1});
         engine.apply(image);
       },
       "Empty object", "The gradient threshold vector is empty."},
  };
  for (const Case &c : cases) {
    try {
      c.run();
      // Reached only when run returns without throwing.
      ADD_FAILURE() << c.text;
    } catch (const IemError &error) {
      EXPECT_STREQ(error.getErrorType().getName(), c.type);
      // The text is searched for within the message, because the message may hold more than the
      // part given in the case.
      EXPECT_NE(error.message.find(c.text), std::string::npos) << error.message;
    }
  }
}

TEST(ShastaApply, FilterOnTonesThePedestalAndAddsTheTexture) {
  const std::int32_t rows = 32, cols = 48;
  IemTImage<short> image(3, rows, cols);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      // Two levels that meet at column 24, each with a pattern of 0 to 22 on top. The largest
      // sample is 2922, so all stay inside the tone table.
      image.getTPlane(0).getRow(r)[c] = static_cast<short>((c < 24 ? 900 : 2900) + (r * 5 + c * 11) % 23);
      image.getTPlane(1).getRow(r)[c] = static_cast<short>(c - r);
      image.getTPlane(2).getRow(r)[c] = static_cast<short>(r);
    }
  // The split the engine must use: the settings fitted to the smaller side.
  const IemTPlane<short> luminance = image.getTPlane(0).clone();
  PfdParams fitted;
  // rows, at 32, is the smaller side of the frame. Fitting to cols could give other settings and
  // so another split than the one expected of the engine.
  fitted.validate(rows);
  Pfd filter(fitted);
  IemTPlane<short> pedestal, texture;
  filter.generatePedestal(luminance, pedestal, texture);

  Shasta engine = engineWith(false);
  engine.results.bFilterOn = true;
  engine.apply(image);
  std::int32_t smoothed = 0;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      const short p = pedestal.getRow(r)[c];
      // Only the pedestal goes through the inverting table, and the texture is added afterwards,
      // unscaled and with its sign kept. A pedestal of 1000 with a texture of 5 gives 3095 + 5 =
      // 3100.
      EXPECT_EQ(image.getTPlane(0).getRow(r)[c], static_cast<short>(4095 - p + texture.getRow(r)[c])) << r << "," << c;
      EXPECT_EQ(image.getTPlane(1).getRow(r)[c], c - r) << "chroma stays without its switch";
      if (p != luminance.getRow(r)[c]) ++smoothed;
    }
  // More than 768 of the 1536 pixels must differ. If the pedestal equalled the luminance, the
  // check above could not tell a split from a plain table lookup.
  EXPECT_GT(smoothed, rows * cols / 2) << "the pedestal is not the luminance itself";
}

TEST(ShastaApply, LutOnBytesAndFloats) {
  IemTPlane<unsigned char> bytes(1, 3);
  bytes.getRow(0)[0] = 0;
  bytes.getRow(0)[1] = 1;
  bytes.getRow(0)[2] = 200;
  // The handle shares its pixels with bytes, which is why the results can be read back through the
  // typed plane.
  IemPlane byteHandle = bytes;
  shastaApplyLutInPlace(byteHandle, {300, 7});
  // Entries too wide for a byte keep their low 8 bits, so 300 is stored as 44. The sample 200 lies
  // past the two entries and takes the last one, 7.
  EXPECT_EQ(bytes.getRow(0)[0], 300 & 0xFF);
  EXPECT_EQ(bytes.getRow(0)[1], 7);
  EXPECT_EQ(bytes.getRow(0)[2], 7);
  IemTPlane<float> floats(1, 2);
  floats.getRow(0)[0] = 1.9f;
  floats.getRow(0)[1] = -3.0f;
  IemPlane floatHandle = floats;
  shastaApplyLutInPlace(floatHandle, {10, 20, 30});
  // A float sample loses its fraction before the lookup: 1.9 takes entry 1, where rounding would
  // take entry 2 and give 30. -3.0 is clamped to entry 0.
  EXPECT_EQ(floats.getRow(0)[0], 20.0f);
  EXPECT_EQ(floats.getRow(0)[1], 10.0f);
}
