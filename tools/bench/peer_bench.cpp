// Our main road beside RawTherapee's on the same synthetic roll, in one run.
// Not a test: run it by hand and read the figures.
//
//   korvel-peer-bench [--folder DIR] [--count N] [--size WxH] [--stages on|off|both]
//                     [--engine ID] [--warm N] [--no-peer] [--resources DIR] [--keep]
//
// The roll (default eight camera raws of 6000 × 4000, synthetic colour
// negatives) is written into DIR (default: a fresh folder under /tmp, removed
// afterwards) by a child process when DIR holds no raws yet. Our road runs in
// a child process per stage setting: open, cut with the engine (Quorix 3 by
// default), a first 1600-pixel preview of frame 0 and N warm ones with the
// same edit, then export of every frame as a 16-bit TIFF. "on" runs the
// emulated colour-engine stages, "off" leaves them out. RawTherapee's command
// line then turns the same raws into 16-bit TIFFs with its film-negative tool
// (installed from Debian's archive when missing). Each run's peak memory is
// its own process's. --keep leaves the exported files, a copy of the work
// folder as it was before closing and the first preview (below DIR's parent,
// in road-on/ and road-off/) for a look at the bytes.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "peer_run.h"
#include "processor_count.h"
#include "road_run.h"
#include "roll_fixtures.h"
#include "scan_size.h"

namespace fs = std::filesystem;
using namespace korvel::bench;

namespace {

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

std::vector<fs::path> raws_in(const fs::path &folder) {
  std::vector<fs::path> raws;
  for (const auto &entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".dng") raws.push_back(entry.path());
  std::sort(raws.begin(), raws.end());
  return raws;
}

void print_road(const char *label, const RoadFigures &road) {
  std::printf("Korvel Invert, colour-engine stages %s:\n", label);
  if (!road.ok) {
    std::printf("  failed: %s\n", road.error.c_str());
    return;
  }
  std::printf("  open                 %7.2f s   (processor time %.1f s)\n", road.open, road.open_cpu);
  std::printf("  cut                  %7.2f s   (processor time %.1f s)\n", road.cut, road.cut_cpu);
  std::printf("  export 16-bit TIFF   %7.2f s   (processor time %.1f s)\n", road.export_tiff, road.export_cpu);
  std::printf("  total                %7.2f s   (%zu frames)\n", road.total(), road.frames);
  std::printf("  preview 1600 px      first %6.1f ms, warm %6.1f ms (median)\n", road.first_preview * 1e3,
              road.warm_preview * 1e3);
  std::printf("  peak memory          %7.0f MiB   (open %.0f, cut %.0f, export %.0f MiB)\n", road.peak_mib,
              road.open_peak_mib, road.cut_peak_mib, road.export_peak_mib);
}

}  // namespace

int main(int argc, char **argv) {
  fs::path folder, resources = KORVEL_BUILD_RESOURCES;
  std::size_t count = 8, warm = 9;
  unsigned width = 6000, height = 4000;
  std::string engine = "quorix3", stages = "both";
  bool peer = true, keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-peer") {
      peer = false;
      continue;
    }
    if (arg == "--keep") {
      keep = true;
      continue;
    }
    if (i + 1 >= argc) fail("option " + arg + " wants a value");
    const std::string value = argv[++i];
    if (arg == "--folder") folder = value;
    else if (arg == "--resources") resources = value;
    else if (arg == "--count") count = std::stoul(value);
    else if (arg == "--warm") warm = std::stoul(value);
    else if (arg == "--engine") engine = value;
    else if (arg == "--stages" && (value == "on" || value == "off" || value == "both")) stages = value;
    else if (arg == "--size") {
      const korvel::synthetic::ScanSize size = korvel::synthetic::scan_size(value);
      width = size.width;
      height = size.height;
    } else fail("unknown option " + arg + " " + value);
  }
  if (peer) {
    if (const std::string error = ensure_rawtherapee(); !error.empty()) fail(error);
  }
  const bool temporary = folder.empty();
  if (temporary) {
    char pattern[] = "/tmp/korvel-peer-XXXXXX";
    if (!mkdtemp(pattern)) fail("cannot make a temporary folder");
    folder = fs::path(pattern) / "roll";
  }
  if (!korvel::synthetic::has_raws(folder)) korvel::synthetic::write_roll_in_child(folder, count, width, height);
  const fs::path base = folder.parent_path();
  const std::vector<fs::path> raws = raws_in(folder);
  std::printf("roll: %zu raws of %ux%u (%.1f MP) on %llu processors, engine %s\n\n", raws.size(), width, height,
              double(width) * height / 1e6, static_cast<unsigned long long>(korvel::processor_count()), engine.c_str());

  std::vector<std::pair<const char *, RoadFigures>> roads;
  for (const bool on : {true, false}) {
    if (stages != "both" && (stages == "on") != on) continue;
    const fs::path run_base = base / (on ? "road-on" : "road-off");
    fs::remove_all(run_base);
    RoadOptions options{resources, folder, run_base, engine, on, warm, keep};
    roads.emplace_back(on ? "on" : "off", run_road(options));
    print_road(roads.back().first, roads.back().second);
    if (!keep) fs::remove_all(run_base / "out");  // the disk space for the next run
  }

  if (peer) {
    const fs::path peer_base = base / "peer";
    fs::remove_all(peer_base);
    const PeerFigures rt = run_rawtherapee(raws, peer_base / "out", peer_base);
    std::printf("\nRawTherapee (%s), film-negative tool, 16-bit TIFF:\n", rt.version.c_str());
    if (!rt.ok) std::printf("  failed: %s\n", rt.error.c_str());
    std::printf("  total                %7.2f s   (%zu files)\n", rt.seconds, rt.files);
    std::printf("  peak memory          %7.0f MiB\n", rt.peak_mib);
    if (rt.ok) {
      std::printf("\nratio (our total / RawTherapee's):\n");
      for (const auto &[label, road] : roads)
        if (road.ok) std::printf("  stages %-3s          %7.2f\n", label, road.total() / rt.seconds);
    }
    fs::remove_all(peer_base / "out");
  }
  if (temporary && !keep) fs::remove_all(base);
  return 0;
}
