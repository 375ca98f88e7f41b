// korvel-contact-sheet: the 16-bit TIFFs of an export folder as one PNG of
// named thumbnails, so that a person can look at a roll's positives.
//
//   korvel-contact-sheet TIFF_FOLDER --out FILE.png [--title TEXT]
//                        [--truth truth.json] [--columns N]
//
// Frames are taken in file-name order. With --truth (the file beside the
// synthetic raws) each name also gives the frame's scene and exposure.
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "contact_sheet.h"

namespace {

namespace fs = std::filesystem;
namespace ms = korvel::measure;

// File stem → "scene +stops", from the truth beside the raws.
std::map<std::string, std::string> scene_names(const fs::path &truth_path) {
  std::map<std::string, std::string> names;
  if (truth_path.empty()) return names;
  std::ifstream in(truth_path);
  if (!in) throw std::runtime_error("cannot read " + truth_path.string());
  const ms::Json truth = ms::Json::parse(in);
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
               "[--columns N]\n");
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
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      auto next = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
        return argv[++i];
      };
      if (arg == "--out") out = next();
      else if (arg == "--title") title = next();
      else if (arg == "--truth") truth = next();
      else if (arg == "--columns") columns = std::stoi(next());
      else if (folder.empty() && !arg.starts_with("--")) folder = arg;
      else return usage();
    }
    if (folder.empty() || out.empty()) return usage();
    std::vector<fs::path> tiffs;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".tif") tiffs.push_back(entry.path());
    std::sort(tiffs.begin(), tiffs.end());
    if (tiffs.empty()) throw std::runtime_error("no .tif files in " + folder.string());
    const std::map<std::string, std::string> scenes = scene_names(truth);
    std::vector<ms::SheetFrame> frames;
    for (const fs::path &tiff : tiffs) {
      const std::string stem = tiff.stem().string();
      const auto scene = scenes.find(stem);
      frames.push_back({ms::read_tiff(tiff), scene == scenes.end() ? stem : stem + "  " + scene->second});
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
