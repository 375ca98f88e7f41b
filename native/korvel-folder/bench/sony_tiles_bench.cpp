// The Sony room's checks of a lossless compressed ARW's tiles beside the
// road's decode of the same ARW (its checks, the decoder's unpack, the
// develop into the working picture) and its open of a roll of it (the
// decode, the frame found, the sample and the preview written), on one
// processor and on two, at the sizes of the ILCE-7 IV (6048 x 4024) and
// the ILCE-1 (8704 x 5792) in tiles of 512. Not a test: run it by hand and
// read the figures.
//
//   korvel-sony-tiles-bench [Google Benchmark's options]
//
// The mosaic is a photograph's: a smooth picture with a few levels of
// noise on every photosite, some 8 bits of code a sample. Each processor
// count runs in a child of its own, bound to that many of the processors
// this program may use, so that the decoder's threads and the road's pool
// see only them; after its benchmarks each child prints the checks' share
// of the decode and of the open, from the least time of each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bind_to_processors.h"
#include "dng.h"
#include "failure.h"
#include "raw_decode.h"
#include "raw_file.h"
#include "raw_folder.h"
#include "raw_layout.h"
#include "raw_stream.h"
#include "sony_arw.h"
#include "sony_raw_check.h"

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;

namespace {

struct Size {
  std::uint32_t width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

constexpr Size kSizes[] = {{6048, 4024}, {8704, 5792}};

// The least time of each measure, by its name.
std::map<std::string, double> least;

void note_least(const std::string &name, double seconds) {
  auto [at, fresh] = least.emplace(name, seconds);
  if (!fresh) at->second = std::min(at->second, seconds);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A photograph's mosaic: smooth light with noise of a few levels.
std::vector<std::uint16_t> photograph(const Size &size) {
  std::mt19937 random(20270102);
  std::normal_distribution<double> noise(0.0, 12.0);
  std::vector<std::uint16_t> samples(std::size_t{size.width} * size.height);
  for (std::uint32_t y = 0; y < size.height; ++y)
    for (std::uint32_t x = 0; x < size.width; ++x) {
      const double light = 4000.0 + 3000.0 * std::sin(x * 0.002) * std::cos(y * 0.003) + 900.0 * ((x ^ y) & 1);
      samples[std::size_t{y} * size.width + x] =
          static_cast<std::uint16_t>(std::clamp(light + noise(random), 0.0, 16383.0));
    }
  return samples;
}

fs::path write_arw(const fs::path &folder, const Size &size) {
  syn::SonyLosslessArw arw;
  arw.width = size.width, arw.height = size.height, arw.tile_width = arw.tile_length = 512;
  arw.in_sub_directory = true;
  arw.samples = photograph(size);
  const fs::path path = folder / size.name() / "a.arw";
  fs::create_directories(path.parent_path());
  syn::write_file(path, syn::sony_lossless_arw(arw).bytes);
  return path;
}

// The Sony room's checks alone, as the road runs them after the decoder's
// open.
void sony_checks(benchmark::State &state, const fs::path &path, const std::string &name) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  const auto size = static_cast<std::uint64_t>(fs::file_size(path));
  const korvel::RawFile file(fd, size, path.string());
  const std::optional<korvel::RawLayout> layout = korvel::RawLayout::read(file, path.string());
  std::array<std::uint8_t, 4> first_directory{};
  file.read(4, first_directory);
  korvel::RawStream stream(fd, size, first_directory, {}, korvel::RawStream::PartReads::missing);
  LibRaw raw;
  korvel::SonyRawCheck check;
  if (raw.open_datastream(&stream) != LIBRAW_SUCCESS) state.SkipWithError("the decoder did not open the ARW");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    check.check(raw, file, layout, path.string());
    note_least(name, seconds_since(start));
  }
  ::close(fd);
}

void decode(benchmark::State &state, const fs::path &path, const std::string &name) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const korvel::DecodedRaw raw = korvel::raw_folder_decode_raw(path);
    benchmark::DoNotOptimize(raw.image.data);
    note_least(name, seconds_since(start));
  }
}

void open_roll(benchmark::State &state, const fs::path &path, const std::string &name) {
  const fs::path work = path.parent_path() / ("work-" + name.substr(name.find('/') + 1));
  fs::create_directories(work);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<korvel::Scan> scans = korvel::raw_folder_open({path}, work, korvel::Progress());
    benchmark::DoNotOptimize(scans.data());
    note_least(name, seconds_since(start));
  }
}

int run_on(int processors, const std::vector<fs::path> &paths, int argc, char **argv) {
  if (!korvel::bench::bind_to_processors(processors)) {
    std::printf("(this program may not use %d processors)\n", processors);
    return 0;
  }
  const std::string on = "/processors:" + std::to_string(processors);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string size = kSizes[i].name(), path = paths[i];
    for (const auto &[what, run] : {std::pair{"sony_checks/", &sony_checks}, std::pair{"decode/", &decode},
                                    std::pair{"open/", &open_roll}}) {
      const std::string name = what + size + on;
      benchmark::RegisterBenchmark(name.c_str(), [run, path, name](benchmark::State &state) { run(state, path, name); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3)
          ->Repetitions(1);
    }
  }
  benchmark::Initialize(&argc, argv);
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const korvel::Failure &failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  for (const Size &size : kSizes) {
    const std::string end = size.name() + on;
    if (!least.count("sony_checks/" + end) || !least.count("open/" + end)) continue;
    const double checks = least["sony_checks/" + end];
    std::printf("%s: checks %.3f s, %.2f of the decode (%.3f s), %.2f of the open (%.3f s)\n", end.c_str(), checks,
                checks / least["decode/" + end], least["decode/" + end], checks / least["open/" + end],
                least["open/" + end]);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const fs::path folder = fs::temp_directory_path() / ("korvel-sony-tiles-bench-" + std::to_string(::getpid()));
  std::vector<fs::path> paths;
  for (const Size &size : kSizes) paths.push_back(write_arw(folder, size));
  int status = 0;
  for (int processors : {1, 2}) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(run_on(processors, paths, argc, argv));
    int child_status = 0;
    ::waitpid(child, &child_status, 0);
    if (!WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0) status = 1;
  }
  fs::remove_all(folder);
  return status;
}
