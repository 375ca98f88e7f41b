// What the CNA, DRA and TCDFS stages make of calls that report failure in
// ways the real library never does, on a stand-in library: an error object
// in the error slot, a decoder that succeeds without a pcode, a setup reader
// that succeeds without its setup word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cna_stage.h"
#include "dra_stage.h"
#include "failure_text.h"
#include "oem_paths.h"
#include "tcdfs_setup.h"
#include "temp_dir.h"
#include "tone_stage_files.h"

namespace korvel {
namespace failing_stage_test {

namespace fs = std::filesystem;
using testing::failure_text;
using testing::TempDir;

const fs::path kStandIn = KORVEL_FAILING_STAGE_GUEST_DLL;

TEST(FailingStage, ANonzeroErrorSlotFailsTheDraFrame) {
  TempDir dir;
  dir.write("dra.dpi", tone_stage_files::shipped("dra", "orvane-dra-default-default.dpi"));
  DraStage stage = oem_dra_load(kStandIn, dir / "dra.dpi");
  const std::vector<std::uint32_t> histogram(4096, 1);
  std::vector<std::uint16_t> curve(4096);
  for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<std::uint16_t>(i);
  EXPECT_EQ(failure_text([&] { oem_dra_generate_lut(*stage, histogram, histogram, curve); }),
            "DRA generateLut returned an error");
}

TEST(FailingStage, ANonzeroErrorSlotFailsTheCnaFrame) {
  TempDir dir;
  dir.write("cna.dpi", tone_stage_files::shipped("cna", "orvane-cna-default-default.dpi"));
  CnaStage stage = oem_cna_load(kStandIn, dir / "cna.dpi", 16);
  AnalysisImage frame(3, 3, 3);
  for (std::size_t i = 0; i < frame.samples.size(); ++i) frame.samples[i] = static_cast<std::uint16_t>(1000 + i);
  EXPECT_EQ(failure_text([&] { oem_cna_analyze(*stage, frame, PackedBalance{0, 0, 0}); }),
            "CNA analysis returned an error");
}

TEST(FailingStage, ASuccessfulCallThatLeavesNoHandleIsAFailure) {
  struct Case {
    const char *what;
    const char *pcode;
    const char *failure;
  };
  const Case cases[] = {
      {"decoder without a pcode", "Z pcode", "SbaDecodePcode gave no pcode"},
      {"setup reader without a setup word", "pcode", "SbuReadSetupFile gave no setup"},
  };
  for (const Case &c : cases) {
    TempDir resources;
    resources.write("oem/quorix24/TCDFS/tcdfs.su", "fpo = 1 1 1\n");
    resources.write("oem/orvane/sba/Pcode/pcode-dls_1.7", c.pcode);
    const fs::path data = oem_tcdfs_data_dir(resources.path());
    EXPECT_EQ(failure_text([&] { oem_tcdfs_read_setup(kStandIn, data); }), c.failure) << c.what;
  }
}

}  // namespace failing_stage_test
}  // namespace korvel
