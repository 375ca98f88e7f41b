// The order's balance on the shipped scene-balance folder: the two passes
// around the order statistics, scenes whose balance is switched off left
// out of both, and the shifts and film base density read back per scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "OrvSbaOrderFixture.h"
#include "cnMethods.h"
#include "orvInnermostMessage.h"

namespace cn_balance_order_test {

using namespace orv_sba_order_fixture;

// An order of `count` frames with their contexts and balances acquired.
struct Roll {
  explicit Roll(int count) : order(fs::path(KORVEL_ORVANE_PARAMETERS) / "sba") {
    initialized = OrvSbaCapability::initialize() == orvNoError;
    for (int i = 0; i < count && initialized; ++i) {
      frames.emplace_back(1600 + 10 * i, (i % 9) * 10 - 40);
      CnContext ctx;
      ctx.scene = order.addScene();
      OrvSbaCapabilityPtr sba;
      initialized = OrvSbaCapability::acquire(ctx.scene, "sba", sba) == orvNoError;
      balances.push_back(sba);
      contexts.push_back(ctx);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) contexts[i].analysisImage = frames[i].image;
  }
  SbaOrder order;
  bool initialized = false;
  std::vector<Frame> frames;
  std::vector<CnContext> contexts;
  std::vector<OrvSbaCapabilityPtr> balances;
};

}  // namespace cn_balance_order_test

using cn_balance_order_test::Roll;

TEST(CnBalanceOrder, BothPassesAddTheBalancesShifts) {
  Roll roll(4);
  ASSERT_TRUE(roll.initialized);
  roll.contexts[1].balance.shifts[0] = 100;  // the pass adds to what is there
  roll.balances[2]->isAnalysisEnabled = false;
  OrvErrorPtr error;
  ColorNegativePath::analyzeBalanceOrder(error, roll.order.order, &roll.contexts, false, false);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_TRUE(roll.order.fos()->isAnalysisComplete);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    std::int16_t shifts[3] = {0, 0, 0};
    if (i == 2) {
      // Left out of both passes: its shifts stay as they were.
      EXPECT_EQ(roll.contexts[i].balance.shifts[0] | roll.contexts[i].balance.shifts[1] |
                    roll.contexts[i].balance.shifts[2],
                0);
      continue;
    }
    ASSERT_TRUE(roll.balances[i]->getShifts(shifts) == orvNoError);
    EXPECT_EQ(roll.contexts[i].balance.shifts[0], static_cast<std::int16_t>(shifts[0] + (i == 1 ? 100 : 0)));
    EXPECT_EQ(roll.contexts[i].balance.shifts[1], shifts[1]);
    EXPECT_EQ(roll.contexts[i].balance.shifts[2], shifts[2]);
    // No "dmin" in the scene's context: none in the record either.
    EXPECT_EQ(roll.contexts[i].dmin[0] | roll.contexts[i].dmin[1] | roll.contexts[i].dmin[2], 0);
  }
}

TEST(CnBalanceOrder, MissingBalancesAndStatisticsAreCodeEight) {
  Roll roll(2);
  ASSERT_TRUE(roll.initialized);
  OrvErrorPtr error;
  // After the scanner table the balances are "afterSCPLutSba": not there.
  ColorNegativePath::analyzeBalanceOrder(error, roll.order.order, &roll.contexts, true, false);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(orvInnermostMessage(error), "Sba capability not found.");
  // Every balance switched off: no pass runs, but the statistics are still
  // looked up under their key.
  for (auto &sba : roll.balances) sba->isAnalysisEnabled = false;
  ColorNegativePath::analyzeBalanceOrder(error, roll.order.order, &roll.contexts, false, false);
  EXPECT_TRUE(error == orvNoError) << orvInnermostMessage(error);
}
