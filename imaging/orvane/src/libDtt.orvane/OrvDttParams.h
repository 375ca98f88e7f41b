// The debug-text table of a scene: entries that give, for one processing
// path, the bit of the 16-bit debug code that reports one condition, with
// words for the set and the clear bit; and the debug code the paths worked
// out, as the capability's results.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct OrvDttParam {
  // Each text holds at most 255 characters.
  static constexpr std::size_t kTextLimit = 255;

  std::string pathName;
  std::string calculation;
  std::int32_t bitNumber = -1;
  std::string descriptionOn;
  std::string descriptionOff;
};

// One entry under the name the paths give it.
using OrvDttString = OrvDttParam;

struct OrvDttParams {
  // "OrvDttParams:", one line per entry, then the unsupported flag.
  std::ostream &print(std::ostream &stream) const;

  std::vector<OrvDttParam> entries;
  bool unsupportedSourceType = false;
};

struct OrvDttResults {
  // "OrvDttResults:" and the result letter with the code.
  std::ostream &print(std::ostream &stream) const;

  // Four hexadecimal digits (empty until the paths set them).
  std::string dttText;
  // '-' at first, 'Q' when the paths computed the code, 'Z' for a source
  // type without a table.
  char dttResult = '-';
};
