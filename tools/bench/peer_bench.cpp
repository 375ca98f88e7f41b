// Our main road beside RawTherapee's on the same synthetic roll, in one run.
// Not a test: run it by hand and read the figures.
//
//   korvel-peer-bench [--folder DIR] [--count N] [--size WxH] [--stages on|off|both]
//                     [--engine ID] [--warm N] [--no-peer] [--resources DIR] [--keep]
//                     [--processors N,...] [--before BUILD_TREE] [--repeats N]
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
//
// --processors 1,2,8 runs everything on the first 1, 2 and 8 of the
// processors this run may use, in turn (by default on all of them).
// --before names the release build tree of another commit: its library and
// resource folder run the same road beside ours, the two taking turns, so
// that a machine whose speed drifts moves both alike. --repeats N runs every
// road and the peer N times and prints the medians.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_calls.h"
#include "child_run.h"
#include "comma_list.h"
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

Json figures_json(const RoadFigures &road) {
  return Json{{"ok", road.ok},
              {"error", road.error},
              {"frames", road.frames},
              {"open", road.open},
              {"cut", road.cut},
              {"export", road.export_tiff},
              {"open_cpu", road.open_cpu},
              {"cut_cpu", road.cut_cpu},
              {"export_cpu", road.export_cpu},
              {"first_preview", road.first_preview},
              {"warm_preview", road.warm_preview},
              {"peak", road.peak_mib},
              {"open_peak", road.open_peak_mib},
              {"cut_peak", road.cut_peak_mib},
              {"export_peak", road.export_peak_mib}};
}

RoadFigures figures_of(const Json &json) {
  RoadFigures road;
  road.ok = json.value("ok", false);
  road.error = json.value("error", std::string("no figures"));
  road.frames = json.value("frames", std::size_t{0});
  road.open = json.value("open", 0.0);
  road.cut = json.value("cut", 0.0);
  road.export_tiff = json.value("export", 0.0);
  road.open_cpu = json.value("open_cpu", 0.0);
  road.cut_cpu = json.value("cut_cpu", 0.0);
  road.export_cpu = json.value("export_cpu", 0.0);
  road.first_preview = json.value("first_preview", 0.0);
  road.warm_preview = json.value("warm_preview", 0.0);
  road.peak_mib = json.value("peak", 0.0);
  road.open_peak_mib = json.value("open_peak", 0.0);
  road.cut_peak_mib = json.value("cut_peak", 0.0);
  road.export_peak_mib = json.value("export_peak", 0.0);
  return road;
}

// The median of every figure of the runs that went through; the first
// failure's text when none did.
RoadFigures median_road(const std::vector<RoadFigures> &runs) {
  std::vector<RoadFigures> good;
  for (const RoadFigures &run : runs)
    if (run.ok) good.push_back(run);
  if (good.empty()) return runs.empty() ? RoadFigures{} : runs.front();
  auto of = [&](double RoadFigures::*figure) {
    std::vector<double> values;
    for (const RoadFigures &run : good) values.push_back(run.*figure);
    return median(values);
  };
  RoadFigures m = good.front();
  for (double RoadFigures::*figure :
       {&RoadFigures::open, &RoadFigures::cut, &RoadFigures::export_tiff, &RoadFigures::open_cpu, &RoadFigures::cut_cpu,
        &RoadFigures::export_cpu, &RoadFigures::first_preview, &RoadFigures::warm_preview, &RoadFigures::peak_mib,
        &RoadFigures::open_peak_mib, &RoadFigures::cut_peak_mib, &RoadFigures::export_peak_mib})
    m.*figure = of(figure);
  // The total's median, not the sum of the phases' medians.
  std::vector<double> totals;
  for (const RoadFigures &run : good) totals.push_back(run.total());
  const double total = median(totals);
  m.export_tiff += total - m.total();
  return m;
}

// The processors this run may use, in order.
std::vector<int> allowed_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> processors;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int i = 0; i < CPU_SETSIZE; ++i)
      if (CPU_ISSET(i, &set)) processors.push_back(i);
  return processors;
}

// `taskset -c` with the first `count` of `processors`.
std::vector<std::string> pinned_to(const std::vector<int> &processors, std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count && i < processors.size(); ++i)
    list += (list.empty() ? "" : ",") + std::to_string(processors[i]);
  return {"taskset", "-c", list};
}

struct Settings {
  fs::path folder, resources = KORVEL_BUILD_RESOURCES, before;
  std::size_t count = 8, warm = 9, repeats = 1;
  unsigned width = 6000, height = 4000;
  std::string engine = "quorix3", stages = "both";
  std::vector<std::size_t> processors;
  bool peer = true, keep = false;
  fs::path road_reply;  // set in a road's own process: where its figures go
};

// One road in a process of its own, started afresh from this program (with
// the other build's library and resources for `before`), on `launcher`'s
// processors.
RoadFigures run_road_program(const Settings &settings, const fs::path &base, bool stages, bool before,
                             const std::vector<std::string> &launcher) {
  const fs::path reply = base.string() + ".json";
  std::vector<std::string> argv = launcher;
  argv.insert(argv.end(), {fs::read_symlink("/proc/self/exe").string(), "--road", reply.string(), "--folder", settings.folder.string(),
                           "--stages", stages ? "on" : "off", "--engine", settings.engine, "--warm",
                           std::to_string(settings.warm), "--resources",
                           (before ? settings.before / "assets" / "korvel" : settings.resources).string()});
  if (settings.keep) argv.push_back("--keep");
  std::vector<std::string> environment;
  if (before) environment.push_back("LD_LIBRARY_PATH=" + (settings.before / "native").string());
  const ChildRun run = run_program(argv, environment);
  std::ifstream in(reply);
  const Json json = Json::parse(in, nullptr, false);
  RoadFigures road = json.is_discarded() ? RoadFigures{} : figures_of(json);
  if (json.is_discarded()) road.error = "the road's process ended abnormally";
  road.peak_mib = std::max(road.peak_mib, run.peak_mib);
  fs::remove(reply);
  return road;
}

void print_row(const char *label, const RoadFigures &road, double peer_seconds) {
  if (!road.ok) {
    std::printf("  %-18s failed: %s\n", label, road.error.c_str());
    return;
  }
  std::printf("  %-18s %6.2f %6.2f %7.2f %7.2f %9.1f  %5.0f (%.0f / %.0f / %.0f)", label, road.open, road.cut,
              road.export_tiff, road.total(), road.first_preview * 1e3, road.peak_mib, road.open_peak_mib,
              road.cut_peak_mib, road.export_peak_mib);
  if (peer_seconds > 0) std::printf("   %5.3f", road.total() / peer_seconds);
  std::printf("\n");
}

// A road's own process (`--road FILE`): the figures go to FILE as JSON.
int road_only(const Settings &settings) {
  const fs::path base = settings.road_reply.parent_path() / settings.road_reply.stem();
  fs::remove_all(base);
  RoadOptions options{settings.resources, settings.folder, base, settings.engine, settings.stages == "on",
                      settings.warm, settings.keep};
  const RoadFigures road = run_road(options);
  if (!settings.keep) fs::remove_all(base);
  std::ofstream(settings.road_reply) << figures_json(road).dump();
  return road.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-peer") {
      settings.peer = false;
      continue;
    }
    if (arg == "--keep") {
      settings.keep = true;
      continue;
    }
    if (i + 1 >= argc) fail("option " + arg + " wants a value");
    const std::string value = argv[++i];
    if (arg == "--folder") settings.folder = value;
    else if (arg == "--resources") settings.resources = value;
    else if (arg == "--count") settings.count = std::stoul(value);
    else if (arg == "--warm") settings.warm = std::stoul(value);
    else if (arg == "--repeats") settings.repeats = std::max<std::size_t>(1, std::stoul(value));
    else if (arg == "--engine") settings.engine = value;
    else if (arg == "--before") settings.before = fs::absolute(value);
    else if (arg == "--road") settings.road_reply = value;
    else if (arg == "--processors") {
      for (const std::string &n : korvel::synthetic::comma_list(value)) settings.processors.push_back(std::stoul(n));
    } else if (arg == "--stages" && (value == "on" || value == "off" || value == "both")) settings.stages = value;
    else if (arg == "--size") {
      const korvel::synthetic::ScanSize size = korvel::synthetic::scan_size(value);
      settings.width = size.width;
      settings.height = size.height;
    } else fail("unknown option " + arg + " " + value);
  }
  if (!settings.road_reply.empty()) return road_only(settings);
  if (!settings.before.empty() && !fs::is_regular_file(settings.before / "native" / "libkorvel_invert.so"))
    fail(settings.before.string() + ": no native/libkorvel_invert.so in that build tree");
  // A tree built only as far as its library has no resource folder: its
  // road would run without the emulated colour engine and look faster.
  if (!settings.before.empty() && !fs::is_regular_file(settings.before / "assets" / "korvel" / "oem" / "KorvelIMAu.dll"))
    fail(settings.before.string() + ": no assets/korvel/oem/KorvelIMAu.dll in that build tree (build it whole)");
  if (settings.peer) {
    if (const std::string error = ensure_rawtherapee(); !error.empty()) fail(error);
  }
  const bool temporary = settings.folder.empty();
  if (temporary) {
    char pattern[] = "/tmp/korvel-peer-XXXXXX";
    if (!mkdtemp(pattern)) fail("cannot make a temporary folder");
    settings.folder = fs::path(pattern) / "roll";
  }
  settings.folder = fs::absolute(settings.folder);
  if (!korvel::synthetic::has_raws(settings.folder))
    korvel::synthetic::write_roll_in_child(settings.folder, settings.count, settings.width, settings.height);
  const fs::path base = settings.folder.parent_path();
  const std::vector<fs::path> raws = raws_in(settings.folder);
  const std::vector<int> allowed = allowed_processors();
  if (settings.processors.empty()) settings.processors.push_back(allowed.size());
  std::printf("roll: %zu raws of %ux%u (%.1f MP), engine %s, %zu run%s of each\n", raws.size(), settings.width,
              settings.height, double(settings.width) * settings.height / 1e6, settings.engine.c_str(),
              settings.repeats, settings.repeats == 1 ? "" : "s (medians)");

  std::vector<bool> stage_settings;
  for (const bool on : {true, false})
    if (settings.stages == "both" || (settings.stages == "on") == on) stage_settings.push_back(on);
  for (const std::size_t count : settings.processors) {
    if (count == 0 || count > allowed.size()) fail("cannot run on " + std::to_string(count) + " processors");
    const std::vector<std::string> launcher = pinned_to(allowed, count);
    // Every road and the peer in turn, repeat after repeat.
    std::map<std::pair<bool, bool>, std::vector<RoadFigures>> roads;  // (stages, before)
    std::vector<PeerFigures> peers;
    for (std::size_t repeat = 0; repeat < settings.repeats; ++repeat) {
      for (const bool on : stage_settings)
        for (const bool before : {false, true}) {
          if (before && settings.before.empty()) continue;
          const fs::path run_base = base / ((before ? "before-" : "road-") + std::string(on ? "on" : "off"));
          roads[{on, before}].push_back(run_road_program(settings, run_base, on, before, launcher));
        }
      if (settings.peer) {
        const fs::path peer_base = base / "peer";
        fs::remove_all(peer_base);
        peers.push_back(run_rawtherapee(raws, peer_base / "out", peer_base, launcher));
        fs::remove_all(peer_base / "out");
      }
    }
    std::printf("\non %zu processor%s (taskset -c %s):\n", count, count == 1 ? "" : "s", launcher.back().c_str());
    double peer_seconds = 0;
    if (!peers.empty()) {
      std::vector<double> seconds;
      for (const PeerFigures &peer : peers)
        if (peer.ok) seconds.push_back(peer.seconds);
      if (!seconds.empty()) peer_seconds = median(seconds);
    }
    std::printf("  %-18s %6s %6s %7s %7s %9s  %s%s\n", "seconds", "open", "cut", "export", "total", "first ms",
                "peak MiB (open / cut / export)", peer_seconds > 0 ? "   ratio" : "");
    for (const bool on : stage_settings)
      for (const bool before : {false, true}) {
        if (before && settings.before.empty()) continue;
        const std::string label = std::string("stages ") + (on ? "on" : "off") + (before ? ", before" : "");
        print_row(label.c_str(), median_road(roads[{on, before}]), peer_seconds);
      }
    if (!peers.empty()) {
      const PeerFigures &peer = peers.back();
      if (peer_seconds > 0) {
        std::vector<double> peaks;
        for (const PeerFigures &p : peers) peaks.push_back(p.peak_mib);
        std::printf("  %-18s %30.2f %10s %5.0f   (%s, film-negative tool, 16-bit TIFF)\n", "RawTherapee",
                    peer_seconds, "", median(peaks), peer.version.c_str());
      } else {
        std::printf("  RawTherapee      failed: %s\n", peer.error.c_str());
      }
    }
  }
  if (temporary && !settings.keep) fs::remove_all(base);
  return 0;
}
