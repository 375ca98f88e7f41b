// Which flat, near-neutral spots the neutral pick refuses as clipped, and
// which of its renders trips the clip rule there: the frame as shown, a
// probe of one slider, or a corrective step.
//
//   korvel-pick-check [--folder DIR] [--scenes NAME,...] [--film STOCK] [--size WxH]
//                     [--engine ID] [--step PIXELS] [--resources DIR] [--list]
//
// Writes a roll of the named scenes (default: the storm, the water drop, the
// pale wood, high key, snow in shade, the garage and the portrait, each at
// normal exposure on stock_a, 900 × 600 camera raws) under DIR, opens it and
// cuts it at the true boxes with the engine (quorix3), then takes every
// spot on a grid of PIXELS (10) over each frame's 600-pixel render without
// sharpening, the picture the pick measures. A spot is flat and near-neutral
// when its window's channel means lie within kNeutralSpread levels of each
// other and every channel's spread over the window is at most kFlatSpread.
// Each such spot from level 120 up is picked through pf_pick_neutral, and
// again through the pick's own search over the same renders, which names
// the render that was clipped. Prints per band of the window's level on
// screen: spots, refused, and refused by the plain render, by the plain
// render with only one pixel past the clip, by a probe (the plain render
// passing), by a corrective step, the picks whose reply leaves a channel
// 0.004 or more from the mean ("unsettled") and the largest such residual;
// then every spot still refused by the plain
// render or a step, and with --list every refused spot, with the tripping
// render's slider values and pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_calls.h"
#include "comma_list.h"
#include "command_options.h"
#include "failure.h"
#include "korvel_invert.h"
#include "neutral_pick.h"
#include "patch_measure.h"
#include "preview_images.h"
#include "scan_size.h"
#include "scene_set.h"

namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
namespace ms = korvel::measure;
namespace bench = korvel::bench;
using namespace korvel;
using Values = std::array<double, 3>;

constexpr const char *kClipped = "That spot is clipped: pick a mid or light grey, not a highlight or a shadow.";
constexpr double kNeutralSpread = 12.0;
constexpr double kFlatSpread = 10.0;
constexpr int kLowestLevel = 120;
// Bands of the window's level: [first, next first).
constexpr std::array<int, 9> kBandStarts{120, 170, 190, 200, 210, 220, 230, 240, 256};

// The frame as the pick renders it with trial slider values.
Image8 pick_render(std::uint64_t frame, const Values &values) {
  const Json edit{{"sharpen", "off"},
                  {"red", std::round(values[0])},
                  {"green", std::round(values[1])},
                  {"blue", std::round(values[2])}};
  return decode_jpeg_rgb(bench::preview_bytes(frame, edit.dump(), kPickPreviewSize));
}

struct WindowStats {
  Values mean{}, spread{};  // per channel, in levels
  int brightest = 0, darkest = 255;
  double level() const { return (mean[0] + mean[1] + mean[2]) / 3.0; }
  bool flat_neutral() const {
    const auto [lowest, highest] = std::minmax_element(mean.begin(), mean.end());
    return *highest - *lowest <= kNeutralSpread && *std::max_element(spread.begin(), spread.end()) <= kFlatSpread;
  }
};

// Per channel mean and standard deviation over the pick's window.
WindowStats window_stats(const Image8 &picture, double x, double y) {
  const SpotWindow w = spot_window(picture, x, y);
  WindowStats stats;
  Values sum{}, squares{};
  double n = 0;
  for (std::size_t row = w.y0; row <= w.y1; ++row)
    for (std::size_t column = w.x0; column <= w.x1; ++column, n += 1)
      for (std::size_t c = 0; c < 3; ++c) {
        const int v = picture.at(row, column, c);
        sum[c] += v;
        squares[c] += v * v;
        stats.brightest = std::max(stats.brightest, v);
        stats.darkest = std::min(stats.darkest, v);
      }
  for (std::size_t c = 0; c < 3; ++c) {
    stats.mean[c] = sum[c] / n;
    stats.spread[c] = std::sqrt(std::max(squares[c] / n - stats.mean[c] * stats.mean[c], 0.0));
  }
  return stats;
}

// The window's pixels past the clip, counted per channel, and their values.
std::string clipped_pixels(const Image8 &picture, double x, double y) {
  const SpotWindow w = spot_window(picture, x, y);
  std::array<int, 3> counts{};
  std::string values;
  int pixels = 0;
  for (std::size_t row = w.y0; row <= w.y1; ++row)
    for (std::size_t column = w.x0; column <= w.x1; ++column) {
      bool clipped = false;
      for (std::size_t c = 0; c < 3; ++c) {
        const std::uint8_t v = picture.at(row, column, c);
        if (v >= kSpotClipHigh || v < kSpotClipLow) {
          ++counts[c];
          clipped = true;
        }
      }
      if (!clipped) continue;
      if (++pixels <= 3)
        values += " (" + std::to_string(picture.at(row, column, 0)) + "/" + std::to_string(picture.at(row, column, 1)) +
                  "/" + std::to_string(picture.at(row, column, 2)) + ")";
    }
  return std::to_string(pixels) + " px (r " + std::to_string(counts[0]) + ", g " + std::to_string(counts[1]) +
         ", b " + std::to_string(counts[2]) + ")" + values + (pixels > 3 ? " ..." : "");
}

// Which of the pick's renders the values are, from a start of 0, 0, 0.
std::string render_kind(const Values &values) {
  static const char *channel[3] = {"red", "green", "blue"};
  int moved = -1, count = 0;
  for (int c = 0; c < 3; ++c)
    if (values[c] != 0) moved = c, ++count;
  if (count == 0) return "plain";
  if (count == 1 && std::abs(values[moved]) == 100)
    return std::string("probe ") + channel[moved] + (values[moved] > 0 ? " +100" : " -100");
  return "step";
}

struct Spot {
  std::size_t frame;
  double x, y;
  WindowStats stats;
  bool refused = false;        // through pf_pick_neutral
  std::string kind, pixels;    // the clipped render, when refused
  Values values{};
  double residual = 0;         // the largest of the reply's, when picked
  bool agrees = true;          // the search's own outcome is pf_pick_neutral's
  std::string other_failure;
};

Spot pick_spot(std::size_t frame, double x, double y, const WindowStats &stats,
               std::map<Values, Image8> &plain_and_probes) {
  Spot spot;
  spot.frame = frame;
  spot.x = x;
  spot.y = y;
  spot.stats = stats;
  const Json reply = bench::call(pf_pick_neutral(frame, "{}", x, y));
  spot.refused = reply.value("error", "") == kClipped;
  if (!spot.refused && reply.value("ok", false) != true) spot.other_failure = reply.value("error", "");
  if (reply.value("ok", false) == true)
    for (const Json &r : reply["residual"]) spot.residual = std::max(spot.residual, std::abs(r.get<double>()));

  Values last{};
  Image8 last_picture;
  auto render = [&](const Values &values) {
    last = values;
    if (render_kind(values) == "step") return last_picture = pick_render(frame, values);
    auto it = plain_and_probes.find(values);
    if (it == plain_and_probes.end()) it = plain_and_probes.emplace(values, pick_render(frame, values)).first;
    return last_picture = it->second;
  };
  bool refused = false;
  try {
    pick_neutral_with({0, 0, 0}, x, y, render);
  } catch (const Failure &failure) {
    refused = std::string(failure.what()) == kClipped;
  }
  spot.agrees = refused == spot.refused;
  if (refused) {
    spot.kind = render_kind(last);
    spot.values = last;
    spot.pixels = clipped_pixels(last_picture, x, y);
  }
  return spot;
}

struct Band {
  int spots = 0, refused = 0, plain = 0, plain_one_pixel = 0, probe = 0, step = 0;
  int disagree = 0, other = 0, unsettled = 0;
  double worst_residual = 0;
};

void print_spot(const Spot &s, const std::vector<std::string> &scenes) {
  std::printf("  %-18s (%.3f, %.3f)  window %.0f/%.0f/%.0f brightest %d darkest %d: %s at %+.0f/%+.0f/%+.0f, %s\n",
              scenes[s.frame].c_str(), s.x, s.y, s.stats.mean[0], s.stats.mean[1], s.stats.mean[2], s.stats.brightest,
              s.stats.darkest, s.kind.c_str(), s.values[0], s.values[1], s.values[2], s.pixels.c_str());
}

int usage() {
  std::fprintf(stderr,
               "usage: korvel-pick-check [--folder DIR] [--scenes NAME,...] [--film STOCK] [--size WxH]\n"
               "                         [--engine ID] [--step PIXELS] [--resources DIR] [--list]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  try {
    fs::path folder = fs::temp_directory_path() / "korvel-pick-check", resources = KORVEL_BUILD_RESOURCES;
    std::vector<std::string> scenes{"photo_storm", "photo_water_drop", "photo_pale_wood", "high_key",
                                    "snow_in_shade", "photo_garage",   "photo_portrait"};
    std::string film = "stock_a", engine = "quorix3";
    unsigned width = 900, height = 600;
    std::size_t step = 10;
    bool list = false;
    for (syn::CommandOptions options(argc, argv); options.next();) {
      const std::string &arg = options.argument();
      if (arg == "--folder") folder = options.value();
      else if (arg == "--scenes") scenes = syn::comma_list(options.value());
      else if (arg == "--film") film = options.value();
      else if (arg == "--engine") engine = options.value();
      else if (arg == "--resources") resources = options.value();
      else if (arg == "--step") step = std::max<std::size_t>(std::stoul(options.value()), 1);
      else if (arg == "--list") list = true;
      else if (arg == "--size") {
        const syn::ScanSize size = syn::scan_size(options.value());
        width = size.width;
        height = size.height;
      } else return usage();
    }
    syn::SetRoll roll{"pick", syn::stock_named(film), syn::RawKind::camera, {}};
    for (const std::string &name : scenes) roll.frames.push_back({syn::scene_named(name), 0, 0.0});
    const fs::path raws = folder / "roll";
    fs::remove_all(folder);
    syn::write_set_roll(raws, roll, width, height);

    const fs::path work = folder / "work";
    bench::checked("pf_open",
                   bench::call(pf_open(resources.c_str(), work.c_str(), raws.c_str(), bench::ignore_progress)));
    std::ifstream truth_file(raws / "truth.json");
    const Json truth = Json::parse(truth_file);
    Json boxes = Json::array();
    for (const Json &frame : truth["frames"]) boxes.push_back(ms::true_box(frame));
    bench::checked("pf_frame",
                   bench::call(pf_frame(boxes.dump().c_str(), engine.c_str(), bench::ignore_progress)));

    std::vector<Spot> spots;
    for (std::size_t frame = 0; frame < scenes.size(); ++frame) {
      std::map<Values, Image8> plain_and_probes;
      const Image8 plain = plain_and_probes.emplace(Values{}, pick_render(frame, {})).first->second;
      for (std::size_t row = 0; row < plain.rows; row += step)
        for (std::size_t column = 0; column < plain.columns; column += step) {
          const double x = static_cast<double>(column) / static_cast<double>(plain.columns - 1);
          const double y = static_cast<double>(row) / static_cast<double>(plain.rows - 1);
          const WindowStats stats = window_stats(plain, x, y);
          if (!stats.flat_neutral() || stats.level() < kLowestLevel) continue;
          spots.push_back(pick_spot(frame, x, y, stats, plain_and_probes));
        }
    }
    pf_close();

    std::map<int, Band> bands;
    for (const Spot &s : spots) {
      const int level = static_cast<int>(std::lround(s.stats.level()));
      const int start = *std::prev(std::upper_bound(kBandStarts.begin(), kBandStarts.end(), level));
      Band &b = bands[start];
      ++b.spots;
      b.disagree += !s.agrees;
      b.other += !s.other_failure.empty();
      b.unsettled += s.residual >= 0.004;
      b.worst_residual = std::max(b.worst_residual, s.residual);
      if (!s.refused) continue;
      ++b.refused;
      if (s.kind == "plain") {
        ++b.plain;
        b.plain_one_pixel += s.pixels.rfind("1 px", 0) == 0;
      } else if (s.kind == "step") {
        ++b.step;
      } else {
        ++b.probe;
      }
    }
    std::printf("engine %s, %s, %u x %u raws, grid of %zu px; flat near-neutral: channel means within %.0f, "
                "spread at most %.0f\n",
                engine.c_str(), film.c_str(), width, height, step, kNeutralSpread, kFlatSpread);
    std::printf("%-9s %6s %8s %6s %9s %6s %6s %9s %6s %9s %8s\n", "level", "spots", "refused", "plain", "plain 1px",
                "probe", "step", "disagree", "other", "unsettled", "residual");
    for (const auto &[start, b] : bands) {
      const int end = *std::upper_bound(kBandStarts.begin(), kBandStarts.end(), start) - 1;
      std::printf("%3d-%-5d %6d %8d %6d %9d %6d %6d %9d %6d %9d %8.4f\n", start, end, b.spots, b.refused, b.plain,
                  b.plain_one_pixel, b.probe, b.step, b.disagree, b.other, b.unsettled, b.worst_residual);
    }
    std::printf("refused by the plain render or a step:\n");
    for (const Spot &s : spots)
      if (s.refused && (s.kind == "plain" || s.kind == "step")) print_spot(s, scenes);
    if (list) {
      std::printf("refused by a probe:\n");
      for (const Spot &s : spots)
        if (s.refused && s.kind.rfind("probe", 0) == 0) print_spot(s, scenes);
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-pick-check: %s\n", e.what());
    return 1;
  }
  return 0;
}
