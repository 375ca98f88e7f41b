// The size of a "WIDTHxHEIGHT" command-line value ("2400x1600"): what the
// roll tools and benchmarks take the size of the scans they write from.
#pragma once

#include <string>

namespace korvel::synthetic {

struct ScanSize {
  unsigned width = 0, height = 0;
};

// Throws std::invalid_argument ("a size is WIDTHxHEIGHT, not ...") for text
// of another form, a side of 0 or one too large.
ScanSize scan_size(const std::string &text);

}  // namespace korvel::synthetic
