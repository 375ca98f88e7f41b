#pragma once

#include <cstddef>
#include <istream>

// The longest label word the iris records accept in their text form; a
// longer one is refused rather than read into a fixed buffer.
inline constexpr std::size_t kRE_MaxLabelLength = 31;

// Reads and discards one label word. Fails the stream (and returns false)
// when there is none or when it is longer than kRE_MaxLabelLength.
bool RE_ReadLabel(std::istream &in);
