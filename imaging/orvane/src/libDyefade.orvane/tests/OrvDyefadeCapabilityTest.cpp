// The dye-fade capability: its parameter file and byte image, the range
// check of the cached set, the analysis chain on a scene's analysis image,
// the raw intermediate images and the "dyefade" pack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "DyefadeTestImage.h"
#include "OrvDyefadeCapability.h"
#include "OrvDyefadeCapabilityImpl.h"
#include "OrvDyefadeDpi.h"
#include "OrvDyefadeOperand.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_dyefade_capability_test {

// Gives each test the frame and cache of the base fixture. The implementation takes its parameters
// while it is being constructed, so a test that wants its own set must cache it before it creates
// the implementation.
class OrvDyefadeCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvDyefadeCapabilityTest() : OrvSceneOfOrderFixture("dyefade") {}
  // Returns void because the ASSERT macros return from the function they stand in. A failed put
  // therefore ends this helper but not the test that called it.
  void cacheParams(const OrvDyefadeParams &params) {
    OrvDyefadeDpi dpi;
    dpi.params = params;
    OrvCacheToken token = OrvInvalidToken;
    ASSERT_TRUE(cache->putByKey(token, "dyefade-default", dpi) == orvNoError);
  }
};

// The message proper: the last line of the error's text, after "<function>: ".
std::string innermost(const OrvErrorPtr &error) {
  // The last line must contain a colon followed by a blank, and the text after the last such pair
  // is returned. A path like C:\outside stays whole, because no blank follows its colon. Text
  // without a line break is taken as one line, since npos + 1 is 0.
  if (error == orvNoError) return "";
  const std::string text = error->getMessage();
  const std::string line = text.substr(text.rfind('\n') + 1);
  return line.substr(line.rfind(": ") + 2);
}

// A step chart of neutral patches, faded: each channel scaled, lifted and
// bent its own way, then rounded to 12-bit codes.
struct Fade {
  double gain, offset, gamma;
};
DyefadeTestImage fadedChart(std::int32_t width, std::int32_t height, const Fade (&fade)[3]) {
  DyefadeTestImage image(width, height, 12, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    // The patches are 10 x 10 pixels with 20 possible levels, from 1/21 to 20/21, so no patch is
    // pure black or white before fading. The pixel at row 25, column 47 gives 2 * 7 + 4 * 3 = 26,
    // then 26 % 20 + 1 = 7, and the level 7/21.
    const double level = (((r / 10) * 7 + (c / 10) * 3) % 20 + 1) / 21.0;
    const double v = 4095.0 * (fade[b].gain * std::pow(level, fade[b].gamma) + fade[b].offset);
    // The value is limited to 0..4095 before it is rounded, so a fade that lifts a patch past full
    // scale still fits a 12-bit code.
    return static_cast<std::int16_t>(std::lround(std::fmin(4095.0, std::fmax(0.0, v))));
  });
  // The analysis refuses other metrics, so the chart is tagged here, and tests of the refusal
  // change the tag afterwards.
  image.record().metric = ORV_ROM12;
  return image;
}

// Mean absolute difference of red and blue over the picture's centre.
double castOf(const std::int16_t *red, const std::int16_t *blue, std::int32_t width, std::int32_t height) {
  // A fifth of the picture is left out at each edge. At 200 x 130 that leaves rows 26 to 103 and
  // columns 40 to 159, which is 9360 samples. The differences are formed as int, so two 16-bit
  // samples cannot overflow.
  double sum = 0;
  std::int32_t count = 0;
  for (std::int32_t r = height / 5; r < height - height / 5; ++r)
    for (std::int32_t c = width / 5; c < width - width / 5; ++c, ++count)
      sum += std::abs(red[r * width + c] - blue[r * width + c]);
  return sum / count;
}


}  // namespace orv_dyefade_capability_test

using namespace orv_dyefade_capability_test;

// Names must match in case: the later mincheck line does not overwrite the 0.3 of MinCheck, and an
// unknown name is passed over without an error. A number may have trailing text, so 2x reads as 2.
TEST(OrvDyefadeDpi, ReadsExactNamesAndTheSwitch) {
  korvel::testing::TempDir dir;
  OrvDyefadeDpi dpi(dir.write("orvane-dyefade-a.dpi",
                              "# comment\n\nMinCheck = 0.3\nmincheck = 0.4\nDmin = 0.5\nunknown = x\n"
                              "writeIntermediateImages = false\nintermediateImageDir = out\nGammaScale = 2x\n")
                        .string());
  ASSERT_EQ(dpi.getError(), orvNoError) << innermost(dpi.getError());
  EXPECT_EQ(dpi.params.MinCheck, 0.3f);
  EXPECT_EQ(dpi.params.Dmin, 0.5f);
  // The switch is not read as a boolean word. The text false gives 1, while 0x below starts with a
  // zero and gives 0.
  EXPECT_EQ(dpi.params.writeIntermediateImages, 1);
  EXPECT_STREQ(dpi.params.intermediateImageDir, "out");
  EXPECT_EQ(dpi.params.GammaScale, 2.0f);
  OrvDyefadeDpi zero(dir.write("orvane-dyefade-b.dpi", "writeIntermediateImages = 0x\n").string());
  EXPECT_EQ(zero.params.writeIntermediateImages, 0);
}

TEST(OrvDyefadeDpi, NamesTheLineOfABadValueCountingEveryLine) {
  korvel::testing::TempDir dir;
  const std::string path =
      dir.write("orvane-dyefade-c.dpi", "# one\n\n* three\nMinCheck = 0.3\nDmin = many\n").string();
  OrvDyefadeDpi dpi(path);
  EXPECT_EQ(innermost(dpi.getError()), "Error in line 5 of '" + path + "' during OrvDyefadeDpi::readAscii().");
  const std::string glued = dir.write("orvane-dyefade-d.dpi", "Dmin=0.1\n").string();
  EXPECT_EQ(innermost(OrvDyefadeDpi(glued).getError()),
            "Error in line 1 of '" + glued + "' during OrvDyefadeDpi::readAscii().");
  const std::string missing = (dir.path() / "none.dpi").string();
  EXPECT_EQ(innermost(OrvDyefadeDpi(missing).getError()), "Can't open '" + missing + "'.");
}

// Pins the layout of the byte image: the folder name starts at byte 0, the switch is at 4096 and
// MinCheck at 4112. A changed field order or size in the parameter struct would break these
// offsets.
TEST(OrvDyefadeDpi, ItsByteImageIsTheRecordOf4164Bytes) {
  OrvDyefadeDpi shipped(std::string(KORVEL_SHIPPED_DYEFADE_FOLDER) + "/orvane-dyefade-default.dpi");
  ASSERT_EQ(shipped.getError(), orvNoError) << innermost(shipped.getError());
  ASSERT_EQ(shipped.byteSize(), 4164u);
  std::vector<unsigned char> bytes(4164);
  ASSERT_EQ(shipped.copyToBytes(bytes.data()), orvNoError);
  float minCheck = 0;
  std::int32_t write = -1;
  // The fields are copied out with memcpy because the buffer is plain bytes, and reading a float
  // or an integer through a cast pointer would break the aliasing rules.
  std::memcpy(&minCheck, bytes.data() + 4112, 4);
  std::memcpy(&write, bytes.data() + 4096, 4);
  EXPECT_EQ(minCheck, 0.1f);
  EXPECT_EQ(write, 0);
  EXPECT_STREQ(reinterpret_cast<const char *>(bytes.data()), ".");
  OrvDyefadeDpi back;
  ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
  // The comparison covers all 4164 bytes, including those of the folder name after its terminator,
  // so the whole record must be carried over and not just the text.
  EXPECT_EQ(std::memcmp(&back.params, &shipped.params, 4164), 0);
  EXPECT_EQ(back.copyToBytes(nullptr) != orvNoError, true);
  EXPECT_EQ(innermost(back.initializeFromBytes(nullptr)), "pBytes parameter is NULL");
}

// A value out of range is not simply moved to the nearest limit. MinCheck 0.7 becomes 0.2, yet the
// facade test gets 0.3 back unchanged, so 0.2 is a replacement value. UpperClipXvalue does go to
// the ends of its range, 0.6 to 0.4 and -0.1 to 0. A NaN must be caught as well, although it
// compares false with both limits.
TEST_F(OrvDyefadeCapabilityTest, ClampsTheCachedSetToItsRanges) {
  OrvDyefadeParams odd;
  odd.MinCheck = 0.7f;
  odd.CitrasOption = 0.5f;
  odd.UpperClipXvalue = 0.6f;
  odd.writeIntermediateImages = 2;
  odd.intermediateImageDir[0] = '\0';
  odd.CitrasScalar = NAN;
  cacheParams(odd);
  OrvDyefadeCapabilityImpl impl(frame);
  ASSERT_EQ(impl.getError(), orvNoError);
  EXPECT_EQ(impl.params.MinCheck, 0.2f);
  EXPECT_EQ(impl.params.CitrasOption, 1.0f);
  EXPECT_EQ(impl.params.UpperClipXvalue, 0.4f);
  EXPECT_EQ(impl.params.writeIntermediateImages, 0);
  EXPECT_STREQ(impl.params.intermediateImageDir, ".");
  EXPECT_EQ(impl.params.CitrasScalar, 0.75f);

  OrvDyefadeParams low;
  low.UpperClipXvalue = -0.1f;
  OrvDyefadeCapabilityImpl::checkRanges(low);
  EXPECT_EQ(low.UpperClipXvalue, 0.0f);
  // The defaults have to pass the check bit for bit, otherwise an untouched set would change as
  // soon as it is loaded.
  OrvDyefadeParams defaults, checked;
  OrvDyefadeCapabilityImpl::checkRanges(checked);
  EXPECT_EQ(std::memcmp(&defaults, &checked, sizeof defaults), 0);
}

TEST_F(OrvDyefadeCapabilityTest, WithoutACacheKeepsTheDefaultsAndSaysSo) {
  // The constructor looks at this global pointer, so it is cleared just around the construction
  // and put back before the expectations run.
  orvEngineCache = nullptr;
  OrvDyefadeCapabilityImpl impl(frame);
  orvEngineCache = cache;
  EXPECT_EQ(innermost(impl.getError()), "Orvane cache does not exist.");
  EXPECT_EQ(impl.params.MinCheck, 0.1f);
}

TEST_F(OrvDyefadeCapabilityTest, RefusesAnImageOfAnotherMetric) {
  // Gain 1, offset 0 and gamma 1 leave the chart unfaded, so the metric is the one thing the
  // analysis can object to.
  const Fade none[3] = {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}};
  for (const OrvImageMetric metric : {ORV_PD12, ORV_RIM12}) {
    DyefadeTestImage image = fadedChart(40, 30, none);
    image.record().metric = metric;
    OrvDyefadeCapabilityImpl impl(frame);
    EXPECT_EQ(innermost(impl.analyze(frame, image.record())), "Wrong metric bucko!");
  }
}

TEST_F(OrvDyefadeCapabilityTest, TheAnalysisMovesAFadedChartTowardNeutral) {
  // Red is nearly kept while blue loses most of its range and is lifted most, which gives the
  // strong red to blue cast that is measured below.
  const Fade fade[3] = {{0.95, 0.02, 1.0}, {0.75, 0.05, 1.15}, {0.6, 0.08, 1.3}};
  DyefadeTestImage image = fadedChart(200, 130, fade);
  OrvDyefadeParams params;
  params.writeIntermediateImages = 1;
  // The folder is taken under the working folder, the one debug root.
  const std::filesystem::path previous = std::filesystem::current_path();
  // The relative folder name raw resolves against the working folder, so the process moves into
  // the temporary folder for the analysis. It moves back before the first ASSERT, which could
  // otherwise leave later tests in the wrong folder.
  std::filesystem::current_path(dir.path());
  const std::string folder = (dir.path() / "raw").string();
  std::strcpy(params.intermediateImageDir, "raw");
  cacheParams(params);
  OrvDyefadeCapabilityImpl impl(frame);
  const OrvErrorPtr analysed = impl.analyze(frame, image.record());
  std::filesystem::current_path(previous);
  ASSERT_EQ(analysed, orvNoError);
  const OrvDyefadeResults &r = impl.results;
  EXPECT_EQ(r.analysisWidth, 200);
  EXPECT_EQ(r.analysisHeight, 130);
  // The analysis writes the image size into the parameters as well as into the results.
  EXPECT_EQ(impl.params.inputWidth, 200);
  EXPECT_TRUE(dyefadeResultsFinite(r));
  EXPECT_GE(r.matrixCoeff, -0.33333334f);
  EXPECT_LE(r.matrixCoeff, 0.4f);

  // The analysis image is left as it was; the stages work on the copy.
  EXPECT_EQ(image.at(2, 0, 0), fadedChart(200, 130, fade).at(2, 0, 0));
  // The raw files have no header, just 16-bit samples in the machine's byte order. A file that
  // cannot be opened gives an empty vector, which the size check below reports.
  const auto readRaw = [&](const char *name) {
    std::ifstream in(std::filesystem::path(folder) / name, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  };
  const std::vector<std::int16_t> faded = readRaw("dyefadeAnalysisImage.raw");
  const std::vector<std::int16_t> corrected = readRaw("dyefadeTonescaleImage.raw");
  ASSERT_EQ(faded.size(), 3u * 200 * 130);
  ASSERT_EQ(corrected.size(), faded.size());
  EXPECT_EQ(faded, std::vector<std::int16_t>(image.samples().begin(), image.samples().begin() + faded.size()));
  // The three bands are stored one after another, 26000 samples each, so blue starts at sample
  // 52000.
  const std::size_t plane = 200 * 130;
  const double before = castOf(faded.data(), faded.data() + 2 * plane, 200, 130);
  const double after = castOf(corrected.data(), corrected.data() + 2 * plane, 200, 130);
  EXPECT_LT(after, 0.25 * before) << before << " -> " << after;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "tossMe"));

  // The pack carries the results, with the two export-time values.
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(impl.exportPack(pack), orvNoError);
  ASSERT_TRUE(pack);
  // Both values are set in the results by exportPack. With the option on the factor is 0.65,
  // whereas the test with the option off gets the CitrasScalar parameter itself.
  EXPECT_TRUE(impl.results.bNeutralPlusSat);
  EXPECT_EQ(impl.results.citrasScalarFactor, 0.65f);
}

TEST_F(OrvDyefadeCapabilityTest, AnIntermediateFolderOutsideTheDebugRootIsRefused) {
  const std::filesystem::path previous = std::filesystem::current_path();
  // The working folder is one level below the temporary folder, so the climbing names in the list
  // would all land on the one path outside, whose absence is checked after each try.
  std::filesystem::create_directory(dir.path() / "work");
  std::filesystem::current_path(dir.path() / "work");
  const Fade none[3] = {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}};
  DyefadeTestImage image = fadedChart(40, 30, none);
  // The names cover an absolute path, climbing with either separator, climbing after a first step
  // down, a drive, a network share, names that Windows reserves for devices, and a run of dots.
  // They must be refused on every platform, even where a backslash is an ordinary character.
  for (const std::string &hostile :
       {(dir.path() / "outside").string(), std::string("../outside"), std::string("..\\outside"),
        std::string("a/../../outside"), std::string("C:\\outside"), std::string("\\\\server\\outside"),
        std::string("NUL"), std::string("aux/x"), std::string("...")}) {
    OrvDyefadeParams params;
    params.writeIntermediateImages = 1;
    // The name is cut to the field's size and always terminated, whatever the length of the
    // temporary path.
    std::snprintf(params.intermediateImageDir, sizeof params.intermediateImageDir, "%s", hostile.c_str());
    cacheParams(params);
    OrvDyefadeCapabilityImpl impl(frame);
    const OrvErrorPtr error = impl.analyze(frame, image.record());
    ASSERT_NE(error, orvNoError) << hostile;
    EXPECT_EQ(error->getCode(), 301u) << hostile;
    EXPECT_EQ(innermost(error), "Can not create " + hostile + "'.");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "outside")) << hostile;
  }
  // A refusal must come before any folder is made. The name a/../../outside would otherwise leave
  // an empty a behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "work"));
  std::filesystem::current_path(previous);
}

// Flat pictures have no range to stretch and tiny ones leave nothing to crop, both of which invite
// divisions by zero. The three 60 x 40 pictures must succeed. The 3 x 2 and 1 x 1 ones may return
// an error, but their results must still be finite.
TEST_F(OrvDyefadeCapabilityTest, FlatAndTinyImagesGiveFiniteResults) {
  struct Case {
    const char *name;
    std::int32_t width, height;
    std::int16_t value;
  } cases[] = {{"grey", 60, 40, 2000}, {"black", 60, 40, 0}, {"white", 60, 40, 4095}, {"tiny", 3, 2, 1000},
               {"one", 1, 1, 500}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DyefadeTestImage image(c.width, c.height, 12, [&](std::int32_t, std::int32_t, std::int32_t) { return c.value; });
    image.record().metric = ORV_ROM12;
    OrvDyefadeCapabilityImpl impl(frame);
    const OrvErrorPtr result = impl.analyze(frame, image.record());
    // A picture too small for a crop fails cleanly; whatever was filled is
    // a number.
    if (c.width >= 10) {
      EXPECT_EQ(result, orvNoError) << innermost(result);
    }
    EXPECT_TRUE(dyefadeResultsFinite(impl.results));
  }
}

TEST_F(OrvDyefadeCapabilityTest, ExportsWithoutSaturationWhenTheOptionIsOff) {
  OrvDyefadeParams params;
  params.CitrasOption = 0.0f;
  params.CitrasScalar = 0.5f;
  cacheParams(params);
  OrvDyefadeCapabilityImpl impl(frame);
  // Set to true beforehand, so that the false expected below can come only from the export.
  impl.results.bNeutralPlusSat = true;
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(impl.exportPack(pack), orvNoError);
  EXPECT_FALSE(impl.results.bNeutralPlusSat);
  EXPECT_EQ(impl.results.citrasScalarFactor, 0.5f);
}

// A file is installed when its name has the form orvane-dyefade-*.dpi, and its key is the name
// without orvane- and the extension. The other two files lack that prefix, so neither of their
// keys may exist.
TEST_F(OrvDyefadeCapabilityTest, TheFacadeInstallsItsFolderAndAnalyses) {
  install("orvane-dyefade-default.dpi", "MinCheck = 0.3\n");
  install("other-dyefade-x.dpi", "MinCheck = 0.4\n");
  install("dyefade-slide.dpi", "MinCheck = 0.5\n");
  ASSERT_EQ(OrvDyefadeCapability::initialize(), orvNoError);
  OrvDyefadeDpi dpi;
  ASSERT_EQ(cache->getByKey("dyefade-default", dpi), orvNoError);
  EXPECT_EQ(dpi.params.MinCheck, 0.3f);
  EXPECT_NE(cache->getByKey("dyefade-x", dpi), orvNoError);
  EXPECT_NE(cache->getByKey("dyefade-slide", dpi), orvNoError);

  OrvDyefadeCapabilityPtr capability;
  ASSERT_EQ(OrvDyefadeCapability::acquire(frame, "dyefade", capability), orvNoError);
  OrvDyefadeParams params;
  ASSERT_EQ(capability->getParams(params), orvNoError);
  EXPECT_EQ(params.MinCheck, 0.3f);
  const Fade fade[3] = {{0.9, 0.03, 1.0}, {0.8, 0.05, 1.1}, {0.7, 0.06, 1.2}};
  DyefadeTestImage image = fadedChart(80, 60, fade);
  // A refused analysis must leave the completion flag down. The same object can then analyse a
  // proper image and raise it.
  image.record().metric = ORV_RIM12;
  EXPECT_NE(capability->analyze(frame, image.record()), orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  image.record().metric = ORV_ROM12;
  EXPECT_EQ(capability->analyze(frame, image.record()), orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_EQ(capability->exportPack(pack), orvNoError);
}

// The folder is read again on each call, and a newer file replaces the cached set of the same key.
// Installation is not all or nothing: files ahead of a broken one in byte order stay in the cache,
// and the error of the broken one is returned.
TEST_F(OrvDyefadeCapabilityTest, EveryInitializeScansAgainAndABrokenFileStopsIt) {
  install("orvane-dyefade-slide.dpi", "MinCheck = 0.3\n");
  ASSERT_EQ(OrvDyefadeCapability::initialize(), orvNoError);
  OrvDyefadeDpi dpi;
  ASSERT_EQ(cache->getByKey("dyefade-slide", dpi), orvNoError);
  EXPECT_EQ(dpi.params.MinCheck, 0.3f);
  install("orvane-dyefade-slide.dpi", "MinCheck = 0.35\n");
  ASSERT_EQ(OrvDyefadeCapability::initialize(), orvNoError);
  ASSERT_EQ(cache->getByKey("dyefade-slide", dpi), orvNoError);
  EXPECT_EQ(dpi.params.MinCheck, 0.35f) << "the second call read the folder again";

  // Names are taken in byte order: "zbroken" after "slide".
  install("orvane-dyefade-zbroken.dpi", "Dmin = many\n");
  install("orvane-dyefade-slide.dpi", "MinCheck = 0.25\n");
  const OrvErrorPtr broken = OrvDyefadeCapability::initialize();
  ASSERT_NE(broken, orvNoError);
  EXPECT_EQ(broken->getCode(), 301u);
  EXPECT_NE(cache->getByKey("dyefade-zbroken", dpi), orvNoError);
  ASSERT_EQ(cache->getByKey("dyefade-slide", dpi), orvNoError);
  EXPECT_EQ(dpi.params.MinCheck, 0.25f) << "the file before the broken one stays installed";

  // The folder is copied because orvInstallFolder returns a reference that the next lines write
  // through. It is restored before the ASSERTs, so a failure does not leave the setting changed.
  const std::string folder = orvInstallFolder();
  orvInstallFolder() = folder + "-missing";
  // A folder name that is set but cannot be listed and an empty name are separate errors with
  // their own messages.
  const OrvErrorPtr unlisted = OrvDyefadeCapability::initialize();
  orvInstallFolder().clear();
  const OrvErrorPtr noInstall = OrvDyefadeCapability::initialize();
  orvInstallFolder() = folder;
  ASSERT_NE(unlisted, orvNoError);
  EXPECT_EQ(unlisted->getCode(), 8u);
  EXPECT_EQ(messageOf(unlisted), "Function: OrvDyefadeCapabilty::initialize: Can't open install directory.");
  ASSERT_NE(noInstall, orvNoError);
  EXPECT_EQ(messageOf(noInstall), "Function: OrvDyefadeCapabilty::initialize: Can't find install directory.");
}

// The expected text is built with the same stream operators, so the test fixes the frame around
// the two dumps and their order, not the wording of each field.
TEST_F(OrvDyefadeCapabilityTest, ThePrintShowsParametersAndResultsOrStopsAtAnError) {
  cacheParams(OrvDyefadeParams());
  const OrvDyefadeCapabilityPtr facade(new OrvDyefadeCapability(frame, "dyefade"));
  ASSERT_EQ(facade->getError(), orvNoError);
  std::ostringstream params;
  params << OrvDyefadeParams();
  std::ostringstream results;
  results << OrvDyefadeResults();
  std::ostringstream printed;
  facade->print(printed);
  EXPECT_EQ(printed.str(), "#Begin OrvDyefadeCapability Version = 01.01\n" + params.str() + "\n" + results.str() +
                               "\n#End OrvDyefadeCapability\n");

  OrvDyefadeCapability failed(frame, "dyefade");
  // With an error set, the print stops after the word Error! and writes no closing line.
  failed.setStatus(OrvError::create(1, "test", "broken", "file", 1));
  std::ostringstream stopped;
  failed.print(stopped);
  EXPECT_EQ(stopped.str(), "#Begin OrvDyefadeCapability Version = 01.01\nError!\n");
}
