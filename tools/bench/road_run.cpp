#include "road_run.h"

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "bench_calls.h"
#include "child_run.h"
#include "korvel_invert.h"

namespace korvel::bench {

namespace {

constexpr std::uint64_t kPreviewSize = 1600;
// A user's edit: the warm previews repeat it unchanged.
constexpr const char *kEdit = R"({"contrast":120,"red":-40})";

// Processor time of the whole process so far, user and system, in seconds.
double processor_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process's resident memory at its highest since the last reset, in
// MiB (0 where the system does not tell).
double resident_peak_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The highest resident memory of the whole road, kept across the resets
// below (which also reset the figure the system gives the parent).
double road_peak_mib = 0;

// Starts the count of `resident_peak_mib` afresh from what the process
// holds now (Linux's "5" to clear_refs), so that each phase's peak is its
// own; the peak until now is kept in `road_peak_mib`.
void reset_resident_peak() {
  road_peak_mib = std::max(road_peak_mib, resident_peak_mib());
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A phase's wall time, with the processor time it took and its peak
// resident memory beside it.
Json phase(const std::function<void()> &work) {
  reset_resident_peak();
  const double before = processor_seconds();
  const double wall = seconds_of(work);
  const double peak = resident_peak_mib();
  road_peak_mib = std::max(road_peak_mib, peak);
  return Json{{"wall", wall}, {"cpu", processor_seconds() - before}, {"peak", peak}};
}

// One timed preview; its bytes go to `keep_as` when that is given.
double time_preview(std::uint64_t frame, const std::filesystem::path &keep_as = {}) {
  std::vector<std::uint8_t> jpeg;
  const double seconds = seconds_of([&] { jpeg = preview_bytes(frame, kEdit, kPreviewSize); });
  if (!keep_as.empty())
    std::ofstream(keep_as, std::ios::binary).write(reinterpret_cast<const char *>(jpeg.data()), jpeg.size());
  return seconds;
}

// The road itself, in the child. Gives the figures as JSON.
Json road(const RoadOptions &options) {
  // Off: the colour engine's balance and its stages do not run; frames take
  // the host's own colour path.
  if (!options.stages) setenv("KORVEL_OEM_SBA", "0", 1);
  const std::filesystem::path work = options.base / "work", out = options.base / "out";
  Json figures;
  Json opened;
  figures["open"] = phase([&] {
    opened = checked("pf_open", call(pf_open(options.resources.c_str(), work.c_str(), options.raws.c_str(),
                                             ignore_progress)));
  });
  Json boxes = Json::array();
  for (const Json &scan : opened["scans"]) boxes.push_back(scan["box"]);
  const std::string boxes_text = boxes.dump();
  figures["cut"] = phase(
      [&] { checked("pf_frame", call(pf_frame(boxes_text.c_str(), options.engine.c_str(), ignore_progress))); });
  figures["frames"] = boxes.size();
  figures["first_preview"] = time_preview(0, options.keep ? options.base / "preview.jpg" : "");
  std::vector<double> warm;
  for (std::size_t i = 0; i < options.warm_previews; ++i) warm.push_back(time_preview(0));
  figures["warm_preview"] = median(warm);
  const std::string request = Json{{"out", out.string()}, {"formats", {"tiff"}}}.dump();
  figures["export"] = phase([&] { checked("pf_export", call(pf_export(request.c_str(), ignore_progress))); });
  if (options.keep) std::filesystem::copy(work, options.base / "work-kept");
  pf_close();
  figures["peak"] = std::max(road_peak_mib, resident_peak_mib());
  return figures;
}

}  // namespace

RoadFigures run_road(const RoadOptions &options) {
  const ChildRun child = run_in_child([&](int reply_fd) {
    Json reply;
    int code = 0;
    try {
      reply = road(options);
    } catch (const std::exception &error) {
      reply = Json{{"error", error.what()}};
      code = 1;
    }
    write_all(reply_fd, reply.dump());
    return code;
  });
  RoadFigures figures;
  figures.peak_mib = child.peak_mib;
  const Json reply = Json::parse(child.reply, nullptr, false);
  if (!child.ok || reply.is_discarded() || reply.contains("error")) {
    figures.error = reply.is_object() && reply.contains("error") ? reply["error"].get<std::string>()
                                                                 : "the road's process ended abnormally";
    return figures;
  }
  figures.ok = true;
  figures.frames = reply["frames"].get<std::size_t>();
  figures.open = reply["open"]["wall"];
  figures.cut = reply["cut"]["wall"];
  figures.export_tiff = reply["export"]["wall"];
  figures.open_cpu = reply["open"]["cpu"];
  figures.cut_cpu = reply["cut"]["cpu"];
  figures.export_cpu = reply["export"]["cpu"];
  figures.peak_mib = std::max(figures.peak_mib, reply["peak"].get<double>());
  figures.open_peak_mib = reply["open"]["peak"];
  figures.cut_peak_mib = reply["cut"]["peak"];
  figures.export_peak_mib = reply["export"]["peak"];
  figures.first_preview = reply["first_preview"];
  figures.warm_preview = reply["warm_preview"];
  return figures;
}

}  // namespace korvel::bench
