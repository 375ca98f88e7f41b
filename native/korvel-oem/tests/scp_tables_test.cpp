// The SCP options file and the mapping through the SCP tables.
#include "scp_tables.h"

#include <gtest/gtest.h>

#include "failure_text.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::TempDir;

using testing::failure_text;

TEST(SbaLoad, OptionsAndTheirErrors) {
  TempDir dir;
  const auto path = dir.write("scp.dpi",
                              "offsetOption = ORV_SCPLUT_DMIN_PIVOT\nuseScpLut = True\nvisualWeighting = yes\n"
                              "modifyDmin = true\nproportionalCorrection = 0.75\nslopeDeltaThreshold = 0.01\n");
  // Keys and values are matched without regard to case, and the pivot name becomes the number 1.
  SbaOptions options = oem_sba_load(path);
  EXPECT_EQ(options.offset_option, 1);
  EXPECT_TRUE(options.use_scp_lut);
  // Only the word true switches an option on here; "yes" is read as false without an error.
  EXPECT_FALSE(options.visual_weighting);
  EXPECT_TRUE(options.modify_dmin);
  EXPECT_EQ(options.proportional_correction, 0.75);
  EXPECT_EQ(options.slope_delta_threshold, 0.01);

  // The unknown value is reported, in lower case, even though the other keys are absent too.
  dir.write("bad.dpi", "offsetOption = Sideways\n");
  EXPECT_EQ(failure_text([&] { oem_sba_load(dir / "bad.dpi"); }), "offsetOption: unknown sideways");
  // Several keys are missing, but the message names just the first one, visualweighting.
  dir.write("short.dpi", "offsetOption = orv_scplut_zero_pivot\nusescplut = true\n");
  EXPECT_EQ(failure_text([&] { oem_sba_load(dir / "short.dpi"); }),
            "visualweighting missing from " + (dir / "short.dpi").string());
}

// Samples are interleaved, while the tables lie one after another. In the first channel 5000 is
// past the end and takes the last entry, 4095 + 1 = 4096; in the second, 10 gives 20.
TEST(ScpApply, EachChannelThroughItsTable) {
  AnalysisImage image(1, 2, 3);
  image.samples = {0, 10, 4095, 5000, 1, 2};
  std::vector<std::uint16_t> tables(3 * kScpTableLength);
  for (std::size_t i = 0; i < kScpTableLength; ++i) {
    tables[i] = static_cast<std::uint16_t>(i + 1);
    tables[kScpTableLength + i] = static_cast<std::uint16_t>(2 * i);
    tables[2 * kScpTableLength + i] = 7;
  }
  AnalysisImage out = oem_scp_apply(image, tables);
  EXPECT_EQ(std::vector<std::uint16_t>(out.samples.begin(), out.samples.end()),
            (std::vector<std::uint16_t>{1, 20, 7, 4096, 2, 7}));
}

}  // namespace
}  // namespace korvel
