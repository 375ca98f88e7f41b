// The engine's start-up body. Its reader of the path configuration
// (pathConfiguration.dpi: "PATH_NAME = <path> [EXCLUDES [ <name>, ... ]]"
// entries, "#" comments to the end of a line) lives here.
#pragma once

#include <cstdint>
#include <istream>
#include <list>
#include <string>

#include "OrvError.h"
#include "OrvPathConfigEntry.h"

class OrvInitImpl {
 public:
  // Token kinds of the configuration reader.
  enum PathConfigToken : std::int32_t {
    kStreamFailed = 0,
    kEndOfInput = 1,
    kPathNameKeyword = 2,
    kExcludesKeyword = 3,
    kEquals = 4,
    kComma = 5,
    kOpenBracket = 6,
    kCloseBracket = 7,
    kWord = 8,
    // A word longer than kMaxWordLength: the file is refused rather than a
    // name cut short.
    kWordTooLong = 9,
  };
  static constexpr std::size_t kMaxWordLength = 1023;

  // The next token; `line` counts the line feeds read so far (from 1).
  static std::int32_t nextPathConfigToken(std::istream &stream, std::string &token, std::int32_t &line);
  // The entries of a configuration in file order (the list is emptied
  // first); error 3 with the line of the offending token.
  static OrvErrorPtr parsePathConfigurationFile(std::istream &stream, std::list<OrvPathConfigEntry> &entries);
};
