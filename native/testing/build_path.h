// Folders and files of the build and source trees as tests and benchmarks
// find them. Their paths are compiled in relative to the program's own
// folder (see korvel_path_definitions in cmake/KorvelTesting.cmake): an
// absolute path would differ between clones and keep the compiler cache
// from serving a fresh clone the objects another clone made.
#pragma once

#include <filesystem>
#include <list>
#include <mutex>
#include <string>

namespace korvel::testing {

// The path `relative` names from the running program's folder. The text
// lives as long as the program, so it can stand where a C string is wanted.
inline const char *pathBesideProgram(const char *relative) {
  static std::mutex lock;
  static std::list<std::string> resolved;
  static const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string path = (folder / relative).lexically_normal().string();
  std::lock_guard<std::mutex> held(lock);
  for (const std::string &known : resolved) {
    if (known == path) return known.c_str();
  }
  return resolved.emplace_back(path).c_str();
}

}  // namespace korvel::testing
