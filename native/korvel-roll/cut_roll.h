// The cut roll: the ribbon and the frame placement turned into what every
// preview, neutral pick and export works on. It is assembled once per
// placement and engine, shared by reference counting, and never changes
// afterwards except for its render caches and its colour lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "colour.h"
#include "density.h"
#include "develop.h"
#include "engines.h"
#include "fallback_balance.h"
#include "image.h"
#include "sba_stage.h"
#include "progress.h"
#include "render_caches.h"
#include "ribbon_map.h"
#include "roll_stages.h"
#include "settings.h"
#include "unmixed_cube.h"
#include "slide.h"

namespace korvel {

// Film kinds of a roll.
inline constexpr std::uint8_t kFilmColourNegative = 0;
inline constexpr std::uint8_t kFilmMono1 = 1;
inline constexpr std::uint8_t kFilmMono2 = 2;
inline constexpr std::uint8_t kFilmReversal = 3;

inline bool film_is_mono(std::uint8_t film_kind) { return film_kind == kFilmMono1 || film_kind == kFilmMono2; }

// Reversal-film values of the scans, handed to the slide renderer.
struct SlideData {
  std::int32_t kind = 0;
  std::array<float, 3> values{};
  bool operator==(const SlideData &) const = default;
};

// The frame placement handed in by the framing step.
struct RollInput {
  SbaRollOptions sba_options;
  std::filesystem::path ribbon_path;
  std::vector<std::int64_t> frame_centres;
  std::optional<std::vector<std::uint64_t>> frame_widths;
  std::optional<std::vector<std::int64_t>> prescan_centres;
  std::int64_t window_width = 0;
  std::optional<SbaMap> sba_map;
  SlideData slide_data;
  std::optional<std::array<float, 3>> fixed_cast;
  std::optional<float> fixed_cast_level;  // the level the fixed cast was taken at (locked_offsets.h)
  std::optional<GainOffset> fixed_balance;  // "the prescan roll balance"
  std::array<float, 3> film_base{};
  std::int32_t rotation = 0;
  bool has_infrared = false;
  bool auto_levels = false;
  EngineKind engine = EngineKind::quorix3;
  std::uint8_t film_kind = kFilmColourNegative;
};

// A frame's window along the strip: rows [start, end) of the ribbon.
struct FrameWindow {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool operator==(const FrameWindow &) const = default;
};

// A window with the view of the ribbon over it (all of the across axis, all
// channels). The view borrows the ribbon's mapping.
struct FrameBox {
  FrameWindow window;
  RibbonView view;
};

// The colour data of a negative roll.
struct ColourSetup {
  DensityTable density;
  ColourCube cube;  // the engine's output cube, 52 points per axis
  ColourPolynomial polynomial;
  // For a folder of raws, the polynomial's unmixing (unmixed_cube.h): what a
  // print that does not read the cube applies to its balanced values.
  std::optional<UnmixingMatrix> unmixing;
};

// A frame's first preview: a shrunk copy and the factor it was shrunk by.
struct FramePreview {
  Image16 image;
  std::uint64_t factor = 1;
};

// The scanner's own polynomial from the EEPROM archive, when there is one.
struct ScannerPolynomial {
  enum class State { no_archive, error, polynomial };
  State state = State::no_archive;
  std::string error;
  ColourPolynomial polynomial;
};

using ShrunkKey = std::pair<std::size_t, std::uint64_t>;                 // frame, factor
using AnalysisKey = std::tuple<std::size_t, std::int32_t, std::int32_t, std::int32_t>;  // frame, r, g, b + brightness
using LookKey = std::pair<std::int32_t, std::uint8_t>;                     // saturation, tone
// Everything a finished preview depends on besides the roll itself: frame,
// size, rotation, the two flips, the colour lock, whether there is an edit,
// and the edit's eight fields (normalised).
using PreviewKey = std::tuple<std::size_t, std::uint64_t, std::int32_t, bool, bool, bool, bool, std::int32_t,
                              std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::uint8_t>;
using PreviewBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

inline constexpr std::size_t kShrunkFramesCapacity = 8;
inline constexpr std::size_t kFrameAnalysesCapacity = 512;
inline constexpr std::size_t kFinishedPreviewsCapacity = 16;

struct CutRoll {
  RollInput input;
  std::filesystem::path resources_dir;
  std::filesystem::path profiles_dir;
  DensityTable density;  // the roll's own table, for the fallback path
  std::optional<ColourSetup> colour;
  std::optional<ReversalData> slide;
  std::shared_ptr<const Engine> engine;
  std::optional<RollAnalysis> analysis;
  // With an analysis, the roll's layer gains on top of each frame's balance;
  // without one, each frame's balance (fallback_balance.h).
  std::optional<LayerGains> layer_gains;
  std::optional<std::vector<GainOffset>> fallback_balances;
  // The Quorix 2.4 engine's frames take their colour from the roll's
  // neutral and only their level from its scene balance.
  std::optional<RollNeutral> roll_neutral;
  std::optional<std::array<float, 3>> average_cast;
  // The frames' mean level, where the average cast is the roll's colour
  // (locked_offsets.h).
  std::optional<float> average_cast_level;
  std::optional<FalloffParams> falloff;
  std::shared_ptr<const NoiseTable> noise_table;
  std::optional<ChannelCurves> channel_curves;
  std::optional<std::vector<float>> smooth_curves;
  std::optional<ColourCube> profile_cube;
  bool mono = false;
  bool citras = true;
  bool pfd = true;
  bool quorix3_ebp = false;
  bool ebp_noise = true;
  // The frames are camera raws: their colour noise is smoothed before the
  // picture's last tone step (colour_noise.h). A scanner's frames have the
  // noise filter of their own.
  bool camera_raws = false;
  std::atomic<bool> colour_lock{false};
  std::vector<FrameWindow> windows;
  std::uint64_t ribbon_width = 0;
  std::uint64_t ribbon_length = 0;
  std::uint32_t quarter_turns = 0;
  std::uint32_t memory_tier = 2;
  std::vector<FramePreview> previews;
  // With automatic levels, the black level lifted in every frame of a
  // colour negative roll (preview_renderer.h).
  std::optional<std::uint16_t> black_level;

  // Render caches, empty at assembly. Renders of a shared, otherwise
  // unchanging roll fill them, hence mutable.
  mutable ClaimedCache<ShrunkKey, Image16> shrunk_frames{kShrunkFramesCapacity};
  mutable ClaimedCache<std::size_t, std::shared_ptr<const FrameRows>> frame_rows{2};
  mutable ClaimedCache<AnalysisKey, std::shared_ptr<const FrameAnalysis>> frame_analyses{kFrameAnalysesCapacity};
  mutable ClaimedCache<LookKey, std::shared_ptr<const ColourCube>> look_cubes{0};
  // The Quorix 2.4 picture's toning cubes, made from other profiles than the
  // develop render's, hence a cache of their own.
  mutable ClaimedCache<LookKey, std::shared_ptr<const ColourCube>> quorix24_look_cubes{0};
  // Finished previews, so that asking again for what is on screen (a window
  // redrawn, a slider let go where it was) costs no render.
  mutable ClaimedCache<PreviewKey, PreviewBytes> finished_previews{kFinishedPreviewsCapacity};
};

// Maps the ribbon, makes the frame (and prescan) windows, runs the engine,
// derives the average cast and shrinks the first previews. Throws `Failure`
// with the text of whatever failed. A caller that already holds the ribbon's
// mapping (the cut that just wrote it) passes it as `mapped`, so the roll is
// assembled from exactly that file.
std::shared_ptr<CutRoll> assemble_cut_roll(const RollSettings &settings, const RollInput &input,
                                           const Progress &progress, const MappedRibbon *mapped = nullptr);

// Windows of `length` (or the frame's own width) around each centre, kept
// inside a strip of `strip_length` rows.
std::vector<FrameWindow> roll_windows(std::span<const std::int64_t> centres,
                                      const std::optional<std::vector<std::uint64_t>> &widths, std::int64_t width,
                                      std::int64_t strip_length);

// Views of the ribbon over the windows.
std::vector<FrameBox> frame_boxes(RibbonView ribbon, std::span<const FrameWindow> windows);

// The frames' samples after `balance` (and the roll's channel curves first,
// when given), one frame's ribbon pages held at a time. With curves and
// `bare`, the same samples without the curves go there as well, from the
// same reading of each frame.
std::vector<FrameSamples> roll_frame_samples(const ColourSetup &colour, const GainOffset &balance,
                                             std::span<const FrameBox> frames, const ChannelCurves *curves = nullptr,
                                             std::vector<FrameSamples> *bare = nullptr);

// The working value of the bare film base (where every ribbon puts it),
// before any balance or curve.
std::array<float, 3> film_base_working(const ColourSetup &colour);

// The roll's neutral from the frames' samples without balance (`samples`,
// read through the roll's channel curves when it has some), with the film
// base, which is placed among `bare`: the same samples without the curves
// (`samples` themselves when there are none).
RollNeutral roll_neutral_on_base(const ColourSetup &colour, std::span<const FrameSamples> samples,
                                 std::span<const FrameSamples> bare);

// The colour data of a negative roll with this engine, or none when the
// engine's profile file is missing or no polynomial can be had.
std::optional<ColourSetup> colour_setup(const RollSettings &settings, const Engine &engine);

ScannerPolynomial scanner_polynomial(const RollSettings &settings);

// The reversal link and polynomial of a slide roll. Throws the reader's text
// or "no usable positive_matrix in {}: {}".
ReversalData reversal_setup(const RollSettings &settings);

// Fills the engine part of `roll`: colour setup or slide data, the analysis,
// the average cast, falloff, noise table, curves, profile cube and switches.
void run_engine(const RollSettings &settings, const RollInput &input, RibbonView ribbon,
                std::span<const FrameBox> frames, std::span<const FrameBox> prescans, const Progress &progress,
                CutRoll &roll);

// What `run_engine` gives without running the engine again: takes the colour
// setup or slide data and the analysis of `analysed`, a roll that ran it on
// the same input and settings (same frames, same engine), and fills the rest
// as `run_engine` does. `roll.input` must be set.
void reuse_engine_run(const RollSettings &settings, const CutRoll &analysed, CutRoll &roll);

// The roll's average colour cast from the per-frame balances: for each
// channel the mean over the frames of the balance minus the frame's mean.
std::optional<std::array<float, 3>> average_cast_of(const RollAnalysis &analysis);
// The level that cast belongs to: the mean over the frames of each frame's
// mean balance.
std::optional<float> average_level_of(const RollAnalysis &analysis);

// 2 up to 8 GiB (or unknown), 3 below 15 GiB, 4 from 15 GiB.
std::uint32_t memory_tier_for(std::optional<std::uint64_t> memory);

// floor(rotation / 90) modulo 4.
std::uint32_t quarter_turns_for(std::int32_t rotation);

// The shrink factor of a frame's first preview: ceil(longest side / 1000), at
// least 1.
std::uint64_t first_preview_factor(std::size_t rows, std::size_t columns);

// Stores the colour lock; when it changed, empties the caches that depend on
// the balance (frame rows and frame analyses).
void set_colour_lock(CutRoll &roll, bool on);

// Empties the frame-rows and shrunk-frames caches (before an export).
void clear_render_caches(CutRoll &roll);

// The toning cube of an edit's saturation step and look, built once per
// (saturation, tone) from `base` and the profile at `base_profile`. Throws the
// look reader's text.
std::shared_ptr<const ColourCube> cached_toning_cube(const CutRoll &roll, const ColourCube &base,
                                                     const std::string &base_profile, const EditValues &edit);

// The `RollInput` for the listed frames of a placed roll: the roll-wide
// fields of the cut's input, the listed frames' centres and widths, every
// frame's centre as a prescan window, the engine, no fixed cast, no rotation
// and no infrared.
RollInput make_roll_input(const RollInput &cut_input, std::span<const std::uint64_t> frame_widths,
                          std::span<const std::size_t> frames, EngineKind engine);

}  // namespace korvel
