// Times pf_open on a roll of synthetic 24-megapixel camera raws, the way the
// application calls it: the built library loaded with dlopen. Not a test:
// run it by hand and read the figures.
//
//   korvel-open-bench [--folder DIR] [--count N] [--size WxH] [--library PATH]
//
// The roll is written into DIR (default: a fresh folder under /tmp, removed
// afterwards) by a child process when DIR holds no raws yet, so the peak
// resident memory reported here is the open's alone.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "korvel_invert.h"
#include "roll_fixtures.h"
#include "scan_size.h"

namespace fs = std::filesystem;

namespace {

using OpenFn = char *(*)(const char *, const char *, const char *, ProgressCallback);
using CloseFn = void (*)();
using FreeStringFn = void (*)(char *);

FreeStringFn free_string = nullptr;
std::atomic<int> reports{0};

void on_progress(const char *step, double fraction) {
  int n = ++reports;
  if (n % 6 == 0) std::fprintf(stderr, "  %s (%.3f)\n", step, fraction);
  free_string(const_cast<char *>(step));
}

}  // namespace

int main(int argc, char **argv) {
  fs::path folder;
  std::size_t count = 36;
  unsigned width = 6000, height = 4000;
  std::string library = KORVEL_INVERT_LIBRARY;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) break;
    if (arg == "--folder") folder = argv[++i];
    else if (arg == "--count") count = std::stoul(argv[++i]);
    else if (arg == "--library") library = argv[++i];
    else if (arg == "--size") {
      const korvel::synthetic::ScanSize size = korvel::synthetic::scan_size(argv[++i]);
      width = size.width;
      height = size.height;
    }
  }
  const bool temporary = folder.empty();
  if (temporary) {
    char pattern[] = "/tmp/korvel-bench-XXXXXX";
    folder = fs::path(mkdtemp(pattern)) / "roll";
  }
  if (!korvel::synthetic::has_raws(folder)) korvel::synthetic::write_roll_in_child(folder, count, width, height);
  const fs::path work = folder.parent_path() / "work";

  void *handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  auto open = reinterpret_cast<OpenFn>(dlsym(handle, "pf_open"));
  auto close = reinterpret_cast<CloseFn>(dlsym(handle, "pf_close"));
  free_string = reinterpret_cast<FreeStringFn>(dlsym(handle, "pf_free_string"));

  auto start = std::chrono::steady_clock::now();
  char *reply = open("/nonexistent-resources", work.c_str(), folder.c_str(), on_progress);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const bool ok = std::string(reply).starts_with("{\"ok\":true");
  if (!ok) std::fprintf(stderr, "%s\n", reply);
  free_string(reply);
  close();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double megapixels = static_cast<double>(width) * height / 1e6;
  std::printf("raws: %zu of %ux%u (%.1f MP) on %ld processors\n", count, width, height, megapixels,
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("pf_open: %.2f s, %.3f s per raw, %.1f MP/s\n", seconds, seconds / count, megapixels * count / seconds);
  std::printf("peak resident memory: %.0f MiB\n", usage.ru_maxrss / 1024.0);
  if (temporary) fs::remove_all(folder.parent_path());
  return ok ? 0 : 1;
}
