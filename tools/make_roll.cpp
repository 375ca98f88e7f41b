// Writes a synthetic roll of film-strip raws into a folder.
//
//   korvel-make-roll FOLDER [--count N] [--size WxH] [--linear] [--angles A,B,...] [--scene]
//
// Camera raws (an RGGB mosaic) by default, linear DNGs with --linear. The
// frames take their skew angles from --angles in turn (default 0). --scene
// writes negatives of the known scene (scene_roll.h) and its truth.json.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "dng.h"
#include "scene_roll.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: korvel-make-roll FOLDER [--count N] [--size WxH] [--linear] [--angles A,B,...] [--scene]\n");
  return 2;
}

std::vector<double> parse_angles(const std::string &text) {
  std::vector<double> angles;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    angles.push_back(std::stod(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return angles;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return usage();
  std::string folder = argv[1];
  std::size_t count = 6;
  unsigned width = 900, height = 600;
  auto kind = korvel::synthetic::RawKind::camera;
  std::vector<double> angles = {0.0};
  bool scene = false;
  try {
    for (int i = 2; i < argc; ++i) {
      std::string arg = argv[i];
      auto next = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
        return argv[++i];
      };
      if (arg == "--count") {
        count = std::stoul(next());
      } else if (arg == "--size") {
        std::string size = next();
        std::size_t x = size.find('x');
        if (x == std::string::npos) return usage();
        width = static_cast<unsigned>(std::stoul(size.substr(0, x)));
        height = static_cast<unsigned>(std::stoul(size.substr(x + 1)));
      } else if (arg == "--linear") {
        kind = korvel::synthetic::RawKind::linear;
      } else if (arg == "--angles") {
        angles = parse_angles(next());
      } else if (arg == "--scene") {
        scene = true;
      } else {
        return usage();
      }
    }
    auto paths = scene ? korvel::synthetic::write_scene_roll(folder, count, width, height, kind, angles)
                       : korvel::synthetic::write_roll(folder, count, width, height, kind, angles);
    for (const auto &p : paths) std::printf("%s\n", p.c_str());
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-make-roll: %s\n", e.what());
    return 1;
  }
  return 0;
}
