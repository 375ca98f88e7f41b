// The peer on the same raws: RawTherapee's command line turning every raw
// into a 16-bit TIFF with its film-negative tool. The benchmark installs the
// Debian package itself when the program is missing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvel::bench {

struct PeerFigures {
  bool ok = false;
  std::string error;
  std::string version;
  std::size_t files = 0;  // TIFFs written
  double seconds = 0;
  double peak_mib = 0;
};

// Makes sure `rawtherapee-cli` can be run, installing Debian's `rawtherapee`
// with apt-get when it cannot (as root, else through `sudo -n`). Gives an
// error text, empty when the program is there.
std::string ensure_rawtherapee();

// Converts `raws` into `out` as 16-bit TIFFs; its settings go below `base`.
// `launcher` goes before the program's name (`taskset -c 0-1`, say).
PeerFigures run_rawtherapee(const std::vector<std::filesystem::path> &raws, const std::filesystem::path &out,
                            const std::filesystem::path &base, const std::vector<std::string> &launcher = {});

}  // namespace korvel::bench
