// The flesh stage's extended session: besides the general fields, the
// start-up constructors whose call failed during the load and the number
// of calls of each import, both kept for inspection only, and the guest's
// thread-local values and last error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "emu.h"

namespace korvel {

inline constexpr const char *kFleshWho = "OEM flesh";

class FleshSessionData : public EmuSessionData {
 public:
  // (constructor address, error text), in the order they were called.
  std::vector<std::pair<std::uint32_t, std::string>> failed_initialisers;
  // Import name -> calls so far.
  std::map<std::string, std::uint32_t> import_calls;
  // The values of the guest's thread-local slots, by slot (one thread).
  std::vector<std::uint32_t> thread_slots;
  // The thread's last error, as the guest set it.
  std::uint32_t last_error = 0;
};

}  // namespace korvel
