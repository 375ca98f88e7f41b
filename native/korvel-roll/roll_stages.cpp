#include "roll_stages.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <future>
#include <iostream>
#include <numeric>
#include <sstream>

#include "cut_roll.h"
#include "engines.h"
#include "failure.h"
#include "like_frame_curves.h"
#include "oem_paths.h"
#include "ribbon_map.h"
#include "roll_neutral_lean.h"

namespace korvel {

namespace {

// One diagnostic line, written whole.
void print_line(std::ostream &log, const std::string &line) { log << line << "\n" << std::flush; }

// A float in its shortest form that reads back the same, with ".0" on whole
// numbers: 1.0, 0.98, NaN.
std::string float_text(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end);
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

std::string join(const std::vector<std::string> &parts, const char *separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) out += separator;
    out += parts[i];
  }
  return out;
}

// Which stage of the curve pass failed, so that the pass runs again without it.
struct CurveStageFailure {
  enum class Stage { dra, contrast } stage;
  std::string message;
};

struct CurvePass {
  std::vector<ToneCurve> curves;
  std::vector<std::string> ranges;
  std::size_t held = 0;
};

CurvePass run_curve_pass(const std::vector<FrameTone> &tones, DraContext *dra, ContrastContext *contrast,
                         const OemStageCalls &calls) {
  CurvePass pass;
  for (const FrameTone &tone : tones) {
    std::vector<std::uint16_t> curve = tone.record.curve;
    if (dra != nullptr) {
      try {
        curve = calls.dra_generate_lut(*dra, tone.record.analysis.luminance, tone.record.analysis.edges, curve);
        std::array<std::uint16_t, 2> range = calls.dra_read_range(*dra);
        pass.ranges.push_back("(" + std::to_string(range[0]) + ", " + std::to_string(range[1]) + ")");
      } catch (const Failure &failure) {
        throw CurveStageFailure{CurveStageFailure::Stage::dra, failure.what()};
      }
    }
    if (contrast != nullptr) {
      try {
        curve = calls.contrast_constrain_slope(*contrast, curve, 0, tone.aggressiveness);
        std::array<bool, 4> flags = calls.contrast_read_flags(*contrast);
        if (std::any_of(flags.begin(), flags.end(), [](bool f) { return f; })) ++pass.held;
      } catch (const Failure &failure) {
        throw CurveStageFailure{CurveStageFailure::Stage::contrast, failure.what()};
      }
    }
    KORVEL_CHECK(curve.size() == kCurveLength);
    pass.curves.emplace_back(curve.begin(), curve.end());
  }
  return pass;
}

// Scene balance: the analysis images, the key map and the emulated roll
// analysis. Throws the failure that ends the whole analysis.
struct SceneBalance {
  std::vector<AnalysisImage> images;
  std::vector<AnalysisImage> cna_images;  // when the CNA stage runs (`kCnaSampleWindow`)
  SbaRollResult result;
  std::vector<FrameSamples> bare_samples;  // the frames' samples without balance or curves
};

// What the flesh and CNA stages see: the analysis images through the SCP
// tables when the scene balance built them.
std::vector<AnalysisImage> through_scp_tables(std::vector<AnalysisImage> images,
                                              const std::optional<ScpTables> &tables) {
  if (tables)
    for (AnalysisImage &image : images) image = oem_scp_apply(image, *tables);
  return images;
}

SceneBalance run_scene_balance(const RollSettings &settings, const ColourSetup &colour,
                               std::span<const FrameBox> frames, std::span<const FrameBox> prescans,
                               const std::optional<SbaMap> &sba_map, const SbaRollOptions &options,
                               const std::optional<SbaOptions> &scp, const OemStageCalls &calls) {
  const auto sba_dir = oem_sba_dir(settings.resources_dir);
  auto reduce = [&](std::span<const FrameBox> boxes, std::vector<AnalysisImage> *cna_images) {
    std::vector<AnalysisImage> images;
    images.reserve(boxes.size());
    for (const FrameBox &box : boxes) {
      images.push_back(oem_sba_frame_image(box.view, colour.polynomial, colour.density, kSbaImageRows,
                                           kSbaImageColumns));
      if (cna_images != nullptr)
        cna_images->push_back(oem_sba_frame_image(box.view, colour.polynomial, colour.density, kSbaImageRows,
                                                  kSbaImageColumns, kCnaSampleWindow));
      release_ribbon_rows(box.view);  // one frame's pages held at a time
    }
    return images;
  };
  const SbaMap map = sba_map ? *sba_map : calls.sba_map_load(sba_dir, std::nullopt, std::nullopt, 1);
  // The library's session opens on a thread of its own (reading the library,
  // laying it out and its runtime's start-up need no frame) while the pool
  // makes the analysis images; then the library runs on this thread alone,
  // while the pool reads the frames' samples, which the balances are leaned
  // with whatever they are.
  std::future<SbaSession> opening = std::async(
      std::launch::async, [&] { return calls.sba_open(oem_dll_path(settings.resources_dir), sba_dir, map); });
  SceneBalance balance;
  balance.images = reduce(frames, settings.cna ? &balance.cna_images : nullptr);
  const std::vector<AnalysisImage> prescan_images = reduce(prescans, nullptr);
  SbaSession session = opening.get();
  std::future<std::vector<FrameSamples>> bare =
      std::async(std::launch::async, [&] { return roll_frame_samples(colour, GainOffset{}, frames); });
  balance.result = calls.sba_analyze_roll(session, balance.images, prescan_images, options, scp);
  balance.bare_samples = bare.get();
  if (balance.result.balance.size() != frames.size())
    throw Failure("the scene balance gave " + std::to_string(balance.result.balance.size()) + " balances for " +
                  std::to_string(frames.size()) + " frames");
  if (balance.result.scp_tables && balance.result.scp_tables->size() != 3 * kScpTableLength)
    throw Failure("the scene balance gave SCP tables of " + std::to_string(balance.result.scp_tables->size()) +
                  " entries");
  return balance;
}

// The balances leaned to the film's neutral as the roll's near-neutral
// samples show it (read through the SCP tables, as the frames' rows are),
// with the layer gains that go with them, however short the roll; leaned to a
// line through the balances themselves when a frame gave no samples.
// `bare` are the frames' samples without balance or curves.
void lean_balances(const ColourSetup &colour, std::span<const FrameBox> frames,
                   const std::vector<FrameSamples> &bare, const std::vector<std::array<float, 3>> &balances,
                   RollAnalysis &analysis, std::ostream &log) {
  if (!balances.empty()) {
    const ChannelCurves *curves = analysis.scp_luts ? &*analysis.scp_luts : nullptr;
    const std::vector<FrameSamples> curved =
        curves != nullptr ? roll_frame_samples(colour, GainOffset{}, frames, curves) : std::vector<FrameSamples>{};
    const std::vector<FrameSamples> &samples = curves != nullptr ? curved : bare;
    const bool sampled = std::all_of(samples.begin(), samples.end(), [](const FrameSamples &f) {
      return !f[0].empty() && !f[1].empty() && !f[2].empty();
    });
    if (sampled) {
      const RollNeutral neutral = roll_neutral_on_base(colour, samples, bare);
      // The level the scene balance takes the roll's middle frame to: greys
      // there are neutral before the gains as after them.
      const LayerGains about = layer_gains_about(samples, balances);
      const float pivot = (about.pivot[0] + about.pivot[1] + about.pivot[2]) / 3.0f;
      analysis.balance = lean_to_film_neutral(balances, neutral, pivot, samples);
      analysis.layers = LayerGains{neutral.gain, {pivot, pivot, pivot}};
      print_line(log, "OEM roll neutral: layer gains [" + float_text(neutral.gain[0]) + ", " +
                          float_text(neutral.gain[1]) + ", " + float_text(neutral.gain[2]) + "] about " +
                          float_text(pivot));
      return;
    }
    print_line(log, "OEM roll neutral: from the balances (a frame gave no samples)");
  }
  analysis.balance = lean_to_roll_neutral(balances);
}

// Flesh shifts added to the balances; the balances stay as they are when the
// stage fails.
void run_flesh(const RollSettings &settings, const std::vector<AnalysisImage> &images, std::size_t size_bound,
               std::vector<std::array<float, 3>> &balance, const OemStageCalls &calls, std::ostream &log) {
  try {
    FleshStage flesh = calls.flesh_load(oem_dll_path(settings.resources_dir),
                                        oem_flesh_dpi_path(settings.resources_dir), size_bound);
    KORVEL_CHECK(flesh != nullptr);
    std::vector<std::array<std::int16_t, 3>> shifts;
    std::vector<std::string> shifted;
    for (std::size_t i = 0; i < images.size(); ++i) {
      shifts.push_back(calls.flesh_analyze(*flesh, images[i], pack_balance(balance[i])));
      const auto &s = shifts.back();
      if (s[0] != 0 || s[1] != 0 || s[2] != 0) shifted.push_back(std::to_string(i + 1));
    }
    print_line(log, "OEM flesh: " + std::to_string(shifted.size()) + " of " + std::to_string(images.size()) +
                        " frames shifted (" + join(shifted, ", ") + ")");
    for (std::size_t i = 0; i < images.size(); ++i)
      for (std::size_t k = 0; k < 3; ++k) balance[i][k] += static_cast<float>(shifts[i][k]);
  } catch (const Failure &failure) {
    print_line(log, std::string("WARNING: OEM flesh off (") + failure.what() + ")");
  }
}

// The CNA record and aggressiveness of every frame, or none when the stage
// fails.
std::optional<std::vector<FrameTone>> run_cna(const RollSettings &settings, const std::vector<AnalysisImage> &images,
                                              std::size_t size_bound,
                                              const std::vector<std::array<float, 3>> &balance,
                                              const OemStageCalls &calls, std::ostream &log) {
  try {
    CnaStage cna =
        calls.cna_load(oem_dll_path(settings.resources_dir), oem_cna_dpi_path(settings.resources_dir), size_bound);
    KORVEL_CHECK(cna != nullptr);
    std::vector<FrameTone> tones;
    for (std::size_t i = 0; i < images.size(); ++i) {
      // The record reads the table back with the histograms.
      calls.cna_analyze(*cna, images[i], pack_balance(balance[i]));
      FrameTone tone;
      tone.record = calls.cna_result(*cna);
      const bool low = calls.cna_read_flag(*cna);
      tone.aggressiveness = low ? 1 : aggressiveness_from_histogram(tone.record.histogram);
      tones.push_back(std::move(tone));
    }
    return tones;
  } catch (const Failure &failure) {
    print_line(log, std::string("WARNING: OEM CNA off (") + failure.what() + ")");
  }
  return std::nullopt;
}

// DRA and ContrastAdjust over the CNA curves, with the reports.
std::vector<ToneCurve> run_tone_curves(const RollSettings &settings, const std::vector<FrameTone> &tones,
                                       const OemStageCalls &calls, std::ostream &log) {
  DraStage dra;
  if (settings.dra) {
    try {
      dra = calls.dra_load(oem_dll_path(settings.resources_dir), oem_dra_dpi_path(settings.resources_dir));
    } catch (const Failure &failure) {
      print_line(log, std::string("WARNING: OEM DRA off (") + failure.what() + ")");
    }
  }
  ContrastStage contrast;
  if (settings.contrast) {
    try {
      contrast =
          calls.contrast_load(oem_dll_path(settings.resources_dir), oem_contrast_dpi_path(settings.resources_dir));
    } catch (const Failure &failure) {
      print_line(log, std::string("WARNING: OEM ContrastAdjust off (") + failure.what() + ")");
    }
  }

  CurvePass pass;
  for (;;) {
    try {
      pass = run_curve_pass(tones, dra.get(), contrast.get(), calls);
      break;
    } catch (const CurveStageFailure &failure) {
      // The whole pass runs again without the failed stage.
      if (failure.stage == CurveStageFailure::Stage::dra) {
        print_line(log, "WARNING: OEM DRA off (" + failure.message + ")");
        dra.reset();
      } else {
        print_line(log, "WARNING: OEM ContrastAdjust off (" + failure.message + ")");
        contrast.reset();
      }
    }
  }

  if (!pass.ranges.empty()) print_line(log, "OEM DRA ranges: " + join(pass.ranges, " "));

  // Frames of like content share their curves (see like_frame_curves.h).
  std::vector<std::span<const std::uint32_t>> histograms;
  for (const FrameTone &tone : tones) histograms.push_back(tone.record.histogram);
  pass.curves = like_frame_curves(pass.curves, histograms);
  std::vector<std::string> low;
  for (std::size_t i = 0; i < tones.size(); ++i)
    if (tones[i].aggressiveness == 1) low.push_back(std::to_string(i + 1));
  print_line(log, "OEM AutoTone: " + std::to_string(low.size()) + " of " + std::to_string(tones.size()) +
                      " frames low aggressiveness (" + join(low, ", ") + "); ContrastAdjust held " +
                      std::to_string(pass.held));

  auto mean_at = [&](std::size_t entry) {
    double sum = 0.0;
    for (const ToneCurve &curve : pass.curves) sum += curve[entry];
    return static_cast<float>(sum / static_cast<double>(pass.curves.size()));
  };
  print_line(log, "OEM CNA mean tone scale: 1000 -> " + float_text(mean_at(1000)) + ", 1550 -> " +
                      float_text(mean_at(1550)) + ", 2200 -> " + float_text(mean_at(2200)));
  return std::move(pass.curves);
}

}  // namespace

std::uint8_t aggressiveness_from_histogram(std::span<const std::uint32_t> histogram) {
  double n = 0.0, sum = 0.0, sum_squares = 0.0;
  for (std::size_t i = 0; i < histogram.size() && i < kCurveLength; ++i) {
    const double h = histogram[i];
    const double x = static_cast<double>(i);
    n += h;
    sum += x * h;
    sum_squares += x * x * h;
  }
  if (n < 2.0) return 1;
  const double deviation = std::sqrt(std::max(0.0, (sum_squares - sum * sum / n) / (n - 1.0)));
  return deviation > 1.0 ? 2 : 1;
}

PackedBalance pack_balance(const std::array<float, 3> &balance) {
  PackedBalance packed{};
  for (std::size_t k = 0; k < 3; ++k) {
    // std::round rounds halves away from zero.
    float v = std::round(balance[k]);
    if (std::isnan(v)) v = 0.0f;
    packed[k] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
  return packed;
}

namespace {

const OemStageCalls &real_stage_calls() {
  static const OemStageCalls calls{
      .sba_load = oem_sba_load,
      .sba_map_load = oem_sba_map_load,
      .sba_open = oem_sba_run,
      .sba_analyze_roll = oem_sba_analyze_roll,
      .flesh_load = oem_flesh_load,
      .flesh_analyze = oem_flesh_analyze,
      .cna_load = oem_cna_load,
      .cna_analyze = oem_cna_analyze,
      .cna_result = oem_cna_result,
      .cna_read_flag = oem_cna_read_flag,
      .dra_load = oem_dra_load,
      .dra_generate_lut = oem_dra_generate_lut,
      .dra_read_range = oem_dra_read_range,
      .contrast_load = oem_contrast_load,
      .contrast_constrain_slope = oem_contrast_constrain_slope,
      .contrast_read_flags = oem_contrast_read_flags,
  };
  return calls;
}

std::atomic<const OemStageCalls *> stage_calls_in_place{nullptr};

}  // namespace

const OemStageCalls &oem_stage_calls() {
  const OemStageCalls *calls = stage_calls_in_place.load();
  return calls != nullptr ? *calls : real_stage_calls();
}

const OemStageCalls *replace_oem_stage_calls(const OemStageCalls *calls) {
  return stage_calls_in_place.exchange(calls);
}

std::optional<RollAnalysis> roll_run_oem_stages(const RollSettings &settings, const ColourSetup &colour,
                                                RibbonView ribbon, std::span<const FrameBox> frames,
                                                std::span<const FrameBox> prescans,
                                                const std::optional<SbaMap> &sba_map,
                                                const SbaRollOptions &options) {
  return roll_run_oem_stages(settings, colour, ribbon, frames, prescans, sba_map, options, oem_stage_calls(),
                             std::cerr);
}

std::optional<RollAnalysis> roll_run_oem_stages(const RollSettings &settings, const ColourSetup &colour,
                                                RibbonView, std::span<const FrameBox> frames,
                                                std::span<const FrameBox> prescans,
                                                const std::optional<SbaMap> &sba_map, const SbaRollOptions &options,
                                                const OemStageCalls &calls, std::ostream &log) {
  if (frames.empty() || !quorix3_available(settings)) return std::nullopt;

  // 1. SCP parameters.
  std::optional<SbaOptions> scp;
  if (settings.scp) {
    try {
      scp = calls.sba_load(oem_scplut_dpi_path(oem_sba_dir(settings.resources_dir)));
    } catch (const Failure &failure) {
      print_line(log, std::string("OEM SCP stage off: ") + failure.what());
    }
  }

  // 2 to 4. Analysis images, key map and the scene balance of the roll.
  SceneBalance scene;
  try {
    scene = run_scene_balance(settings, colour, frames, prescans, sba_map, options, scp, calls);
  } catch (const Failure &failure) {
    print_line(log, std::string("OEM SBA failed, using the roll balance: ") + failure.what());
    return std::nullopt;
  }

  RollAnalysis analysis;
  analysis.scp_luts = std::move(scene.result.scp_tables);
  lean_balances(colour, frames, scene.bare_samples, scene.result.balance, analysis, log);

  // 5. The stage contexts are sized once for the largest analysis image.
  std::size_t size_bound = 0;
  for (const AnalysisImage &image : scene.images)
    size_bound = std::max(size_bound, image.rows * image.columns * image.channels / 3);

  // 6. Flesh.
  if (settings.flesh)
    run_flesh(settings, through_scp_tables(std::move(scene.images), analysis.scp_luts), size_bound, analysis.balance,
              calls, log);

  // 7 to 11. CNA, then DRA and ContrastAdjust over its curves. The CNA reads
  // its own images of the frames (`kCnaSampleWindow`), through the SCP
  // tables as the flesh stage's are.
  if (settings.cna) {
    const std::vector<AnalysisImage> cna_images = through_scp_tables(std::move(scene.cna_images), analysis.scp_luts);
    if (auto tones = run_cna(settings, cna_images, size_bound, analysis.balance, calls, log)) {
      analysis.frame_curves = run_tone_curves(settings, *tones, calls, log);
      analysis.frame_tone = std::move(*tones);
    }
  }

  // 13. SCP report.
  if (analysis.scp_luts) {
    std::vector<std::string> gains;
    for (std::size_t k = 0; k < 3; ++k)
      gains.push_back(float_text(static_cast<float>((*analysis.scp_luts)[k * kScpTableLength + 2048]) / 2048.0f));
    print_line(log, "OEM SCP gains at RPD 2048: [" + join(gains, ", ") + "]");
  }
  return analysis;
}

}  // namespace korvel
