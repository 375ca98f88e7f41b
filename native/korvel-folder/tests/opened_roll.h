// Fixtures of the folder suites: a roll of synthetic strips written as raws
// and opened as `pf_open` would, and a JPEG file read back as RGB samples.
#pragma once

#include <turbojpeg.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "dng.h"
#include "film_strip.h"
#include "progress.h"
#include "raw_folder.h"
#include "temp_dir.h"

namespace korvel::testing {

// Strips written as "<dir>/raws/raw_00.dng", "raw_01.dng", ... and opened with
// the work folder "<dir>/work".
struct OpenedRoll {
  TempDir dir;
  std::vector<synthetic::FilmStrip> strips;
  std::vector<std::filesystem::path> files;
  std::vector<Scan> scans;
  std::filesystem::path work() const { return dir / "work"; }
  std::filesystem::path ribbon() const { return dir / "work" / "ribbon.npy"; }

  void add(const synthetic::FilmStrip &strip, synthetic::RawKind kind) {
    strips.push_back(strip);
    char name[32];
    std::snprintf(name, sizeof name, "raw_%02zu.dng", files.size());
    std::filesystem::create_directories(dir / "raws");
    files.push_back(dir / "raws" / name);
    synthetic::write_file(files.back(),
                          kind == synthetic::RawKind::camera ? synthetic::cfa_dng(strip) : synthetic::linear_dng(strip));
  }
  void open() {
    std::filesystem::create_directories(work());
    scans = raw_folder_open(files, work(), Progress());
  }
};

// A JPEG file decoded to RGB; empty when it does not decode.
struct Jpeg {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::uint8_t at(int y, int x, int c) const { return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c]; }
};

inline Jpeg read_jpeg(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Jpeg out;
  tjhandle tj = tjInitDecompress();
  int subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj, bytes.data(), bytes.size(), &out.width, &out.height, &subsampling, &colourspace) == 0) {
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    tjDecompress2(tj, bytes.data(), bytes.size(), out.rgb.data(), out.width, 0, out.height, TJPF_RGB, 0);
  }
  tjDestroy(tj);
  return out;
}

}  // namespace korvel::testing
