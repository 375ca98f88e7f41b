// Asks whether a roll's own densities tell how much of the other dyes its
// camera's channels see: renders every set roll (clean and with its stock's
// crosstalk) as the camera records it, noise and all, takes each pixel's
// densities against the film base as the ribbon does (the red raised by the
// camera gain), fits the film's neutral axis the ribbon's way and prints per
// roll the statistics a roll could show of its crosstalk:
//
//   axis red, blue   the neutral axis's red and blue slopes over the mean
//                    (a grey's channel contrasts: crosstalk adds the other
//                    layers' contrasts to each channel, unequally)
//   chroma rms       the root mean square of a sample's departure from the
//                    axis over its mean density (crosstalk mixes the layers,
//                    so it pulls every colour towards the axis)
//   chroma p99       the 99th percentile of that departure
//   edge R, G, B     the 1st percentile of each channel's departure over the
//                    mean density: how far the roll's colours reach towards
//                    a layer at its floor, the cone whose edges a crosstalk's
//                    columns would turn
//   corr G B         the correlation of the green and blue departures (the
//                    blue channel sees most of the magenta dye, so crosstalk
//                    ties the two channels' colours together)
//   xtalk            the raws' mean share off the diagonal (the truth: the
//                    camera's, or a quarter of it on linear raws, a scanner's
//                    narrow bands)
//
//   korvel-crosstalk-study [--rolls NAME,...] [--size WxH]
//
// Every chosen roll is studied clean and as its "_x" form. Nothing in the
// road reads these figures: they judge whether an estimate could.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "comma_list.h"
#include "film_strip.h"
#include "ribbon.h"
#include "scan_size.h"
#include "scene_set.h"

namespace {

namespace syn = korvel::synthetic;

constexpr std::uint32_t kStep = 3;        // every third pixel of every third row
constexpr float kLeastDensity = 0.15f;    // as the ribbon's ratio crowd
constexpr float kRedGain = 1.3f;          // the ribbon's camera red gain

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  const std::size_t k = static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

struct Study {
  std::array<float, 3> slope{};
  double rms = 0, p99 = 0;
  std::array<double, 3> edge{};
  double green_blue = 0;
};

Study study(const syn::SetRoll &roll, std::uint32_t width, std::uint32_t height) {
  std::array<std::vector<float>, 3> densities;
  std::vector<float> row(static_cast<std::size_t>(width) * 3);
  const float gain0 = roll.kind == syn::RawKind::camera ? kRedGain : 1.0f;
  for (const syn::SetFrame &frame : roll.frames) {
    const syn::FilmStrip strip = syn::set_strip(roll.film, frame, width, height, roll.kind);
    for (std::uint32_t y = static_cast<std::uint32_t>(strip.frame_top) + 2; y + 2 < strip.frame_bottom; y += kStep) {
      syn::render_row(strip, y, row.data());
      for (std::uint32_t x = static_cast<std::uint32_t>(strip.frame_left) + 2; x + 2 < strip.frame_right; x += kStep)
        for (std::size_t c = 0; c < 3; ++c) {
          const float light = std::max(row[3 * x + c], 1.0f / 65535.0f);
          densities[c].push_back((c == 0 ? gain0 : 1.0f) * std::log10(strip.base[c] / light));
        }
    }
  }
  korvel::CameraStatistics stats;
  korvel::fit_neutral_axis(densities, stats);
  Study s;
  s.slope = stats.axis_slope;
  std::vector<double> size;
  std::array<std::vector<double>, 3> lean;
  double squares = 0;
  for (std::size_t i = 0; i < densities[0].size(); ++i) {
    const float l = (densities[0][i] + densities[1][i] + densities[2][i]) / 3.0f;
    if (l < kLeastDensity) continue;
    double q2 = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const double q = (densities[c][i] - stats.axis_slope[c] * l) / l;
      lean[c].push_back(q);
      q2 += q * q;
    }
    squares += q2;
    size.push_back(std::sqrt(q2));
  }
  s.rms = size.empty() ? 0.0 : std::sqrt(squares / static_cast<double>(size.size()));
  s.p99 = percentile(size, 0.99);
  for (std::size_t c = 0; c < 3; ++c) s.edge[c] = percentile(lean[c], 0.01);
  double sg = 0, sb = 0, sgg = 0, sbb = 0, sgb = 0;
  const double n = static_cast<double>(lean[1].size());
  for (std::size_t i = 0; i < lean[1].size(); ++i) {
    const double g = lean[1][i], b = lean[2][i];
    sg += g, sb += b, sgg += g * g, sbb += b * b, sgb += g * b;
  }
  if (n > 1) {
    const double cov = sgb / n - sg * sb / (n * n), vg = sgg / n - sg * sg / (n * n), vb = sbb / n - sb * sb / (n * n);
    s.green_blue = vg > 0 && vb > 0 ? cov / std::sqrt(vg * vb) : 0.0;
  }
  return s;
}

double mean_off_diagonal(const syn::SetRoll &roll) {
  if (!roll.film.crosstalk) return 0.0;
  double sum = 0;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      if (r != k) sum += (*roll.film.crosstalk)[r][k];
  return sum / 6.0 * (roll.kind == syn::RawKind::camera ? 1.0 : syn::kScannerCrosstalkShare);
}

}  // namespace

int main(int argc, char **argv) {
  try {
    std::vector<std::string> names;
    std::uint32_t width = 600, height = 400;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--rolls" && i + 1 < argc) names = syn::comma_list(argv[++i]);
      else if (arg == "--size" && i + 1 < argc) {
        const syn::ScanSize size = syn::scan_size(argv[++i]);
        width = size.width;
        height = size.height;
      } else
        throw std::invalid_argument("usage: korvel-crosstalk-study [--rolls NAME,...] [--size WxH]");
    }
    std::vector<syn::SetRoll> rolls;
    if (names.empty())
      rolls = syn::set_rolls();
    else
      for (const std::string &n : names) rolls.push_back(syn::set_roll_named(n));
    std::printf("%-20s %-8s %-6s %-8s %7s %7s %7s %7s %7s %7s %7s %8s %7s\n", "roll", "group", "kind", "stock",
                "axis R", "axis B", "rms", "p99", "edge R", "edge G", "edge B", "corr G B", "xtalk");
    for (const syn::SetRoll &clean : rolls)
      for (const syn::SetRoll &roll : {clean, syn::with_crosstalk(clean)}) {
        const Study s = study(roll, width, height);
        std::printf("%-20s %-8s %-6s %-8s %7.3f %7.3f %7.4f %7.4f %7.3f %7.3f %7.3f %8.3f %7.3f\n", roll.name.c_str(),
                    roll.held_out() ? "held" : "tuning", roll.kind == syn::RawKind::camera ? "camera" : "linear",
                    roll.film.name.c_str(), s.slope[0], s.slope[2], s.rms, s.p99, s.edge[0], s.edge[1], s.edge[2],
                    s.green_blue, mean_off_diagonal(roll));
        std::fflush(stdout);
      }
    return 0;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-crosstalk-study: %s\n", e.what());
    return 1;
  }
}
