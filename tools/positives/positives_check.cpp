// Judges the road's positives on the varied synthetic scene set: writes the
// set's rolls, opens and cuts each through the C interface with each road
// (an engine with the colour-engine stages on, or the fallback with the
// scene balance off), exports 16-bit TIFFs and measures every frame's
// patches against the truth beside the raws.
//
//   korvel-positives-check [--folder DIR] [--rolls NAME,...] [--roads NAME,...]
//                          [--size WxH] [--from K] [--first N] [--resources DIR] [--frames] [--found-boxes]
//                          [--crosstalk] [--noise F] [--lock] [--json FILE]
//
// Roads: quorix3, quorix3premium, quorix24 (stages on) and fallback,
// fallback_quorix3premium, fallback_quorix24 (KORVEL_OEM_SBA=0). Prints, per
// road and scene group (tuning and held-out apart), the worst grey chroma,
// the range of the 18 % grey's level, the worst frame-to-frame spread of one
// scene, the worst difference between a frame's 1600-pixel preview and its
// export (put through the preview's JPEG form, so that the renders are
// compared and not the JPEG), the number of frames whose coloured patches
// break the colour bars, the range of those patches' CIELAB chroma as a
// multiple of the scene's and their worst hue error in degrees, and the
// frames that break a threshold; --frames prints every frame.
// At the default size a frame is smaller than its preview, so the preview
// renders the whole frame; from --size 2400x1600 up it renders from a shrunk
// copy with the frame analysis of the full-size rows, as for real scans.
// --first N keeps each roll's first N frames: a shorter roll of the same mix,
// as a user opens part of a film, whose roll-wide statistics differ from the
// whole roll's; --from K starts it at the roll's K-th frame (1 the first).
// The frames are cut at their true boxes, so that the figures judge colour
// and tone alone; --found-boxes cuts them where pf_open proposes and prints,
// per roll, how far each side of those boxes lies inside the true frame (in
// pixels, mean and worst; negative reaches out over the film around it).
// A roll named with "_x" (tune_a_x) is that roll on its stock's crosstalk
// form, a camera that sees some of every dye in each channel; --crosstalk
// runs every chosen roll so. --noise F gives every roll's raws a noise of F
// of full scale instead of their stock's (0: none), to tell what a road
// makes of the film's colours from what it makes of their noise. --lock
// turns the roll-wide colour lock ("One colour") on before the frames are
// cut, so that previews and exports render every frame with the roll's
// one colour.
// Refuses (exit 1) a resource folder that lacks an engine road's imaging
// library or its data folder. Exits 0 when it could measure, whatever the
// figures.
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

#include "bench_calls.h"
#include "box_offsets.h"
#include "comma_list.h"
#include "command_options.h"
#include "scan_size.h"
#include "korvel_invert.h"
#include "patch_measure.h"
#include "photo_scenes.h"
#include "scene_set.h"

namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
namespace ms = korvel::measure;
using korvel::bench::call;
using korvel::bench::checked;
using korvel::bench::ignore_progress;
using Json = nlohmann::json;

struct Road {
  std::string name, engine;
  bool stages;
};

Road road_named(const std::string &name) {
  for (const char *engine : {"quorix3", "quorix3premium", "quorix24"}) {
    if (name == engine) return {name, engine, true};
    if (name == std::string("fallback_") + engine || (name == "fallback" && std::string(engine) == "quorix3"))
      return {name, engine, false};
  }
  throw std::invalid_argument("no road named " + name);
}

// What an engine road needs in the resource folder: the imaging library its
// engine runs on and that library's data folder (the paths the roll's engine
// choice looks for). Without them the roll falls back without a word and the
// road would measure the fallback under the engine's name.
void require_library(const Road &road, const fs::path &resources) {
  if (!road.stages) return;
  const bool older = road.engine == "quorix24";
  const fs::path library = older ? resources / "oem" / "quorix24" / "KorvelIMAu.dll" : resources / "oem" / "KorvelIMAu.dll";
  const fs::path data = older ? resources / "oem" / "quorix24" / "TCDFS" : resources / "oem" / "orvane" / "sba";
  if (!fs::is_regular_file(library))
    throw std::runtime_error("road " + road.name + ": no imaging library " + library.string() +
                             " in the resource folder (the roll would fall back)");
  if (!fs::is_directory(data))
    throw std::runtime_error("road " + road.name + ": no folder " + data.string() +
                             " in the resource folder (the roll would fall back)");
}

Json read_json(const fs::path &path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Json::parse(in);
}

// One frame's figures on one road.
struct FrameResult {
  std::string roll, file, scene, group;
  std::string character;  // a photograph's character, empty for the other scenes
  int stops = 0;
  bool held_out = false;
  ms::Figures figures;
  std::vector<std::string> faults;
  std::vector<std::string> colour_faults;  // the coloured patches' chroma and hue against the bars
  double frame_spread = 0;  // against the other frames of its scene and exposure on the roll
  double preview_gap = 0;   // between its 1600-pixel preview and its export in the preview's JPEG form
  ms::Figures preview;      // the preview's figures
  std::optional<ms::BoxOffsets> box = std::nullopt;  // the cut box's sides against the true frame, when it was found
  double photo_ab = -1;     // a photograph's median a*b* error against the scene (-1: no photograph)
  bool fails() const {
    return !faults.empty() || frame_spread > ms::kFrameSpread || preview_gap > ms::kPreviewAgreement;
  }
  bool fails_colour() const { return !colour_faults.empty(); }
};

// The summary cell of one road and one group.
struct Cell {
  std::size_t frames = 0, failing = 0, failing_colour = 0;
  double worst_chroma = 0, low_mid = 1, high_mid = 0, worst_spread = 0, worst_preview_gap = 0;
  double low_ratio = 1e9, high_ratio = 0, worst_hue = 0, low_ab = 1e9, high_ab = -1;
  void add(const FrameResult &r) {
    ++frames;
    failing += r.fails() ? 1 : 0;
    failing_colour += r.fails_colour() ? 1 : 0;
    if (!r.figures.chroma_ratios.empty()) {
      low_ratio = std::min(low_ratio, r.figures.low_chroma_ratio);
      high_ratio = std::max(high_ratio, r.figures.high_chroma_ratio);
    }
    worst_hue = std::max(worst_hue, r.figures.worst_hue_error);
    if (r.photo_ab >= 0) {
      low_ab = std::min(low_ab, r.photo_ab);
      high_ab = std::max(high_ab, r.photo_ab);
    }
    worst_preview_gap = std::max(worst_preview_gap, r.preview_gap);
    worst_chroma = std::max(worst_chroma, r.figures.grey_chroma);
    low_mid = std::min(low_mid, r.figures.mid_grey);
    high_mid = std::max(high_mid, r.figures.mid_grey);
    worst_spread = std::max(worst_spread, r.frame_spread);
  }
};

// The photograph as the scene is, rendered as the reference renders it, at
// the place of each pixel of a `columns` × `rows` picture cut at `box` (the
// photograph fitted to the frame as the generator fitted it).
ms::Picture photograph_reference(const Json &frame, const Json &box, std::size_t columns, std::size_t rows) {
  const Json &f = frame["frame"];
  const double w = frame["size"][0].get<double>(), h = frame["size"][1].get<double>();
  const double fl = f[0].get<double>(), ft = f[1].get<double>();
  const double fw = f[2].get<double>() - fl, fh = f[3].get<double>() - ft;
  const double bl = box[0].get<double>() * w, bt = box[1].get<double>() * h;
  const double bw = box[2].get<double>() * w - bl, bh = box[3].get<double>() * h - bt;
  const std::shared_ptr<const syn::LinearPicture> scene =
      syn::scene_photograph(syn::photo_scene_named(frame["scene"].get<std::string>()),
                            static_cast<std::uint32_t>(std::lround(fw)), static_cast<std::uint32_t>(std::lround(fh)));
  std::vector<float> linear(columns * rows * 3);
  for (std::size_t y = 0; y < rows; ++y) {
    const double fy = std::clamp((bt + (y + 0.5) / rows * bh - ft) / fh, 0.0, 1.0 - 1e-9);
    for (std::size_t x = 0; x < columns; ++x) {
      const double fx = std::clamp((bl + (x + 0.5) / columns * bw - fl) / fw, 0.0, 1.0 - 1e-9);
      const auto px = static_cast<std::size_t>(fx * scene->width), py = static_cast<std::size_t>(fy * scene->height);
      for (std::size_t c = 0; c < 3; ++c)
        linear[(y * columns + x) * 3 + c] = scene->samples[(py * scene->width + px) * 3 + c];
    }
  }
  return ms::reference_rendering(rows, columns, linear);
}

// The size of the preview the Adjust step shows.
constexpr std::uint64_t kPreviewSize = 1600;

// Opens the roll with the road's settings, cuts it, exports 16-bit TIFFs and
// takes each frame's preview; returns each frame's figures.
std::vector<FrameResult> run_road(const Road &road, const syn::SetRoll &roll, const fs::path &folder,
                                  const fs::path &resources, const fs::path &scratch, bool found_boxes,
                                  bool colour_lock) {
  pf_close();
  if (road.stages)
    ::unsetenv("KORVEL_OEM_SBA");
  else
    ::setenv("KORVEL_OEM_SBA", "0", 1);
  const Json truth = read_json(folder / "truth.json");
  const fs::path work = scratch / "work", out = scratch / "out" / roll.name / road.name;
  fs::remove_all(out);
  const Json opened =
      checked("pf_open", call(pf_open(resources.c_str(), work.c_str(), folder.c_str(), ignore_progress)));
  if (colour_lock) checked("pf_set_colour_lock", call(pf_set_colour_lock(true)));
  Json boxes = Json::array();
  if (found_boxes)
    for (const Json &scan : opened["scans"]) boxes.push_back(scan["box"]);
  else
    for (const Json &frame : truth["frames"]) boxes.push_back(ms::true_box(frame));
  checked("pf_frame", call(pf_frame(boxes.dump().c_str(), road.engine.c_str(), ignore_progress)));
  const Json request = {{"out", out.string()}, {"formats", {"tiff"}}};
  checked("pf_export", call(pf_export(request.dump().c_str(), ignore_progress)));
  std::vector<ms::Picture> previews;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    previews.push_back(ms::read_jpeg(korvel::bench::preview_bytes(i, "{}", kPreviewSize)));
  pf_close();
  ::unsetenv("KORVEL_OEM_SBA");

  std::vector<FrameResult> results;
  for (std::size_t i = 0; i < truth["frames"].size(); ++i) {
    const Json &frame = truth["frames"][i];
    FrameResult r{roll.name,
                  frame["file"].get<std::string>(),
                  frame["scene"].get<std::string>(),
                  frame["group"].get<std::string>(),
                  frame.value("character", std::string()),
                  frame["exposure_stops"].get<int>(),
                  frame["held_out"].get<bool>(),
                  {},
                  {},
                  {},
                  0,
                  0,
                  {},
                  std::nullopt};
    const fs::path tiff = out / "TIFF" / (fs::path(r.file).stem().string() + ".tif");
    const std::vector<ms::KnownPatch> patches = ms::known_patches(frame, boxes[i]);
    const ms::Picture exported = ms::read_tiff(tiff);
    r.figures = ms::measure(exported, patches);
    r.faults = ms::faults(r.figures, r.group);
    r.colour_faults = ms::colour_faults(r.figures);
    if (frame.contains("photograph")) {
      r.photo_ab = ms::median_ab_error(
          exported, photograph_reference(frame, boxes[i], exported.columns, exported.rows), ms::patch_boxes(frame, boxes[i]));
      if (r.photo_ab > ms::kPhotoAbError) {
        char text[96];
        std::snprintf(text, sizeof text, "photograph: median a*b* error %.1f, over %.0f", r.photo_ab, ms::kPhotoAbError);
        r.colour_faults.emplace_back(text);
      }
    }
    r.preview = ms::measure(previews[i], patches);
    r.preview_gap = ms::frame_spread(ms::measure(ms::as_preview_jpeg(exported), patches), r.preview);
    if (found_boxes) r.box = ms::box_offsets(frame, boxes[i]);
    results.push_back(std::move(r));
  }
  for (FrameResult &a : results)
    for (const FrameResult &b : results)
      if (&a != &b && a.scene == b.scene && a.stops == b.stops)
        a.frame_spread = std::max(a.frame_spread, ms::frame_spread(a.figures, b.figures));
  return results;
}

Json frame_json(const std::string &road, const FrameResult &r) {
  Json patches = Json::object(), preview = Json::object();
  for (const auto &[name, v] : r.figures.patches) patches[name] = {v[0], v[1], v[2]};
  for (const auto &[name, v] : r.preview.patches) preview[name] = {v[0], v[1], v[2]};
  return {{"road", road},         {"roll", r.roll},
          {"file", r.file},       {"scene", r.scene},
          {"group", r.group},     {"stops", r.stops},
          {"held_out", r.held_out}, {"grey_chroma", r.figures.grey_chroma},
          {"mid_grey", r.figures.mid_grey}, {"grey_range", r.figures.grey_range},
          {"frame_spread", r.frame_spread}, {"preview_gap", r.preview_gap},
          {"faults", r.faults},   {"colour_faults", r.colour_faults},
          {"character", r.character}, {"photo_ab_error", r.photo_ab},
          {"chroma_ratios", r.figures.chroma_ratios}, {"hue_errors", r.figures.hue_errors},
          {"patches", patches},   {"preview_patches", preview}};
}

// One roll's found boxes, side by side: the mean and the worst (largest in
// size, sign kept) distance into the true frame.
void print_box_offsets(const std::string &roll, const std::vector<FrameResult> &results) {
  static const char *const names[] = {"left", "right", "top", "bottom"};
  std::array<double, 4> mean{}, worst{};
  std::size_t n = 0;
  for (const FrameResult &r : results) {
    if (!r.box) continue;
    ++n;
    const std::array<double, 4> sides = r.box->sides();
    for (std::size_t k = 0; k < 4; ++k) {
      mean[k] += sides[k];
      if (std::fabs(sides[k]) > std::fabs(worst[k])) worst[k] = sides[k];
    }
  }
  if (n == 0) return;
  std::printf("found boxes %-12s %2zu frames, inside the true frame by", roll.c_str(), n);
  for (std::size_t k = 0; k < 4; ++k)
    std::printf("  %s %5.1f (worst %5.1f)", names[k], mean[k] / static_cast<double>(n), worst[k]);
  std::printf(" pixels\n");
}

// One line per road and group: today's columns, then colour's.
void print_table(const char *heading, const std::map<std::string, std::map<std::string, Cell>> &table) {
  std::printf("\n%-24s %-30s %6s %6s %13s %13s %13s %13s %7s %11s %9s %11s\n", "road", heading, "frames", "fail",
              "worst chroma", "18% grey", "frame spread", "preview gap", "colour", "chroma x", "worst hue",
              "photo a*b*");
  for (const auto &[road, cells] : table)
    for (const auto &[group, c] : cells) {
      std::printf("%-24s %-30s %6zu %6zu %13.3f %6.3f-%-6.3f %13.3f %13.3f %7zu %5.2f-%-5.2f %9.1f", road.c_str(),
                  group.c_str(), c.frames, c.failing, c.worst_chroma, c.low_mid, c.high_mid, c.worst_spread,
                  c.worst_preview_gap, c.failing_colour, c.low_ratio, c.high_ratio, c.worst_hue);
      if (c.high_ab >= 0) std::printf("  %4.1f-%-4.1f\n", c.low_ab, c.high_ab);
      else std::printf("  %9s\n", "-");
    }
}

// A count of frames of at least 1, from the text of `option`'s value.
std::size_t frame_count(const std::string &option, const std::string &text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(text) == 0)
    throw std::invalid_argument(option + " takes a count of frames, not \"" + text + "\"");
  return std::stoul(text);
}

// A noise level between 0 and 0.1 of full scale.
float noise_level(const std::string &text) {
  std::size_t used = 0;
  float v = -1;
  try {
    v = std::stof(text, &used);
  } catch (const std::exception &) {
  }
  if (used != text.size() || !(v >= 0.0f && v <= 0.1f))
    throw std::invalid_argument("--noise takes a fraction of full scale from 0 to 0.1, not \"" + text + "\"");
  return v;
}

int usage() {
  std::fprintf(stderr,
               "usage: korvel-positives-check [--folder DIR] [--rolls NAME,...] [--roads NAME,...] [--size WxH]\n"
               "                              [--from K] [--first N] [--resources DIR] [--frames] [--found-boxes]\n"
               "                              [--crosstalk] [--noise F] [--lock] [--json FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  fs::path folder = fs::temp_directory_path() / "korvel-positives-check", resources = KORVEL_BUILD_RESOURCES, json_out;
  std::vector<std::string> roll_names, road_names = {"quorix3", "quorix3premium", "quorix24", "fallback"};
  unsigned width = 600, height = 400;
  bool every_frame = false, found_boxes = false, crosstalk = false, colour_lock = false;
  std::size_t from = 1, first = 0;  // first 0: every frame
  std::optional<float> noise;
  try {
    for (syn::CommandOptions options(argc, argv); options.next();) {
      const std::string &arg = options.argument();
      if (arg == "--folder") folder = options.value();
      else if (arg == "--rolls") roll_names = syn::comma_list(options.value());
      else if (arg == "--roads") road_names = syn::comma_list(options.value());
      else if (arg == "--resources") resources = options.value();
      else if (arg == "--json") json_out = options.value();
      else if (arg == "--frames") every_frame = true;
      else if (arg == "--found-boxes") found_boxes = true;
      else if (arg == "--crosstalk") crosstalk = true;
      else if (arg == "--lock") colour_lock = true;
      else if (arg == "--noise") noise = noise_level(options.value());
      else if (arg == "--first") first = frame_count(arg, options.value());
      else if (arg == "--from") from = frame_count(arg, options.value());
      else if (arg == "--size") {
        const syn::ScanSize size = syn::scan_size(options.value());
        width = size.width;
        height = size.height;
      } else return usage();
    }
    std::vector<syn::SetRoll> rolls;
    if (roll_names.empty()) rolls = syn::set_rolls();
    for (const std::string &name : roll_names) {
      if (name == "photos" || name == "photos_x") {
        for (const syn::SetRoll &roll : syn::photo_rolls())
          rolls.push_back(name == "photos" ? roll : syn::with_crosstalk(roll));
      } else {
        rolls.push_back(syn::set_roll_named(name));
      }
    }
    for (syn::SetRoll &roll : rolls) {
      if (crosstalk) roll = syn::with_crosstalk(roll);
      if (noise) roll.film.noise = *noise;
      roll.frames.erase(roll.frames.begin(), roll.frames.begin() + std::min(from - 1, roll.frames.size()));
      if (first > 0) roll.frames.resize(std::min(first, roll.frames.size()));
    }
    std::erase_if(rolls, [](const syn::SetRoll &roll) { return roll.frames.empty(); });
    std::vector<Road> roads;
    for (const std::string &name : road_names) roads.push_back(road_named(name));
    for (const Road &road : roads) require_library(road, resources);

    // road → "group[ crosstalk], tuning|held out" → cell; photographs are
    // one group there, and by character in a table of their own.
    std::map<std::string, std::map<std::string, Cell>> table, characters;
    Json frames_json = Json::array();
    for (const syn::SetRoll &roll : rolls) {
      const fs::path raws = folder / "rolls" / roll.name;
      fs::remove_all(raws);
      syn::write_set_roll(raws, roll, width, height);
      for (const Road &road : roads) {
        const std::vector<FrameResult> results = run_road(road, roll, raws, resources, folder, found_boxes, colour_lock);
        // Every road opens the same raws and is proposed the same boxes.
        if (&road == &roads.front()) print_box_offsets(roll.name, results);
        for (const FrameResult &r : results) {
          // A film whose camera sees every dye is its own group, so that a
          // road's figures with and without crosstalk stay apart.
          const std::string set =
              std::string(roll.film.crosstalk ? " crosstalk" : "") + (r.held_out ? ", held out" : ", tuning");
          table[road.name][(r.character.empty() ? r.group : "photos") + set].add(r);
          if (!r.character.empty()) characters[road.name][r.character + set].add(r);
          frames_json.push_back(frame_json(road.name, r));
          if (!every_frame && !r.fails() && !r.fails_colour()) continue;
          std::printf("%-16s %-12s %s %-16s %+d  chroma %.3f  18%% %.3f  spread %.3f  preview %.3f"
                      "  colour %.2f-%.2f  hue %.1f",
                      road.name.c_str(), roll.name.c_str(), r.file.c_str(), r.scene.c_str(), r.stops,
                      r.figures.grey_chroma, r.figures.mid_grey, r.frame_spread, r.preview_gap,
                      r.figures.low_chroma_ratio, r.figures.high_chroma_ratio, r.figures.worst_hue_error);
          if (r.photo_ab >= 0) std::printf("  photo a*b* %.1f", r.photo_ab);
          for (const std::string &f : r.faults) std::printf("  [%s]", f.c_str());
          for (const std::string &f : r.colour_faults) std::printf("  [%s]", f.c_str());
          std::printf("\n");
        }
      }
    }
    print_table("group", table);
    if (!characters.empty()) print_table("photographs", characters);
    if (!json_out.empty()) std::ofstream(json_out) << frames_json.dump(1) << "\n";
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-positives-check: %s\n", e.what());
    return 1;
  }
  return 0;
}
