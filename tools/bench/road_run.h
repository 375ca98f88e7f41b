// Our road through the C interface, as a new user takes it: open a folder of
// raws, cut it with an engine, preview a frame at 1600 pixels, export every
// frame as a 16-bit TIFF. Runs in a child process so that its peak memory is
// its own.
#pragma once

#include <filesystem>
#include <string>

namespace korvel::bench {

struct RoadOptions {
  std::filesystem::path resources;  // the resource folder with the x86 libraries
  std::filesystem::path raws;       // the folder of raws
  std::filesystem::path base;       // work and export folders go below it
  std::string engine = "quorix3";
  bool stages = true;               // the emulated colour-engine stages
  std::size_t warm_previews = 9;
  bool keep = false;                // copy the work folder and the first preview below `base` before closing
};

struct RoadFigures {
  bool ok = false;
  std::string error;
  std::size_t frames = 0;
  double open = 0, cut = 0, export_tiff = 0;     // seconds
  double open_cpu = 0, cut_cpu = 0, export_cpu = 0;  // processor seconds of the same phases
  double first_preview = 0, warm_preview = 0;    // seconds; warm is the median
  double peak_mib = 0;                           // the whole process's
  double open_peak_mib = 0, cut_peak_mib = 0, export_peak_mib = 0;  // each phase's own

  double total() const { return open + cut + export_tiff; }
};

RoadFigures run_road(const RoadOptions &options);

}  // namespace korvel::bench
