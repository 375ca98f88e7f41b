// The interface's battery: entries that call the exports on small inputs,
// run in order on one side (host build or emulated DLL) in one session over
// one installation, each keeping its return codes and the bytes of what it
// read back, so that both sides can be held against each other entry by
// entry and timed entry by entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pi_side.h"

namespace korvel {

// What one entry gave on one side: its codes in call order ("label = n")
// and the bytes it read back, by label.
struct PiResults {
  std::vector<std::string> codes;
  std::map<std::string, std::vector<std::uint8_t>> kept;

  std::int32_t code(const std::string &label, std::int32_t value) {
    codes.push_back(label + " = " + std::to_string(value));
    return value;
  }
  void keep(PiSide &side, const std::string &label, PiBlock block, std::size_t n) {
    kept[label] = side.bytes(block, n);
  }
};

struct PiBatteryEntry {
  std::string name;
  void (*run)(PiSide &side, PiResults &results);
};

// Begin first, end last; every entry between them runs in the session the
// first opened.
const std::vector<PiBatteryEntry> &pi_battery();

// The installation the battery runs over: the engine's folders over the
// shipped parameter data and the library's colour profiles.
void pi_battery_install(const std::filesystem::path &base);

// The log with the side's folder name and the clock's readings put in
// common form.
std::string pi_comparable_log(const std::filesystem::path &base, const std::string &folder);
// The files the battery wrote, by name below the installation, with the
// clock's readings in them put in common form.
std::map<std::string, std::string> pi_comparable_files(const std::filesystem::path &base);

}  // namespace korvel
