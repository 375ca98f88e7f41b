// The emulated colour-engine stages, each failing with its own sentence
// at its first step.
#include <gtest/gtest.h>

#include "cna_stage.h"
#include "contrast_stage.h"
#include "dra_stage.h"
#include "failure_text.h"
#include "flesh_stage.h"
#include "sba_stage.h"
#include "tcdfs_stage.h"

namespace korvel {
namespace {

using testing::failure_text;

TEST(EmulatedStages, FailWithTheirOwnSentence) {
  // The scene balance is built: a missing library is its first failure.
  EXPECT_EQ(failure_text([] { oem_sba_analyze_roll("/dll", "/sba", {}, "x.dpi", {}, {}, std::nullopt); }),
            "/dll: No such file or directory");
  // The flesh, CNA and contrast stages read their parameter files before
  // they open the library; the DRA stage opens the library first.
  EXPECT_EQ(failure_text([] { oem_flesh_load("/dll", "/flesh", 1); }),
            "/flesh/FleshDPI/flesh-srcType-metric-default-default.dpi: No such file or directory");
  EXPECT_EQ(failure_text([] { oem_cna_load("/dll", "/cna.dpi", 1); }), "/cna.dpi: No such file or directory");
  EXPECT_EQ(failure_text([] { oem_dra_load("/dll", "/dra.dpi"); }), "/dll: No such file or directory");
  EXPECT_EQ(failure_text([] { oem_contrast_load("/dll", "/c.dpi"); }), "/c.dpi: No such file or directory");
  EXPECT_EQ(failure_text([] { oem_tcdfs_run("/dll", "/tcdfs", {}, {}, {}, 1); }), "/dll: No such file or directory");
}

}  // namespace
}  // namespace korvel
