// Times pf_preview and pf_export on a placed roll of synthetic 24-megapixel
// camera raws through the C interface, the way the application calls them.
// Not a test: run it by hand and read the figures.
//
//   korvel-preview-export-bench [--folder DIR] [--count N] [--size WxH]
//                               [--placements P] [--repeats R] [--engine ID]
//
// The roll is written into DIR (default: a fresh folder under /tmp, removed
// afterwards) by a child process when DIR holds no raws yet. The roll is then
// opened and placed P times; after each placement every frame's first
// 1600-pixel preview is timed (nothing of the frame is cached yet apart from
// what the placement itself prepares). Then R previews of one frame with the
// same edit (the cached call) and R with a new edit each (a slider drag) are
// timed, and finally the whole roll is exported once to TIFF and once to
// JPEG. Set KORVEL_EXPORT_THREADS in the environment to fix the export's
// worker count.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_calls.h"
#include "korvel_invert.h"
#include "roll_fixtures.h"
#include "scan_size.h"

namespace fs = std::filesystem;
using namespace korvel::bench;

namespace {

constexpr std::uint64_t kPreviewSize = 1600;

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// One timed preview; fails the run when the library fails.
double time_preview(std::uint64_t frame, const std::string &edit) {
  try {
    return seconds_of([&] { preview_bytes(frame, edit, kPreviewSize); });
  } catch (const std::runtime_error &error) {
    fail(error.what());
  }
}

void print_times(const char *what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("  %-44s n=%-3zu median %8.1f ms  worst %8.1f ms  best %8.1f ms\n", what, times.size(),
              median(times) * 1e3, times.back() * 1e3, times.front() * 1e3);
}

std::uint64_t folder_bytes(const fs::path &folder) {
  std::uint64_t bytes = 0;
  for (const auto &entry : fs::directory_iterator(folder)) bytes += entry.file_size();
  return bytes;
}

// The pixels of an uncompressed 16-bit RGB TIFF as the export writes it:
// width and height from the first two directory entries.
std::uint64_t tiff_pixels(const fs::path &path) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) fail("cannot read " + path.string());
  unsigned char head[34] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (got != sizeof head) fail(path.string() + " is too short");
  auto u32 = [&](std::size_t at) {
    return std::uint64_t(head[at]) | std::uint64_t(head[at + 1]) << 8 | std::uint64_t(head[at + 2]) << 16 |
           std::uint64_t(head[at + 3]) << 24;
  };
  return u32(18) * u32(30);  // ImageWidth, ImageLength values
}

// Reads and writes the file through a 1 MiB buffer, as a plain copy does.
void copy_bytes(const fs::path &from, const fs::path &to) {
  std::FILE *in = std::fopen(from.c_str(), "rb");
  std::FILE *out = std::fopen(to.c_str(), "wb");
  if (!in || !out) fail("cannot copy " + from.string());
  std::vector<char> buffer(1 << 20);
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
    if (std::fwrite(buffer.data(), 1, got, out) != got) fail("cannot write " + to.string());
  std::fclose(in);
  if (std::fclose(out) != 0) fail("cannot write " + to.string());
}

struct ExportRun {
  double seconds = 0;
  Json reply;
};

ExportRun export_roll(const fs::path &out, const char *format) {
  const std::string request = Json{{"out", out.string()}, {"formats", {format}}}.dump();
  ExportRun run;
  run.seconds = seconds_of([&] { run.reply = call(pf_export(request.c_str(), ignore_progress)); });
  if (run.reply.value("ok", false) != true) fail("pf_export failed: " + run.reply.dump());
  return run;
}

}  // namespace

int main(int argc, char **argv) {
  fs::path folder;
  std::size_t count = 4, placements = 3, repeats = 25;
  unsigned width = 6000, height = 4000;
  std::string engine = "quorix3";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--folder") folder = value;
    else if (arg == "--count") count = std::stoul(value);
    else if (arg == "--placements") placements = std::max<std::size_t>(1, std::stoul(value));
    else if (arg == "--repeats") repeats = std::max<std::size_t>(1, std::stoul(value));
    else if (arg == "--engine") engine = value;
    else if (arg == "--size") {
      const korvel::synthetic::ScanSize size = korvel::synthetic::scan_size(value);
      width = size.width;
      height = size.height;
    } else fail("unknown option " + arg);
  }
  const bool temporary = folder.empty();
  if (temporary) {
    char pattern[] = "/tmp/korvel-bench-XXXXXX";
    if (!mkdtemp(pattern)) fail("cannot make a temporary folder");
    folder = fs::path(pattern) / "roll";
  }
  if (!korvel::synthetic::has_raws(folder)) korvel::synthetic::write_roll_in_child(folder, count, width, height);
  const fs::path base = folder.parent_path();
  const fs::path work = base / "work";

  Json opened;
  const double open_seconds = seconds_of(
      [&] { opened = call(pf_open(KORVEL_ASSETS_DIR, work.c_str(), folder.c_str(), ignore_progress)); });
  if (opened.value("ok", false) != true) fail("pf_open failed: " + opened.dump());
  Json boxes = Json::array();
  for (const Json &scan : opened["scans"]) boxes.push_back(scan["box"]);
  const std::string boxes_text = boxes.dump();
  const std::size_t frames = boxes.size();

  std::printf("roll: %zu raws of %ux%u (%.1f MP) on %ld processors, engine %s\n", frames, width, height,
              double(width) * height / 1e6, sysconf(_SC_NPROCESSORS_ONLN), engine.c_str());
  std::printf("pf_open: %.2f s\n", open_seconds);

  // First calls: each placement starts with empty render caches.
  std::vector<double> place_times, first_of_roll, first_of_frame;
  for (std::size_t p = 0; p < placements; ++p) {
    Json placed;
    place_times.push_back(
        seconds_of([&] { placed = call(pf_frame(boxes_text.c_str(), engine.c_str(), ignore_progress)); }));
    if (placed.value("ok", false) != true) fail("pf_frame failed: " + placed.dump());
    for (std::uint64_t f = 0; f < frames; ++f) (f == 0 ? first_of_roll : first_of_frame).push_back(time_preview(f, "null"));
  }
  std::vector<double> any_first = first_of_roll;
  any_first.insert(any_first.end(), first_of_frame.begin(), first_of_frame.end());

  // Cached calls on frame 0: the same edit again, then a new edit each time.
  std::vector<double> same_edit, new_edit;
  const std::string edit = R"({"contrast":120,"red":-40})";
  time_preview(0, edit);
  for (std::size_t r = 0; r < repeats; ++r) same_edit.push_back(time_preview(0, edit));
  for (std::size_t r = 0; r < repeats; ++r)
    new_edit.push_back(time_preview(0, Json{{"contrast", int(r) * 8 - 100}, {"blue", int(r) * 3}}.dump()));

  std::printf("pf_frame (placement): ");
  for (double t : place_times) std::printf("%.2f s ", t);
  std::printf("\npf_preview at %llu px:\n", static_cast<unsigned long long>(kPreviewSize));
  print_times("first call, first frame after a placement", first_of_roll);
  if (!first_of_frame.empty()) print_times("first call, other frames", first_of_frame);
  print_times("first call, all", any_first);
  print_times("cached call, same edit", same_edit);
  print_times("new edit each call (slider drag)", new_edit);

  // Export of every frame at full size.
  const fs::path out = base / "out";
  const ExportRun tiff = export_roll(out, "tiff");
  std::uint64_t pixels = 0;
  for (const Json &file : tiff.reply["files"]) pixels += tiff_pixels(file.get<std::string>());
  const double megapixels = double(pixels) / 1e6;
  const ExportRun jpeg = export_roll(out, "jpeg");
  const char *threads = std::getenv("KORVEL_EXPORT_THREADS");
  std::printf("pf_export of %zu frames, %.1f MP in all (%.1f MP per frame), workers %s:\n", frames, megapixels,
              megapixels / double(frames), threads ? threads : "default");
  std::printf("  16-bit TIFF: %6.2f s  %6.1f MP/s  (%.0f MiB written)\n", tiff.seconds, megapixels / tiff.seconds,
              double(folder_bytes(out / "TIFF")) / (1 << 20));
  std::printf("  JPEG:        %6.2f s  %6.1f MP/s\n", jpeg.seconds, megapixels / jpeg.seconds);

  // A plain copy of the same bytes to the same disk, for scale.
  const fs::path copy = base / "copy";
  fs::create_directories(copy);
  const double copy_seconds = seconds_of([&] {
    for (const auto &entry : fs::directory_iterator(out / "TIFF")) copy_bytes(entry.path(), copy / entry.path().filename());
  });
  std::printf("  plain copy of the TIFF bytes: %.2f s (TIFF export takes %.1f× as long)\n", copy_seconds,
              tiff.seconds / copy_seconds);

  pf_close();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %.0f MiB\n", usage.ru_maxrss / 1024.0);
  if (temporary) fs::remove_all(base);
  return 0;
}
