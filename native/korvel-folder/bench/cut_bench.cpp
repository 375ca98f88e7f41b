// Times cutting a roll of synthetic 24-megapixel camera raws into the ribbon
// and its preview, after opening the folder as `pf_open` does. Not a test:
// run it by hand and read the figures.
//
//   korvel-cut-bench [--folder DIR] [--count N] [--size WxH]
//
// The roll is written into DIR (default: a fresh folder under /tmp, removed
// afterwards) by a child process when DIR holds no raws yet. The peak
// resident memory is measured from the start of the cut (the open's peak is
// reset first), and the mapped ribbon pages the preview reads count in it.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame_cutting.h"
#include "raw_folder.h"
#include "roll_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The kernel's peak resident size of this process, in MiB (VmHWM).
double peak_mib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv) {
  fs::path folder;
  std::size_t count = 36;
  unsigned width = 6000, height = 4000;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--folder") folder = argv[++i];
    else if (arg == "--count") count = std::stoul(argv[++i]);
    else if (arg == "--size") {
      std::string size = argv[++i];
      width = static_cast<unsigned>(std::stoul(size.substr(0, size.find('x'))));
      height = static_cast<unsigned>(std::stoul(size.substr(size.find('x') + 1)));
    }
  }
  const bool temporary = folder.empty();
  if (temporary) {
    char pattern[] = "/tmp/korvel-cut-bench-XXXXXX";
    folder = fs::path(mkdtemp(pattern)) / "roll";
  }
  if (!korvel::synthetic::has_raws(folder)) korvel::synthetic::write_roll_in_child(folder, count, width, height);

  korvel::RollSettings settings;
  settings.resources_dir = folder.parent_path() / "resources";  // none: the preview takes the fallback path
  settings.work_dir = folder.parent_path() / "work";
  settings.raw_folder = true;
  fs::create_directories(settings.work_dir);

  const auto files = korvel::raw_folder_list(folder);
  auto start = std::chrono::steady_clock::now();
  const auto scans = korvel::raw_folder_open(files, settings.work_dir, korvel::Progress());
  const double open_seconds = seconds_since(start);
  std::vector<korvel::SkewedBox> crops;
  for (const auto &scan : scans) crops.push_back({scan.top, scan.bottom, scan.left, scan.right, scan.angle});

  reset_peak();
  start = std::chrono::steady_clock::now();
  int status = 0;
  try {
    const korvel::CutResult cut = korvel::cut_raw_folder(settings, scans, crops, 0, korvel::Progress(), folder);
    const double cut_seconds = seconds_since(start);
    const double megapixels = static_cast<double>(width) * height / 1e6;
    const double ribbon_mb = static_cast<double>(cut.ribbon_length) * cut.ribbon_width * 6 / 1e6;
    std::printf("raws: %zu of %ux%u (%.1f MP) on %ld processors\n", files.size(), width, height, megapixels,
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("open: %.2f s\n", open_seconds);
    std::printf("cut: %.2f s, %.2f s per frame, %.1f MP/s; ribbon %llu x %llu (%.0f MB, %.0f MB/s)\n", cut_seconds,
                cut_seconds / static_cast<double>(files.size()), megapixels * files.size() / cut_seconds,
                static_cast<unsigned long long>(cut.ribbon_length), static_cast<unsigned long long>(cut.ribbon_width),
                ribbon_mb, ribbon_mb / cut_seconds);
    std::printf("peak resident memory during the cut: %.0f MiB\n", peak_mib());
  } catch (const std::exception &e) {
    std::fprintf(stderr, "cut failed: %s\n", e.what());
    status = 1;
  }
  if (temporary) fs::remove_all(folder.parent_path());
  return status;
}
