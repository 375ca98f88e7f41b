/*
 * Turns a scanned ribbon and its frame centres into a CutRoll that the renderer can work from.
 * assemble_cut_roll maps the ribbon, cuts windows and views, has run_engine work out the colours,
 * and then picks a preview from each frame. run_engine takes either the slide path or the negative
 * path; on the latter the engine's analysis, or else a fixed balance from the input, supplies the
 * frames' balances. reuse_engine_run gives another roll the results of an earlier analysis without
 * reading pixels, and both end in finish_engine_run, which applies the current settings. The rest
 * keeps the roll's caches in step with its switches and prepares the input for a new run.
 */
#include "cut_roll.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <system_error>

#include "builtin_cubes.h"
#include "eeprom.h"
#include "failure.h"
#include "frame_shrink.h"
#include "looks.h"
#include "preview_renderer.h"
#include "regular_file_exists.h"
#include "unmixed_cube.h"
#include "ribbon.h"
#include "work_folder.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// Shared by the whole process: exchange lets exactly one caller print the warning, even when
// several rolls are cut at once.
std::atomic<bool> no_archive_warned{false};

// floor(a / b) for b > 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Integer division cuts towards zero, which is one too high for a negative quotient with a
  // remainder: -45 / 90 gives 0 and has to become -1.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

// A window that runs over either end is moved inwards and keeps its width. On a strip of 1000 rows
// with width 300, centre 100 gives 0 to 300 instead of starting at -50, and centre 950 gives 700
// to 1000. Only a strip shorter than the width gives a shorter window: 200 rows give 0 to 200.
std::vector<FrameWindow> roll_windows(std::span<const std::int64_t> centres,
                                      const std::optional<std::vector<std::uint64_t>> &widths, std::int64_t width,
                                      std::int64_t strip_length) {
  std::vector<FrameWindow> windows;
  windows.reserve(centres.size());
  for (std::size_t i = 0; i < centres.size(); ++i) {
    // A list of widths may be shorter than the centres; the frames beyond its end take the common
    // width.
    const std::int64_t w =
        widths && i < widths->size() ? static_cast<std::int64_t>((*widths)[i]) : width;
    const std::int64_t s = centres[i] - floor_div(w, 2);
    std::int64_t e = s >= 0 ? s + w : w;
    e = std::min(e, strip_length);
    // Held at zero before the cast, since a negative row would turn into a huge unsigned one.
    windows.push_back({static_cast<std::uint64_t>(std::max<std::int64_t>(e - w, 0)),
                       static_cast<std::uint64_t>(std::max<std::int64_t>(e, 0))});
  }
  return windows;
}

std::vector<FrameBox> frame_boxes(RibbonView ribbon, std::span<const FrameWindow> windows) {
  std::vector<FrameBox> boxes;
  boxes.reserve(windows.size());
  for (const FrameWindow &window : windows) {
    // Start is limited first, so that the clamp below has ordered bounds and end - start can't
    // wrap. A window wholly past the ribbon gives an empty view, and the box keeps the window as
    // it was asked for.
    const std::uint64_t start = std::min<std::uint64_t>(window.start, ribbon.rows);
    const std::uint64_t end = std::clamp<std::uint64_t>(window.end, start, ribbon.rows);
    boxes.push_back({window, ribbon.row_band(start, end - start)});
  }
  return boxes;
}

// Tells three cases apart: no archive set, an archive that can't be used, and a polynomial. The
// callers treat the second differently, so it must not be folded into the first.
ScannerPolynomial scanner_polynomial(const RollSettings &settings) {
  ScannerPolynomial result;
  if (!settings.eeprom_archive) return result;
  EepromRecord record = eeprom_decode_sections(read_eeprom_archive(*settings.eeprom_archive));
  if (!record.usable) {
    result.state = ScannerPolynomial::State::error;
    std::string text;
    // Joins the decoder's warnings with semicolons; the fixed text below stands in if there are
    // none.
    for (const std::string &warning : record.warnings) text += (text.empty() ? "" : "; ") + warning;
    result.error = text.empty() ? "the scanner EEPROM archive is not usable" : text;
    return result;
  }
  result.state = ScannerPolynomial::State::polynomial;
  // The coefficients lie row after row, so row 2, term 3 is coefficient 23. The record's second
  // matrix is not used here.
  for (std::size_t row = 0; row < 3; ++row)
    for (std::size_t term = 0; term < 10; ++term) result.polynomial.rows[row][term] = record.coefficients1[row * 10 + term];
  return result;
}

// An empty result means the roll gets no colour setup, and run_engine then skips the analysis and
// the balances. That happens without the engine's profile file, with an unusable archive, without
// any polynomial, or when the profile table can't be unpacked.
std::optional<ColourSetup> colour_setup(const RollSettings &settings, const Engine &engine) {
  if (!regular_file_exists(settings.resources_dir / "profiles" / engine.profile_name())) return std::nullopt;

  std::optional<ColourPolynomial> polynomial;
  ScannerPolynomial scanner = scanner_polynomial(settings);
  switch (scanner.state) {
    case ScannerPolynomial::State::polynomial: polynomial = scanner.polynomial; break;
    // An archive that was set but can't be used does not fall back to the generic matrix, which
    // would give the roll another unit's colours.
    case ScannerPolynomial::State::error: return std::nullopt;
    case ScannerPolynomial::State::no_archive:
      if (settings.raw_folder) {
        // A raw folder ends up with a polynomial whatever the engine, so the test for a missing
        // one below concerns scanned rolls only.
        polynomial = engine.default_polynomial().value_or(quorix24_polynomial());
      } else {
        if (!no_archive_warned.exchange(true))
          std::cerr << "WARNING: no scanner EEPROM archive (backups/eeprom or KORVEL_EEPROM_DIR): using the generic "
                       "_ClientColNegMat.txt matrix; colours will differ from the unit's own\n"
                    << std::flush;
        polynomial = engine.default_polynomial();
      }
      break;
  }
  if (!polynomial) return std::nullopt;

  ColourSetup setup;
  setup.polynomial = *polynomial;
  setup.density = density_table();
  try {
    setup.cube = unpack_cube_bytes(kOutputCubePoints, engine.profile_table());
  } catch (const Failure &) {
    return std::nullopt;
  }
  // A folder of raws borrows a scanner's polynomial, whose matrix takes some
  // of each channel's density from the other two to undo what that
  // scanner's bands see of the other dyes. A camera's or a linear raw's
  // channels are not that scanner's: read through the matrix, a film's
  // colours came out about 1.3 times as strong as the scene's and skin,
  // wood and yellows 12 to 19 degrees towards red. The scene balance and
  // the tone stages read the working values as the polynomial gives them;
  // only the print reads each channel's own density.
  if (settings.raw_folder && scanner.state == ScannerPolynomial::State::no_archive) {
    // The unmixing is stored for either kind of engine, but the cube is rebuilt only for an engine
    // without a default polynomial of its own. It is made from the polynomial chosen above, so it
    // has to come after that choice.
    setup.unmixing = polynomial_unmixing(setup.polynomial);
    if (!engine.default_polynomial()) setup.cube = unmixed_cube(setup.cube, *setup.unmixing);
  }
  return setup;
}

ReversalData reversal_setup(const RollSettings &settings) {
  ColourPolynomial polynomial = default_colour_polynomial();
  ScannerPolynomial scanner = scanner_polynomial(settings);
  // Slides stop here with an exception where colour_setup would return nothing. The error state
  // arises only with an archive set, so the path can be dereferenced.
  if (scanner.state == ScannerPolynomial::State::error)
    throw Failure("no usable positive_matrix in " + settings.eeprom_archive->string() + ": " + scanner.error);
  if (scanner.state == ScannerPolynomial::State::polynomial) polynomial = scanner.polynomial;
  return load_reversal_lut(polynomial, (settings.resources_dir / "profiles").string());
}

// The mean colour lean of the frames with each frame's own level taken out. Balances (3, 0, 0) and
// (0, 3, 0) have mean 1 each and lean by (2, -1, -1) and (-1, 2, -1), so the cast is (0.5, 0.5,
// -1). Its channels add up to zero, apart from rounding. An empty balance list gives no cast,
// which also avoids a division by zero.
std::optional<std::array<float, 3>> average_cast_of(const RollAnalysis &analysis) {
  if (analysis.balance.empty()) return std::nullopt;
  std::array<double, 3> sums{};
  for (const auto &b : analysis.balance) {
    const float m = (b[0] + b[1] + b[2]) / 3.0f;
    for (std::size_t k = 0; k < 3; ++k) sums[k] += static_cast<double>(b[k] - m);
  }
  std::array<float, 3> cast{};
  for (std::size_t k = 0; k < 3; ++k)
    cast[k] = static_cast<float>(sums[k] / static_cast<double>(analysis.balance.size()));
  return cast;
}

// The part that average_cast_of takes out: the two balances of its example give level 1. Cast plus
// level is the average balance again.
std::optional<float> average_level_of(const RollAnalysis &analysis) {
  if (analysis.balance.empty()) return std::nullopt;
  double sum = 0.0;
  for (const auto &b : analysis.balance) sum += static_cast<double>((b[0] + b[1] + b[2]) / 3.0f);
  return static_cast<float>(sum / static_cast<double>(analysis.balance.size()));
}

std::vector<FrameSamples> roll_frame_samples(const ColourSetup &colour, const GainOffset &balance,
                                             std::span<const FrameBox> frames, const ChannelCurves *curves,
                                             std::vector<FrameSamples> *bare) {
  // Without curves the samples are already the bare ones, so bare is left untouched and the caller
  // uses the returned samples for both, as layers_of does.
  if (curves == nullptr) bare = nullptr;
  std::vector<FrameSamples> samples;
  samples.reserve(frames.size());
  // Sized once before the loop, because each frame's samples are written through a pointer to its
  // own element.
  if (bare != nullptr) bare->assign(frames.size(), FrameSamples{});
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FrameBox &frame = frames[i];
    // Not populated first: the samples read a few rows out of every step,
    // and their pages come in as the pool's threads read them.
    samples.push_back(frame_samples(frame.view, colour.polynomial, colour.density, balance, curves,
                                    bare != nullptr ? &(*bare)[i] : nullptr));
    // Released frame by frame instead of after the whole roll has been sampled.
    release_ribbon_rows(frame.view);
  }
  return samples;
}

// The film base goes through the same polynomial and density table as the pixels do, so it can be
// compared with the frames' working values. No balance and no curves are applied to it.
std::array<float, 3> film_base_working(const ColourSetup &colour) {
  std::array<std::uint16_t, 3> base{};
  for (std::size_t c = 0; c < 3; ++c) base[c] = static_cast<std::uint16_t>(kRibbonFilmBase[c]);
  return scan_to_working(base, colour.polynomial, colour.density);
}

RollNeutral roll_neutral_on_base(const ColourSetup &colour, std::span<const FrameSamples> samples,
                                 std::span<const FrameSamples> bare) {
  // Bare must hold samples read without the channel curves, because the base beside it is read
  // without them too. The struct is used for this one call only.
  const FilmBase film{film_base_working(colour), bare};
  return roll_neutral(samples, &film);
}

namespace {

// The part of the engine's run that follows from the analysis and the
// settings: the average cast, falloff, noise table, profile cube, curves
// and switches.
void finish_engine_run(const RollSettings &settings, const RollInput &input, CutRoll &roll) {
  // Needs the engine, the profiles folder and, if there was one, the analysis to be in the roll
  // already.
  const Engine &engine = *roll.engine;
  // A fixed cast from the input wins over the analysis and brings its own level, so cast and level
  // come from the same source. With neither, both keep what they had.
  if (input.fixed_cast) {
    roll.average_cast = input.fixed_cast;
    roll.average_cast_level = input.fixed_cast_level;
  } else if (roll.analysis) {
    roll.average_cast = average_cast_of(*roll.analysis);
    roll.average_cast_level = average_level_of(*roll.analysis);
  }

  roll.falloff = engine.falloff_params(settings);
  roll.noise_table = engine.noise_table(settings);

  if (regular_file_exists(roll.profiles_dir / engine.profile_name()))
    roll.profile_cube = unpack_cube_bytes(kOutputCubePoints, engine.profile_table());
  if (roll.analysis && roll.analysis->scp_luts) {
    roll.channel_curves = roll.analysis->scp_luts;
    roll.smooth_curves = smooth_channel_curves(*roll.channel_curves, 9);
  }
  roll.mono = film_is_mono(input.film_kind);
  roll.citras = settings.citras;
  roll.pfd = settings.pfd;
  roll.quorix3_ebp = settings.quorix3_ebp;
  roll.ebp_noise = settings.ebp_noise;
  roll.camera_raws = settings.raw_folder;
}

// Each frame's fallback balance, read from the frames' pixels before any
// balance, with the film base.
std::vector<GainOffset> balances_of(const ColourSetup &colour, const GainOffset &fixed, std::span<const FrameBox> frames) {
  // The default GainOffset stands for no balance. The samples have to live until the fallback
  // balances are made, since they are handed over together with the base.
  const std::vector<FrameSamples> bare = roll_frame_samples(colour, GainOffset{}, frames);
  const FilmBase film{film_base_working(colour), bare};
  return fallback_balances(bare, fixed, colour.cube, &film);
}

// The roll's layer gains about where the analysis's balances put its frames,
// read through the analysis's channel curves as the frames' rows are (the
// Quorix 2.4 rows take them smoothed, which changes no spread that matters).
// With the roll's neutral when `neutral` is given, from the same samples.
LayerGains layers_of(const ColourSetup &colour, const RollAnalysis &analysis, std::span<const FrameBox> frames,
                     std::optional<RollNeutral> *neutral = nullptr) {
  const ChannelCurves *curves = analysis.scp_luts ? &*analysis.scp_luts : nullptr;
  std::vector<FrameSamples> bare;
  const std::vector<FrameSamples> samples =
      roll_frame_samples(colour, GainOffset{}, frames, curves, neutral != nullptr ? &bare : nullptr);
  // Bare was filled only if there are curves; otherwise the samples themselves are the ones
  // without curves.
  if (neutral != nullptr) *neutral = roll_neutral_on_base(colour, samples, curves != nullptr ? bare : samples);
  return layer_gains_about(samples, analysis.balance);
}

}  // namespace

// Fills in what depends on the film kind and the pixels. A reversal film gets only its slide data.
// A negative needs a colour setup first, and then gets either an analysis or, if that comes back
// empty and the input has a fixed balance, fallback balances for its frames.
void run_engine(const RollSettings &settings, const RollInput &input, RibbonView ribbon,
                std::span<const FrameBox> frames, std::span<const FrameBox> prescans, const Progress &progress,
                CutRoll &roll) {
  roll.engine = engine_for(input.engine);
  const Engine &engine = *roll.engine;
  roll.density = density_table();

  if (input.film_kind == kFilmReversal) {
    roll.slide = reversal_setup(settings);
  } else {
    roll.colour = colour_setup(settings, engine);
    if (roll.colour) {
      if (engine.uses_oem_balance(settings)) progress.report("Balancing the roll's colours", 0.0);
      // An empty analysis is an ordinary answer here. Of the branches below at most one runs:
      // gains that the analysis already made are taken over before new ones are computed, and
      // monochrome film with an analysis gets none.
      roll.analysis = engine.analyse_roll(settings, *roll.colour, ribbon, frames, prescans, input);
      // The gains the analysis leaned its frames' colours for, when it did.
      if (roll.analysis && !film_is_mono(input.film_kind) && roll.analysis->layers)
        roll.layer_gains = roll.analysis->layers;
      else if (roll.analysis && !film_is_mono(input.film_kind))
        roll.layer_gains = layers_of(*roll.colour, *roll.analysis, frames,
                                     engine.kind() == EngineKind::quorix24 ? &roll.roll_neutral : nullptr);
      else if (!roll.analysis && input.fixed_balance)
        roll.fallback_balances = balances_of(*roll.colour, *input.fixed_balance, frames);
    }
  }

  finish_engine_run(settings, input, roll);
}

// Copies all that was read from the pixels and works out the rest again, so changed switches or a
// new fixed cast take effect without another analysis. The roll's own input and profiles folder
// must be set before the call, because finish_engine_run reads them.
void reuse_engine_run(const RollSettings &settings, const CutRoll &analysed, CutRoll &roll) {
  roll.engine = analysed.engine;
  roll.density = analysed.density;
  roll.slide = analysed.slide;
  roll.colour = analysed.colour;
  roll.analysis = analysed.analysis;
  roll.fallback_balances = analysed.fallback_balances;
  roll.layer_gains = analysed.layer_gains;
  roll.roll_neutral = analysed.roll_neutral;
  finish_engine_run(settings, roll.input, roll);
}

std::uint32_t memory_tier_for(std::optional<std::uint64_t> memory) {
  constexpr std::uint64_t gib = 1ull << 30;
  // An unknown size counts as a small machine. Above 8 GiB the tier is 3, and from 15 GiB on it is
  // 4, so a machine that reports 15.5 GiB gets the highest. The tier also serves as the capacity
  // of the frame row cache.
  if (!memory || *memory <= 8 * gib) return 2;
  if (*memory < 15 * gib) return 3;
  return 4;
}

std::uint32_t quarter_turns_for(std::int32_t rotation) {
  const std::int64_t turns = floor_div(rotation, 90);
  // The remainder of a negative number is negative in C++, so 4 is added before the second one is
  // taken: -90 degrees is -1 turn and becomes 3, and 450 degrees is 5 turns and becomes 1.
  return static_cast<std::uint32_t>(((turns % 4) + 4) % 4);
}

std::uint64_t first_preview_factor(std::size_t rows, std::size_t columns) {
  const std::uint64_t n = std::max(rows, columns);
  // Rounded up, so that the longer side keeps at most 1000 samples: 2500 gives 3, or about 834
  // samples. An empty frame would give 0 and is raised to 1, as a step of 0 would never advance.
  return std::max<std::uint64_t>((n + 999) / 1000, 1);
}

std::shared_ptr<CutRoll> assemble_cut_roll(const RollSettings &settings, const RollInput &input,
                                           const Progress &progress, const MappedRibbon *mapped) {
  // The frame and prescan views point into this mapping, so it has to stay alive until the last
  // preview has been picked.
  MappedRibbon ribbon = mapped != nullptr ? *mapped : map_ribbon(input.ribbon_path);
  const auto strip_length = static_cast<std::int64_t>(ribbon.view.rows);

  auto roll = std::make_shared<CutRoll>();
  roll->input = input;
  roll->resources_dir = settings.resources_dir;
  roll->profiles_dir = settings.resources_dir / "profiles";
  // Windows and the profiles folder are set before run_engine, which needs the frames cut from the
  // former and looks for the engine's profile in the latter.
  roll->windows = roll_windows(input.frame_centres, input.frame_widths, input.window_width, strip_length);
  roll->ribbon_width = ribbon.view.columns;
  roll->ribbon_length = ribbon.view.rows;
  std::vector<FrameBox> frames = frame_boxes(ribbon.view, roll->windows);
  std::vector<FrameBox> prescans;
  // Prescans take the common window width even when the frames have widths of their own.
  if (input.prescan_centres) {
    std::vector<FrameWindow> windows =
        roll_windows(*input.prescan_centres, std::nullopt, input.window_width, strip_length);
    prescans = frame_boxes(ribbon.view, windows);
  }

  run_engine(settings, input, ribbon.view, frames, prescans, progress, *roll);

  progress.report("Preparing the previews", 0.5);
  // Pushed in frame order, so a preview has the same index as its window, and the factor is stored
  // with it because it differs with the frame's size.
  roll->previews.reserve(frames.size());
  for (const FrameBox &frame : frames) {
    const std::uint64_t factor = first_preview_factor(frame.view.rows, frame.view.columns);
    populate_ribbon_rows(frame.view);
    roll->previews.push_back({pick_frame_samples(frame.view, factor), factor});
    release_ribbon_rows(frame.view);
  }
  if (input.auto_levels && roll->colour && roll->engine && input.film_kind != kFilmReversal)
    roll->black_level = roll_black_level(*roll);
  progress.report("Done", 1.0);

  roll->memory_tier = memory_tier_for(memory_size());
  roll->frame_rows.set_capacity(roll->memory_tier);
  roll->quarter_turns = quarter_turns_for(input.rotation);
  return roll;  // the ribbon's mapping goes here; later readers map it again
}

void set_colour_lock(CutRoll &roll, bool on) {
  // exchange hands back the old value, so setting the lock to what it already is keeps the caches.
  // They are cleared after the flag has changed, so that what is made next is made under the new
  // setting.
  if (roll.colour_lock.exchange(on) == on) return;
  roll.frame_rows.clear();
  roll.frame_analyses.clear();
  roll.finished_previews.clear();
}

// Drops less than one might expect: frame analyses, finished previews and look cubes stay.
void clear_render_caches(CutRoll &roll) {
  roll.frame_rows.clear();
  roll.shrunk_frames.clear();
}

std::shared_ptr<const ColourCube> cached_toning_cube(const CutRoll &roll, const ColourCube &base,
                                                     const std::string &base_profile, const EditValues &edit) {
  // The key holds saturation and tone only, so all calls on one roll must bring the same base cube
  // and profile; a cube already made is returned whatever base is passed.
  return roll.look_cubes.get_or_build({edit.saturation, edit.tone}, [&] {
    return std::make_shared<const ColourCube>(load_toning_look(base, base_profile, edit.saturation, edit.tone));
  });
}

// Makes the input for running another engine on chosen frames of a cut roll. Frames {2, 0} give
// the centres and widths of frame 2 and then frame 0, in that order, while the prescans cover all
// frames of the cut, so the analysis can still see the whole roll.
RollInput make_roll_input(const RollInput &cut_input, std::span<const std::uint64_t> frame_widths,
                          std::span<const std::size_t> frames, EngineKind engine) {
  RollInput input = cut_input;
  input.frame_centres.clear();
  std::vector<std::uint64_t> widths;
  for (std::size_t frame : frames) {
    // A frame number has to be valid for both lists, since the widths come from the caller and not
    // from the cut's input.
    KORVEL_CHECK(frame < cut_input.frame_centres.size() && frame < frame_widths.size());
    input.frame_centres.push_back(cut_input.frame_centres[frame]);
    widths.push_back(frame_widths[frame]);
  }
  input.frame_widths = std::move(widths);
  input.prescan_centres = cut_input.frame_centres;
  input.engine = engine;
  // Cleared so that finish_engine_run takes cast and level from the new run's own analysis; a
  // fixed balance, by contrast, is carried over.
  input.fixed_cast.reset();
  input.fixed_cast_level.reset();
  input.rotation = 0;
  input.has_infrared = false;
  return input;
}

}  // namespace korvel
