// The engines: the ways of turning a roll's scans into pictures. The user
// chooses one per roll; the roll assembly runs its roll analysis once and
// every preview and export renders a frame through it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "adjust.h"
#include "colour.h"
#include "density.h"
#include "develop.h"
#include "image.h"
#include "nra.h"
#include "pixel_maps.h"
#include "ribbon_map.h"
#include "settings.h"

namespace korvel {

enum class EngineKind : std::uint8_t { quorix3 = 0, quorix3premium = 1, quorix24 = 2 };

struct ColourSetup;
struct CutRoll;
struct FrameBox;
struct RollAnalysis;
struct RollInput;

// A frame rendered for display or export: the 16-bit picture and, where its
// 8-bit form is not simply the picture's top eight bits, that form. The top
// eight bits are made only where an 8-bit form is asked for: a TIFF export
// never needs them.
struct RenderedFrame {
  Image16 image;
  Image8 own_image8;  // empty: the top eight bits of `image`
};

// The frame's 8-bit form.
Image8 eight_bit_form(const RenderedFrame &rendered);

// The per-frame analysis an engine may ask for before rendering (the Quorix
// 2.4 path); opaque to the Quorix 3 engines.
struct FrameAnalysis;
// A frame's full-size working rows for that analysis.
using FrameRows = WorkingRows;

class Engine {
 public:
  virtual ~Engine() = default;

  virtual EngineKind kind() const = 0;
  virtual std::string_view name() const = 0;
  virtual std::string_view about() const = 0;
  virtual std::string_view profile_name() const = 0;
  // The built-in output cube: 52 points per axis, three bytes per point.
  virtual std::string_view profile_table() const = 0;
  virtual std::optional<ColourPolynomial> default_polynomial() const = 0;
  virtual std::optional<FalloffParams> falloff_params(const RollSettings &settings) const = 0;
  virtual std::shared_ptr<const NoiseTable> noise_table(const RollSettings &settings) const = 0;
  // Whether the roll analysis may run the emulated scene balance.
  virtual bool uses_oem_balance(const RollSettings &settings) const = 0;
  // The roll analysis; none when it cannot run or its scene balance failed.
  virtual std::optional<RollAnalysis> analyse_roll(const RollSettings &settings, const ColourSetup &colour,
                                                   RibbonView ribbon, std::span<const FrameBox> frames,
                                                   std::span<const FrameBox> prescans,
                                                   const RollInput &input) const = 0;
  // Renders frame `frame` of the roll from `image` (its counts, any
  // orientation), which is the frame shrunk by `shrink` (1: the frame itself).
  // Throws `Failure` with the render's error text.
  virtual RenderedFrame render_frame(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                                     const std::optional<EditValues> &edit, const FrameAnalysis *analysis,
                                     std::uint64_t shrink) const = 0;
  virtual bool wants_frame_analysis(bool mono) const = 0;
  virtual std::optional<FrameRows> analyse_frame(const CutRoll &roll, std::size_t frame,
                                                 ImageOf<const std::uint16_t> image,
                                                 const std::optional<EditValues> &edit) const = 0;
  virtual std::shared_ptr<const FrameAnalysis> frame_offsets(const FrameRows &rows,
                                                             const std::optional<EditValues> &edit) const = 0;
};

// The engine object of a kind.
std::shared_ptr<const Engine> engine_for(EngineKind kind);

std::string_view engine_id(EngineKind kind);

// One entry of the engines on offer.
struct EngineOffer {
  EngineKind kind;
  std::string_view id;
  std::string_view name;
  std::string_view about;
  bool adjustable;
};

// Empty for reversal film (kind 3); otherwise the three engines in code order.
std::vector<EngineOffer> engines_on_offer(const RollSettings &settings, std::uint8_t film_kind);

// Whether the colour sliders move the colour with this engine on this roll.
bool engine_adjustable(const RollSettings &settings, EngineKind kind);

// `sba` on, the imaging library a regular file and the scene-balance folder a
// directory.
bool quorix3_available(const RollSettings &settings);
// `sba` on, the older library build a regular file and its data folder a
// directory.
bool quorix24_available(const RollSettings &settings);

// The light-falloff parameters of the Quorix 3 engines (none when `falloff` is
// off or the parameter file is unusable, with one warning per process).
std::optional<FalloffParams> falloff_params_from_dpi(const RollSettings &settings);
// The falloff keys of a read parameter file; throws "{} missing" or "{}: {}".
FalloffParams falloff_params_from_values(const std::map<std::string, std::vector<std::string>> &values);
// The NRA noise table of the Quorix 3 engines (none when `nra` is off or the
// table is unusable, with one warning per process).
std::shared_ptr<const NoiseTable> noise_table_from_dpi(const RollSettings &settings);

// The polynomial of the Quorix 2.4 engine, also the fixed polynomial of a
// folder of raws without a scanner archive.
ColourPolynomial quorix24_polynomial();

// The shared develop render of a frame, `image` being the frame shrunk by
// `shrink`.
RenderedFrame render_frame_develop(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                                   const std::optional<EditValues> &edit, std::uint64_t shrink);

// Which step the develop render runs for a frame with a tone curve.
DevelopStep develop_step_for(bool citras, bool pfd, std::optional<std::uint8_t> aggressiveness);

}  // namespace korvel
