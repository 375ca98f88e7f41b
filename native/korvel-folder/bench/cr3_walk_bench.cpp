// Times the CR3 check's walk of every band beside the road's decode of the
// same CR3 and its open of a roll of it (the decode, the frame found, the
// sample and the preview written), on one processor and on two. Not a
// test: run it by hand and read the figures.
//
//   korvel-cr3-walk-bench [--size WxH] [--tiles N] [--levels L] [--runs R]
//
// The CR3 is a C-RAW as a camera codes a photograph (by default 8192 x 5464
// photosites at three wavelet levels in two tiles across): its lowest bands
// a smooth picture, its high bands a photograph's fine detail and noise (a
// Laplacian spread of a few levels, some ten bits of code a coefficient),
// about 30 MB of codes. Each processor count runs in a child of its own,
// bound to that many of the processors this program may use, so that the
// decoder's threads and the road's pool see only them; each figure is the
// least of R runs.
#include <sched.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bind_to_processors.h"
#include "cr3_band_coder.h"
#include "cr3_file.h"
#include "cr3_raw_check.h"
#include "dng.h"
#include "failure.h"
#include "raw_decode.h"
#include "raw_folder.h"
#include "raw_file.h"
#include "raw_stream.h"

namespace fs = std::filesystem;
namespace cr3 = korvel::testing::cr3;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The tiles of `coding`, each band's coefficients as a camera's transform
// leaves a photograph's: smooth in the lowest band, detail and noise in
// the others.
std::vector<cr3::Tile> photograph_tiles(const cr3::Coding &coding) {
  const std::int64_t width = coding.width / 2, height = coding.height / 2;
  const std::int64_t tile_width = coding.tile_width / 2, tile_height = coding.tile_height / 2;
  const std::int64_t across = (width + tile_width - 1) / tile_width, down = (height + tile_height - 1) / tile_height;
  std::mt19937 random(20270102);
  std::vector<cr3::Tile> tiles;
  for (std::int64_t t = 0; t < across * down; ++t) {
    const std::int64_t column = t % across, row = t / across;
    const int neighbours = (column + 1 < across ? korvel::kCr3Right : 0) | (column > 0 ? korvel::kCr3Left : 0) |
                           (row + 1 < down ? korvel::kCr3Below : 0) | (row > 0 ? korvel::kCr3Above : 0);
    const std::vector<korvel::Cr3Band> shapes = korvel::cr3_tile_bands(
        column + 1 < across ? tile_width : width - tile_width * (across - 1),
        row + 1 < down ? tile_height : height - tile_height * (down - 1), neighbours, static_cast<int>(coding.levels));
    cr3::Tile tile;
    for (std::uint32_t p = 0; p < coding.planes; ++p) {
      cr3::Plane plane{.partial = true};
      for (std::size_t b = 0; b < shapes.size(); ++b) {
        // The finest bands carry the most noise.
        const double spread = b == 0 ? 0.0 : 4.0 * std::pow(1.6, static_cast<double>((b - 1) / 3));
        std::exponential_distribution<double> magnitude(1.0 / std::max(spread, 1.0));
        korvel::testing::Cr3BandCoder coder(shapes[b].width, b == 0);
        std::vector<std::int32_t> line(shapes[b].width);
        for (std::uint32_t y = 0; y < shapes[b].lines; ++y) {
          for (std::uint32_t x = 0; x < shapes[b].width; ++x) {
            if (b == 0) {
              line[x] = static_cast<std::int32_t>(900.0 * std::sin(x * 0.01 + p) * std::cos(y * 0.013 + t)) - 500;
            } else {
              const auto m = static_cast<std::int32_t>(magnitude(random));
              line[x] = random() & 1 ? m : -m;
            }
          }
          coder.line(line);
        }
        plane.bands.push_back({.data = coder.bytes()});
      }
      tile.planes.push_back(plane);
    }
    tiles.push_back(tile);
  }
  return tiles;
}

// The CR3 check alone, as the road runs it after the decoder's open: its
// headers read, then every band walked on the pool.
double walk_seconds(const fs::path &path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  const auto size = static_cast<std::uint64_t>(fs::file_size(path));
  const korvel::RawFile file(fd, size, path.string());
  // The stream answers the bytes where a TIFF names its first directory
  // as the road gives them: here, as the file holds them.
  std::array<std::uint8_t, 4> first_directory{};
  file.read(4, first_directory);
  korvel::RawStream stream(fd, size, first_directory, {}, korvel::RawStream::PartReads::missing);
  LibRaw raw;
  if (raw.open_datastream(&stream) != LIBRAW_SUCCESS) {
    std::fprintf(stderr, "the decoder did not open %s\n", path.c_str());
    std::exit(1);
  }
  const auto start = std::chrono::steady_clock::now();
  korvel::check_cr3_raw(raw, file, stream, path.string());
  const double seconds = seconds_since(start);
  ::close(fd);
  return seconds;
}

// The road's decode of the raw: its checks, the decoder's unpack, the
// develop into the working picture.
double decode_seconds(const fs::path &path) {
  const auto start = std::chrono::steady_clock::now();
  const korvel::DecodedRaw raw = korvel::raw_folder_decode_raw(path);
  return seconds_since(start);
}

// The road's open of a roll of the raw, as a folder's open reads it.
double open_seconds(const fs::path &path, const fs::path &work) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<korvel::Scan> scans = korvel::raw_folder_open({path}, work, korvel::Progress());
  return seconds_since(start);
}

}  // namespace

int main(int argc, char **argv) {
  cr3::Coding coding;
  coding.width = 8192, coding.height = 5464, coding.levels = 3;
  std::uint32_t tiles_across = 2;
  int runs = 3;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size") {
      const std::string size = argv[++i];
      coding.width = static_cast<std::uint32_t>(std::stoul(size.substr(0, size.find('x'))));
      coding.height = static_cast<std::uint32_t>(std::stoul(size.substr(size.find('x') + 1)));
    } else if (arg == "--tiles") {
      tiles_across = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    } else if (arg == "--levels") {
      coding.levels = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    } else if (arg == "--runs") {
      runs = std::max(1, std::stoi(argv[++i]));
    }
  }
  coding.tile_width = (coding.width / tiles_across + 1) & ~1u, coding.tile_height = coding.height;

  const fs::path folder = fs::temp_directory_path() / ("korvel-cr3-walk-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path path = folder / "a.cr3";
  const std::vector<cr3::Tile> tiles = photograph_tiles(coding);
  std::uint64_t coded = 0;
  for (const cr3::Tile &tile : tiles)
    for (const cr3::Plane &plane : tile.planes)
      for (const cr3::Band &band : plane.bands) coded += band.data.size();
  korvel::synthetic::write_file(path, cr3::file(coding, tiles));
  std::printf("C-RAW of %u x %u photosites, %u levels, %zu tiles, %.1f MB of codes\n", coding.width, coding.height,
              coding.levels, tiles.size(), coded / 1e6);
  std::printf("%-11s %9s %9s %9s %13s %11s\n", "processors", "walk s", "decode s", "open s", "walk/decode",
              "walk/open");
  std::fflush(stdout);

  int status = 0;
  for (int processors : {1, 2}) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (!korvel::bench::bind_to_processors(processors)) {
        std::printf("%-11d (this program may not use %d processors)\n", processors, processors);
        std::_Exit(0);
      }
      double walk = 1e9, decode = 1e9, open = 1e9;
      const fs::path work = folder / ("work-" + std::to_string(processors));
      fs::create_directories(work);
      try {
        for (int r = 0; r < runs; ++r) {
          walk = std::min(walk, walk_seconds(path));
          decode = std::min(decode, decode_seconds(path));
          open = std::min(open, open_seconds(path, work));
        }
      } catch (const korvel::Failure &failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        std::_Exit(1);
      }
      std::printf("%-11d %9.3f %9.3f %9.3f %13.2f %11.2f\n", processors, walk, decode, open, walk / decode,
                  walk / open);
      std::fflush(stdout);
      std::_Exit(0);
    }
    int child_status = 0;
    ::waitpid(child, &child_status, 0);
    if (!WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0) status = 1;
  }
  fs::remove_all(folder);
  return status;
}
