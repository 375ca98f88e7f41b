/*
 * Opens one roll through a library loaded at run time and leaves the outcome as files in the
 * result folder. The library's functions are looked up by name, the open call is timed, and its
 * reply and samples are saved before the close call. The free function sits in a file-wide pointer
 * because the progress callback has no argument to carry it, so it must be set before the open
 * call.
 */
#include "roll_open_child.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "korvel_invert.h"

namespace fs = std::filesystem;

namespace korvel::bench {

namespace {

using OpenFn = char *(*)(const char *, const char *, const char *, ProgressCallback);
using CloseFn = void (*)();
using FreeStringFn = void (*)(char *);

FreeStringFn free_string = nullptr;

// The step string is released here with the library's own function, the one that also frees the
// reply; the number beside it is ignored.
void release_step(const char *step, double) { free_string(const_cast<char *>(step)); }

bool write_text(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing first makes a failed write, such as on a full disk, show in the stream's state before
  // the result is taken.
  return static_cast<bool>(out.flush());
}

}  // namespace

int open_roll_child(const fs::path &library, const fs::path &resources, const fs::path &roll, const fs::path &work,
                    const fs::path &result) {
  // RTLD_NOW resolves the library's undefined functions at load, so a missing one fails here and
  // not inside the timed call.
  void *handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  auto open = reinterpret_cast<OpenFn>(dlsym(handle, "pf_open"));
  auto close = reinterpret_cast<CloseFn>(dlsym(handle, "pf_close"));
  free_string = reinterpret_cast<FreeStringFn>(dlsym(handle, "pf_free_string"));
  if (!open || !close || !free_string) {
    std::fprintf(stderr, "%s: no pf_open, pf_close or pf_free_string\n", library.c_str());
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  char *reply = open(resources.c_str(), work.c_str(), roll.c_str(), release_step);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string text = reply;
  free_string(reply);

  bool written = write_text(result / kReplyFile, text) && write_text(result / kOpenSecondsFile, std::to_string(seconds));
  std::error_code ec;
  for (const fs::directory_entry &entry : fs::directory_iterator(work, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("scan_") && name.ends_with(".npy")) {
      std::error_code copy_error;
      fs::copy_file(entry.path(), result / name, fs::copy_options::overwrite_existing, copy_error);
      if (copy_error) {
        std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), copy_error.message().c_str());
        written = false;
      }
    }
  }
  close();
  return written ? 0 : 1;
}

}  // namespace korvel::bench
