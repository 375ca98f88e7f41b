// The process's address space in bytes, from its status file: tests cap
// it a little above this to make the system refuse a new thread's stack.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

inline std::uint64_t addressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}
