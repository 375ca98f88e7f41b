// The reader that the two noise reductions' parameter files share: lines
// of at most 255 characters, comments ("#", "*", CR, LF or nothing first)
// skipped, "name = value" lines (blanks around "=") handed over with the
// name lower-cased, other lines passed over. Every line counts for the
// line number. A line too long to read whole is refused rather than taken
// as the end of the file, so a file cut short never reads as complete.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "OrvError.h"

class OrvNoiseParameterFile {
 public:
  // (lower-cased name, value, whole line): false refuses the line.
  using Field = std::function<bool(const std::string &name, const char *value, const char *line)>;

  // 301 "Can't open '<path>'." or "Error on line <n> in '<path>'." under
  // `function`, in `file`.
  static OrvErrorPtr read(const std::string &path, const char *function, const char *file, const Field &field);

  // The scans of a value: a number at its start, the rest ignored; false
  // without one. Integers keep the low bits their field holds.
  static bool scanFloat(const char *value, float &number);
  static bool scanDouble(const char *value, double &number);
  static bool scanInt16(const char *value, std::int16_t &number);
  static bool scanInt32(const char *value, std::int32_t &number);
  static bool scanLowByte(const char *value, std::uint8_t &number);
  // The flat sigmas of a "defaultsigma = a, b, c" line: the words after the
  // name and "=", split at blanks and commas, into the first
  // min(nSigmaBands, 3) entries; entries without a word keep their values.
  // False for nSigmaBands 0 or less or a word that is not a number.
  static bool scanSigmas(const char *line, std::int16_t nSigmaBands, float sigmas[3]);
};
