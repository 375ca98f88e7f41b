// The reading rules the film-contrast table's three file kinds share: the
// whole file read first within its size limit, lines of at most 255
// characters with comments skipped and every line counted, "name = value"
// lines, and the one form of a bad line's error (code 301, "Error on line
// <n> in '<path>'." and the reader's detail, if any).
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrvError.h"
#include "OrvLinePolicy.h"
#include "OrvLineReader.h"

class FugcFileReader {
 public:
  FugcFileReader(const std::string &path, const OrvLinePolicy &policy) : path(path), policy(policy) {}
  FugcFileReader(const FugcFileReader &) = delete;
  FugcFileReader &operator=(const FugcFileReader &) = delete;

  // "Can't open '<path>'.", "Can't read '<path>'." (a failed read or an
  // empty file) or "The <kind> DPI file, '<path>', is too large." beyond
  // `limit` bytes.
  OrvErrorPtr open(std::uint32_t limit, const char *kind);
  // The next line that is not a comment; false at the end.
  bool next();
  // The line read, its number, and its name and first value word.
  const char *line() const { return buffer; }
  int lineNumber() const { return lines ? lines->lines() : 0; }
  bool split(std::string &name, std::string &value) const;
  // Everything after the line's first "=".
  std::string rest() const;
  // "Error on line <n> in '<path>'." followed by the detail.
  OrvErrorPtr badLine(const std::string &detail, std::int32_t sourceLine) const;
  OrvErrorPtr badLineAt(int number, const std::string &detail, std::int32_t sourceLine) const;
  // Whole-word readings of a value: a decimal integer within min … max,
  // a real number, the blank-separated words of a text.
  static bool toInteger(const std::string &word, std::int32_t min, std::int32_t max, std::int32_t &value);
  static bool toReal(const std::string &word, double &value);
  static std::vector<std::string> words(const std::string &text);
  std::string function() const { return std::string(policy.className) + "::" + policy.operation; }

 private:
  std::string path;
  const OrvLinePolicy &policy;
  std::istringstream stream;
  std::unique_ptr<OrvLineReader> lines;
  char buffer[OrvLineReader::kLineBufferSize] = {};
};
