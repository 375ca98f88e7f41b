// The balance group's keeping of the film base density, and its export's
// refusal of a switched-on table capability the scene lacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "OrvColorAdjustCapability.h"
#include "OrvSCPLutCapability.h"
#include "OrvSbaOrderFixture.h"
#include "OrvSceneOfOrderFixture.h"
#include "OrvShippedToneFolders.h"
#include "balanceMethods.h"
#include "orvInnermostMessage.h"
#include "pathUtils.h"

namespace balance_methods_test {

// Plants items straight into a frame's scene context, calls the balance functions with that frame
// and reads the same context back, so frame and context are the state shared between test and
// code. Saving copies "dmin" to "_Original_OrderDmin_" and restoring copies it the other way. The
// export tests watch the error, the parameter pack and the switches of the CnBalance they pass in.
// The declaration test needs no frame and builds its own roll.
class BalanceGroup : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  BalanceGroup() : OrvSceneOfOrderFixture("paths") {}
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    frame->getSceneContext(context);
  }
  // Writes three 16-bit values, 6 bytes, under the name. The tests call it again on a name already
  // present and count on the new values taking the old ones' place.
  void setDmin(const char *name, std::int16_t r, std::int16_t g, std::int16_t b) {
    const std::int16_t value[3] = {r, g, b};
    context->insert(name, sizeof value, value, true);
  }
  // The 6-byte item as three values, or empty when absent.
  std::vector<std::int16_t> dmin(const char *name) {
    std::int16_t value[3] = {0, 0, 0};
    void *buffer = value;
    // An absent item is no error here: the lookup still succeeds and tells absence by a null
    // buffer. That is why the result is an empty vector and not {0, 0, 0}, which could be a real
    // density.
    EXPECT_TRUE(context->find(name, &buffer, sizeof value, true) == orvNoError);
    return buffer != nullptr ? std::vector<std::int16_t>(value, value + 3) : std::vector<std::int16_t>();
  }
  OrvSceneContextPtr context;
};

}  // namespace balance_methods_test

using balance_methods_test::BalanceGroup;

TEST_F(BalanceGroup, SavesAndRestoresTheFilmBaseDensity) {
  OrvErrorPtr error;
  // With no "dmin" yet, saving succeeds and must not leave an item of zeros behind.
  saveOriginalDmin(error, frame);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_TRUE(dmin("_Original_OrderDmin_").empty());

  restoreOriginalDmin(error, frame);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_TRUE(dmin("dmin").empty());

  setDmin("dmin", 100, 200, 300);
  saveOriginalDmin(error, frame);
  EXPECT_TRUE(error == orvNoError);
  setDmin("dmin", 1, 2, 3);
  saveOriginalDmin(error, frame);  // a second save replaces the first
  EXPECT_EQ(dmin("_Original_OrderDmin_"), (std::vector<std::int16_t>{1, 2, 3}));

  // Moves the live value away from the saved 1, 2, 3, so that a restore that did nothing would
  // show up as 9, 9, 9.
  setDmin("dmin", 9, 9, 9);
  restoreOriginalDmin(error, frame);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(dmin("dmin"), (std::vector<std::int16_t>{1, 2, 3}));

  // Restoring also has to create "dmin" when it is gone, and it leaves the saved item in place, so
  // it can be repeated.
  context->remove("dmin");
  restoreOriginalDmin(error, frame);
  EXPECT_EQ(dmin("dmin"), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(dmin("_Original_OrderDmin_"), (std::vector<std::int16_t>{1, 2, 3}));
}

TEST_F(BalanceGroup, AnItemOfAnotherSizeIsRefused) {
  // One 32-bit value is 4 bytes where the density takes 6, so the size alone gives it away.
  const std::int32_t four = 5;
  context->insert("dmin", 4, &four, true);
  OrvErrorPtr error;
  saveOriginalDmin(error, frame);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(std::string(error->getMessage()).find("saveOriginalDmin"), std::string::npos);
  // Planted directly because the refused save cannot be relied on to supply it; the restore then
  // meets the wrong size in its own source item.
  context->insert("_Original_OrderDmin_", 4, &four, true);
  restoreOriginalDmin(error, frame);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(std::string(error->getMessage()).find("restoreOriginalDmin"), std::string::npos);
}

TEST_F(BalanceGroup, ExportRefusesASwitchedOnTableTheSceneLacks) {
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr error;
  opuInitParamPack(error, pack);
  struct Case {
    bool film, scp;
    const char *message;
  };
  for (const Case c : {Case{true, false, "FilmLut capability not found."}, Case{false, true, "SCPLut capability not found."}}) {
    CnBalance balance;
    balance.useFilmLut = c.film;
    balance.useScpLut = c.scp;
    BalanceMethods_export(error, frame, &balance, &pack);
    EXPECT_EQ(error->getCode(), 8u);
    EXPECT_EQ(orvInnermostMessage(error), c.message);
  }
  // Nothing switched on and nothing in the scene: nothing exported.
  CnBalance none;
  // The error still holds code 8 from the loop, so this call must also reset it. The pack is the
  // one the refused exports were given, so the zero count covers them too.
  BalanceMethods_export(error, frame, &none, &pack);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
}

TEST(BalanceDeclaration, AllSwitchesOffDeclaresColourOffAndTheBalanceOn) {
  orv_sba_order_fixture::SbaOrder roll(std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "sba");
  orv_testing::installShippedParameters(roll.dir);
  ASSERT_TRUE(OrvSbaCapability::initialize() == orvNoError);
  ASSERT_TRUE(OrvColorAdjustCapability::initialize() == orvNoError);
  const OrvScenePtr scene = roll.addScene();
  const CnBalance off;
  OrvErrorPtr error;
  declareBalance(error, scene, &off);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  std::vector<std::string> names;
  OrvScene::CapabilityPosition position, end;
  scene->beginCapabilities(position);
  scene->endCapabilities(end);
  // Spells each capability as its name, then analysis, then export: "sba++" has both on, "color--"
  // both off. Comparing the whole list also proves that no film or scanner table was declared.
  for (; position != end; ++position)
    names.push_back(position->first + (position->second->isAnalysisEnabled ? "+" : "-") +
                    (position->second->isExportEnabled ? "+" : "-"));
  EXPECT_EQ(names, (std::vector<std::string>{"color--", "sba++"}));
  // Fetched through the roll, as the scene's own list above does not contain it.
  OrvFosCapability *fos = roll.fos();
  ASSERT_NE(fos, nullptr);
  EXPECT_TRUE(fos->isAnalysisEnabled);
  EXPECT_TRUE(fos->isExportEnabled);
}

// A table that is present but has its export switched off is not refused like a missing one: the
// export succeeds, adds nothing and turns the switch off in the caller's balance.
TEST_F(BalanceGroup, AScannerTableNotToBeExportedClearsItsSwitch) {
  OrvCapabilityPtr scp(new OrvSCPLutCapability(frame));
  scp->isExportEnabled = false;
  ASSERT_TRUE(frame->registerCapability("scpLut", scp) == orvNoError);
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr error;
  opuInitParamPack(error, pack);
  CnBalance balance;
  balance.useScpLut = true;
  BalanceMethods_export(error, frame, &balance, &pack);
  EXPECT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_FALSE(balance.useScpLut);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
}
