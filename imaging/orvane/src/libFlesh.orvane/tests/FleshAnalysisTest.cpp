// The flesh analysis: the centre weights, the window, the balance applied
// through clip tables, the weighting of the flesh pixels and the rules of
// the shift, on frames whose skin a plain detector finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "BnTree.h"
#include "OrvInitImpl.h"
#include "TiffDebugHandler.h"
#include "temp_dir.h"
#include "ClipLut.h"
#include "FleshFrame.h"
#include "FleshTestSkinSeam.h"
#include "OrvFleshCapabilityImpl.h"
#include "OrvFleshRegistry.h"
#include "generateWeightMap.h"
#include "orvNoError.h"

namespace flesh_analysis_test {

using flesh_frame::Frame;
using flesh_frame::plainSettings;

// Returns the text after the first newline of the message. Without a newline find gives npos, npos
// + 1 wraps to 0 and the whole text comes back; a null error reads as "no error".
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// The map covers the frame less a margin on both sides: 100 - 2 × 14 = 72 rows and 150 - 2 × 21 =
// 108 columns.
TEST(FleshWeightMap, CentreWeightsInThousandths) {
  FleshParams params;
  params.useSmallAnalysisImage = false;
  params.clipAmount = 0.3;
  params.axialProb = 0.25;
  IemTPlane<short> map;
  ASSERT_EQ(generateWeightMap(100, 150, params, map), 0);
  EXPECT_EQ(fleshMargin(100, 0.3), 14);
  EXPECT_EQ(fleshMargin(150, 0.3), 21);
  ASSERT_EQ(map.getRows(), 72);
  ASSERT_EQ(map.getCols(), 108);
  struct Point {
    std::int32_t row, col;
    short weight;
  };
  // Points are frame coordinates, so the margins come off to index the map, and (14, 21) is its
  // first entry. The weights equal 1000 × 0.25^(d² / 0.35²) cut to whole numbers, d² adding the
  // squared offsets from (50, 75) as fractions of the sides: (50, 100) is 25 / 150 off, which
  // gives 730.
  for (const Point &p : {Point{50, 75, 1000}, Point{50, 100, 730}, Point{30, 75, 635}, Point{14, 21, 53}})
    EXPECT_EQ(map.getRow(p.row - 14)[p.col - 21], p.weight) << p.row << ", " << p.col;
}

TEST(FleshWeightMap, Statuses) {
  struct Case {
    const char *what;
    double axialProb;
    bool small;
    std::int32_t existingRows;
    std::int16_t status;
  };
  // existingRows 0 passes an empty plane, which the call sizes itself. A plane that already has
  // rows must match the window: 5 rows against 72 gives -5.
  const std::vector<Case> cases = {
      {"no spread at axialProb 1", 1.0, false, 0, -2},
      {"axialProb 0", 0.0, false, 0, -1},
      {"axialProb negative", -0.5, false, 0, -1},
      {"axialProb above 1 has no spread", 1.5, false, 0, -2},
      {"a plane of another size", 0.25, false, 5, -5},
      {"a plane of the window's size", 0.25, false, 72, 0},
      {"the small image halves the frame", 0.25, true, 0, 0},
  };
  for (const Case &c : cases) {
    FleshParams params;
    params.useSmallAnalysisImage = c.small;
    params.clipAmount = 0.3;
    params.axialProb = c.axialProb;
    IemTPlane<short> map;
    if (c.existingRows != 0) map = IemTPlane<short>(c.existingRows, 108);
    EXPECT_EQ(generateWeightMap(100, 150, params, map), c.status) << c.what;
    if (c.small) {
      EXPECT_EQ(map.getRows(), 50 - 2 * fleshMargin(50, 0.3)) << c.what;
      EXPECT_EQ(map.getCols(), 75 - 2 * fleshMargin(75, 0.3)) << c.what;
    }
  }
  // Small enough a clip leaves no margin: the map is the whole frame.
  FleshParams params;
  params.useSmallAnalysisImage = false;
  params.clipAmount = 0.01;
  IemTPlane<short> map;
  ASSERT_EQ(generateWeightMap(100, 150, params, map), 0);
  EXPECT_EQ(map.getRows(), 100);
  EXPECT_EQ(map.getCols(), 150);
}

// A shifted table holds the clipped i + shift at entry i: red[21] is 21 - 20 = 1 and blue[0] is
// 5000 held at 4095.
TEST(FleshClipLut, ShiftedTablesStayInRange) {
  const ClipLut<short> clip(12, 0, 4095);
  EXPECT_EQ(clip.at(-32768), 0);
  EXPECT_EQ(clip.at(0), 0);
  EXPECT_EQ(clip.at(1), 1);
  EXPECT_EQ(clip.at(4095), 4095);
  EXPECT_EQ(clip.at(32767), 4095);
  short *red = nullptr, *green = nullptr, *blue = nullptr;
  ASSERT_EQ(clip.getShiftedLuts(red, green, blue, 4096, -20, 0, 5000), 0);
  EXPECT_EQ(red[20], 0);
  EXPECT_EQ(red[21], 1);
  EXPECT_EQ(green[1234], 1234);
  EXPECT_EQ(blue[0], 4095);
  delete[] red;
  delete[] green;
  delete[] blue;
  const ClipLut<short> none(17, 0, 4095);
  EXPECT_FALSE(none.isValid());
  // red still holds its freed address here, so the null check below proves that a failing call
  // clears the pointer.
  EXPECT_EQ(none.getShiftedLuts(red, green, blue, 4096, 0, 0, 0), -1);
  EXPECT_EQ(red, nullptr);
}

// Runs the analysis on plain settings with a substitute skin detector in place of the library's
// own; single tests then change the parameters they need.
class FleshAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvFleshSkinSeam::install(&seam);
    plainSettings(flesh.model.params);
  }
  // The seam was installed by address and is a member of this fixture, so it is taken out before
  // the fixture dies. The registry is shared through instance() and is emptied for the next test.
  void TearDown() override {
    OrvFleshSkinSeam::install(nullptr);
    OrvFleshRegistry::instance().clear();
  }
  // The same record serves as both input images. The sixth argument is true, so the shifts reach
  // the detection image as well; tests that need the belief map or that flag off call
  // flesh.analyze themselves.
  OrvErrorPtr analyze(Frame &frame, std::vector<std::int16_t> shifts = {0, 0, 0}, float exposure = 0.0f) {
    OrvImageData record = frame.record();
    return flesh.analyze(OrvScenePtr(), &record, &record, shifts.data(), exposure, true, false);
  }
  const FleshResults &results() const { return flesh.model.results; }

  FleshTestSkinSeam seam;
  OrvFleshCapabilityImpl flesh{OrvScenePtr()};
};

// The correction runs against the error: (mean - 1640) × 0.361 × 0.5 / 1.732, cut to a whole
// number, with the sign turned. Level 1740 with the balance averages 1740.67, hence 100.67 ×
// 0.1042 = 10.49 and a shift of -10; level 1540 gives +10, which darkenOnly turns into 0.
TEST_F(FleshAnalysisTest, ShiftRules) {
  struct Case {
    const char *what;
    std::int16_t level;
    bool darkenOnly;
    std::int16_t shift;
  };
  // Every pixel is skin, its mean level `level`.
  const std::vector<Case> cases = {
      {"100 above the aim", 1740, false, -10}, {"100 above, darken only", 1740, true, -10},
      {"100 below the aim", 1540, false, 10},  {"100 below, darken only", 1540, true, 0},
      {"at the aim", 1640, false, 0},
  };
  for (const Case &c : cases) {
    plainSettings(flesh.model.params);
    flesh.model.params.darkenOnly = c.darkenOnly;
    // Red and blue lie 200 either side of green, so the mean is the level and the detector takes
    // the pixels for skin.
    Frame frame(20, 30, static_cast<std::int16_t>(c.level + 200), c.level, static_cast<std::int16_t>(c.level - 200));
    const OrvErrorPtr error = analyze(frame, {5, 0, -3});
    ASSERT_TRUE(error == orvNoError) << c.what << ": " << messageOf(error);
    // The balance moves red and blue alike and so not the mean.
    EXPECT_NEAR(results().weightedAverage, c.level + (5 - 3) / 3.0, 1e-9) << c.what;
    EXPECT_EQ(results().percentFlesh, 1.0) << c.what;
    EXPECT_EQ(results().maxProb, 1.0) << c.what;
    EXPECT_EQ(results().threshold, 128.0) << c.what;
    EXPECT_NEAR(results().fleshAdj, (results().weightedAverage - 1640) * 0.361 / 130, 1e-12) << c.what;
    for (int b = 0; b < 3; ++b) EXPECT_EQ(results().fleshShift[b], c.shift) << c.what;
    EXPECT_EQ(flesh.fleshShift[0], c.shift) << c.what;
    EXPECT_EQ(flesh.model.totalShifts[0], 5 + c.shift) << c.what;
    EXPECT_EQ(flesh.model.totalShifts[2], -3 + c.shift) << c.what;
  }
}

// A shift needs a flesh fraction at or above fleshCountThresh and an exposure at or above
// exposureLimit; both limits are inclusive.
TEST_F(FleshAnalysisTest, HowMuchFleshAndWhatExposureAllowAShift) {
  struct Case {
    const char *what;
    std::int32_t skinPixels;
    double countThreshold;
    float exposure;
    double exposureLimit;
    std::int16_t shift;
  };
  // 10 of 400 pixels is 0.025: equal to the threshold it passes, and a threshold 1e-12 higher is
  // enough to stop the shift.
  const std::vector<Case> cases = {
      {"flesh fraction equal to the threshold", 10, 10 / 400.0, 0.0f, -4.0, -10},
      {"flesh fraction just below", 10, 10 / 400.0 + 1e-12, 0.0f, -4.0, 0},
      {"exposure below the limit", 400, 0.0125, -5.0f, -4.0, 0},
      {"exposure at the limit", 400, 0.0125, 0.0f, 0.0, -10},
  };
  for (const Case &c : cases) {
    plainSettings(flesh.model.params);
    flesh.model.params.fleshCountThresh = c.countThreshold;
    flesh.model.params.exposureLimit = c.exposureLimit;
    // Skin and grey background both average 1740, so weightedAverage cannot tell them apart;
    // percentFlesh and the shift carry the test.
    Frame frame(20, 20, 1740, 1740, 1740);
    for (std::int32_t i = 0; i < c.skinPixels; ++i) frame.set(i / 20, i % 20, 1940, 1740, 1540);
    ASSERT_TRUE(analyze(frame, {0, 0, 0}, c.exposure) == orvNoError) << c.what;
    EXPECT_NEAR(results().weightedAverage, 1740.0, 1e-9) << c.what;
    EXPECT_EQ(results().percentFlesh, c.skinPixels / 400.0) << c.what;
    EXPECT_EQ(results().fleshShift[1], c.shift) << c.what;
  }
}

// Tells two empty results apart: with no skin found maxProb is 0, while skin that adds no pixel to
// the average leaves maxProb at -1 / 255.
TEST_F(FleshAnalysisTest, FramesWithoutFlesh) {
  // No skin at all: the aim and zeros.
  Frame grey(20, 20, 1000, 1000, 1000);
  ASSERT_TRUE(analyze(grey) == orvNoError);
  EXPECT_EQ(results().weightedAverage, 1640.0);
  EXPECT_EQ(results().sumOfWeights, 0.0);
  EXPECT_EQ(results().percentFlesh, 0.0);
  EXPECT_EQ(results().fleshAdj, 0.0);
  EXPECT_EQ(results().maxProb, 0.0);
  EXPECT_EQ(results().fleshShift[0], 0);
  // Skin found, but none above the threshold.
  seam.threshold = 255;
  Frame skin(20, 20, 1900, 1700, 1500);
  ASSERT_TRUE(analyze(skin) == orvNoError);
  EXPECT_EQ(results().maxProb, -1.0 / 255);
  EXPECT_EQ(results().fleshShift[0], 0);
  // Skin only outside the window.
  seam.threshold = 128;
  // The clip cuts a margin off the frame, and row 0 with all the skin falls into it.
  flesh.model.params.clipAmount = 0.5;
  Frame edge(20, 20, 1000, 1000, 1000);
  for (std::int32_t c = 0; c < 20; ++c) edge.set(0, c, 1900, 1700, 1500);
  ASSERT_TRUE(analyze(edge) == orvNoError);
  EXPECT_EQ(results().maxProb, -1.0 / 255);
  EXPECT_EQ(results().percentFlesh, 0.0);
}

TEST_F(FleshAnalysisTest, SamplesAreClippedBeforeAveraging) {
  struct Case {
    const char *what;
    std::int16_t green;
    std::vector<std::int16_t> shifts;
    double mean;
  };
  // The clip table ends at 4095: 4000 + 200 and 5000 both read as 4095, and 40 - 100 reads as 0.
  // Averaging before clipping would give other means, since 4200 or -60 would enter the sum.
  const std::vector<Case> cases = {
      {"pushed above 4095", 4000, {0, 200, 0}, (4095 + 4095 + 3800) / 3.0},
      {"samples above 4095 take the last entry", 5000, {0, 0, 0}, (4095 + 4095 + 3800) / 3.0},
      {"pushed below 0", 40, {0, -100, 0}, (4095 + 0 + 3800) / 3.0},
  };
  for (const Case &c : cases) {
    Frame frame(10, 10, 4095, c.green, 3800);
    ASSERT_TRUE(analyze(frame, c.shifts) == orvNoError) << c.what;
    EXPECT_NEAR(results().weightedAverage, c.mean, 1e-9) << c.what;
  }
  // With the detection image clipped too, a shift can take skin away.
  Frame frame(10, 10, 1800, 1700, 1600);
  OrvImageData record = frame.record();
  // Red falls from 1800 to 1740, which this detector no longer takes for skin. With the sixth
  // argument false the detection sees the unshifted samples, and the whole frame counts again.
  const std::int16_t shifts[3] = {-60, 0, 0};
  ASSERT_TRUE(flesh.analyze(OrvScenePtr(), &record, &record, shifts, 0.0f, true, false) == orvNoError);
  EXPECT_EQ(results().percentFlesh, 0.0);
  ASSERT_TRUE(flesh.analyze(OrvScenePtr(), &record, &record, shifts, 0.0f, false, false) == orvNoError);
  EXPECT_EQ(results().percentFlesh, 1.0);
}

TEST_F(FleshAnalysisTest, WeightsFavourTheCentre) {
  flesh.model.params.clipAmount = 0.3;
  Frame frame(100, 150, 1000, 1000, 1000);
  // Two skin pixels of different levels: at the centre (weight 1000) and at
  // row 50, column 100 (weight 730).
  frame.set(50, 75, 2200, 2000, 1800);
  frame.set(50, 100, 1200, 1000, 800);
  ASSERT_TRUE(analyze(frame) == orvNoError);
  EXPECT_EQ(results().sumOfWeights, 1730.0);
  // The band sums are 6000 and 3000, so the weighted mean is 8190000 / 1730 / 3, about 1578.0;
  // equal weights would give 1500.
  EXPECT_NEAR(results().weightedAverage, (6000.0 * 1000 + 3000.0 * 730) / 1730 / 3, 1e-9);
  // The fraction counts pixels without their weights: 2 of the 72 × 108 in the window.
  EXPECT_EQ(results().percentFlesh, 2.0 / (72 * 108));
  // In tSpace the sum of the bands is multiplied by 1 / 1.732 instead of being divided by 3,
  // giving about 2733.3.
  flesh.model.params.tSpace = true;
  ASSERT_TRUE(analyze(frame) == orvNoError);
  EXPECT_NEAR(results().weightedAverage, (6000.0 * 1000 + 3000.0 * 730) / 1730 * 0.5773672055427251, 1e-9);
}

// Halving turns 20 × 30 into 10 × 15, and the belief map has that smaller size.
TEST_F(FleshAnalysisTest, TheSmallImageAndTheBeliefMap) {
  flesh.model.params.useSmallAnalysisImage = true;
  Frame frame(20, 30, 1840, 1640, 1440);
  OrvImageData record = frame.record();
  const std::int16_t shifts[3] = {0, 0, 0};
  ASSERT_TRUE(flesh.analyze(OrvScenePtr(), &record, &record, shifts, 0.0f, true, true) == orvNoError);
  ASSERT_NE(results().beliefMap, nullptr);
  EXPECT_EQ(results().beliefMap->getRows(), 10);
  EXPECT_EQ(results().beliefMap->getCols(), 15);
  EXPECT_EQ(results().beliefMap->getRow(3)[4], 255);
  EXPECT_EQ(results().percentFlesh, 1.0);
}

TEST_F(FleshAnalysisTest, Failures) {
  Frame frame(20, 20, 1800, 1600, 1400);
  flesh.model.params.axialProb = 1.0;
  OrvErrorPtr error = analyze(frame);
  ASSERT_TRUE(error != orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: OrvFleshCapabilityImpl::analyze: Could not generate weight map; status = -2");
  flesh.model.params.axialProb = 0.0;
  EXPECT_EQ(messageOf(analyze(frame)),
            "Function: OrvFleshCapabilityImpl::analyze: Could not generate weight map; status = -1");

  // A 3-D table that is not registered: code 8, and the results are made.
  plainSettings(flesh.model.params);
  // The shift is still computed although an error comes back, so a caller can receive code 8
  // together with new results.
  std::snprintf(flesh.model.params.threeDLutKey, FleshParams::kTextSize, "%s", "absent.3dlut");
  error = analyze(frame, {0, 0, 0});
  ASSERT_TRUE(error != orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(messageOf(error), "Function: OrvFleshCapabilityImpl::analyze: Can't find 3DLut with key 'absent.3dlut'");
  EXPECT_EQ(results().percentFlesh, 1.0);
  // 40 below the aim: trunc(40 × 0.361 × 0.5 / 1.732) = 4.
  EXPECT_EQ(flesh.fleshShift[0], 4);

  // A failed analysis leaves the shifts of the last successful one: the
  // library's own detection refuses to work without probability tables.
  plainSettings(flesh.model.params);
  OrvFleshSkinSeam::install(nullptr);
  error = analyze(frame, {7, 7, 7});
  ASSERT_TRUE(error != orvNoError);
  EXPECT_NE(messageOf(error).find("no probability tables"), std::string::npos) << messageOf(error);
  // The failed run was given a balance of 7, so a total of still 4 shows that nothing was stored.
  EXPECT_EQ(flesh.fleshShift[0], 4);
  EXPECT_EQ(flesh.model.totalShifts[0], 4);

  // One band where three are read.
  OrvFleshSkinSeam::install(&seam);
  OrvImageData record = frame.record();
  record.nBands = 1;
  const std::int16_t shifts[3] = {0, 0, 0};
  error = flesh.analyze(OrvScenePtr(), &record, &record, shifts, 0.0f, true, false);
  EXPECT_TRUE(error != orvNoError);
  EXPECT_TRUE(flesh.analyze(OrvScenePtr(), nullptr, &record, shifts, 0.0f, true, false) != orvNoError);
}

TEST_F(FleshAnalysisTest, TheAdvancedModeJudgesEachRegion) {
  ASSERT_TRUE(flesh_frame::useSkinNetwork(flesh.model.params));
  // Left half region 1 (belief 0.74 / 1.08), right half region 2 (evidence
  // 0.1, 0.9: lambda (0.8 × 0.1 + 0.2 × 0.9, 0.3 × 0.1 + 0.7 × 0.9) =
  // (0.26, 0.66), belief 0.26 / 0.92).
  Frame frame(4, 4, 1840, 1640, 1440);
  OrvImageData record = frame.record();
  const std::int16_t shifts[3] = {0, 0, 0};
  ASSERT_TRUE(flesh.analyze(OrvScenePtr(), &record, &record, shifts, 0.0f, true, true) == orvNoError);
  // Beliefs are scaled to 0 .. 255 and rounded by adding 0.5: 0.6852 × 255 gives 175 on the left,
  // 0.2826 × 255 gives 72 on the right.
  const short left = static_cast<short>(static_cast<int>(255 * 0.74 / 1.08 + 0.5));
  const short right = static_cast<short>(static_cast<int>(255 * 0.26 / 0.92 + 0.5));
  EXPECT_EQ(results().beliefMap->getRow(0)[0], left);
  EXPECT_EQ(results().beliefMap->getRow(0)[3], right);
  // Both halves add their 8 pixels at their own belief, 8 × 175 + 8 × 72 = 1976, so the right half
  // counts although its 72 is below 128.
  EXPECT_EQ(results().sumOfWeights, 8.0 * left + 8.0 * right);
  EXPECT_EQ(results().maxProb, left / 255.0);
  // Without the network registered the analysis fails rather than guess.
  OrvFleshRegistry::instance().clear();
  const OrvErrorPtr error = flesh.analyze(OrvScenePtr(), &record, &record, shifts, 0.0f, true, false);
  ASSERT_TRUE(error != orvNoError);
  EXPECT_NE(messageOf(error).find("Can't find BnTree with key 'skin.bn'"), std::string::npos);
}

// A debug handler that notes the names of the images and planes it is
// given (its clones note into the same list) and where it was pointed.
class RecordingHandler : public TiffDebugHandler {
 public:
  // Copying the handler copies the shared pointer, so entries made through a clone show up in the
  // test's own log.
  DebugHandler *clone() const override { return new RecordingHandler(*this); }
  void setDirectory(const std::string &directory) override { log->push_back("folder " + directory); }
  DroskErrorRef writeImage(const IemImage &, const char *name) override {
    log->push_back(name);
    return DroskErrorRef();
  }
  DroskErrorRef writePlane(const IemPlane &, const char *name) override {
    log->push_back(name);
    return DroskErrorRef();
  }
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

TEST_F(FleshAnalysisTest, DebugOutput) {
  // The folder is taken under the working folder, the one debug root.
  korvel::testing::TempDir dir;
  // The working folder belongs to the whole process, so it is saved here and put back at the end.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const auto folderKey = [&](const std::string &folder) {
    std::snprintf(flesh.model.params.intermediateImageDir, FleshParams::kTextSize, "%s", folder.c_str());
  };
  const std::string root = "debug";
  folderKey(root);
  flesh.model.params.writeIntermediateImages = 1;
  Frame frame(10, 10, 1840, 1640, 1440);

  // Without a handler: the folders and a note, and the analysis goes on.
  ASSERT_TRUE(analyze(frame) == orvNoError);
  std::ifstream note(dir / "debug" / "-WarningMessage.txt");
  std::stringstream text;
  text << note.rdbuf();
  EXPECT_EQ(text.str(), "Application must OrvInitImpl::setDebugHandler() to get debug image output\n");
  EXPECT_EQ(results().percentFlesh, 1.0);

  // With one: it writes the three images into the image folder; a probe
  // file that was there already stays.
  RecordingHandler handler;
  OrvInitImpl::setDebugHandler(&handler);
  // The file holds 9 bytes of foreign text; a size still 9 after the run shows it was neither
  // emptied nor removed.
  dir.write("debug/-tossMe", "someone's");
  ASSERT_TRUE(analyze(frame) == orvNoError);
  EXPECT_EQ(*handler.log, (std::vector<std::string>{"folder " + root + "/", ".original", ".beliefMap", ".regMap"}));
  EXPECT_EQ(std::filesystem::file_size(dir / "debug" / "-tossMe"), 9u);
  std::filesystem::remove(dir / "debug" / "-tossMe");
  ASSERT_TRUE(analyze(frame) == orvNoError);
  EXPECT_FALSE(std::filesystem::exists(dir / "debug" / "-tossMe"));

  // A folder from the parameter file that leads out of the debug root is
  // never made or written to; the analysis goes on without debug output.
  std::filesystem::create_directory(dir / "work");
  // Moving into work makes it the debug root, so a path climbing out with .. would land in the
  // temporary folder, where the check for outside finds it.
  std::filesystem::current_path(dir / "work");
  const std::string outside = (dir / "outside").string();
  for (const std::string &hostile : {outside, std::string("../outside"), std::string("..\\outside"),
                                     std::string("a/../../outside"), std::string("C:\\outside"),
                                     std::string("\\\\server\\outside"), std::string("NUL"),
                                     std::string("aux/x"), std::string("...")}) {
    handler.log->clear();
    folderKey(hostile);
    EXPECT_TRUE(analyze(frame) == orvNoError) << hostile;
    EXPECT_TRUE(handler.log->empty()) << hostile;
    EXPECT_FALSE(std::filesystem::exists(dir / "outside")) << hostile;
  }
  // Catches names taken literally, such as a file called NUL or ..\outside inside the root.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "work"));
  std::filesystem::current_path(dir.path());
  // The handler is a local object, so it is unregistered before it goes out of scope.
  OrvInitImpl::setDebugHandler(nullptr);

  // Only the value 1 asks for debug output.
  flesh.model.params.writeIntermediateImages = 2;
  folderKey("other");
  ASSERT_TRUE(analyze(frame) == orvNoError);
  EXPECT_FALSE(std::filesystem::exists(dir / "other"));

  // A folder that cannot be made.
  flesh.model.params.writeIntermediateImages = 1;
  // The parent folder absent does not exist, and the analysis does not create missing parents.
  folderKey("absent/deeper");
  const OrvErrorPtr error = analyze(frame);
  // Restored before the assertions, since a fatal one would return with the process still in the
  // temporary folder.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(error != orvNoError);
  EXPECT_EQ(error->getCode(), 301u);
  EXPECT_EQ(messageOf(error), "Function: OrvFleshCapabilityImpl::analyze: Can not create absent/deeper'.");
}

}  // namespace flesh_analysis_test
