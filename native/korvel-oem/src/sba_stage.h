// The scene balance: the choice of its parameter file, the inputs it takes
// (film base and analysis images) and the emulated roll analysis.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "density.h"
#include "oem_stages.h"
#include "pixel_maps.h"
#include "sba_session.h"
#include "scp_tables.h"

namespace korvel {

// The scene-balance parameter set of a roll: the name of the parameter file
// inside "<sba folder>/SbaDPI" that the folder's "sba.map" chooses. The roll
// keeps it unchanged (as bytes) and hands it back to the scene balance.
using SbaMap = std::string;

// Chooses the parameter file for a roll whose attributes are `first`,
// `second` (absent: unknown) and `source`; a folder of raws gives neither
// attribute and source 1. Throws when the folder, a parameter file or the map
// cannot be read.
SbaMap oem_sba_map_load(const std::filesystem::path &sba_dir, std::optional<std::int32_t> first = std::nullopt,
                        std::optional<std::int32_t> second = std::nullopt, std::int32_t source = 1);

inline constexpr std::string_view kSbaDefaultDpi = "sba-CN-default.dpi";

// The roll's four scene-balance options: whether film-base working values
// were computed, and those values (0..4095). Handed unchanged to the scene
// balance as its supplied minimum density.
struct SbaRollOptions {
  bool has_dmin = false;
  std::array<std::int64_t, 3> dmin{};
  bool operator==(const SbaRollOptions &) const = default;
};

// The film-base counts (red, green, blue) as working values: each count
// rounded (halves to even) and limited to 0..65535, read through the density
// table and the polynomial, then rounded (halves to even) and limited to
// 0..4095. Never fails.
std::array<std::int64_t, 3> oem_sba_dmin(const std::array<double, 3> &counts, const ColourPolynomial &polynomial,
                                         std::span<const float> density_table);

inline constexpr std::size_t kSbaImageRows = 128;
inline constexpr std::size_t kSbaImageColumns = 192;

// The analysis images leave out this share of the frame on each side (a
// sixteenth): a frame's outermost samples often hold film base, the holder's
// shadow or a box's slack, and at a small size they would fill whole cells.
inline constexpr std::size_t kAnalysisEdgeShare = 16;

// One frame of the ribbon (along × across × at least 3 channels) reduced to
// `rows` × `columns`: a frame longer than wide is turned a quarter turn first;
// then the frame less its edges (`kAnalysisEdgeShare`, less where the frame
// would keep fewer samples than the grid) is cut into cells of its every
// sample, as even as whole samples allow, and each cell is averaged (32-bit
// float sums, halves to even) and converted to working values with the
// density table and the polynomial. So one scene gives one analysis at every
// frame size. `window` above 0 averages only the window × window samples at
// the middle of each cell (the whole cell when it is smaller), so that every
// value holds as many of the frame's samples whatever the frame's size.
// Throws for a frame smaller than the grid or with fewer than three channels.
AnalysisImage oem_sba_frame_image(ImageOf<const std::uint16_t> frame, const ColourPolynomial &polynomial,
                                  std::span<const float> density_table, std::size_t rows, std::size_t columns,
                                  std::size_t window = 0);

// Per frame three balance values, and the SCP tables when options were given
// and the library built them.
struct SbaRollResult {
  std::vector<std::array<float, 3>> balance;
  std::optional<ScpTables> scp_tables;
};

// What the roll-wide pass leaves for the frames: the supplied dmin (mapped
// through the SCP tables when asked), the roll's FOS results in guest
// memory, and the tables.
struct SbaRollState {
  std::optional<std::array<std::int64_t, 3>> dmin;
  std::optional<std::uint32_t> fos_results;
  std::optional<ScpTables> scp_tables;
};

// The roll-wide pass over `frames`: FOS results from the first frames (as
// many as "maxframestofos" lets) once the roll has "mff" frames, and with
// options that ask for them the SCP tables, after which the pass is run
// again on the mapped frames.
SbaRollState oem_sba_roll_pass(SbaSession &session, std::span<const AnalysisImage> frames,
                               const std::optional<std::array<std::int64_t, 3>> &dmin,
                               const std::optional<SbaOptions> &options);
// A frame with channel k through SCP table k (`oem_scp_apply`).
inline AnalysisImage oem_sba_apply_luts(const AnalysisImage &frame, std::span<const std::uint16_t> tables) {
  return oem_scp_apply(frame, tables);
}

// One frame's balance: two calls with FOS results, else one and the
// preference without them.
SbaBalance oem_sba_frame(SbaSession &session, const SbaRollState &state, const AnalysisImage &frame);

// Opens the session, runs the roll pass over `prescans` (over `frames` when
// there are none) and balances every frame. Any failure ends the analysis
// with its message; no partial result is given.
SbaRollResult oem_sba_analyze_roll(const std::filesystem::path &dll, const std::filesystem::path &sba_dir,
                                   std::span<const AnalysisImage> frames, const SbaMap &map,
                                   std::span<const AnalysisImage> prescans, const SbaRollOptions &options,
                                   const std::optional<SbaOptions> &scp);
// The same on a session already opened (`oem_sba_run`), for a caller that
// opens it while it makes the analysis images.
SbaRollResult oem_sba_analyze_roll(SbaSession &session, std::span<const AnalysisImage> frames,
                                   std::span<const AnalysisImage> prescans, const SbaRollOptions &options,
                                   const std::optional<SbaOptions> &scp);

}  // namespace korvel
