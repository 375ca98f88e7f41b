// The contrast stage's readers of its parameter file's values. Unlike the
// other stages' readers a missing key is no error here (the stage keeps its
// default), and an unreadable word names the key and the word.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dpi_file.h"

namespace korvel {

// The first value word of `key` (looked up as given) without surrounding
// white space, or nothing when the key is absent or has no words.
std::optional<std::string> oem_contrast_dpi_value(const DpiValues &values, const std::string &key);

// That word as a 64-bit float, or nothing. A word that does not read throws
// "<key> = <word>: invalid float literal".
std::optional<double> oem_contrast_dpi_float(const DpiValues &values, const std::string &key);

// Every word as a 32-bit float, in order; the first that does not read
// throws "<key>: <word>: invalid float literal". The caller checks the count.
std::vector<float> oem_contrast_dpi_floats(const std::string &key, const std::vector<std::string> &words);

}  // namespace korvel
