// The roll analysis of the Quorix 3 engines: the maker's colour-engine stages
// (SCP tables, scene balance, flesh, CNA with DRA and ContrastAdjust) run over
// every frame of a roll, in a fixed order, each behind its switch. A stage
// that is off is skipped without a word; a stage that fails prints one line on
// the standard error stream and the roll goes on without it.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <vector>

#include "cna_stage.h"
#include "contrast_stage.h"
#include "develop.h"
#include "dra_stage.h"
#include "fallback_balance.h"
#include "flesh_stage.h"
#include "ribbon_map.h"
#include "sba_stage.h"
#include "scp_tables.h"
#include "settings.h"

namespace korvel {

struct ColourSetup;
struct FrameBox;

// A frame's CNA record and how hard its tone may be pushed.
struct FrameTone {
  CnaRecord record;
  std::uint8_t aggressiveness = 2;  // 1 low, 2 normal
};

// Present only when the scene balance succeeded.
struct RollAnalysis {
  std::vector<std::array<float, 3>> balance;          // per frame: scene balance plus flesh shifts
  std::optional<std::vector<ToneCurve>> frame_curves;  // per frame, after DRA and ContrastAdjust, shared by like frames
  std::optional<std::vector<FrameTone>> frame_tone;
  std::optional<ScpTables> scp_luts;
  // The film's layer gains, fitted to the roll's near-neutral samples after
  // the SCP tables, and the level they turn about: the balances were leaned
  // to the film's neutral for them. None when the balances kept to a line
  // through themselves (short rolls, no samples).
  std::optional<LayerGains> layers;
};

// The emulated stages the sequence calls, as one table so that the sequence
// can be checked against scripted stand-ins. `oem_stage_calls()` holds the
// real ones.
struct OemStageCalls {
  SbaOptions (*sba_load)(const std::filesystem::path &);
  SbaMap (*sba_map_load)(const std::filesystem::path &, std::optional<std::int32_t>, std::optional<std::int32_t>,
                         std::int32_t);
  SbaSession (*sba_open)(const std::filesystem::path &, const std::filesystem::path &, const SbaMap &);
  SbaRollResult (*sba_analyze_roll)(SbaSession &, std::span<const AnalysisImage>, std::span<const AnalysisImage>,
                                    const SbaRollOptions &, const std::optional<SbaOptions> &);
  FleshStage (*flesh_load)(const std::filesystem::path &, const std::filesystem::path &, std::size_t);
  std::array<std::int16_t, 3> (*flesh_analyze)(FleshContext &, const AnalysisImage &, const PackedBalance &);
  CnaStage (*cna_load)(const std::filesystem::path &, const std::filesystem::path &, std::size_t);
  std::vector<std::uint16_t> (*cna_analyze)(CnaContext &, const AnalysisImage &, const PackedBalance &);
  CnaRecord (*cna_result)(CnaContext &);
  bool (*cna_read_flag)(CnaContext &);
  DraStage (*dra_load)(const std::filesystem::path &, const std::filesystem::path &);
  std::vector<std::uint16_t> (*dra_generate_lut)(DraContext &, std::span<const std::uint32_t>,
                                                 std::span<const std::uint32_t>, std::span<const std::uint16_t>);
  std::array<std::uint16_t, 2> (*dra_read_range)(DraContext &);
  ContrastStage (*contrast_load)(const std::filesystem::path &, const std::filesystem::path &);
  std::vector<std::uint16_t> (*contrast_constrain_slope)(ContrastContext &, std::span<const std::uint16_t>,
                                                         std::int32_t, std::int32_t);
  std::array<bool, 4> (*contrast_read_flags)(ContrastContext &);
};

// The table in use: the real stages unless a test put its own in place.
const OemStageCalls &oem_stage_calls();
// Puts `calls` in place (nullptr: the real stages again) and gives back the
// table that was in place. For tests that script the stages.
const OemStageCalls *replace_oem_stage_calls(const OemStageCalls *calls);

// Runs the stages over the frames (views of the ribbon). Gives nothing, and
// prints nothing, unless there is at least one frame and `quorix3_available`
// holds. Stage lines go to `log`.
std::optional<RollAnalysis> roll_run_oem_stages(const RollSettings &settings, const ColourSetup &colour,
                                                RibbonView ribbon, std::span<const FrameBox> frames,
                                                std::span<const FrameBox> prescans,
                                                const std::optional<SbaMap> &sba_map,
                                                const SbaRollOptions &options);
std::optional<RollAnalysis> roll_run_oem_stages(const RollSettings &settings, const ColourSetup &colour,
                                                RibbonView ribbon, std::span<const FrameBox> frames,
                                                std::span<const FrameBox> prescans,
                                                const std::optional<SbaMap> &sba_map, const SbaRollOptions &options,
                                                const OemStageCalls &calls, std::ostream &log);

// A frame's aggressiveness from its CNA histogram of 4096 bins: 1 with fewer
// than two counts or a standard deviation of at most 1, else 2.
std::uint8_t aggressiveness_from_histogram(std::span<const std::uint32_t> histogram);

// The balance packed for the flesh and CNA stages: each value rounded (halves
// away from zero) and limited to the signed 16-bit range.
PackedBalance pack_balance(const std::array<float, 3> &balance);

}  // namespace korvel
