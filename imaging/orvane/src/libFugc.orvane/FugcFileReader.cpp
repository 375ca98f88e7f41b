/*
 * Loads a whole text file into memory under a byte limit, then hands out its lines and picks them
 * apart into names, values, numbers and words. A successful open must come first, since it creates
 * the line reader that next draws on. Each line read lands in one shared buffer, which split and
 * rest parse, so their results refer to the latest line only. Failures of open and bad lines
 * become errors with code 301 that carry the path.
 */
#include "FugcFileReader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "DroskPlatform.h"
#include "orvNoError.h"
#include "orvReadTextFile.h"

namespace fugc_file_reader {

const char *const kFugcFileReaderFile = "src\\libFugc.orvane\\FugcFileReader";

}  // namespace fugc_file_reader

OrvErrorPtr FugcFileReader::open(std::uint32_t limit, const char *kind) {
  const std::string name = function();
  std::int64_t size = -1;
  // An oversized file is refused here before any of it is loaded. If the size can't be found,
  // control falls through and the read below reports its own status.
  if (drosk_platform::fileSize(path, size) && size > static_cast<std::int64_t>(limit))
    return OrvError::createFromString(301, name.c_str(),
                                      std::string("The ") + kind + " DPI file, '" + path + "', is too large.",
                                      fugc_file_reader::kFugcFileReaderFile, __LINE__);
  std::string text;
  switch (orvReadTextFile(path, text)) {
    case OrvTextFileStatus::read:
      break;
    case OrvTextFileStatus::noSize:
    case OrvTextFileStatus::cannotOpen:
      return OrvError::createFromString(301, name.c_str(), "Can't open '" + path + "'.",
                                        fugc_file_reader::kFugcFileReaderFile, __LINE__);
    case OrvTextFileStatus::tooLarge:
      return OrvError::createFromString(301, name.c_str(),
                                        std::string("The ") + kind + " DPI file, '" + path + "', is too large.",
                                        fugc_file_reader::kFugcFileReaderFile, __LINE__);
    case OrvTextFileStatus::cannotRead:
      return OrvError::createFromString(301, name.c_str(), "Can't read '" + path + "'.",
                                        fugc_file_reader::kFugcFileReaderFile, __LINE__);
  }
  // The limit is checked again on the text actually read, which also covers a file whose size was
  // not available above. With a limit of 100, 100 bytes pass and 101 are refused; zero bytes count
  // as a failed read.
  if (text.empty() || text.size() > limit)
    return OrvError::createFromString(301, name.c_str(),
                                      text.empty()
                                          ? "Can't read '" + path + "'."
                                          : std::string("The ") + kind + " DPI file, '" + path + "', is too large.",
                                      fugc_file_reader::kFugcFileReaderFile, __LINE__);
  stream.str(text);
  // Until this point is reached lines stays null on a new reader, so next returns false and
  // lineNumber gives 0.
  lines = std::make_unique<OrvLineReader>(stream, policy);
  return orvNoError;
}

bool FugcFileReader::next() { return lines && lines->next(buffer) == OrvLineReader::Result::line; }

// Both outputs keep their old values when the line doesn't scan. The word buffers are as large as
// the line buffer.
bool FugcFileReader::split(std::string &name, std::string &value) const {
  char nameWord[OrvLineReader::kLineBufferSize];
  char valueWord[OrvLineReader::kLineBufferSize];
  if (!OrvLineReader::scanNameValue(buffer, policy, nameWord, valueWord)) return false;
  name = nameWord;
  value = valueWord;
  return true;
}

// Unlike split, this keeps blanks and later equals signs: "a = b = c" gives " b = c". A line
// without "=" gives an empty string.
std::string FugcFileReader::rest() const {
  const char *equals = std::strchr(buffer, '=');
  return equals == nullptr ? std::string() : std::string(equals + 1);
}

OrvErrorPtr FugcFileReader::badLine(const std::string &detail, std::int32_t sourceLine) const {
  return badLineAt(lineNumber(), detail, sourceLine);
}

// Taking the number as an argument lets a caller blame a line other than the latest one.
OrvErrorPtr FugcFileReader::badLineAt(int number, const std::string &detail, std::int32_t sourceLine) const {
  return OrvError::createFromString(301, function().c_str(),
                                    "Error on line " + std::to_string(number) + " in '" + path + "'." + detail,
                                    fugc_file_reader::kFugcFileReaderFile, sourceLine);
}

bool FugcFileReader::toInteger(const std::string &word, std::int32_t min, std::int32_t max, std::int32_t &value) {
  if (word.empty()) return false;
  char *end = nullptr;
  errno = 0;
  const long read = std::strtol(word.c_str(), &end, 10);
  // strtol reports overflow only through errno, hence the reset before the call. Stopping short of
  // the terminator rejects "12x", and value is written only after every check has passed.
  if (errno != 0 || *end != '\0' || read < min || read > max) return false;
  value = static_cast<std::int32_t>(read);
  return true;
}

bool FugcFileReader::toReal(const std::string &word, double &value) {
  if (word.empty()) return false;
  char *end = nullptr;
  const double read = std::strtod(word.c_str(), &end);
  if (*end != '\0') return false;
  value = read;
  return true;
}

std::vector<std::string> FugcFileReader::words(const std::string &text) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string word; in >> word;) found.push_back(word);
  return found;
}
