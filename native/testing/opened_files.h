// The paths a test program opens or looks up by name while recording is on
// (the C library's open, openat, fopen, opendir, stat, lstat, statx and
// access, as opened_files.c takes them over), and the check that each lies
// inside the folders a run was given. The mutation harness confines every
// mutant with it (MutationGuard::confineTo).
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern "C" {
void korvel_opened_files_start(void);
std::size_t korvel_opened_files_stop(void);
const char *korvel_opened_file(std::size_t index);
}

namespace korvel::testing {

class OpenedFiles {
 public:
  // Forgets what was recorded and records from now on, on every thread.
  static void start() { korvel_opened_files_start(); }

  // Stops recording and answers every path recorded since the start, made
  // absolute as it was seen (a relative one from the folder it was opened
  // in), in the order of the calls.
  static std::vector<std::string> stop() {
    std::vector<std::string> paths;
    const std::size_t count = korvel_opened_files_stop();
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) paths.emplace_back(korvel_opened_file(i));
    return paths;
  }

  // What the system gives every program: its libraries, the process's own
  // files, /dev/null, and the kernel's setting of large pages (read by the
  // runtime on a first large allocation).
  static const std::vector<std::filesystem::path> &systemRoots() {
    static const std::vector<std::filesystem::path> roots =
        resolved({"/usr/lib", "/usr/lib64", "/lib", "/lib64", "/etc/ld.so.cache", "/proc", "/dev/null",
                  "/sys/kernel/mm/transparent_hugepage"});
    return roots;
  }

  // `roots` with `..` and symbolic links resolved.
  static std::vector<std::filesystem::path> resolved(const std::vector<std::filesystem::path> &roots) {
    std::vector<std::filesystem::path> out;
    for (const std::filesystem::path &root : roots) out.push_back(resolve(root));
    return out;
  }

  // The paths of `paths` that lie outside every root of `roots` (resolved
  // as by `resolved`) and of the system's, each once, compared after their
  // `..` and symbolic links are resolved.
  static std::vector<std::string> outside(const std::vector<std::string> &paths,
                                          const std::vector<std::filesystem::path> &roots) {
    std::vector<std::string> out;
    for (const std::string &path : paths) {
      if (std::find(out.begin(), out.end(), path) != out.end()) continue;
      const std::string real = resolve(path).string();
      const auto inside = [&](const std::filesystem::path &root) { return within(real, root.string()); };
      if (std::none_of(roots.begin(), roots.end(), inside) &&
          std::none_of(systemRoots().begin(), systemRoots().end(), inside))
        out.push_back(path);
    }
    return out;
  }

 private:
  static std::filesystem::path resolve(const std::filesystem::path &path) {
    std::error_code ec;
    std::filesystem::path real = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? std::filesystem::absolute(path).lexically_normal() : real;
  }
  // True when `path` is `root` or lies below it.
  static bool within(const std::string &path, const std::string &root) {
    if (root == "/") return true;
    return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
  }
};

}  // namespace korvel::testing
