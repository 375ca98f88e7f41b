// Pan detection: the film-base reference from the scene's D-min or from
// the scene-balance file, the thresholds taken exactly, the verdict's
// limit, the rows past a whole number of cells, the files by metric, the
// tag group 9999 and the facade.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvPanDetectCapability.h"
#include "OrvSamplePicture.h"
#include "OrvSbaCapability.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_pan_detect_capability_test {

namespace fs = std::filesystem;

// A pixel-interleaved picture 720 wide whose rows of the 36 x 24 cells 0
// and 23 (20 pixel rows each at 720 x 480) hold `edge`, whose other rows
// hold `inside`, and whose rows past 480 hold 4000.
struct Picture : orv_testing::OrvSamplePicture {
  // The test for y >= 480 has to come first, as those rows would otherwise pass y >= 460 and count
  // as edge. At height 490 ten rows are left over; averaged into the last cell row with edge 100
  // they would give (20 * 100 + 10 * 4000) / 30 = 1400 a band, far from film base, so a wrong cell
  // height shows in densityPercent.
  Picture(std::int32_t height, const std::int16_t edge[3], const std::int16_t inside[3])
      : OrvSamplePicture(720, height) {
    fill([&](int, int y, int b) { return y >= 480 ? 4000 : (y < 20 || y >= 460) ? edge[b] : inside[b]; });
  }
};

// Gives each test a scene frame whose context holds a metric but no D-min; a test that wants the
// D-min as reference calls setDmin() before it analyses.
class OrvPanDetectTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvPanDetectTest() : OrvSceneOfOrderFixture("pan") {}
  void SetUp() override {
    // The base has to run first, since setWord() reaches the context through the frame. The metric
    // is needed because the detection's constructor reports an error without it.
    OrvSceneOfOrderFixture::SetUp();
    setWord("metric", 1);
  }
  // The 4 is the size in bytes of the 32-bit value; setDmin() likewise passes 6 for three 16-bit
  // bands.
  void setWord(const char *name, std::int32_t value) { context()->insert(name, 4, &value, true); }
  OrvSceneContextPtr context() {
    OrvSceneContextPtr found;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns one.
    EXPECT_TRUE(frame->getSceneContext(found) == orvNoError);
    return found;
  }
  void setDmin(std::int16_t value) {
    const std::int16_t dmin[3] = {value, value, value};
    context()->insert("dmin", 6, dmin, true);
  }
  // Uses a new detection for each picture, so no result carries over from an earlier one. The null
  // record leaves the tuning to the files or the defaults.
  OrvPanDetectResults detected(const OrvImageData &image) {
    OrvPanDetectCapabilityImpl impl(frame, "pan", nullptr);
    EXPECT_TRUE(impl.getError() == orvNoError);
    OrvErrorPtr error;
    impl.analyze(error, frame, image);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return impl.results;
  }
};

TEST_F(OrvPanDetectTest, FilmBaseEdgesAroundPictureMakeAPanoramaWithTheDmin) {
  setDmin(100);
  const std::int16_t base[3] = {100, 100, 100}, picture[3] = {400, 400, 400};
  const Picture pan(490, base, picture);
  const OrvPanDetectResults results = detected(pan.data);
  EXPECT_EQ(results.nRows, 24);
  EXPECT_EQ(results.nColumns, 36);
  // The default row positions 0.45 and 0.55 of 24 rows are 10.8 and 13.2, and rows 11 and 13 are
  // the nearest.
  EXPECT_EQ(results.iTopInterior, 11);
  EXPECT_EQ(results.iBottomInterior, 13);
  // The edge sum 300 lies under the limit 300 + 173 = 473 in every column, and the picture's 1200
  // is far above the edge, so both shares are full.
  EXPECT_FLOAT_EQ(results.densityPercent, 100.0f);
  EXPECT_FLOAT_EQ(results.modPercent, 100.0f);
  EXPECT_EQ(results.bUsedDmin, 1);
  EXPECT_EQ(results.bIsPanoramic, 1);
  EXPECT_EQ(results.aDmin[2], 100);
  // Without film-base edges the sum is 1200 everywhere. That is well above the reference, yet no
  // modulation is expected, so density alone doesn't count as modulation.
  const Picture plain(480, picture, picture);
  const OrvPanDetectResults flat = detected(plain.data);
  EXPECT_FLOAT_EQ(flat.densityPercent, 0.0f);
  EXPECT_FLOAT_EQ(flat.modPercent, 0.0f);
  EXPECT_EQ(flat.bIsPanoramic, 0);
}

TEST_F(OrvPanDetectTest, WithoutADminTheSceneBalanceAimIsTheReference) {
  const fs::path sba = dir / "install" / "dataPathItems" / "sba";
  fs::create_directories(sba);
  fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / "sba", sba, fs::copy_options::recursive);
  // The balance files must be in place before initialize() and that before any analysis, because
  // the aim used as reference comes from them.
  const OrvErrorPtr installed = OrvSbaCapability::initialize();
  ASSERT_TRUE(installed == orvNoError) << messageOf(installed);
  // The aim 1800 a band: sums up to 5400 - 952 count as film base.
  const std::int16_t base[3] = {1482, 1483, 1483}, above[3] = {1483, 1483, 1483}, picture[3] = {2000, 2000, 2000};
  const Picture edge(480, base, picture), dense(480, above, picture);
  const OrvPanDetectResults atTheLimit = detected(edge.data);
  EXPECT_EQ(atTheLimit.bUsedDmin, 0);
  EXPECT_FLOAT_EQ(atTheLimit.densityPercent, 100.0f);
  // aDmin stays at its initial zeros, as the reference didn't come from a D-min.
  EXPECT_EQ(atTheLimit.aDmin[0], 0);
  EXPECT_FLOAT_EQ(detected(dense.data).densityPercent, 0.0f);
}

TEST_F(OrvPanDetectTest, ThresholdsAreTakenExactly) {
  setDmin(100);
  // Reference 300, densThr 173: a sum of 473 is film base; modThr 260:
  // 733 is modulation, 732 is not.
  const std::int16_t edge[3] = {157, 158, 158}, step[3] = {244, 244, 245}, short_[3] = {244, 244, 244};
  const OrvPanDetectResults exact = detected(Picture(480, edge, step).data);
  EXPECT_FLOAT_EQ(exact.densityPercent, 100.0f);
  EXPECT_FLOAT_EQ(exact.modPercent, 100.0f);
  EXPECT_FLOAT_EQ(detected(Picture(480, edge, short_).data).modPercent, 0.0f);
  // The factor is the square root of three: 173.2 becomes 173 and 259.8 becomes 260. For -550 the
  // product is -952.6 and -952 is expected, so a negative value must not be rounded to the nearest
  // whole number.
  EXPECT_EQ(OrvPanDetectCapabilityImpl::sumThreshold(100), 173);
  EXPECT_EQ(OrvPanDetectCapabilityImpl::sumThreshold(-550), -952);
  EXPECT_EQ(OrvPanDetectCapabilityImpl::sumThreshold(150), 260);
}

TEST(OrvPanDetectVerdictTest, TheNeededModulationFollowsTheEdgeDensity) {
  OrvPanDetectParams p;
  const struct {
    float density, modulation, least;
    bool panoramic;
  } cases[] = {{60, 80, 0, false}, {60, 90, 0, true}, {98, 0, 0, true}, {100, 0, 5, false}, {0, 100, 0, false}};
  for (const auto &c : cases) {
    p.minModPercentile = c.least;
    EXPECT_EQ(OrvPanDetectCapabilityImpl::isPanoramic(p, c.density, c.modulation), c.panoramic)
        << c.density << " " << c.modulation;
  }
}

TEST_F(OrvPanDetectTest, PicturesItCannotReduceAreRefused) {
  setDmin(100);
  const std::int16_t grey[3] = {400, 400, 400};
  Picture small(480, grey, grey);
  // Only the described width changes, the pixels stay. Thirty columns can't fill 36 cells with
  // even one pixel each.
  small.data.width = 30;
  Picture empty(480, grey, grey);
  empty.data.image = nullptr;
  for (const OrvImageData *image : {&small.data, &empty.data}) {
    OrvPanDetectCapabilityImpl impl(frame, "pan", nullptr);
    OrvErrorPtr error;
    impl.analyze(error, frame, *image);
    EXPECT_FALSE(error == orvNoError);
  }
  OrvPanDetectParams outside;
  // 1.2 * 24 is 28.8, past the last row 23. Picture and D-min are good here, so the row position
  // alone causes the error.
  outside.bottomRowPercent = 1.2f;
  OrvPanDetectCapabilityImpl impl(frame, "pan", &outside);
  OrvErrorPtr error;
  impl.analyze(error, frame, Picture(480, grey, grey).data);
  EXPECT_EQ(messageOf(error), "Function: OrvPanDetectCapabilityImpl::analyze: Can't extract bottom interior row of image.");
}

TEST_F(OrvPanDetectTest, TheMetricChoosesTheFile) {
  install("orvane-pan-rim12.dpi", "modThreshold = 11\n");
  install("orvane-pan-default.dpi", "modThreshold = 22\n");
  install("orvane-pan-rom12.dpx", "modThreshold = 33\n");
  ASSERT_TRUE(OrvPanDetectCapability::initialize() == orvNoError);
  const struct {
    std::int32_t metric;
    // Metric 2 gets its own file, 0 has none and takes the default. The rom12 file ends in .dpx
    // instead of .dpi, so its 33 must not turn up for any case.
    std::int16_t threshold;
  } cases[] = {{2, 11}, {3, 22}, {0, 22}};
  for (const auto &c : cases) {
    setWord("metric", c.metric);
    EXPECT_EQ(OrvPanDetectCapabilityImpl(frame, "pan", nullptr).params.modThreshold, c.threshold) << c.metric;
  }
  // A missing metric is an error and not a reason to fall back to the default file.
  context()->remove("metric");
  EXPECT_EQ(messageOf(OrvPanDetectCapabilityImpl(frame, "pan", nullptr).getError()),
            "Function: OrvPanDetectCapabilityImpl::OrvPanDetectCapabilityImpl: Can't find 'metric' in scene context.");
}

TEST_F(OrvPanDetectTest, WithoutFilesTheDefaultsServe) {
  // initialize() is not called and no file is installed, so the values built into the record have
  // to serve without an error.
  setWord("metric", 2);
  const OrvPanDetectCapabilityImpl impl(frame, "pan", nullptr);
  EXPECT_TRUE(impl.getError() == orvNoError);
  EXPECT_EQ(impl.params.modThreshold, 150);
}

TEST_F(OrvPanDetectTest, TheFacadeAnalysesPrintsAndKeepsItsTags) {
  setDmin(100);
  OrvErrorPtr error;
  OrvPanDetectCapabilityPtr facade;
  ASSERT_TRUE(OrvPanDetectCapability::acquire(error, frame, "pan", facade) == orvNoError);
  std::ostringstream before;
  facade->print(before);
  EXPECT_NE(before.str().find("OrvPanDetectResults:\n  nRows = -1\n"), std::string::npos);
  EXPECT_NE(before.str().find("  aDmin = [0, 0, 0, ]\n\n#End OrvPanDetectCapability\n"), std::string::npos);
  const std::int16_t base[3] = {100, 100, 100}, picture[3] = {400, 400, 400};
  facade->analyze(error, frame, Picture(480, base, picture).data);
  ASSERT_TRUE(error == orvNoError);
  EXPECT_TRUE(facade->isAnalysisComplete);
  bool panoramic = false;
  facade->isPanoramic(error, panoramic);
  EXPECT_TRUE(panoramic);
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(facade->body()->packToBytes(size, block), 0);
  OrvPanDetectCapability other(frame, "pan", nullptr);
  ASSERT_EQ(other.body()->unpackFromBytes(block, size), 0);
  // The block belongs to the caller once packed. It is freed before the results are read, so the
  // second facade must hold its own copy of them.
  delete[] block;
  OrvPanDetectResults results;
  other.getResults(error, results);
  EXPECT_EQ(results.bIsPanoramic, 1);
  EXPECT_FLOAT_EQ(results.modPercent, 100.0f);
  EXPECT_EQ(results.iBottomInterior, 13);
  EXPECT_TRUE(other.isAnalysisComplete);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_TRUE(facade->exportPack(pack) == orvNoError);
  EXPECT_TRUE(pack.isNull());
}

TEST_F(OrvPanDetectTest, TheShippedFilesInstall) {
  // The target directory must already exist, so that each file is copied into it under its own
  // name.
  for (const auto &entry : fs::directory_iterator(fs::path(KORVEL_ORVANE_PARAMETERS) / "pan"))
    fs::copy(entry.path(), dir / "install" / "dataPathItems" / "pan");
  ASSERT_TRUE(OrvPanDetectCapability::initialize() == orvNoError);
  for (const char *key : {"pan-default", "pan-pden12", "pan-rim12", "pan-rom12"}) {
    // Starts out invalid so that a lookup which succeeds without finding the key is still noticed.
    OrvCacheToken token = OrvInvalidToken;
    ASSERT_TRUE(cache->lookup(token, key) == orvNoError);
    EXPECT_NE(token, OrvInvalidToken) << key;
  }
}

}  // namespace orv_pan_detect_capability_test
