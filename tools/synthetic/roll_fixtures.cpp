/*
 * Writes synthetic raws to disk, either three small ones built in memory in this process or a
 * larger roll written by a forked child while the parent waits.
 */
#include "roll_fixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "dng.h"

namespace korvel::synthetic {

namespace fs = std::filesystem;

std::vector<fs::path> write_mixed_roll(const fs::path &folder) {
  const std::vector<fs::path> paths{folder / "a.dng", folder / "b.dng", folder / "c.dng"};
  write_file(paths[0], cfa_dng(seen_by_camera(standard_strip(600, 400))));
  write_file(paths[1], cfa_dng(seen_by_camera(standard_strip(400, 600, 1.0))));
  write_file(paths[2], linear_dng(standard_strip(480, 320)));
  return paths;
}

bool has_raws(const fs::path &folder) {
  std::error_code ec;
  // With the error code, a folder that is missing or cannot be opened gives an end iterator, so
  // the answer is false rather than an exception.
  for (const auto &entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".dng") return true;
  return false;
}

void write_roll_in_child(const fs::path &folder, std::size_t count, unsigned width, unsigned height) {
  std::fprintf(stderr, "writing %zu raws of %ux%u into %s\n", count, width, height, folder.c_str());
  const pid_t child = fork();
  if (child == 0) {
    write_roll(folder, count, width, height, RawKind::camera, {0.0, 1.5, -0.8});
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be flushed a second time.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal has no exit status, so WIFEXITED comes first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "writing the roll failed\n");
    std::exit(1);
  }
}

}  // namespace korvel::synthetic
