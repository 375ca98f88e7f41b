/*
 * Checks how RE_Parameters prepares eye templates. A luminance table turns 16-bit codes into
 * gamma-corrected 8-bit values, luminanceImage applies it to plane two, and makeTemplate scales,
 * tilts and optionally mirrors the result together with a map of zones 1 to 3. The middle tests
 * cover the image operations on small pictures whose samples can be worked out by hand. The last
 * group runs Initialize on parameter files in a shared data folder. There, sets made with
 * MakeTemplates 1 leave bin files that later calls with MakeTemplates 0 read back, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RE_Parameters.h"
#include "RE_ParametersFixtures.h"
#include "RE_Round.h"

namespace {

namespace fs = std::filesystem;

// The last case needs a result wider than 32 bits: 10000000001 does not fit in an int32.
TEST(RE_Round, HalvesAwayFromZero) {
  const std::pair<double, std::int64_t> cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2},
                                                   {0.0, 0}, {0.5, 1},   {-0.5, -1},  {1e10 + 0.5, 10000000001}};
  for (const auto &[x, expected] : cases) EXPECT_EQ(RE_Round(x), expected) << x;
}

// Reference value for gamma entry i, computed apart from the class: i is scaled to 0..1, raised to
// gamma, scaled back to 255 and rounded. With gamma 2, entry 254 is 255 x (254/255)^2 = 253.004,
// so 253.
std::uint8_t gammaEntry(double gamma, int i) {
  return static_cast<std::uint8_t>(RE_Round(255.0 * std::pow(i * 0.00392156862745098, gamma)));
}

TEST(RE_ParametersLuminance, MaxValue255IsTheGammaTableItself) {
  RE_Parameters p;
  p.MaxValue = 255;
  p.Gamma = 0.45;
  // An argument of 0 means that the MaxValue member gives the maximum, here 255.
  ASSERT_EQ(p.initLuminanceLut(0), 0);
  for (int v = 0; v <= 255; ++v) ASSERT_EQ(p.luminanceLut[v], gammaEntry(0.45, v)) << v;
  // Codes above the maximum repeat its entry, so a 16-bit index never runs off the table. The
  // stride of 97 misses 65535, which is why the last entry has its own check.
  for (int v = 256; v < 65536; v += 97) ASSERT_EQ(p.luminanceLut[v], p.luminanceLut[255]) << v;
  EXPECT_EQ(p.luminanceLut[65535], 255);
}

TEST(RE_ParametersLuminance, GammaOneIsTheIdentity) {
  RE_Parameters p;
  p.Gamma = 1.0;
  ASSERT_EQ(p.initLuminanceLut(255), 0);
  for (int v = 0; v <= 255; ++v) ASSERT_EQ(p.luminanceLut[v], v);
}

TEST(RE_ParametersLuminance, TwelveBitMaximumMapsToTheSecondLastEntry) {
  RE_Parameters p;
  p.Gamma = 2.0;
  ASSERT_EQ(p.initLuminanceLut(4095), 0);
  // step 65295: code value v reads gamma entry (v x 65295) >> 20.
  for (int v : {0, 1, 17, 2048, 4094, 4095}) EXPECT_EQ(p.luminanceLut[v], gammaEntry(2.0, (v * 65295) >> 20)) << v;
  // The step is 255 x 2^20 / 4095 = 65295.9, cut to 65295. For the maximum, 4095 x 65295 =
  // 267383025 lies just below 255 x 2^20 = 267386880, so the shift gives 254 and not 255.
  EXPECT_EQ(p.luminanceLut[4095], gammaEntry(2.0, 254));
  EXPECT_EQ(p.luminanceLut[40000], p.luminanceLut[4095]);
}

TEST(RE_ParametersLuminance, NoTableWithoutAPositiveMaximum) {
  RE_Parameters p;
  EXPECT_EQ(p.initLuminanceLut(0), -1);  // MaxValue is 0
  EXPECT_EQ(p.initLuminanceLut(-3), -1);
  // A refused maximum leaves the pointer null, so no half-built table is visible.
  EXPECT_EQ(p.luminanceLut, nullptr);
}

TEST(RE_ParametersLuminance, ImageReadsPlaneTwoAsUnsignedCodes) {
  RE_Parameters p;
  p.Gamma = 1.0;
  ASSERT_EQ(p.initLuminanceLut(1000), 0);
  JImage16 image;
  image.setSize("in", 3, 1, 3, 65535);
  // 40000 is stored as -25536 in an int16 sample. It has to be read back as unsigned before it can
  // index the table.
  const std::int16_t plane2[3] = {500, 1000, static_cast<std::int16_t>(40000)};
  for (int x = 1; x <= 3; ++x) {
    // Planes 1 and 3 stay 0, so reading the wrong plane would give entry 0 instead of the expected
    // ones.
    image.at(x, 1, 1) = 0;
    image.at(x, 1, 2) = plane2[x - 1];
    image.at(x, 1, 3) = 0;
  }
  // The caller owns the returned image, hence the unique_ptr.
  std::unique_ptr<JImage8> out(p.luminanceImage(image));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->planes, 1);
  EXPECT_EQ(out->at(1, 1), p.luminanceLut[500]);
  EXPECT_EQ(out->at(2, 1), p.luminanceLut[1000]);
  EXPECT_EQ(p.luminanceLut[1000], 254);  // the step's truncation stops one short of the top
  EXPECT_EQ(out->at(3, 1), p.luminanceLut[1000]);  // 40000, above the maximum, not a negative index

  JImage16 onePlane;
  onePlane.setSize("one", 2, 2, 1, 255);
  EXPECT_EQ(p.luminanceImage(onePlane), nullptr);
}

// A luminance image whose sample names its position.
std::unique_ptr<JImage8> ramp(int width, int height) {
  std::unique_ptr<JImage8> image(JImage8::create("ramp", width, height, 1, 255));
  // The sum 10 x + y names a position only while it fits in 8 bits. A 30 x 10 ramp reaches 310,
  // which wraps to 54, so the test that uses that size looks at dimensions and not at samples.
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) image->at(x, y) = static_cast<std::uint8_t>(10 * x + y);
  return image;
}

TEST(RE_ParametersMakeTemplate, UnitScaleAndNoTiltReproducesTheImage) {
  RE_Parameters p;
  // The scale applied is AimEyeDistance / TemplateEyeDistance times the separation argument: 10 /
  // 10 x 1.0 = 1 here.
  p.AimEyeDistance = 10;
  p.TemplateEyeDistance = 10;
  // release() passes the raw pointer on to p, so the test no longer frees the image.
  p.eyeTemplateLuminance = ramp(9, 4).release();
  for (bool mirror : {false, true}) {
    JImage8 *templ = nullptr;
    JImage8 *zones = nullptr;
    ASSERT_EQ(p.makeTemplate(mirror, 0.0, 1.0, templ, zones), 1);
    std::unique_ptr<JImage8> t(templ), z(zones);
    ASSERT_EQ(t->width, 9);
    ASSERT_EQ(t->height, 4);
    for (int y = 1; y <= 4; ++y)
      for (int x = 1; x <= 9; ++x) {
        // Zones follow the source column, not the output column. Unmirrored, columns 1 to 3, 4 to
        // 6 and 7 to 9 are zones 1, 2 and 3; mirrored, output column 1 comes from source column 9
        // and is zone 3.
        const int source = mirror ? 10 - x : x;
        EXPECT_EQ(t->at(x, y), p.eyeTemplateLuminance->at(source, y)) << x << "," << y << " mirror " << mirror;
        // Thirds of the source span 0..8, in 16.16 units: below 2.67 left,
        // from 5.33 on right.
        const int zone = source - 1 < 8.0 / 3 ? 1 : (source - 1 >= 2 * (8.0 / 3) ? 3 : 2);
        EXPECT_EQ(z->at(x, y), zone) << x;
      }
  }
}

TEST(RE_ParametersMakeTemplate, SizeFollowsScaleAndTilt) {
  RE_Parameters p;
  p.AimEyeDistance = 20;
  p.TemplateEyeDistance = 10;
  p.eyeTemplateLuminance = ramp(30, 10).release();
  JImage8 *templ = nullptr;
  JImage8 *zones = nullptr;
  ASSERT_EQ(p.makeTemplate(false, 90.0, 0.5, templ, zones), 1);
  std::unique_ptr<JImage8> t(templ), z(zones);
  // f = 1: a quarter turn swaps width and height (less a rounding of cos).
  EXPECT_NEAR(t->width, 10, 1);
  EXPECT_NEAR(t->height, 30, 1);
  EXPECT_EQ(z->maxValue, 3);
}

TEST(RE_ParametersMakeTemplate, NothingWithoutALuminanceImage) {
  RE_Parameters p;
  // Both outputs start as non-null marker values that are never dereferenced, so the checks below
  // prove that makeTemplate sets them to null itself when it returns 0.
  JImage8 *templ = reinterpret_cast<JImage8 *>(1);
  JImage8 *zones = reinterpret_cast<JImage8 *>(1);
  EXPECT_EQ(p.makeTemplate(false, 0.0, 1.0, templ, zones), 0);
  EXPECT_EQ(templ, nullptr);
  EXPECT_EQ(zones, nullptr);
}

TEST(JImageTemplateOps, ResizeIsBilinearFromEndToEnd) {
  std::unique_ptr<JImage8> image(JImage8::create("r", 2, 1, 1, 255));
  image->at(1, 1) = 0;
  image->at(2, 1) = 101;
  // The end samples of source and result coincide, so five output columns step through the source
  // in quarters. The single source row has nothing below it to blend with and fills both output
  // rows.
  std::unique_ptr<JImage8> wide(image->resize(5, 2));
  ASSERT_NE(wide, nullptr);
  const int expected[5] = {0, 25, 51, 76, 101};  // 25.25, 50.5 and 75.75 rounded
  for (int x = 1; x <= 5; ++x) {
    EXPECT_EQ(wide->at(x, 1), expected[x - 1]) << x;
    EXPECT_EQ(wide->at(x, 2), expected[x - 1]) << x;
  }
  // The ramp being resized is a temporary that is gone after this statement, so a second, equal
  // ramp serves for the comparison.
  std::unique_ptr<JImage8> same(ramp(6, 3)->resize(6, 3));
  std::unique_ptr<JImage8> original = ramp(6, 3);
  EXPECT_EQ(std::memcmp(same->samples, original->samples, original->totalBytes), 0);
}

// Zone numbers are labels and must not be averaged: blending 1 and 3 would invent a zone 2 at the
// middle sample.
TEST(JImageTemplateOps, ZonesResizeToTheNearerSampleHalvesUpward) {
  std::unique_ptr<JImage8> zones(JImage8::create("z", 2, 1, 1, 3));
  zones->at(1, 1) = 1;
  zones->at(2, 1) = 3;
  std::unique_ptr<JImage8> out(RE_Parameters::resizeZones(*zones, 3, 1));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->at(1, 1), 1);
  EXPECT_EQ(out->at(2, 1), 3);  // exactly halfway: the upper sample
  EXPECT_EQ(out->at(3, 1), 3);
}

TEST(JImageTemplateOps, PadMirrorAndRotate) {
  std::unique_ptr<JImage8> image = ramp(3, 2);
  // The margins are signed offsets from the image edges: two columns on the left, one on the
  // right, one row above and none below, filled with 7. So 3 x 2 becomes 6 x 3 and source (1, 1)
  // lands at (3, 2).
  std::unique_ptr<JImage8> padded(image->pad(-2, 1, -1, 0, 7));
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(padded->width, 6);
  EXPECT_EQ(padded->height, 3);
  EXPECT_EQ(padded->at(1, 1), 7);
  EXPECT_EQ(padded->at(3, 2), image->at(1, 1));
  EXPECT_EQ(padded->at(5, 3), image->at(3, 2));
  EXPECT_EQ(padded->at(6, 3), 7);

  // mirror() works in place, so the padded copy has to be compared with the image before this
  // call. Afterwards (1, 1) holds the old (3, 1), which is 31.
  ASSERT_EQ(image->mirror(), 0);
  EXPECT_EQ(image->at(1, 1), 31);
  EXPECT_EQ(image->at(3, 2), 12);

  // A half turn about the centre of a 3 x 3 image: the inner samples swap,
  // the last column and row, without right-hand neighbours, become 0.
  std::unique_ptr<JImage8> square = ramp(3, 3);
  ASSERT_EQ(square->rotate(2, 2, M_PI), 0);
  EXPECT_EQ(square->at(2, 2), 22);
  EXPECT_EQ(square->at(1, 1), 0);
  EXPECT_EQ(square->at(1, 2), 0);
  EXPECT_EQ(square->at(2, 1), 0);
  std::unique_ptr<JImage8> zones = ramp(3, 3);
  // Unlike rotate, rotateZones keeps the last column and row: (1, 1) receives 33 from (3, 3),
  // where the rotated luminance image has 0.
  ASSERT_EQ(RE_Parameters::rotateZones(*zones, 2, 2, M_PI), 0);
  EXPECT_EQ(zones->at(1, 1), 33);
  EXPECT_EQ(zones->at(3, 2), 12);
}

// A point needs the sample to its right and the one below even when it lies exactly on a sample,
// so (2, 2) works in a 3 x 3 image and (3, 2) gives 0. The same 0 answers a plane that does not
// exist. At (1.5, 1.5) the mean is 66 / 4 = 16.5, rounded to 17.
TEST(JImageTemplateOps, BilinearAtNeedsAllFourNeighbours) {
  std::unique_ptr<JImage8> image = ramp(3, 3);
  EXPECT_EQ(image->bilinearAt(1.5, 1.5, 1), RE_Round((11 + 21 + 12 + 22) / 4.0));
  EXPECT_EQ(image->bilinearAt(2, 2, 1), 22);
  EXPECT_EQ(image->bilinearAt(3, 2, 1), 0);
  EXPECT_EQ(image->bilinearAt(0.5, 2, 1), 0);
  EXPECT_EQ(image->bilinearAt(2, 2, 2), 0);
}

TEST(JImageTemplateOps, ReadTiffTakesBothByteOrdersAsPlanes) {
  korvel::testing::TempDir dir;
  for (char order : {'I', 'M'}) {
    const fs::path path = dir / (std::string("t") + order + ".tif");
    ASSERT_TRUE(re_fixtures::writeTemplateTiff(path, 5, 3, 3,
                                               [](int x, int y, int p) { return std::uint16_t(1000 * p + 10 * x + y); },
                                               order));
    JImage16 image;
    ASSERT_TRUE(image.readTiff(path.string().c_str()));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    ASSERT_EQ(image.planes, 3);
    for (int p = 1; p <= 3; ++p)
      for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 5; ++x) EXPECT_EQ(image.at(x, y, p), 1000 * p + 10 * x + y) << order;
  }
  JImage16 image;
  EXPECT_FALSE(image.readTiff((dir / "none.tif").string().c_str()));
}

// Writes a parameter file for a template folder and initialises a set from it. Initialize returns
// null on success and an error text otherwise, so the tests compare its result directly.
class RE_ParametersTemplateSet : public re_fixtures::DataFolderSuite {
 protected:
  // A set without face detection, its templates in `folder` under the root.
  const char *init(RE_Parameters &p, const std::string &folder, const std::string &extra) {
    // An existing folder is no error here, so a second init with the same name finds the bins that
    // the first one left.
    fs::create_directories(data->path() / folder);
    p.ApplyFaceDetector = 0;
    const std::string file = data->write(folder + ".par", "TemplateDir " + folder + " " + extra);
    return p.Initialize(file.c_str(), 1, data->root().c_str());
  }
  static fs::path bin(const std::string &folder, const char *name) { return data->path() / folder / name; }
};

TEST_F(RE_ParametersTemplateSet, OnDemandKeepsTheLuminanceImageAndPad) {
  RE_Parameters p;
  ASSERT_EQ(init(p, "demand", ""), nullptr);
  ASSERT_NE(p.eyeTemplateLuminance, nullptr);
  EXPECT_EQ(p.eyeTemplateLuminance->width, 30);
  EXPECT_EQ(p.TemplateNoPixels, 30);
  EXPECT_EQ(p.TemplateNoLines, 12);
  // Without MakeTemplates no template arrays are filled; the luminance image is kept, and
  // makeTemplate can build single templates from it.
  EXPECT_EQ(p.leftTemplates, nullptr);
  // T = 20 / 10 x 1.5 = 3: 90 x 36, margin 9, look-around 3.
  EXPECT_EQ(p.Pad, 45 + 3 + 9 + 1);
  // The template's luminance went through the TemplateMaxValue table; the
  // table left in use is the MaxValue one (here the same maximum).
  JImage16 tiff;
  ASSERT_TRUE(tiff.readTiff((data->path() / "eyes.tif").string().c_str()));
  EXPECT_EQ(p.eyeTemplateLuminance->at(1, 1), p.luminanceLut[tiff.at(1, 1, 2)]);
}

TEST_F(RE_ParametersTemplateSet, MadeTemplatesReadBackByteForByte) {
  RE_Parameters made;
  ASSERT_EQ(init(made, "made", "MakeTemplates 1 MaxTilt 20 TStep 5"), nullptr);
  // Tilts run from -20 to 20 in steps of 5, which makes 9, and index 4 is the untilted one.
  EXPECT_EQ(made.NoAngles, 9);
  EXPECT_EQ(made.NoSeparations, 3);
  // Four bytes for each pair of tilt and separation: 9 x 3 x 4 = 108.
  EXPECT_EQ(fs::file_size(bin("made", "templateSizes.bin")), 9u * 3u * 4u);
  RE_Parameters read;
  ASSERT_EQ(init(read, "made", "MakeTemplates 0 MaxTilt 20 TStep 5"), nullptr);
  EXPECT_EQ(read.Pad, made.Pad);
  ASSERT_EQ(read.NoAngles, 9);
  JImage8 **const madeSets[3] = {made.leftTemplates, made.rightTemplates, made.zoneTemplates};
  JImage8 **const readSets[3] = {read.leftTemplates, read.rightTemplates, read.zoneTemplates};
  for (int which = 0; which < 3; ++which)
    for (int s = 0; s < 3; ++s)
      for (int a = 0; a < 9; ++a) {
        const JImage8 &m = madeSets[which][s][a];
        const JImage8 &r = readSets[which][s][a];
        ASSERT_EQ(m.width, r.width);
        ASSERT_EQ(m.height, r.height);
        ASSERT_EQ(std::memcmp(m.samples, r.samples, m.totalBytes), 0) << s << "," << a << " set " << which;
      }
  // Separations scale by 2, 2.5 and 3 with a margin on every side.
  EXPECT_EQ(made.leftTemplates[0][4].width, 60 + 2 * 6);
  // Scale 3 turns the 30 x 12 image into 90 x 36. The margins of 6 and 9 are a tenth of the scaled
  // widths 60 and 90.
  EXPECT_EQ(made.leftTemplates[2][4].height, 36 + 2 * 9);
  // The untilted right template is the mirrored left one.
  const JImage8 &left = made.leftTemplates[1][4];
  const JImage8 &right = made.rightTemplates[1][4];
  for (int x = 1; x <= left.width; ++x) EXPECT_EQ(right.at(left.width + 1 - x, left.height / 2 + 1), left.at(x, left.height / 2 + 1));
}

TEST_F(RE_ParametersTemplateSet, InitialisingAgainReplacesTheTemplates) {
  RE_Parameters p;
  ASSERT_EQ(init(p, "again", "MakeTemplates 1 MaxTilt 20"), nullptr);
  ASSERT_EQ(init(p, "again", "MakeTemplates 1 MaxTilt 5"), nullptr);
  EXPECT_EQ(p.NoAngles, 3);
  // This reads the bins of the second call, which replaced the larger set of the first, so three
  // tilts have to match again.
  ASSERT_EQ(init(p, "again", "MakeTemplates 0 MaxTilt 5"), nullptr);
  EXPECT_EQ(p.NoAngles, 3);
  EXPECT_TRUE(p.leftTemplates[2][2].isUsable());
}

TEST_F(RE_ParametersTemplateSet, DebugAndVerboseShowTheTemplateImage) {
  fs::create_directories(data->path() / "debugOut");
  RE_Parameters p;
  ::testing::internal::CaptureStdout();
  const char *error = init(p, "debug", "MakeTemplates 1 Debug 1 Verbose 1 TmpDirName debugOut");
  // The capture ends before the first assertion, since a failing ASSERT returns from the test and
  // would leave stdout redirected.
  const std::string console = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(error, nullptr);
  EXPECT_NE(console.find("\n\n\n TemplateFileName " + data->root() + "\\eyes.tif"), std::string::npos) << console;
  JImage16 luminance, zones;
  ASSERT_TRUE(luminance.readTiff((data->path() / "debugOut" / "template.tif").string().c_str()));
  ASSERT_TRUE(zones.readTiff((data->path() / "debugOut" / "zone.tif").string().c_str()));
  EXPECT_EQ(luminance.width, 30);
  EXPECT_EQ(zones.height, 12);
  EXPECT_EQ(zones.at(1, 1), 1);
  EXPECT_EQ(zones.at(30, 12), 3);
}

TEST_F(RE_ParametersTemplateSet, OneTiltAndOneSeparation) {
  RE_Parameters p;
  // Steps of 0 must still count as one tilt and one separation.
  ASSERT_EQ(init(p, "single", "MakeTemplates 1 MaxTilt 0 TStep 0 nSeparation 0.5 1 1 SStep 0"), nullptr);
  EXPECT_EQ(p.NoAngles, 1);
  EXPECT_EQ(p.NoSeparations, 1);
}

TEST_F(RE_ParametersTemplateSet, ShortOrMismatchedBinsAreRefused) {
  RE_Parameters made;
  ASSERT_EQ(init(made, "short", "MakeTemplates 1"), nullptr);
  // One missing byte is enough for a refusal.
  const auto truncate = [](const fs::path &path) { fs::resize_file(path, fs::file_size(path) - 1); };
  truncate(bin("short", "l_imageData.bin"));
  RE_Parameters shortData;
  EXPECT_STREQ(init(shortData, "short", "MakeTemplates 0"), "Can't read / create template and zone images");

  RE_Parameters remade;
  // Making the set again restores the shortened image data, so the cut in templateSizes.bin is the
  // only defect in the next read.
  ASSERT_EQ(init(remade, "short", "MakeTemplates 1"), nullptr);
  truncate(bin("short", "templateSizes.bin"));
  RE_Parameters shortSizes;
  EXPECT_STREQ(init(shortSizes, "short", "MakeTemplates 0"), "Can't read / create template and zone images");

  // Bins made for fewer tilts than the parameters ask for.
  RE_Parameters fewer;
  ASSERT_EQ(init(fewer, "short", "MakeTemplates 1 MaxTilt 0"), nullptr);
  RE_Parameters more;
  EXPECT_STREQ(init(more, "short", "MakeTemplates 0"), "Can't read / create template and zone images");
}

// NaN compares false with every number, so a check of the form x < low || x > high would let it
// through. The bins are made with a normal distance, which leaves the NaN as the only reason for
// the refusal.
TEST_F(RE_ParametersTemplateSet, ReadingRefusesAScaleThatIsNoNumber) {
  RE_Parameters made;
  ASSERT_EQ(init(made, "nan", "MakeTemplates 1"), nullptr);
  RE_Parameters read;
  EXPECT_STREQ(init(read, "nan", "MakeTemplates 0 AimEyeDistance nan"), "Can't read / create template and zone images");
}

TEST_F(RE_ParametersTemplateSet, TemplateImageNeedsPlaneTwo) {
  ASSERT_TRUE(re_fixtures::writeTemplateTiff(data->path() / "grey.tif", 8, 4, 1,
                                             [](int x, int y, int) { return std::uint16_t(x + y); }));
  RE_Parameters p;
  // The name has no folder and is looked up under the data root. Luminance comes from plane two,
  // which this one-plane image lacks.
  EXPECT_STREQ(init(p, "grey", "TemplateFileName grey.tif"), "Can't read eye template image from TemplateFileName (-13)");
}

}  // namespace
