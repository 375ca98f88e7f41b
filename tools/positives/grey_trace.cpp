// Follows the grey patches of a set roll's normally exposed frames through
// the road's steps, each beside what the generator's truth gives at that
// step: the raw, the camera statistics, the ribbon counts, the working values,
// the balance and the rendered output. A grey that the steps keep neutral on
// its noiseless truth but that comes out with a cast is cast by what the
// render makes of its pixels' noise; one that leaves neutral at a step is
// cast there.
//
//   korvel-grey-trace ROLL [--road fallback|quorix24|quorix3] [--noise FRACTION]
//                          [--size WxH] [--found-boxes] [--stops N] [--patch NAME] [--folder DIR]
//                          [--resources DIR]
//
// The fallback road renders through the engine's output cube after the
// fallback balance (scene balance off); the Quorix 2.4 road through its
// conversion after its roll-neutral balance; the Quorix 3 road through the
// SCP tables, its frame's balance with the roll's layer gains and the output
// cube (its tone curve left out, which moves every channel alike). --noise replaces the film's
// sensor noise (a fraction of full scale; 0 for none); --size writes the
// scans at another size than 600 × 400; --found-boxes cuts the frames where
// the opening step proposes, as a user gets them, in place of their true
// boxes; --stops N follows the frames exposed N stops from normal instead
// (a cast that only the frames over or under show); --patch NAME follows the
// patches whose name begins so (skin, red) instead of the greys, to tell a
// colour the steps turn from one their pixels' noise moves. Prints per frame and
// patch, then for each two normal frames of one scene the largest difference
// of a patch's channel between them, as rendered and as a plain correct
// inversion of their raws gives it (their own noise's share of the frame
// spread), then per patch the mean red less blue of every output over the
// frames.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "colour.h"
#include "cut_roll.h"
#include "density.h"
#include "engines.h"
#include "frame_placement.h"
#include "open_state.h"
#include "patch_measure.h"
#include "quorix24.h"
#include "quorix24_engine.h"
#include "raw_decode.h"
#include "ribbon.h"
#include "scan_size.h"
#include "scene_set.h"
#include "command_options.h"

namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
namespace ms = korvel::measure;
using namespace korvel;
using Json = nlohmann::json;
using Triple = std::array<double, 3>;

// The raw's pixels within this many of a patch's centre are its mean.
constexpr int kRawReach = 10;

// The pixels of `rows` × `columns` within a patch's place.
struct Place {
  std::size_t y0, y1, x0, x1;
  Place(const ms::KnownPatch &p, std::size_t rows, std::size_t columns)
      : y0(static_cast<std::size_t>(p.y0 * rows)),
        y1(static_cast<std::size_t>(p.y1 * rows)),
        x0(static_cast<std::size_t>(p.x0 * columns)),
        x1(static_cast<std::size_t>(p.x1 * columns)) {}
  template <typename Value>
  Triple mean(Value value) const {
    Triple sum{};
    double n = 0;
    for (std::size_t y = y0; y < y1; ++y)
      for (std::size_t x = x0; x < x1; ++x, n += 1) {
        const Triple v = value(y, x);
        for (std::size_t c = 0; c < 3; ++c) sum[c] += v[c];
      }
    for (double &v : sum) v /= std::max(n, 1.0);
    return sum;
  }
};

Triple of(const std::array<float, 3> &v) { return {v[0], v[1], v[2]}; }

void print(const char *what, const Triple &v, bool lean = true) {
  std::printf("    %-28s %10.4f %10.4f %10.4f", what, v[0], v[1], v[2]);
  const double m = (v[0] + v[1] + v[2]) / 3.0;
  if (lean) std::printf("   lean %+8.4f %+8.4f %+8.4f", v[0] - m, v[1] - m, v[2] - m);
  std::printf("\n");
}

// Every pixel's working value (its channels' mean on every channel when
// `neutral`).
FrameRows neutral_rows(FrameRows rows) {
  for (WorkingRow &row : rows)
    for (std::size_t x = 0; x + 2 < row.size(); x += 3) row[x] = row[x + 1] = row[x + 2] = (row[x] + row[x + 1] + row[x + 2]) / 3;
  return rows;
}

Triple scaled(Triple v, double by) {
  for (double &x : v) x *= by;
  return v;
}

// The frame's raw straightened as the cut does and inverted pixel by pixel
// through the generator's own film, sRGB-encoded as the exports are: what a
// plain correct inversion makes of these very pixels, their noise and all.
Image16 inverted_raw(const Image16 &raw, const SkewedBox &crop, const syn::FilmStrip &strip) {
  Image16 image = straighten_frame(raw, crop);
  for (std::size_t y = 0; y < image.rows; ++y)
    for (std::size_t x = 0; x < image.columns; ++x) {
      syn::Rgb light{};
      for (std::size_t c = 0; c < 3; ++c) light[c] = static_cast<float>(image.at(y, x, c) / 65535.0);
      const syn::Rgb scene = syn::positive_from_light(strip, light);
      for (std::size_t c = 0; c < 3; ++c)
        image.at(y, x, c) = static_cast<std::uint16_t>(std::lround(ms::srgb_encode(scene[c]) * 65535.0));
    }
  return image;
}

// A patch's mean in `image` (the check's patch window), as a fraction of
// full scale.
Triple patch_mean(const Image16 &image, const ms::KnownPatch &p) {
  return scaled(Place(p, image.rows, image.columns).mean([&](std::size_t y, std::size_t x) {
    return Triple{double(image.at(y, x, 0)), double(image.at(y, x, 1)), double(image.at(y, x, 2))};
  }), 1.0 / 65535.0);
}

// Every patch's mean in `image`.
std::map<std::string, Triple> patch_means(const Image16 &image, const std::vector<ms::KnownPatch> &patches) {
  std::map<std::string, Triple> means;
  for (const ms::KnownPatch &p : patches) means[p.name] = patch_mean(image, p);
  return means;
}

// The largest difference of one channel of one patch between two frames.
double spread_of(const std::map<std::string, Triple> &a, const std::map<std::string, Triple> &b) {
  double most = 0;
  for (const auto &[name, v] : a)
    for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(v[c] - b.at(name)[c]));
  return most;
}

struct Options {
  std::string roll, road = "fallback";
  std::optional<float> noise;
  unsigned width = 600, height = 400;
  bool found_boxes = false;
  int stops = 0;  // the exposure of the frames followed
  std::string patch = "grey";  // the patches followed: those whose name begins so
  fs::path folder = fs::temp_directory_path() / "korvel-grey-trace", resources = KORVEL_BUILD_RESOURCES;
};

int trace(const Options &o) {
  syn::SetRoll roll = syn::set_roll_named(o.roll);
  if (o.noise) roll.film.noise = *o.noise;
  const bool older = o.road == "quorix24", quorix3 = o.road == "quorix3";
  const fs::path raws = o.folder / "raws", work = o.folder / "work";
  fs::remove_all(o.folder);
  syn::write_set_roll(raws, roll, o.width, o.height);
  const Json truth = Json::parse(std::ifstream(raws / "truth.json"));
  if (older || quorix3)
    ::unsetenv("KORVEL_OEM_SBA");
  else
    ::setenv("KORVEL_OEM_SBA", "0", 1);
  const Json opened = open_roll(o.resources.c_str(), work.c_str(), raws.c_str(), nullptr);
  Json boxes = Json::array();
  if (o.found_boxes)
    for (const Json &scan : opened["scans"]) boxes.push_back(scan["box"]);
  else
    for (const Json &f : truth["frames"]) boxes.push_back(ms::true_box(f));
  place_frames(boxes.dump().c_str(), older ? "quorix24" : "quorix3", nullptr);
  const RollSnapshot snapshot = snapshot_open_roll();
  const CutRoll &cut = *snapshot.frames.cut_roll;
  if (!cut.colour) throw std::runtime_error("the roll has no colour setup");
  const ColourSetup &colour = *cut.colour;
  if (older && !cut.analysis) throw std::runtime_error("the Quorix 2.4 road fell back (no scene balance)");
  if (quorix3 && !cut.analysis) throw std::runtime_error("the Quorix 3 road fell back (no scene balance)");
  // The Quorix 3 rows read the SCP tables as they stand, not smoothed.
  std::optional<std::vector<float>> scp_curves;
  if (quorix3 && cut.channel_curves) scp_curves.emplace(cut.channel_curves->begin(), cut.channel_curves->end());

  std::vector<SkewedBox> crops;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Crop c = box_to_crop(boxes[i].get<std::vector<double>>(), snapshot.scans[i].h, snapshot.scans[i].w);
    crops.push_back({c.top, c.bottom, c.left, c.right, c.angle});
  }
  const RibbonJob job = plan_ribbon(snapshot.scans, crops);
  const CameraStatistics &stats = job.conversions.front().stats;
  std::printf("camera statistics: reference %.4f %.4f %.4f  Mref %.4f  spread %.4f  axis slope %.4f %.4f %.4f\n",
              stats.reference[0], stats.reference[1], stats.reference[2], stats.mean_reference, stats.spread,
              stats.axis_slope[0], stats.axis_slope[1], stats.axis_slope[2]);
  if (cut.roll_neutral)
    std::printf("roll neutral: gain %.4f %.4f %.4f  centre %.1f %.1f %.1f\n", cut.roll_neutral->gain[0],
                cut.roll_neutral->gain[1], cut.roll_neutral->gain[2], cut.roll_neutral->centre[0],
                cut.roll_neutral->centre[1], cut.roll_neutral->centre[2]);
  if (quorix3 && cut.layer_gains)
    std::printf("layer gains: %.4f %.4f %.4f  about %.1f %.1f %.1f\n", cut.layer_gains->gain[0],
                cut.layer_gains->gain[1], cut.layer_gains->gain[2], cut.layer_gains->pivot[0],
                cut.layer_gains->pivot[1], cut.layer_gains->pivot[2]);

  // patch → output → red less blue of each frame
  std::map<std::string, std::map<std::string, std::vector<double>>> leads;
  // scene → per normal frame: its number, and every patch's mean as the
  // road renders it and as a correct inversion of its raw gives it
  struct FramePatches {
    std::size_t frame;
    std::map<std::string, Triple> rendered, inverted;
  };
  std::map<std::string, std::vector<FramePatches>> scenes;
  for (std::size_t i = 0; i < roll.frames.size(); ++i) {
    const Json &frame = truth["frames"][i];
    if (frame["exposure_stops"].get<int>() != o.stops) continue;
    const syn::FilmStrip strip = syn::set_strip(roll.film, roll.frames[i], o.width, o.height, roll.kind);
    const Scan &scan = snapshot.scans[i];
    std::optional<GainOffset> balance;
    if (older)
      balance = quorix24_gain_offset(cut, i);
    else if (quorix3)
      balance = cut.layer_gains ? with_layer_gains(cut.analysis->balance[i], *cut.layer_gains)
                                : GainOffset{{1.0f, 1.0f, 1.0f}, cut.analysis->balance[i]};
    else if (cut.fallback_balances)
      balance = (*cut.fallback_balances)[i];
    if (!balance) throw std::runtime_error("no balance for frame " + std::to_string(i + 1));
    std::printf("\nframe %zu %s: base %.0f %.0f %.0f (truth %.0f %.0f %.0f); balance gain %.4f %.4f %.4f offset %.1f %.1f %.1f\n",
                i + 1, frame["scene"].get<std::string>().c_str(), scan.base[0], scan.base[1], scan.base[2],
                strip.base[0] * 65535.0, strip.base[1] * 65535.0, strip.base[2] * 65535.0, balance->gain[0],
                balance->gain[1], balance->gain[2], balance->offset[0], balance->offset[1], balance->offset[2]);
    const Image16 decoded = raw_folder_decode_raw(scan.path).image;
    const Image16 ribbon = render_ribbon_frame(job, i);
    const std::vector<float> *curves =
        older && cut.smooth_curves ? &*cut.smooth_curves : (scp_curves ? &*scp_curves : nullptr);
    const FrameRows rows = quorix24_rows(const_view_of(ribbon), colour, curves, balance, std::nullopt);
    // What the road renders of the rows (their colour smoothed, as the
    // render of a camera raw does), of the rows as they are, and (Quorix 2.4)
    // of neutral rows with the frame's analysis.
    auto render = [&](const FrameRows &r) {
      if (older) return quorix24_convert(r, cut.ebp_noise);
      Image16 out = Image16::zeros(r.size(), r.empty() ? 0 : r[0].size() / 3, 3);
      for (std::size_t y = 0; y < out.rows; ++y)
        for (std::size_t x = 0; x < out.columns; ++x) {
          const float *v = r[y].data() + 3 * x;
          const auto o = cube_lookup(colour.cube, v[0] / kWorkingMax, v[1] / kWorkingMax, v[2] / kWorkingMax);
          for (std::size_t c = 0; c < 3; ++c) out.at(y, x, c) = static_cast<std::uint16_t>(std::lround(o[c] * 65535.0f));
        }
      return out;
    };
    const Image16 rendered = cut.engine->render_frame(cut, i, const_view_of(ribbon), std::nullopt, nullptr, 1).image;
    const Image16 unsmoothed = render(rows);
    std::optional<Image16> neutral;
    if (older) neutral = quorix24_convert_with(neutral_rows(rows), quorix24_analyse(rows, std::nullopt), cut.ebp_noise);
    const Image16 inverted = inverted_raw(decoded, crops[i], strip);
    const std::vector<ms::KnownPatch> known = ms::known_patches(frame, boxes[i]);
    scenes[frame["scene"].get<std::string>()].push_back({i + 1, patch_means(rendered, known), patch_means(inverted, known)});

    for (const ms::KnownPatch &p : known) {
      if (p.name.rfind(o.patch, 0) != 0) continue;
      std::printf("  %s\n", p.name.c_str());
      const syn::Rgb light = syn::negative_light(strip, p.scene);
      print("truth counts", scaled(of(light), 65535.0), false);
      for (const syn::Patch &sp : strip.patches) {
        if (sp.name != p.name) continue;
        const auto centre = syn::patch_centre(strip, sp);
        Triple sum{};
        double n = 0;
        for (int y = static_cast<int>(centre[1]) - kRawReach; y <= static_cast<int>(centre[1]) + kRawReach; ++y)
          for (int x = static_cast<int>(centre[0]) - kRawReach; x <= static_cast<int>(centre[0]) + kRawReach; ++x, n += 1)
            for (std::size_t c = 0; c < 3; ++c) sum[c] += decoded.at(y, x, c);
        print("raw (measured)", scaled(sum, 1.0 / n), false);
      }
      // The truth through the road's steps, as one pixel of the noiseless
      // raw.
      const RibbonConversion &conversion = job.conversions[i];
      std::array<float, 3> d{};
      for (std::size_t c = 0; c < 3; ++c)
        d[c] = channel_densities(conversion, c)[static_cast<std::size_t>(std::lround(light[c] * 65535.0f))];
      print("density (red raised)", of(d));
      const std::array<float, 3> shaped = conversion.camera ? shape_camera_density(d, stats) : d;
      print("shaped density", of(shaped));
      const std::array<std::uint16_t, 3> counts{ribbon_value(shaped[0], 0), ribbon_value(shaped[1], 1),
                                                ribbon_value(shaped[2], 2)};
      print("ribbon counts", {double(counts[0]), double(counts[1]), double(counts[2])}, false);
      const Place place(p, ribbon.rows, ribbon.columns);
      print("ribbon counts (measured)", place.mean([&](std::size_t y, std::size_t x) {
        return Triple{double(ribbon.at(y, x, 0)), double(ribbon.at(y, x, 1)), double(ribbon.at(y, x, 2))};
      }), false);
      std::array<float, 3> w = scan_to_working(counts, colour.polynomial, colour.density);
      print("working", of(w));
      if (scp_curves) {
        std::array<float, 3> through{};
        for (std::size_t c = 0; c < 3; ++c) through[c] = read_channel_curve(*cut.channel_curves, c, w[c]);
        print("through the SCP tables", of(through));
      }
      const WorkingRows one = quorix24_rows(
          ImageOf<const std::uint16_t>::row_major(counts.data(), 1, 1, 3), colour, curves, balance, std::nullopt);
      print("balanced", {one[0][0], one[0][1], one[0][2]});
      const Triple mean = place.mean([&](std::size_t y, std::size_t x) {
        const float *v = rows[y].data() + 3 * x;
        return Triple{v[0], v[1], v[2]};
      });
      print("balanced (measured mean)", mean);
      const Triple spread = place.mean([&](std::size_t y, std::size_t x) {
        const float *v = rows[y].data() + 3 * x;
        Triple s{};
        for (std::size_t c = 0; c < 3; ++c) s[c] = (v[c] - mean[c]) * (v[c] - mean[c]);
        return s;
      });
      print("balanced pixels' sd", {std::sqrt(spread[0]), std::sqrt(spread[1]), std::sqrt(spread[2])}, false);
      std::map<std::string, Triple> outputs;
      if (!older) {
        const double m = (mean[0] + mean[1] + mean[2]) / 3.0 / kWorkingMax;
        const auto f = static_cast<float>(m);
        outputs["1 cube of the truth"] =
            of(cube_lookup(colour.cube, one[0][0] / kWorkingMax, one[0][1] / kWorkingMax, one[0][2] / kWorkingMax));
        outputs["2 cube of the mean grey"] = of(cube_lookup(colour.cube, f, f, f));
      } else {
        outputs["2 neutral rows"] = patch_mean(*neutral, p);
      }
      outputs["3 rendered"] = patch_mean(rendered, p);
      outputs["4 colour unsmoothed"] = patch_mean(unsmoothed, p);
      outputs["5 correct inversion of the raw"] = patch_mean(inverted, p);
      for (const auto &[name, v] : outputs) {
        print(name.c_str() + 2, v);
        leads[p.name][name].push_back(v[0] - v[2]);
      }
    }
  }
  close_roll();
  std::printf("\nframes of one scene, the largest difference of a patch's channel between them:\n");
  for (const auto &[scene, frames] : scenes)
    for (std::size_t a = 0; a < frames.size(); ++a)
      for (std::size_t b = a + 1; b < frames.size(); ++b)
        std::printf("  %-16s frames %2zu and %2zu  rendered %.4f  correct inversion of their raws %.4f\n",
                    scene.c_str(), frames[a].frame, frames[b].frame, spread_of(frames[a].rendered, frames[b].rendered),
                    spread_of(frames[a].inverted, frames[b].inverted));
  std::printf("\nred less blue over the frames (mean):\n");
  for (const auto &[patch, by_output] : leads)
    for (const auto &[name, values] : by_output) {
      double sum = 0;
      for (double v : values) sum += v;
      std::printf("  %-8s %-26s %+.4f  (%zu frames)\n", patch.c_str(), name.c_str() + 2, sum / values.size(), values.size());
    }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  Options o;
  try {
    for (syn::CommandOptions options(argc, argv); options.next();) {
      const std::string &arg = options.argument();
      if (arg == "--road") o.road = options.value();
      else if (arg == "--noise") o.noise = std::stof(options.value());
      else if (arg == "--size") {
        const syn::ScanSize size = syn::scan_size(options.value());
        o.width = size.width;
        o.height = size.height;
      }
      else if (arg == "--found-boxes") o.found_boxes = true;
      else if (arg == "--stops") o.stops = std::stoi(options.value());
      else if (arg == "--patch") o.patch = options.value();
      else if (arg == "--folder") o.folder = options.value();
      else if (arg == "--resources") o.resources = options.value();
      else if (o.roll.empty() && arg[0] != '-') o.roll = arg;
      else throw std::invalid_argument("unknown argument " + arg);
    }
    if (o.roll.empty() || (o.road != "fallback" && o.road != "quorix24" && o.road != "quorix3"))
      throw std::invalid_argument(
          "usage: korvel-grey-trace ROLL [--road fallback|quorix24|quorix3] [--noise F] [--size WxH] [--found-boxes] "
          "[--stops N] [--patch NAME] [--folder DIR] [--resources DIR]");
    return trace(o);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-grey-trace: %s\n", e.what());
    return 1;
  }
}
