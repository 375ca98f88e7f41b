// Writes a synthetic roll of film-strip raws into a folder.
//
//   korvel-make-roll FOLDER [--count N] [--size WxH] [--linear] [--angles A,B,...] [--scene]
//   korvel-make-roll FOLDER --set ROLL|all|photos [--size WxH]
//   korvel-make-roll FOLDER --scenes NAME[@STOPS],... [--film STOCK] [--size WxH] [--linear] [--angles A,B,...]
//   korvel-make-roll --list
//
// Camera raws (an RGGB mosaic) by default, linear DNGs with --linear. The
// frames take their skew angles from --angles in turn (default 0). --scene
// writes negatives of the known scene (scene_roll.h) and its truth.json.
// --set writes a roll of the varied scene set (scene_set.h) or a
// photographic roll (photo_scenes.h), or every roll of the set (all) or
// every photographic roll (photos) into a subfolder named after it; --scenes writes a roll of the named
// scenes, one frame each, exposed STOPS from normal, on one film stock.
// --list prints the rolls, scenes and stocks. A roll or stock named with
// "_x" (tune_a_x, stock_b_x) is on the stock's crosstalk form.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "comma_list.h"
#include "command_options.h"
#include "scan_size.h"
#include "dng.h"
#include "photo_scenes.h"
#include "scene_roll.h"
#include "scene_set.h"

namespace {

namespace syn = korvel::synthetic;

int usage() {
  std::fprintf(stderr,
               "usage: korvel-make-roll FOLDER [--count N] [--size WxH] [--linear] [--angles A,B,...] [--scene]\n"
               "       korvel-make-roll FOLDER --set ROLL|all|photos [--size WxH]\n"
               "       korvel-make-roll FOLDER --scenes NAME[@STOPS],... [--film STOCK] [--size WxH] [--linear]"
               " [--angles A,B,...]\n"
               "       korvel-make-roll --list\n");
  return 2;
}

std::vector<double> parse_angles(const std::string &text) {
  std::vector<double> angles;
  for (const std::string &item : syn::comma_list(text)) angles.push_back(std::stod(item));
  if (angles.empty()) throw std::invalid_argument("--angles needs at least one angle");
  return angles;
}

// "sunset@-1,sky" → the frames, each scene exposed STOPS from normal.
std::vector<syn::SetFrame> parse_scenes(const std::string &text, const std::vector<double> &angles) {
  std::vector<syn::SetFrame> frames;
  for (const std::string &item : syn::comma_list(text)) {
    const std::size_t at = item.find('@');
    syn::SetFrame frame{syn::scene_named(item.substr(0, at)), 0, angles[frames.size() % angles.size()]};
    if (at != std::string::npos) frame.stops = std::stoi(item.substr(at + 1));
    frames.push_back(frame);
  }
  return frames;
}

void list_roll(const syn::SetRoll &r) {
  std::printf("roll %s: %s, %s, %zu frames%s\n", r.name.c_str(), r.film.name.c_str(),
              r.kind == syn::RawKind::camera ? "camera raws" : "linear DNGs", r.frames.size(),
              r.held_out() ? ", held out" : "");
}

void list_set() {
  for (const syn::SetRoll &r : syn::set_rolls()) list_roll(r);
  for (const syn::SetRoll &r : syn::photo_rolls()) list_roll(r);
  for (const syn::Scene &s : syn::scenes())
    std::printf("scene %s: %s%s\n", s.name.c_str(), syn::group_name(s.group), s.held_out ? ", held out" : "");
  for (const syn::PhotoScene &p : syn::photo_scenes())
    std::printf("scene %s: photograph, %s, %s%s (%s %s)\n", p.name.c_str(), p.character.c_str(),
                syn::group_name(syn::photo_as_scene(p).group), p.held_out ? ", held out" : "", p.package.c_str(),
                p.file.c_str());
  for (const syn::FilmStock &f : syn::film_stocks())
    std::printf("stock %s%s\n", f.name.c_str(), f.held_out ? ": held out" : "");
  std::printf("every roll and stock NAME also as NAME%s: on the stock's crosstalk, a camera that sees some of every"
              " dye in each channel\n",
              syn::kCrosstalkSuffix);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return usage();
  if (std::string(argv[1]) == "--list") {
    list_set();
    return 0;
  }
  std::string folder = argv[1];
  std::size_t count = 6;
  unsigned width = 900, height = 600;
  auto kind = syn::RawKind::camera;
  std::vector<double> angles = {0.0};
  bool scene = false;
  std::string set, scene_list, film = "stock_a";
  try {
    for (syn::CommandOptions options(argc, argv, 2); options.next();) {
      const std::string &arg = options.argument();
      if (arg == "--count") {
        count = std::stoul(options.value());
      } else if (arg == "--size") {
        const syn::ScanSize size = syn::scan_size(options.value());
        width = size.width;
        height = size.height;
      } else if (arg == "--linear") {
        kind = syn::RawKind::linear;
      } else if (arg == "--angles") {
        angles = parse_angles(options.value());
      } else if (arg == "--scene") {
        scene = true;
      } else if (arg == "--set") {
        set = options.value();
      } else if (arg == "--scenes") {
        scene_list = options.value();
      } else if (arg == "--film") {
        film = options.value();
      } else {
        return usage();
      }
    }
    std::vector<std::filesystem::path> paths;
    if (set == "all" || set == "photos") {
      for (const syn::SetRoll &roll : set == "all" ? syn::set_rolls() : syn::photo_rolls()) {
        auto written = syn::write_set_roll(std::filesystem::path(folder) / roll.name, roll, width, height);
        paths.insert(paths.end(), written.begin(), written.end());
      }
    } else if (!set.empty()) {
      paths = syn::write_set_roll(folder, syn::set_roll_named(set), width, height);
    } else if (!scene_list.empty()) {
      const syn::SetRoll roll{"scenes", syn::stock_named(film), kind, parse_scenes(scene_list, angles)};
      paths = syn::write_set_roll(folder, roll, width, height);
    } else {
      paths = scene ? syn::write_scene_roll(folder, count, width, height, kind, angles)
                    : syn::write_roll(folder, count, width, height, kind, angles);
    }
    for (const auto &p : paths) std::printf("%s\n", p.c_str());
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-make-roll: %s\n", e.what());
    return 1;
  }
  return 0;
}
