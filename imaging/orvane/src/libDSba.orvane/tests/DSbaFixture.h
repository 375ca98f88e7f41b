// An engine for the digital scene balance: an install folder with a "dsba"
// folder (parameter files written per test, a mapping that gives every
// scene "dsba-default.dpi") and a common folder with an identity forward
// table and a grey point of 2000, a cache, and one scene in an order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "OrvDSbaCapability.h"
#include "OrvDSbaParams.h"
#include "OrvSamplePicture.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace dsba_fixture {

// A whole parameter file of `sets` sets: every vector gets `sets` copies of
// its default value unless `values` gives its line's text after "= ";
// `extra` lines are appended.
inline std::string dsbaText(int sets, const std::map<std::string, std::string> &values = {},
                            const std::string &extra = "") {
  const std::map<std::string, double> defaults = {
      {"dsba_neu_over_constraint", 10}, {"dsba_neu_under_constraint", -10}, {"dsba_edge_thresh", 20},
      {"dsba_edge_coef", 0.5},          {"dsba_sfs_factor", 1},             {"dsba_sfs_beak_angle", 45},
      {"dsba_sfs_beak_width", 10},      {"dsba_sfs_sigma", 100},            {"dsba_sfs_min_corr", 0.2},
      {"dsba_sfs_aspect_ratio", 1},     {"dsba_cmm", 1}};
  std::ostringstream text;
  text << "key = dsba-default.dpi\nversion = 1\n"
       << "dsba_sra_fwd_lut_key = common-sraFwdLut-metric-default.lut\n"
       << "dsba_sra_data_key = common-sraData-metric-default.dpi\n"
       << "dsba_num_sets = " << sets << "\ndsba_pax_size = 24\ndsba_pax_ratio = 0.9\n"
       << "dsba_neu_button = 1\ndsba_gm_button = 1\ndsba_ill_button = 1\n";
  for (const char *key : OrvDSbaParams::kVectorKeys) {
    if (sets <= 0) break;
    text << key << " = ";
    if (const auto given = values.find(key); given != values.end()) {
      text << given->second << "\n";
      continue;
    }
    const auto found = defaults.find(key);
    for (int set = 0; set < sets; ++set) text << (found == defaults.end() ? 0.0 : found->second) << " ";
    text << "\n";
  }
  return text.str() + extra;
}

using Picture = orv_testing::OrvSamplePicture;

class DSbaFixture : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  DSbaFixture() : OrvSceneOfOrderFixture("dsba") {}

  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    std::ostringstream table;
    table << "SRA_NUM_FORWARDLUT = 4096\nSRA_FORWARDLUT = 0\n";
    for (int i = 1; i < 4096; ++i) table << i << "\n";
    dir.write("install/dataPathItems/common/common-sraFwdLut-metric-default.lut", table.str());
    dir.write("install/dataPathItems/common/common-sraData-metric-default.dpi", "SRA_GRAY_POINT = 2000\n");
    install("dsba.map", "key = dsba.map\nmapping\nsourceType i32\nany dsba-default.dpi\n");
  }
  // Installs the folder with `text` as its one parameter file.
  void installWith(const std::string &text) {
    install("dsba-default.dpi", text);
    const OrvErrorPtr error = OrvDSbaCapability::initialize();
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
  }
  void setContext(const std::string &name, std::uint32_t size, const void *value) {
    OrvSceneContextPtr context;
    ASSERT_TRUE(frame->getSceneContext(context) == orvNoError);
    context->insert(name, size, value, true);
  }
};

}  // namespace dsba_fixture
