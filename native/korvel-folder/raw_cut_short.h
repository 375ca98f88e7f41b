// The text for a raw whose file ends before the raw data its header
// claims: the damaged raw a user meets most, a copy from a card that
// stopped early.
#pragma once

#include <string>

namespace korvel {

inline std::string raw_cut_short_text(const std::string &where) {
  return where + ": the file is cut short: its raw data end before its picture does";
}

}  // namespace korvel
