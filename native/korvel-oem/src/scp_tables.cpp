/*
 * Reads the SCP options from a parameter file and maps a three-channel analysis image through
 * three look-up tables; the two functions share no state.
 */
#include "scp_tables.h"

#include <algorithm>

#include "dpi_file.h"
#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

SbaOptions oem_sba_load(const fs::path &path) {
  DpiValues values = oem_dpi_read(path);
  SbaOptions options;
  std::string offset = oem_dpi_str(values, path, "offsetoption");
  if (offset == "orv_scplut_scp_offset") {
    options.offset_option = 0;
  } else if (offset == "orv_scplut_dmin_pivot") {
    options.offset_option = 1;
  } else if (offset == "orv_scplut_zero_pivot") {
    options.offset_option = 2;
  } else {
    // An unlisted name stops the load, so a returned offset_option is 0, 1 or 2.
    throw Failure("offsetOption: unknown " + offset);
  }
  options.use_scp_lut = oem_dpi_is_true(oem_dpi_str(values, path, "usescplut"));
  options.visual_weighting = oem_dpi_is_true(oem_dpi_str(values, path, "visualweighting"));
  options.modify_dmin = oem_dpi_is_true(oem_dpi_str(values, path, "modifydmin"));
  options.proportional_correction = oem_dpi_float(values, path, "proportionalcorrection");
  options.slope_delta_threshold = oem_dpi_float(values, path, "slopedeltathreshold");
  return options;
}

AnalysisImage oem_scp_apply(const AnalysisImage &image, std::span<const std::uint16_t> tables) {
  KORVEL_CHECK(image.channels == 3 && tables.size() == 3 * kScpTableLength);
  AnalysisImage out(image.rows, image.columns, 3);
  for (std::size_t i = 0; i < image.samples.size(); ++i) {
    const std::size_t k = i % 3;
    // A sample above 4095 takes its table's last entry: 5000 in channel 2 reads entry 2 × 4096 +
    // 4095 = 12287, the last of the span whose length was checked above.
    const std::size_t index = std::min<std::size_t>(image.samples[i], kScpTableLength - 1);
    out.samples[i] = tables[k * kScpTableLength + index];
  }
  return out;
}

}  // namespace korvel
