// The flesh stage's session: the imaging library's standard emulated
// process (every import answered, the library's own start-up run), which
// besides counts the calls of each import, kept for inspection only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ima_session.h"

namespace korvel {

inline constexpr const char *kFleshWho = "OEM flesh";

class FleshSessionData : public ImaSessionData {
 public:
  FleshSessionData() : ImaSessionData(kFleshWho, {}) {
    // The data lives as long as its session, which owns it.
    hooks.observer = [this](const std::string &name) { ++import_calls[name]; };
  }
  FleshSessionData(const FleshSessionData &) = delete;
  FleshSessionData &operator=(const FleshSessionData &) = delete;

  // Import name -> calls so far.
  std::map<std::string, std::uint32_t> import_calls;
};

}  // namespace korvel
