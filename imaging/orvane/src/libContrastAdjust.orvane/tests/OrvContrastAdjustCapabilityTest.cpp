// The contrast facade over an installed "contrast" folder: installation,
// acquire once per scene and name, the file the mapping selects, the
// analysed flag, the print block and the table the tone facades share.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ContrastSlopeCases.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvFrameTableFixture.h"
#include "orvNoError.h"

namespace orv_contrast_adjust_capability_test {

using namespace contrast_slope_cases;

using orv_frame_table_fixture::Frame;

// The last line of an error's description.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  // Without a line break rfind gives npos, and adding 1 wraps it to 0, so a description of one
  // line is returned whole.
  return description.substr(description.rfind('\n') + 1);
}

// The engine of the frame-table capabilities with a contrast folder whose
// mapping gives product code 1 one file and any other frame another.
class OrvContrastAdjustCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  // Writing the files installs nothing yet; a test has to call initialize before a file can be
  // selected.
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    write("contrast", "contrast-default.dpi", "bConstrainSlope = true\n");
    write("contrast", "contrast-negative.dpi", "key = contrast-neg\ncsUpperIndex = 3500\n");
    // The mapping names the first file by the key written inside it and the second, which states
    // no key, by its file name. Both ways of naming must lead to a file.
    write("contrast", "contrast.map",
          "key = contrast.map\nmapping\nproductCode i16\n1 contrast-neg\nany contrast-default.dpi\n");
  }
  OrvScenePtr scene(std::int16_t productCode) { return frameOf(Frame{std::nullopt, productCode, std::nullopt}); }
};

TEST_F(OrvContrastAdjustCapabilityTest, AcquireOncePerSceneWithTheSelectedFile) {
  ASSERT_TRUE(OrvContrastAdjustCapability::initialize() == orvNoError);
  const OrvScenePtr negative = scene(1), other = scene(7);
  DroskSmartPtr<OrvContrastAdjustCapability> first, again, third;
  // The first acquire makes the facade and sets it up with the file for product code 1. The
  // second, with the same scene and name, must hand back that object, and another scene must get
  // one of its own.
  const OrvErrorPtr acquired = OrvContrastAdjustCapability::acquire(negative, "contrast", first);
  ASSERT_TRUE(acquired == orvNoError) << acquired->getMessage();
  ASSERT_TRUE(OrvContrastAdjustCapability::acquire(negative, "contrast", again) == orvNoError);
  EXPECT_EQ(first.get(), again.get());
  ASSERT_TRUE(OrvContrastAdjustCapability::acquire(other, "contrast", third) == orvNoError);
  EXPECT_NE(first.get(), third.get());
  OrvContrastAdjustParams params;
  first->getParams(params);
  EXPECT_EQ(params.key, "contrast-neg");
  // Each file sets a field that the other leaves out. 3500 and the constraint switched on come
  // from the files; 3999 and the constraint switched off are the defaults that remain.
  EXPECT_EQ(params.csUpperIndex, 3500);
  EXPECT_FALSE(params.bConstrainSlope);
  third->getParams(params);
  EXPECT_EQ(params.csUpperIndex, 3999);
  EXPECT_TRUE(params.bConstrainSlope);
  EXPECT_TRUE(first->isAnalysisEnabled && first->isExportEnabled);
  EXPECT_FALSE(first->isDiagnosticsEnabled || first->isAnalysisComplete || first->getCapabilityFlag());
}

TEST_F(OrvContrastAdjustCapabilityTest, AFailedSetUpIsReportedAndNotRegistered) {
  // Nothing installed in this cache: no file can be selected.
  const OrvScenePtr frame = scene(1);
  DroskSmartPtr<OrvContrastAdjustCapability> capability;
  // The handle must stay null on failure, so that a caller cannot go on with a facade that is half
  // set up.
  const OrvErrorPtr error = OrvContrastAdjustCapability::acquire(frame, "contrast", capability);
  EXPECT_FALSE(error == orvNoError);
  EXPECT_TRUE(capability.isNull());
  ASSERT_TRUE(OrvContrastAdjustCapability::initialize() == orvNoError);
  // The same scene and name are used again on purpose. Had the failed facade been registered, this
  // call would find it and not make a new one.
  EXPECT_TRUE(OrvContrastAdjustCapability::acquire(frame, "contrast", capability) == orvNoError);
  EXPECT_FALSE(capability.isNull());
}

TEST_F(OrvContrastAdjustCapabilityTest, InitializeNeedsAnInstallFolder) {
  // SetUp has already written the contrast files, so the refusal comes from the folder setting and
  // not from absent data.
  orvInstallFolder().clear();
  const OrvErrorPtr error = OrvContrastAdjustCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(messageOf(error), "Function: OrvContrastAdjustCapability::initialize: Can't find install directory!");
}

TEST_F(OrvContrastAdjustCapabilityTest, AnalysedFlagFollowsTheLastAnalysis) {
  ASSERT_TRUE(OrvContrastAdjustCapability::initialize() == orvNoError);
  const OrvScenePtr frame = scene(7);
  DroskSmartPtr<OrvContrastAdjustCapability> contrast;
  ASSERT_TRUE(OrvContrastAdjustCapability::acquire(frame, "contrast", contrast) == orvNoError);
  const std::vector<std::int16_t> in = tableOf(flatAbove);
  // This form takes its record from the mapping; product code 7 falls under "any", whose file
  // switches the constraint on.
  ASSERT_TRUE(contrast->analyze(frame, 0, 2, in.data()) == orvNoError);
  EXPECT_TRUE(contrast->isAnalysisComplete);
  OrvContrastAdjustResults results;
  contrast->getResults(results);
  EXPECT_TRUE(results.bWasUpperMinLimitReached);  // the selected file constrains
  EXPECT_EQ(results.InToneLut, nullptr);          // not in diagnostics mode
  // A failed analysis must clear the flag left by the earlier success, or old results would pass
  // for those of this call.
  EXPECT_FALSE(contrast->analyze(OrvScenePtr(), 0, 2, in.data()) == orvNoError);
  EXPECT_FALSE(contrast->isAnalysisComplete);
  // In diagnostics mode the facade asks the implementation to keep the intermediate tables, which
  // is why the input table appears in the results below.
  contrast->isDiagnosticsEnabled = true;
  ASSERT_TRUE(contrast->analyze(frame, OrvContrastAdjustParams(), 0, 2, in.data()) == orvNoError);
  EXPECT_TRUE(contrast->isAnalysisComplete);
  contrast->getResults(results);
  EXPECT_NE(results.InToneLut, nullptr);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_TRUE(contrast->exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "contrast");
  // The results belong to the record they were made with, so a new record makes them out of date
  // even when it is valid.
  contrast->setParams(OrvContrastAdjustParams());
  EXPECT_FALSE(contrast->isAnalysisComplete);
  // Sets the flag again, so that the invalidation after it has something to clear.
  contrast->analyze(frame, 0, 2, in.data());
  contrast->invalidateAnalysis();
  EXPECT_FALSE(contrast->isAnalysisComplete);

  // The facade's own slope constraint and its reset of the user's steps.
  std::vector<std::int16_t> out(kEntries);
  EXPECT_TRUE(contrast->constrainSlope(0, 2, in.data(), out.data()) == orvNoError);
  // Entry 2100 is 91 entries above 2009: 2009 + 45.5 + 0.5 = 2055, where the input still has 2009.
  EXPECT_EQ(out[2100], static_cast<std::int16_t>(2009 + 0.5 * (2100 - 2009) + 0.5));  // 0.5 an entry from 2009
  OrvContrastAdjustParams params;
  contrast->getParams(params);
  // The step is a method of the implementation class, so the facade's pointer is cast down to
  // reach it. One step up adds allIncr to the low slope, and resetAdjustments must take it back.
  static_cast<OrvContrastAdjustCapabilityImpl *>(contrast->impl)->changeContrast(0, 0);
  contrast->getResults(results);
  EXPECT_EQ(results.lowSlope, params.lowInitialSlope + params.allIncr);
  EXPECT_TRUE(contrast->resetAdjustments() == orvNoError);
  contrast->getResults(results);
  EXPECT_EQ(results.lowSlope, params.lowInitialSlope);
}

TEST_F(OrvContrastAdjustCapabilityTest, PrintBlockAndItsErrorLine) {
  OrvContrastAdjustParams params;
  params.key = "shown";
  // Giving the record directly needs neither a scene nor an installed folder, so this test does
  // not call initialize.
  OrvContrastAdjustCapability contrast(OrvScenePtr(), "contrast", &params);
  ASSERT_TRUE(contrast.getError() == orvNoError);
  std::ostringstream printed, paramsDump, resultsDump;
  contrast.print(printed);
  paramsDump << params;
  resultsDump << OrvContrastAdjustResults{0, 1.0f, 1.0f};
  // The records' text is made with their own output operators, so this check fixes the frame
  // around them: the first line, the breaks and the end line.
  EXPECT_EQ(printed.str(), "#Begin OrvContrastAdjustCapability Version = 04.00\n" + paramsDump.str() + "\n" +
                               resultsDump.str() + "\n#End OrvContrastAdjustCapability\n");

  // Without its implementation the records cannot be read: the block ends
  // after "Error!".
  delete contrast.impl;
  // The pointer has to be cleared as well as deleted, because a null pointer is how the facade can
  // tell that there is nothing to read.
  contrast.impl = nullptr;
  std::ostringstream broken;
  contrast.print(broken);
  EXPECT_EQ(broken.str(), "#Begin OrvContrastAdjustCapability Version = 04.00\nError!\n");
  OrvCapabilityParameterPackPtr pack;
  EXPECT_FALSE(contrast.exportPack(pack) == orvNoError);
}

TEST(OrvToneCapabilities, TheRowsOfTheTenFacades) {
  const char *const facades[] = {"OrvContrastAdjustCapability", "OrvToneHelperCapability", "OrvShastaCapability",
                                 "OrvFlareCapability",          "OrvFugcCapability",       "OrvFalloffCapability",
                                 "OrvCitrasCapability",         "OrvAstCapability",        "OrvDeiCapability",
                                 "OrvAseaCapability"};
  // The names are listed by hand, so a row added to the table is covered here once its name is
  // added too.
  for (const char *facade : facades) {
    const OrvToneCapabilityRow *row = orvToneCapability(facade);
    ASSERT_NE(row, nullptr) << facade;
    EXPECT_EQ(row->classFlag, std::string(facade) == "OrvFalloffCapability") << facade;
  }
  EXPECT_EQ(orvToneCapability("OrvSraCapability"), nullptr);
  // No space stands between class name and "Version" in this row; the line is kept exactly so.
  EXPECT_EQ(orvToneBeginLine(*orvToneCapability("OrvFlareCapability")), "#Begin OrvFlareCapabilityVersion = 04.01");
  EXPECT_EQ(orvToneBeginLine(*orvToneCapability("OrvAseaCapability")), "#Begin OrvAseaCapability Version = 01.01");
  EXPECT_STREQ(orvToneCapability("OrvAseaCapability")->paramsErrorLine, "Error: Unable to getParams.");
  // A thrown allocation failure in acquire names the facade: code 202, Asea 1.
  EXPECT_EQ(orvToneAcquireForm("OrvCitrasCapability").facadeBadAllocCode, 202u);
  EXPECT_EQ(orvToneAcquireForm("OrvContrastAdjustCapability").facadeBadAllocCode, 202u);
  EXPECT_EQ(orvToneAcquireForm("OrvAseaCapability").facadeBadAllocCode, 1u);
  // A name without a row still gives a form, with the code left at 0.
  EXPECT_EQ(orvToneAcquireForm("OrvSraCapability").facadeBadAllocCode, 0u);
}

}  // namespace orv_contrast_adjust_capability_test
