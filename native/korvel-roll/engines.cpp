/*
 * Puts the two engine families behind the shared `Engine` interface, answers which of them can run
 * with the current settings and files, and holds the develop render they share. The engine objects
 * keep no roll data: `analyse_roll` returns per-frame balances, which the render later reads back
 * from the `CutRoll` it is given. Quorix 3 goes through `render_frame_develop`, as do the
 * black-and-white rolls of Quorix 2.4; its colour rolls have a render of their own. When optional
 * OEM files are absent or unreadable, the loaders return an empty result and print a warning once,
 * so a roll can still be rendered with less correction.
 */
#include "engines.h"

#include <atomic>
#include <charconv>
#include <iostream>
#include <system_error>

#include "builtin_cubes.h"
#include "colour_noise.h"
#include "cut_roll.h"
#include "dpi_file.h"
#include "ebp.h"
#include "failure.h"
#include "fallback.h"
#include "frame_ops.h"
#include "locked_offsets.h"
#include "oem_paths.h"
#include "pixel_maps.h"
#include "quorix24_engine.h"
#include "regular_file_exists.h"
#include "ribbon_map.h"
#include "roll_stages.h"
#include "sba_stage.h"
#include "tcdfs_stage.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// The `error_code` overload keeps `is_directory` from throwing, so a path that cannot be examined
// counts as absent.
bool directory_exists(const fs::path &path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Prints a warning line the first time its flag is met in this process.
void warn_once(std::atomic<bool> &printed, const std::string &line) {
  // `exchange` sets the flag and returns its old value in one step, so when several threads arrive
  // together just one of them prints.
  if (!printed.exchange(true)) std::cerr << line << std::flush;
}

// These flags last as long as the process and do not depend on the roll. A later roll that fails
// for another reason prints no second warning of the same sort.
std::atomic<bool> falloff_warned{false};
std::atomic<bool> nra_warned{false};
std::atomic<bool> tcdfs_warned{false};

// The shared part of the engines of both families.
class EngineBase : public Engine {
 public:
  // The two defaults suit an engine without a per-frame analysis step. An engine that returns true
  // from `wants_frame_analysis` has to override both.
  std::optional<FrameRows> analyse_frame(const CutRoll &, std::size_t, ImageOf<const std::uint16_t>,
                                         const std::optional<EditValues> &) const override {
    return std::nullopt;
  }
  std::shared_ptr<const FrameAnalysis> frame_offsets(const FrameRows &,
                                                     const std::optional<EditValues> &) const override {
    return nullptr;
  }
};

// One class serves both Quorix 3 kinds. `premium_` changes the kind, the texts and the `cna`
// switch of the analysis; profile, cube and render are the same.
class Quorix3Engine final : public EngineBase {
 public:
  explicit Quorix3Engine(bool premium) : premium_(premium) {}

  EngineKind kind() const override { return premium_ ? EngineKind::quorix3premium : EngineKind::quorix3; }
  std::string_view name() const override { return premium_ ? "Quorix 3 Premium" : "Quorix 3"; }
  std::string_view about() const override {
    return premium_ ? "Contrast and range fitted to each frame."
                    : "Scene balance per frame. Same as Trelion with Color Correction and Scene Balance on.";
  }
  std::string_view profile_name() const override { return "rpd.pf"; }
  std::string_view profile_table() const override { return quorix3_output_cube_bytes(); }
  // Having no built-in polynomial means that, without a scanner archive, `engine_adjustable`
  // accepts this engine just for a folder of raws.
  std::optional<ColourPolynomial> default_polynomial() const override { return std::nullopt; }
  std::optional<FalloffParams> falloff_params(const RollSettings &settings) const override {
    return falloff_params_from_dpi(settings);
  }
  std::shared_ptr<const NoiseTable> noise_table(const RollSettings &settings) const override {
    return noise_table_from_dpi(settings);
  }
  bool uses_oem_balance(const RollSettings &settings) const override { return quorix3_available(settings); }

  std::optional<RollAnalysis> analyse_roll(const RollSettings &settings, const ColourSetup &colour, RibbonView ribbon,
                                           std::span<const FrameBox> frames, std::span<const FrameBox> prescans,
                                           const RollInput &input) const override {
    // The premium engine always fits contrast and range, whatever the switch.
    RollSettings stage_settings = settings;
    if (premium_) stage_settings.cna = true;
    // Nothing is caught here, unlike in the Quorix 2.4 engine: a failure thrown by the stages goes
    // on to the caller.
    return roll_run_oem_stages(stage_settings, colour, ribbon, frames, prescans, input.sba_map, input.sba_options);
  }

  RenderedFrame render_frame(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                             const std::optional<EditValues> &edit, const FrameAnalysis *,
                             std::uint64_t shrink) const override {
    RenderedFrame rendered = render_frame_develop(roll, frame, image, edit, shrink);
    // A picture with any other channel count skips this step and goes out as developed.
    if (roll.quorix3_ebp && rendered.image.channels == 3) {
      Image16 &picture = rendered.image;
      // `ebp_process` receives a bare pointer and a sample count and works in place, so the rows
      // must lie back to back. A picture of 1000 rows by 1500 columns is passed as 4,500,000
      // samples; gaps between rows would shift everything after the first.
      if (!picture.is_compact()) throw Failure("render not contiguous");
      ebp_process(picture.data, picture.rows * picture.columns * 3, picture.columns, picture.rows, false, 2.0);
    }
    return rendered;
  }

  bool wants_frame_analysis(bool) const override { return false; }

 private:
  bool premium_;
};

class Quorix24Engine final : public EngineBase {
 public:
  EngineKind kind() const override { return EngineKind::quorix24; }
  std::string_view name() const override { return "Quorix 2.4"; }
  std::string_view about() const override {
    return "Better for non traditional rolls like Phoenix or expired film.";
  }
  std::string_view profile_name() const override { return "rpd_24.pf"; }
  std::string_view profile_table() const override { return quorix24_output_cube_bytes(); }
  // This built-in polynomial lets the engine be offered as adjustable even when there is no
  // scanner archive.
  std::optional<ColourPolynomial> default_polynomial() const override { return quorix24_polynomial(); }
  // The `falloff` and `nra` switches in the settings have no effect on this engine, since neither
  // correction is supplied.
  std::optional<FalloffParams> falloff_params(const RollSettings &) const override { return std::nullopt; }
  std::shared_ptr<const NoiseTable> noise_table(const RollSettings &) const override { return nullptr; }
  bool uses_oem_balance(const RollSettings &settings) const override { return quorix24_available(settings); }

  std::optional<RollAnalysis> analyse_roll(const RollSettings &settings, const ColourSetup &colour, RibbonView,
                                           std::span<const FrameBox> frames, std::span<const FrameBox> prescans,
                                           const RollInput &input) const override {
    // Leaving before the warning below keeps a roll without frames from using up its single
    // printing.
    if (frames.empty()) return std::nullopt;
    if (quorix24_available(settings)) {
      try {
        // Each box is reduced to an image of fixed size before the next is read, so memory grows
        // with the small images and not with the ribbon. Frames and prescans take the same path,
        // which keeps the two lists comparable.
        auto reduce = [&](std::span<const FrameBox> boxes) {
          std::vector<TcdfsFrame> images;
          for (const FrameBox &box : boxes) {
            images.push_back(oem_tcdfs_frame(oem_sba_frame_image(box.view, colour.polynomial, colour.density,
                                                                 kTcdfsImageRows, kTcdfsImageColumns)));
            release_ribbon_rows(box.view);  // one frame's pages held at a time
          }
          return images;
        };
        const std::vector<TcdfsFrame> frame_images = reduce(frames);
        const std::vector<TcdfsFrame> prescan_images = reduce(prescans);
        // The roll's film base (when it has one) and the LUT switch on.
        TcdfsBalance result = oem_tcdfs_run(oem_tcdfs_dll_path(settings.resources_dir),
                                            oem_tcdfs_data_dir(settings.resources_dir), frame_images, prescan_images,
                                            input.sba_options, 1);
        // Just the balance and the LUTs are filled in here; this engine supplies no frame curves
        // for the develop render.
        RollAnalysis analysis;
        analysis.balance = std::move(result.balance);
        analysis.scp_luts = std::move(result.luts);
        return analysis;
      } catch (const Failure &failure) {
        // A failed run is not fatal. Its reason is printed each time, then control falls through
        // to the general warning and the empty result.
        std::cerr << "OEM TCDFS failed: " << failure.what() << "\n" << std::flush;
      }
    }
    // Reached both when the OEM files or the switch are missing and when the run failed. The
    // ending of the text describes the first roll that gets here, because later ones print
    // nothing.
    warn_once(tcdfs_warned,
              std::string("WARNING: Quorix 2.4 TCDFS did not run (oem/quorix24/ missing, OEM SBA off, or it failed); "
                          "using ") +
                  (input.fixed_balance ? "the prescan roll balance only" : "no scene balance") + "\n");
    return std::nullopt;
  }

  RenderedFrame render_frame(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                             const std::optional<EditValues> &edit, const FrameAnalysis *analysis,
                             std::uint64_t shrink) const override {
    // Black-and-white rolls share the develop render.
    if (roll.mono) return render_frame_develop(roll, frame, image, edit, shrink);
    return quorix24_render_frame(roll, frame, image, edit, analysis, shrink);
  }

  // Must agree with `render_frame`: black-and-white rolls take the develop render, which has no
  // use for a frame analysis.
  bool wants_frame_analysis(bool mono) const override { return !mono; }

  // The rows do not depend on the edit (see quorix24_analysis_rows), so the
  // roll caches them per frame and every edit's offsets enter exactly once.
  std::optional<FrameRows> analyse_frame(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                                         const std::optional<EditValues> &) const override {
    return quorix24_analysis_rows(roll, frame, image);
  }

  std::shared_ptr<const FrameAnalysis> frame_offsets(const FrameRows &rows,
                                                     const std::optional<EditValues> &edit) const override {
    return quorix24_frame_analysis(rows, edit);
  }
};

// `from_chars` ignores the locale but refuses a leading plus, so one is removed first. The whole
// word must be a number: "+1.5" gives 1.5, while "1.5x", an empty word and a value too large for a
// float give none.
std::optional<float> parse_float32(std::string_view word) {
  std::string_view digits = word;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') return std::nullopt;
  float value = 0.0f;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

// The three engines are built on the first call, which the language makes thread-safe for local
// statics, and are then shared by all rolls. That works because they are const and hold no roll
// state. A kind outside the switch gets Quorix 3.
std::shared_ptr<const Engine> engine_for(EngineKind kind) {
  static const auto quorix3 = std::make_shared<const Quorix3Engine>(false);
  static const auto quorix3premium = std::make_shared<const Quorix3Engine>(true);
  static const auto quorix24 = std::make_shared<const Quorix24Engine>();
  switch (kind) {
    case EngineKind::quorix3premium: return quorix3premium;
    case EngineKind::quorix24: return quorix24;
    case EngineKind::quorix3: break;
  }
  return quorix3;
}

std::string_view engine_id(EngineKind kind) {
  switch (kind) {
    case EngineKind::quorix3premium: return "quorix3premium";
    case EngineKind::quorix24: return "quorix24";
    case EngineKind::quorix3: break;
  }
  return "quorix3";
}

// An engine that cannot be adjusted stays in the list with its flag false. A reversal roll gets an
// empty list.
std::vector<EngineOffer> engines_on_offer(const RollSettings &settings, std::uint8_t film_kind) {
  std::vector<EngineOffer> offers;
  if (film_kind == kFilmReversal) return offers;
  for (EngineKind kind : {EngineKind::quorix3, EngineKind::quorix3premium, EngineKind::quorix24}) {
    auto engine = engine_for(kind);
    offers.push_back({kind, engine_id(kind), engine->name(), engine->about(), engine_adjustable(settings, kind)});
  }
  return offers;
}

// The profile file is checked first, then the scanner's archive, and last the fallbacks. With no
// archive, Quorix 2.4 passes on its built-in polynomial, while Quorix 3 needs `raw_folder`.
bool engine_adjustable(const RollSettings &settings, EngineKind kind) {
  auto engine = engine_for(kind);
  if (!regular_file_exists(settings.resources_dir / "profiles" / engine->profile_name())) return false;
  ScannerPolynomial scanner = scanner_polynomial(settings);
  switch (scanner.state) {
    case ScannerPolynomial::State::polynomial: return true;
    // An archive that exists but cannot be used decides the matter: the built-in polynomial is not
    // tried in its place.
    case ScannerPolynomial::State::error: return false;
    case ScannerPolynomial::State::no_archive: break;
  }
  return settings.raw_folder || engine->default_polynomial().has_value();
}

// With `sba` off the disk is not touched. The test covers presence alone, so a true answer does
// not promise that the library loads or runs.
bool quorix3_available(const RollSettings &settings) {
  return settings.sba && regular_file_exists(oem_dll_path(settings.resources_dir)) &&
         directory_exists(oem_sba_dir(settings.resources_dir));
}

bool quorix24_available(const RollSettings &settings) {
  return settings.sba && regular_file_exists(oem_tcdfs_dll_path(settings.resources_dir)) &&
         directory_exists(oem_tcdfs_data_dir(settings.resources_dir));
}

// All three keys are required and the first value of each is used. A missing or malformed one
// throws with the key's name, and since `params` is local no half-filled set reaches the caller.
FalloffParams falloff_params_from_values(const DpiValues &values) {
  FalloffParams params;
  const std::pair<const char *, float *> keys[] = {{"scale", &params.scale}, {"max", &params.max}, {"stops", &params.stops}};
  for (auto [key, field] : keys) {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty()) throw Failure(std::string(key) + " missing");
    auto value = parse_float32(it->second.front());
    if (!value) throw Failure(std::string(key) + ": invalid float literal");
    *field = *value;
  }
  return params;
}

// None has two causes: the switch is off, which is silent, or the file could not be read or
// parsed, which warns once.
std::optional<FalloffParams> falloff_params_from_dpi(const RollSettings &settings) {
  if (!settings.falloff) return std::nullopt;
  const fs::path path =
      settings.resources_dir / "oem" / "orvane" / "falloff" / "falloff-srcType-SUC-NEGATIVE_35-NO.dpi";
  try {
    return falloff_params_from_values(oem_dpi_read(path));
  } catch (const Failure &failure) {
    warn_once(falloff_warned, "WARNING: OEM lens falloff off (" + path.string() + ": " + failure.what() + ")\n");
  }
  return std::nullopt;
}

// A null table means no noise filtering data; `render_frame_develop` passes the pointer on as it
// is, null included.
std::shared_ptr<const NoiseTable> noise_table_from_dpi(const RollSettings &settings) {
  if (!settings.nra) return nullptr;
  try {
    return std::make_shared<const NoiseTable>(load_noise_table((settings.resources_dir / "oem" / "orvane").string()));
  } catch (const Failure &failure) {
    warn_once(nra_warned, std::string("WARNING: OEM NRA off (") + failure.what() + ")\n");
  }
  return nullptr;
}

// Each row sets its first three entries and its last; the six between are zero.
ColourPolynomial quorix24_polynomial() {
  ColourPolynomial polynomial;
  polynomial.rows[0] = {0.279705f, -0.025325f, -0.0029025f, 0, 0, 0, 0, 0, 0, 164};
  polynomial.rows[1] = {-0.05024f, 0.275205f, 0.029245f, 0, 0, 0, 0, 0, 0, 435};
  polynomial.rows[2] = {-0.0291425f, 0.012085f, 0.270685f, 0, 0, 0, 0, 0, 0, 645};
  return polynomial;
}

// The order of the tests is the priority. `citras` off wins over everything, then an
// aggressiveness of 0 or 1 selects `kStepAst` even with `pfd` on. With both switches on, 1 gives
// `kStepAst`, while 2 or no value gives `kStepPfd`.
DevelopStep develop_step_for(bool citras, bool pfd, std::optional<std::uint8_t> aggressiveness) {
  if (!citras) return kStepToneCurve;
  if (aggressiveness && *aggressiveness <= 1) return kStepAst;
  return pfd ? kStepPfd : kStepCitras;
}

RenderedFrame render_frame_develop(const CutRoll &roll, std::size_t frame, ImageOf<const std::uint16_t> image,
                                   const std::optional<EditValues> &raw_edit, std::uint64_t shrink) {
  KORVEL_CHECK(roll.colour.has_value());
  const ColourSetup &colour = *roll.colour;
  // `normalise_edit` may itself return none, and the code below then treats the frame as unedited.
  // Use `edit` from here on, not `raw_edit`.
  const std::optional<EditValues> edit = raw_edit ? normalise_edit(*raw_edit) : std::nullopt;

  // Output cube: a toning look or saturation step bakes its own cube.
  std::shared_ptr<const ColourCube> look;
  if (edit && (edit->saturation != 0 || edit->tone != 0))
    look = cached_toning_cube(roll, colour.cube, (roll.profiles_dir / roll.engine->profile_name()).string(), *edit);
  // `cube` may refer into the object `look` holds, so `look` has to stay alive until
  // `develop_frame` has returned.
  const ColourCube &cube = look ? *look : colour.cube;

  // Gain and offset: the frame's balance, its fallback balance, or the
  // roll's fixed balance.
  std::optional<GainOffset> gain_offset;
  const RollAnalysis *analysis = roll.analysis ? &*roll.analysis : nullptr;
  if (analysis) {
    // An analysis must cover every frame that is rendered. The fallback list is treated more
    // leniently: a frame beyond its end moves on to the fixed balance.
    KORVEL_CHECK(frame < analysis->balance.size());
    GainOffset balance;
    balance.offset = analysis->balance[frame];
    // The lock is read once per render, so a switch made meanwhile shows in the next one. Without
    // an average cast the lock changes nothing and the frame keeps its own balance.
    if (roll.colour_lock.load() && roll.average_cast)
      balance.offset = locked_offsets(analysis->balance[frame], *roll.average_cast, roll.average_cast_level,
                                      roll.layer_gains ? &*roll.layer_gains : nullptr);
    // The roll's layer gains go on after the lock has settled the offsets, so locked and unlocked
    // frames get them alike.
    gain_offset = roll.layer_gains ? with_layer_gains(balance.offset, *roll.layer_gains) : balance;
  } else if (roll.fallback_balances && frame < roll.fallback_balances->size()) {
    gain_offset = (*roll.fallback_balances)[frame];
  } else if (roll.input.fixed_balance) {
    // If this is missing too, `gain_offset` stays empty and `develop_frame` is called without a
    // balance.
    gain_offset = roll.input.fixed_balance;
  }

  // Tone curve and the step that goes with it.
  DevelopStep step = kStepNone;
  // The span borrows the curve from the roll's analysis and copies nothing. For a frame without a
  // curve it stays empty and the step stays `kStepNone`, so the two always go together.
  std::span<const float> tone_curve;
  if (analysis && analysis->frame_curves && frame < analysis->frame_curves->size()) {
    tone_curve = (*analysis->frame_curves)[frame];
    std::optional<std::uint8_t> aggressiveness;
    if (analysis->frame_tone && frame < analysis->frame_tone->size())
      aggressiveness = (*analysis->frame_tone)[frame].aggressiveness;
    step = develop_step_for(roll.citras, roll.pfd, aggressiveness);
  }

  // The noise radius is worked out from `shrink`, so that it belongs to the size being rendered; 0
  // is passed for rolls that are not camera raws.
  Image16 picture = develop_frame(image, colour.polynomial, colour.density, cube,
                                  roll.channel_curves ? &*roll.channel_curves : nullptr, gain_offset, roll.falloff,
                                  step, tone_curve, roll.noise_table.get(), edit, roll.mono, shrink,
                                  roll.camera_raws ? colour_noise_radius(shrink) : 0);
  // A chosen tone keeps the picture in colour, since turning it grey would remove the toning. A
  // saturation step alone does not prevent the conversion.
  if (roll.mono && (!edit || edit->tone == 0)) picture = to_grey_u16(const_view_of(picture));
  RenderedFrame rendered;
  rendered.image = std::move(picture);
  return rendered;
}

// An engine that made its own 8-bit picture has it returned unchanged. The develop render leaves
// that field empty, so its pictures are converted from 16 bits here.
Image8 eight_bit_form(const RenderedFrame &rendered) {
  return rendered.own_image8.empty() ? to_8bit(rendered.image) : rendered.own_image8;
}

}  // namespace korvel
