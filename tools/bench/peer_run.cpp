/*
 * Looks for RawTherapee's command line on the PATH, has apt-get install it if absent, and converts
 * a whole roll with a single run of it. Call ensure_rawtherapee first, since run_rawtherapee does
 * not check that the program is there. The two share no state in memory; the profile and settings
 * folder are written below `base` before the child starts.
 */
#include "peer_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "child_run.h"

namespace korvel::bench {

namespace fs = std::filesystem;

namespace {

constexpr const char *kProgram = "rawtherapee-cli";

// Whether `rawtherapee-cli` is a program on the PATH.
bool program_found() {
  const char *path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    // With "/usr/bin:/bin" the colon is at 8, so "/usr/bin" is tried and "/bin" remains. The last
    // entry has no colon: substr then takes all of it and the rest becomes empty, ending the loop.
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (!folder.empty() && access((fs::path(folder) / kProgram).c_str(), X_OK) == 0) return true;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return false;
}

// The processing profile: RawTherapee's neutral values with the film-negative
// tool on at its default ratios.
void write_profile(const fs::path &path) {
  std::ofstream profile(path);
  profile << "[Version]\nAppVersion=5.9\nVersion=349\n\n"
             "[Film Negative]\nEnabled=true\nRedRatio=1.36\nGreenExponent=1.5\nBlueRatio=0.86\n";
}

std::size_t tiffs_in(const fs::path &folder) {
  std::size_t count = 0;
  // With an error code, a folder that cannot be opened counts as 0 files instead of throwing.
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".tif") ++count;
  return count;
}

// The program's own first line of `-v`, e.g. "RawTherapee, version 5.9, command line."
std::string version_line() {
  std::string line;
  if (std::FILE *pipe = popen("rawtherapee-cli -v 2>&1", "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, pipe)) line = buffer;
    pclose(pipe);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::string ensure_rawtherapee() {
  if (program_found()) return {};
  std::fprintf(stderr, "installing Debian's rawtherapee for the comparison...\n");
  std::vector<std::string> install = {"apt-get", "install", "-y", "-q", "rawtherapee"};
  // `-n` makes sudo fail rather than stop the run at a password prompt.
  if (geteuid() != 0) install.insert(install.begin(), {"sudo", "-n"});
  if (!run_program(install, {"DEBIAN_FRONTEND=noninteractive"}).ok || !program_found())
    return "cannot install rawtherapee (apt-get install rawtherapee failed)";
  return {};
}

PeerFigures run_rawtherapee(const std::vector<fs::path> &raws, const fs::path &out, const fs::path &base,
                            const std::vector<std::string> &launcher) {
  PeerFigures figures;
  const fs::path home = base / "rawtherapee-home", profile = base / "film-negative.pp3";
  fs::create_directories(home);
  fs::create_directories(out);
  write_profile(profile);
  // Its own settings folder, so that nothing of the user's applies.
  const std::vector<std::string> environment = {"HOME=" + home.string(),
                                                "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                                "XDG_CACHE_HOME=" + (home / ".cache").string()};
  figures.version = version_line();
  std::vector<std::string> argv = launcher;
  // `-c` has to stay last, because RawTherapee reads everything after it as input files.
  argv.insert(argv.end(), {kProgram, "-q", "-Y", "-t", "-b16", "-o", out.string(), "-p", profile.string(), "-c"});
  for (const fs::path &raw : raws) argv.push_back(raw.string());
  const ChildRun run = run_program(argv, environment);
  figures.seconds = run.seconds;
  figures.peak_mib = run.peak_mib;
  figures.files = tiffs_in(out);
  // TIFFs already in `out` would be counted too, so it should start empty. With 8 raws and 7 TIFFs
  // `ok` is false, yet seconds and peak are still filled in, so check `ok` before using them.
  figures.ok = run.ok && figures.files == raws.size();
  if (!figures.ok)
    figures.error = "rawtherapee-cli wrote " + std::to_string(figures.files) + " of " +
                    std::to_string(raws.size()) + " TIFFs";
  return figures;
}

}  // namespace korvel::bench
