// korvel-contact-sheet: the 16-bit TIFFs of an export folder as one PNG of
// named thumbnails, so that a person can look at a roll's positives.
//
//   korvel-contact-sheet TIFF_FOLDER --out FILE.png [--title TEXT]
//                        [--truth truth.json] [--columns N] [--beside-scene]
//
// Frames are taken in file-name order. With --truth (the file beside the
// synthetic raws) each name also gives the frame's scene and exposure, and
// --beside-scene puts each frame's scene as it should look (the reference
// rendering of its light, a photograph as photographed) after it.
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_options.h"
#include "contact_sheet.h"
#include "scene_picture.h"

namespace {

namespace fs = std::filesystem;
namespace ms = korvel::measure;

ms::Json read_truth(const fs::path &truth_path) {
  if (truth_path.empty()) return ms::Json::object();
  std::ifstream in(truth_path);
  if (!in) throw std::runtime_error("cannot read " + truth_path.string());
  return ms::Json::parse(in);
}

// File stem → "scene +stops", from the truth beside the raws.
std::map<std::string, std::string> scene_names(const ms::Json &truth) {
  std::map<std::string, std::string> names;
  if (!truth.contains("frames")) return names;
  for (const ms::Json &frame : truth["frames"]) {
    const int stops = frame.value("exposure_stops", 0);
    std::string name = frame.value("scene", std::string());
    if (stops != 0) name += (stops > 0 ? " +" : " ") + std::to_string(stops);
    names[fs::path(frame["file"].get<std::string>()).stem().string()] = name;
  }
  return names;
}

int usage() {
  std::fprintf(stderr,
               "usage: korvel-contact-sheet TIFF_FOLDER --out FILE.png [--title TEXT] [--truth truth.json] "
               "[--columns N] [--beside-scene]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  // The sheet is drawn off screen; no display is needed. Qt sees no
  // arguments: it would take options such as --title as its own.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  fs::path folder, out, truth;
  std::string title;
  int columns = 6;
  bool beside_scene = false;
  try {
    for (korvel::synthetic::CommandOptions options(argc, argv); options.next();) {
      const std::string &arg = options.argument();
      if (arg == "--out") out = options.value();
      else if (arg == "--title") title = options.value();
      else if (arg == "--truth") truth = options.value();
      else if (arg == "--columns") columns = std::stoi(options.value());
      else if (arg == "--beside-scene") beside_scene = true;
      else if (folder.empty() && !arg.starts_with("--")) folder = arg;
      else return usage();
    }
    if (folder.empty() || out.empty()) return usage();
    std::vector<fs::path> tiffs;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".tif") tiffs.push_back(entry.path());
    std::sort(tiffs.begin(), tiffs.end());
    if (tiffs.empty()) throw std::runtime_error("no .tif files in " + folder.string());
    const ms::Json truth_json = read_truth(truth);
    if (beside_scene && !truth_json.contains("frames")) throw std::invalid_argument("--beside-scene needs --truth");
    const std::map<std::string, std::string> scenes = scene_names(truth_json);
    std::vector<ms::SheetFrame> frames;
    for (const fs::path &tiff : tiffs) {
      const std::string stem = tiff.stem().string();
      const auto scene = scenes.find(stem);
      ms::Picture exported = ms::read_tiff(tiff);
      const std::size_t rows = exported.rows, columns_of = exported.columns;
      frames.push_back({std::move(exported), scene == scenes.end() ? stem : stem + "  " + scene->second});
      if (!beside_scene) continue;
      for (const ms::Json &frame : truth_json["frames"])
        if (fs::path(frame["file"].get<std::string>()).stem() == stem)
          frames.push_back({ms::scene_picture(truth_json, frame, columns_of, rows), stem + "  the scene"});
    }
    if (!ms::contact_sheet(frames, title.empty() ? folder.string() : title, columns).save(QString::fromStdString(out),
                                                                                        "PNG"))
      throw std::runtime_error("cannot write " + out.string());
  } catch (const std::exception &e) {
    std::fprintf(stderr, "korvel-contact-sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
