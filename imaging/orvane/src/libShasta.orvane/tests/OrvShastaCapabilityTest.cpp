// The Shasta capability over an installed "shasta" folder: installation,
// the file the mapping selects, the analysis and its low-contrast shift,
// the tone-table access, the switches, the export and the print block.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvFrameTableFixture.h"
#include "OrvInitImpl.h"
#include "OrvShastaCapability.h"
#include "ShastaTestImages.h"
#include "TiffDebugHandler.h"
#include "OrvShastaOperand.h"
#include "getSceneAndOrderNames.h"
#include "orvNoError.h"

namespace orv_shasta_capability_test {

using orv_frame_table_fixture::Frame;

// Keeps only the text after the last line break. Without one, rfind gives npos, and npos + 1 wraps
// to 0, so the whole message is returned. A null error reads "no error".
std::string lastLine(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

// A pixel-interleaved RGB picture of a grey ramp (R = G = B).
struct Picture {
  std::vector<orvPixel_t> samples;
  OrvImageData record;
  // The integer ramp runs from low at the first pixel to exactly high at the last: with 36 x 24
  // pixels the divisor is 863. At least two pixels are needed, or the divisor is zero.
  Picture(std::int32_t width, std::int32_t height, int low, int high, std::int32_t bands = 3) {
    for (std::int32_t i = 0; i < width * height; ++i)
      for (std::int32_t b = 0; b < bands; ++b)
        samples.push_back(static_cast<orvPixel_t>(low + (high - low) * i / (width * height - 1)));
    // Made only after the last push_back, since a growing vector can move its samples.
    record = shastaRgbRecord(samples, width, height, bands);
  }
};

class OrvShastaCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  // Writes the folder that initialize() later installs, so a test that needs other files must
  // write them before that call. Product code 1 selects the file whose key is shasta-neg; every
  // other code falls to the "any" row, which names the default file by its file name because that
  // file has no key line.
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    write("shasta", "shasta-default.dpi", "filterPolicy = 2\n");
    write("shasta", "shasta-negative.dpi", "key = shasta-neg\nmaxShift = 100\navgCumExtHighlightThresh1 = 100\n");
    write("shasta", "shasta.map", "key = shasta.map\nmapping\nproductCode i16\n1 shasta-neg\nany shasta-default.dpi\n");
  }
  // Only the product code is set, as it is the one column the mapping looks at.
  OrvScenePtr scene(std::int16_t productCode) { return frameOf(Frame{std::nullopt, productCode, std::nullopt}); }
  // A failed acquire is reported here but does not stop the test; the caller gets whatever pointer
  // acquire left.
  DroskSmartPtr<OrvShastaCapability> acquired(const OrvScenePtr &frame) {
    DroskSmartPtr<OrvShastaCapability> capability;
    const OrvErrorPtr error = OrvShastaCapability::acquire(frame, "shasta", capability);
    EXPECT_TRUE(error == orvNoError) << lastLine(error);
    return capability;
  }
  // Opens the implementation behind the capability, so a test can set or read its records
  // directly.
  OrvShastaCapabilityImpl &impl(OrvShastaCapability &capability) {
    return *static_cast<OrvShastaCapabilityImpl *>(capability.impl);
  }
};

}  // namespace orv_shasta_capability_test

using namespace orv_shasta_capability_test;

TEST_F(OrvShastaCapabilityTest, AnalysisWithTheSelectedFileAndItsExport) {
  ASSERT_TRUE(OrvShastaCapability::initialize() == orvNoError);
  // Code 7 has no row of its own, so the "any" row applies.
  const OrvScenePtr frame = scene(7);
  DroskSmartPtr<OrvShastaCapability> shasta = acquired(frame);
  ASSERT_FALSE(shasta.isNull());
  OrvShastaParams params;
  ASSERT_TRUE(shasta->getParams(params) == orvNoError);
  EXPECT_EQ(params.filterPolicy, 1);  // the defaults until the analysis selects the file
  const Picture picture(36, 24, 0, 4095);
  // The value 1550 comes back as the neutral balance, because the selected file sets no maxShift
  // and the low-contrast shift stays 0.
  ASSERT_TRUE(shasta->analyze(frame, &picture.record, &picture.record, 1550, 600, 650, 2358, 0) == orvNoError);
  shasta->getParams(params);
  EXPECT_EQ(params.filterPolicy, 2);
  OrvShastaResults results;
  shasta->getResults(results);
  EXPECT_EQ(results.neutralBalance, 1550);
  EXPECT_EQ(results.toneLut.size(), 4096u);
  EXPECT_TRUE(results.avgHistogram.empty());  // dropped outside diagnostics mode
  EXPECT_TRUE(results.blackNoiseLut.empty());
  EXPECT_TRUE(results.astLut.empty());
  EXPECT_EQ(results.lowContrastShift, 0);
  // The second flag starts false and must come back true, which proves that the call really wrote
  // it.
  bool filter = true, ast = false, ata = true;
  ASSERT_TRUE(shasta->getApplyFlags(filter, ast, ata) == orvNoError);
  EXPECT_EQ(filter, results.bFilterOn);
  EXPECT_TRUE(ast);

  // The secondary tables are made by this separate call: astLut is empty after the analysis and
  // has 4096 entries only now.
  ASSERT_TRUE(shasta->generateOtherLuts(frame) == orvNoError);
  shasta->getResults(results);
  EXPECT_EQ(results.astLut.size(), 4096u);

  // The export is taken last, so it is compared with the results as they stand after both steps.
  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(shasta->exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "shasta");
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  // The cast relies on the operand being a Shasta operand, which the type number on the next line
  // confirms.
  auto &exported = static_cast<OrvShastaOperand &>(*operand);
  EXPECT_EQ(exported.getType(), 3001);
  EXPECT_EQ(exported.params.filterPolicy, 2);
  EXPECT_EQ(exported.results.toneLut, results.toneLut);
  EXPECT_EQ(exported.getDebugDir(), "");
  EXPECT_EQ(exported.getDebugName(), "");
  EXPECT_EQ(exported.getDebugLevel(), 0);
}

TEST_F(OrvShastaCapabilityTest, DiagnosticsKeepTheHistogramsAndTheShiftLowersTheGrey) {
  ASSERT_TRUE(OrvShastaCapability::initialize() == orvNoError);
  const OrvScenePtr frame = scene(1);
  DroskSmartPtr<OrvShastaCapability> shasta = acquired(frame);
  // Has to be set before the analysis, which otherwise drops the histograms when it ends.
  shasta->isDiagnosticsEnabled = true;
  // A narrow, bright scene without colour: every weight 1 but the flesh
  // weight, which the flesh value sets.
  const Picture picture(36, 24, 1800, 1810);
  // The last argument is the flesh value: 0 is the top of its ramp and gives weight 1.
  ASSERT_TRUE(shasta->analyze(frame, &picture.record, &picture.record, 1550, 600, 600, 2358, 0) == orvNoError);
  OrvShastaResults results;
  shasta->getResults(results);
  EXPECT_EQ(results.avgHistogram.size(), 4096u);
  EXPECT_EQ(results.blackNoiseLut.size(), 4096u);
  EXPECT_TRUE(results.astLut.empty());  // the secondary tables went to the debug output only
  EXPECT_EQ(results.cumDenWgt, 1.0);
  EXPECT_EQ(results.highlightWgt, 1.0);
  EXPECT_EQ(results.satWgt, 1.0);
  EXPECT_EQ(results.fleshWgt, 1.0);
  EXPECT_EQ(results.lowContrastShift, 100);
  // All four weights are 1, so the full maxShift of 100 is taken off: 1550 - 100 = 1450.
  EXPECT_EQ(results.neutralBalance, 1450);
}

// Drives the shift's formula alone, on an implementation without a scene. The references p and r
// reach into its own records, so each block sets only the inputs it varies and leaves the rest
// from the block before.
TEST_F(OrvShastaCapabilityTest, LowContrastShiftWeights) {
  OrvShastaCapabilityImpl impl(OrvScenePtr(), "", nullptr);
  OrvShastaParams &p = impl.params;
  OrvShastaResults &r = impl.results;
  p.maxShift = 100;
  // An all-zero histogram: both points at 4094, no spread.
  r.avgHistogram.assign(4096, 0);
  // 1800 lies on the flat top of the highlight trapezoid, so this weight is 1 here.
  r.avgCumExtHighlightPt = 1800;
  impl.computeLowContrastShift(0);
  EXPECT_EQ(r.cumDen99_75, 0);
  EXPECT_EQ(r.lowContrastShift, 100);
  // Spreads of 88 and 89 around the equal thresholds 89.
  for (const auto &[spread, weight] : {std::pair{88, 1.0}, std::pair{89, 0.0}}) {
    r.avgHistogram.assign(4096, 0);
    // With 76 of 100 counts at 1000, the 75 % point falls there, and the 99 % point falls on the
    // other 24, so their distance is the spread. Equal thresholds turn the ramp into a step: 88
    // gives 1, 89 gives 0.
    r.avgHistogram[1000] = 76;
    r.avgHistogram[static_cast<std::size_t>(1000 + spread)] = 24;
    impl.computeLowContrastShift(0);
    EXPECT_EQ(r.cumDen99_75, spread);
    EXPECT_EQ(r.cumDenWgt, weight) << spread;
  }
  struct Trapezoid {
    std::int32_t point;
    double weight;
  };
  // The points trace a rise from 1500 to 1750 and a fall from 1950 to 2000: (1625 - 1500) / 250 =
  // 0.5 and (2000 - 1975) / 50 = 0.5. The histogram still has spread 89 and so weight 0, yet the
  // highlight weight must be worked out all the same.
  for (const Trapezoid t : {Trapezoid{1499, 0}, Trapezoid{1625, 0.5}, Trapezoid{1750, 1}, Trapezoid{1949, 1},
                            Trapezoid{1975, 0.5}, Trapezoid{2000, 0}, Trapezoid{3000, 0}}) {
    r.avgCumExtHighlightPt = t.point;
    impl.computeLowContrastShift(0);
    EXPECT_DOUBLE_EQ(r.highlightWgt, t.weight) << t.point;
  }
  // Flesh -41 .. 0 rises from 0 to 1; saturation 50 .. 70 falls from 1 to 0.
  r.avgHistogram.assign(4096, 0);
  // The loop above left the point at 3000, where the weight is 0, so it goes back to the flat top.
  r.avgCumExtHighlightPt = 1800;
  // Halfway down the saturation ramp: (70 - 60) / 20 = 0.5. The flesh weight of 0 still wipes out
  // the shift, as the weights are multiplied.
  r.whiteSat = 60;
  impl.computeLowContrastShift(-41);
  EXPECT_EQ(r.fleshWgt, 0.0);
  EXPECT_EQ(r.satWgt, 0.5);
  EXPECT_EQ(r.lowContrastShift, 0);
  // Saturation 0 brings that weight back to 1, leaving the flesh weight (41 - 37) / 41 as the only
  // fraction.
  r.whiteSat = 0;
  p.maxShift = 999;
  impl.computeLowContrastShift(-37);
  EXPECT_NEAR(r.fleshWgt, 4.0 / 41, 1e-12);
  EXPECT_EQ(r.lowContrastShift, 97);  // 999 x 4/41 = 97.46 truncated
}

TEST_F(OrvShastaCapabilityTest, ToneTableAccessAndSwitches) {
  OrvShastaCapability shasta(OrvScenePtr(), "shasta", nullptr);
  // The table holds 32-bit entries but is handed out as 16-bit ones, keeping the low bits: 70000 -
  // 65536 = 4464, while -5 keeps its sign.
  impl(shasta).results.toneLut = {70000, -5, 12};
  std::vector<std::int16_t> lut;
  ASSERT_TRUE(shasta.getToneLut(lut) == orvNoError);
  EXPECT_EQ(lut, (std::vector<std::int16_t>{4464, -5, 12}));
  ASSERT_TRUE(shasta.setToneLut({-5, 7}) == orvNoError);
  // Setting replaces the whole table, length included, and widens each entry with its sign.
  EXPECT_EQ(impl(shasta).results.toneLut, (std::vector<std::int32_t>{-5, 7}));
  ASSERT_TRUE(shasta.setApplyFlags(true, false, true) == orvNoError);
  // Each flag starts as the opposite of what was set, so a flag left unwritten fails its check.
  bool filter = false, ast = true, ata = false;
  shasta.getApplyFlags(filter, ast, ata);
  EXPECT_TRUE(filter);
  EXPECT_FALSE(ast);
  EXPECT_TRUE(ata);
}

// Only the second image is bad. The analysis must find that before it touches the results, so they
// keep their constructed values: neutral balance -1 and no table.
TEST_F(OrvShastaCapabilityTest, AOneBandImageLeavesTheResults) {
  ASSERT_TRUE(OrvShastaCapability::initialize() == orvNoError);
  const OrvScenePtr frame = scene(7);
  DroskSmartPtr<OrvShastaCapability> shasta = acquired(frame);
  const Picture good(36, 24, 0, 4095);
  const Picture one(36, 24, 0, 4095, 1);
  const OrvErrorPtr error = shasta->analyze(frame, &good.record, &one.record, 1550, 600, 600, 2358, 0);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(std::string(error->getMessage()).find("Source image must have 3 bands."), std::string::npos);
  OrvShastaResults results;
  shasta->getResults(results);
  EXPECT_EQ(results.neutralBalance, -1);
  EXPECT_TRUE(results.toneLut.empty());
  // Without a scene there is no context to select a file with.
  EXPECT_FALSE(shasta->analyze(OrvScenePtr(), &good.record, &good.record, 1550, 600, 600, 2358, 0) == orvNoError);
}

TEST_F(OrvShastaCapabilityTest, TheShippedFolderInstallsAndAnalyses) {
  // The folder is a build-time definition and is passed straight to the implementation, so the
  // files written by SetUp play no part here.
  const OrvErrorPtr installed = OrvShastaCapabilityImpl::initialize(std::string(KORVEL_SHIPPED_SHASTA_FOLDER));
  ASSERT_TRUE(installed == orvNoError) << installed->getMessage();
  const OrvScenePtr frame = scene(3);
  DroskSmartPtr<OrvShastaCapability> shasta = acquired(frame);
  const Picture picture(36, 24, 200, 3500);
  ASSERT_TRUE(shasta->analyze(frame, &picture.record, &picture.record, 1550, 600, 650, 2358, 0) == orvNoError);
  OrvShastaParams params;
  shasta->getParams(params);
  EXPECT_EQ(params.key, "shasta-default");
  EXPECT_EQ(params.version, "1.0");
  OrvShastaResults results;
  shasta->getResults(results);
  EXPECT_EQ(results.blackAim, 271);
  ASSERT_EQ(results.toneLut.size(), 4096u);
  // The tone table may have level stretches but must never fall; the check stops at the first step
  // down.
  for (std::size_t i = 1; i < results.toneLut.size(); ++i) ASSERT_LE(results.toneLut[i - 1], results.toneLut[i]);
}

// With the file's debug switch on and a handler prototype, the analysis
// writes under "<folder>/<order>/<scene>" of the current folder and the
// export names that folder; without the switch nothing is made.
TEST_F(OrvShastaCapabilityTest, DebugOutputGoesUnderTheFilesFolder) {
  // Both files must be written before initialize(); this map takes the place of the one from SetUp
  // and sends code 1 to the file with the debug switch.
  write("shasta", "shasta-debug.dpi", "key = shasta-debug\ndebug = ON dumps/shasta\n");
  write("shasta", "shasta.map",
        "key = shasta.map\nmapping\nproductCode i16\n1 shasta-debug\nany shasta-default.dpi\n");
  ASSERT_TRUE(OrvShastaCapability::initialize() == orvNoError);
  // The current folder belongs to the whole process, so it is kept here and restored below.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directories(dir / "work");
  std::filesystem::current_path(dir / "work");
  const TiffDebugHandler prototype;
  // The pointer is to a local object, so it has to be withdrawn before this test returns.
  OrvInitImpl::setDebugHandler(&prototype);
  const Picture picture(36, 24, 0, 4095);
  const OrvScenePtr quiet = scene(7);
  DroskSmartPtr<OrvShastaCapability> plain = acquired(quiet);
  const OrvErrorPtr plainError = plain->analyze(quiet, &picture.record, &picture.record, 1550, 600, 650, 2358, 0);
  // Looked up before the second analysis, which makes that very folder.
  const bool madeNothing = !std::filesystem::exists(dir / "work" / "dumps");
  const OrvScenePtr frame = scene(1);
  DroskSmartPtr<OrvShastaCapability> shasta = acquired(frame);
  const OrvErrorPtr error = shasta->analyze(frame, &picture.record, &picture.record, 1550, 600, 650, 2358, 0);
  OrvCapabilityParameterPackPtr pack;
  const OrvErrorPtr exported = shasta->exportPack(pack);
  // The handler and the current folder are put back before the first ASSERT: a failing one returns
  // at once and would leave later tests with a dangling handler in the wrong folder. This is why
  // the errors are collected first and checked afterwards.
  OrvInitImpl::setDebugHandler(nullptr);
  std::filesystem::current_path(before);
  ASSERT_TRUE(plainError == orvNoError) << lastLine(plainError);
  EXPECT_TRUE(madeNothing);
  ASSERT_TRUE(error == orvNoError) << lastLine(error);
  ASSERT_TRUE(exported == orvNoError);
  std::string sceneName, orderName;
  getSceneAndOrderNames(frame, sceneName, orderName);
  const std::filesystem::path folder = dir / "work" / "dumps" / "shasta" / orderName / sceneName;
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  EXPECT_FALSE(std::filesystem::is_empty(folder));
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  auto &shastaOperand = static_cast<OrvShastaOperand &>(*operand);
  // Only the beginning is compared, which leaves the separators after "dumps" free.
  EXPECT_EQ(shastaOperand.getDebugDir().rfind("dumps", 0), 0u) << shastaOperand.getDebugDir();
  EXPECT_EQ(shastaOperand.getDebugName(), "shasta");
  EXPECT_EQ(shastaOperand.getDebugLevel(), 1);
}

TEST_F(OrvShastaCapabilityTest, InitializeNeedsAnInstallFolder) {
  // With the folder emptied, initialize() must come back with error 8, although SetUp has written
  // valid files.
  orvInstallFolder().clear();
  const OrvErrorPtr error = OrvShastaCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_NE(lastLine(error).find("Can't find install directory!"), std::string::npos);
}

// Checks the frame and the order at the start: the version line, then at once the implementation's
// heading. Both records need only appear somewhere between that and the closing line.
TEST_F(OrvShastaCapabilityTest, PrintBlockWrapsTheImplementationsDump) {
  OrvShastaCapability shasta(OrvScenePtr(), "shasta", nullptr);
  std::ostringstream stream;
  shasta.print(stream);
  const std::string text = stream.str();
  EXPECT_EQ(text.rfind("#Begin OrvShastaCapability Version = 04.00\nOrvShastaCapabilityImpl:\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nShastaParams:\n"), std::string::npos);
  EXPECT_NE(text.find("\nOrvShastaResults:\n"), std::string::npos);
  const std::string end = "\n\n#End OrvShastaCapability\n";
  EXPECT_EQ(text.compare(text.size() - end.size(), end.size(), end), 0) << text;
}
