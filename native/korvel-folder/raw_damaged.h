// The text for a raw whose data do not hold together as its loader reads
// them, and, where a check knows it, what is wrong with them: every room
// says it in these words.
#pragma once

#include <string>

namespace korvel {

inline std::string raw_damaged_text(const std::string &where) { return where + ": the raw data is damaged"; }

inline std::string raw_damaged_text(const std::string &where, const std::string &why) {
  return raw_damaged_text(where) + ": " + why;
}

}  // namespace korvel
