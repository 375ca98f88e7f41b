/*
 * Reads a parameter file line by line and leaves the meaning of each name to the caller's
 * function. The file is loaded whole, then each line is measured, tested for a comment, split into
 * name and value and handed over. The scan functions are what such a caller uses to turn the value
 * into its field's type; a false from them, passed on, ends the read with the line's number.
 */
#include "OrvNoiseParameterFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "OrvLineReader.h"
#include "orvNoError.h"

namespace orv_noise_parameter_file {

// One character less than the buffer, which leaves room for the terminator.
constexpr std::size_t kLongestLine = OrvLineReader::kLineBufferSize - 1;

std::string lowerCased(const char *word) {
  std::string text(word);
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
  return text;
}

// errno is cleared first because strtoll sets it on overflow but never resets it. "12abc" gives
// 12; no digits, or a number beyond 64 bits, gives false.
bool scanWide(const char *value, long long &number) {
  char *end = nullptr;
  errno = 0;
  number = std::strtoll(value, &end, 10);
  return end != value && errno == 0;
}

std::vector<std::string> wordsOf(const char *line) {
  std::vector<std::string> words;
  std::string word;
  for (const char *c = line;; ++c) {
    if (*c == '\0' || *c == ' ' || *c == ',' || *c == '\t' || *c == '\r' || *c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == '\0') return words;
    } else {
      word += *c;
    }
  }
}

}  // namespace orv_noise_parameter_file

// Stops at the first refused line; fields handed over before it are not taken back.
OrvErrorPtr OrvNoiseParameterFile::read(const std::string &path, const char *function, const char *file,
                                        const Field &field) {
  std::string text;
  if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
    return OrvError::createFromString(301, function, "Can't open '" + path + "'.", file, __LINE__);
  std::istringstream stream(text);
  std::string line;
  char name[OrvLineReader::kLineBufferSize];
  char value[OrvLineReader::kLineBufferSize];
  for (int number = 1; std::getline(stream, line); ++number) {
    const bool refused = [&] {
      if (line.size() > orv_noise_parameter_file::kLongestLine) return true;
      if (OrvLineReader::isComment(line.c_str())) return false;
      // "%s" stops only at blanks, so "a=1" is one word and is passed over. The value is just the
      // first word, hence the whole line goes along for lists.
      if (std::sscanf(line.c_str(), "%255s = %255s", name, value) != 2) return false;
      return !field(orv_noise_parameter_file::lowerCased(name), value, line.c_str());
    }();
    if (refused)
      return OrvError::createFromString(
          301, function, "Error on line " + std::to_string(number) + " in '" + path + "'.", file, __LINE__);
  }
  return orvNoError;
}

bool OrvNoiseParameterFile::scanFloat(const char *value, float &number) {
  return std::sscanf(value, "%f", &number) == 1;
}

bool OrvNoiseParameterFile::scanDouble(const char *value, double &number) {
  return std::sscanf(value, "%lf", &number) == 1;
}

bool OrvNoiseParameterFile::scanInt16(const char *value, std::int16_t &number) {
  long long wide = 0;
  if (!orv_noise_parameter_file::scanWide(value, wide)) return false;
  // Keeps the low 16 bits: 40000 becomes -25536.
  number = static_cast<std::int16_t>(wide);
  return true;
}

bool OrvNoiseParameterFile::scanInt32(const char *value, std::int32_t &number) {
  long long wide = 0;
  if (!orv_noise_parameter_file::scanWide(value, wide)) return false;
  number = static_cast<std::int32_t>(wide);
  return true;
}

bool OrvNoiseParameterFile::scanLowByte(const char *value, std::uint8_t &number) {
  long long wide = 0;
  if (!orv_noise_parameter_file::scanWide(value, wide)) return false;
  number = static_cast<std::uint8_t>(wide);
  return true;
}

bool OrvNoiseParameterFile::scanSigmas(const char *line, std::int16_t nSigmaBands, float sigmas[3]) {
  if (nSigmaBands <= 0) return false;
  const std::vector<std::string> words = orv_noise_parameter_file::wordsOf(line);
  const std::size_t count = nSigmaBands < 3 ? static_cast<std::size_t>(nSigmaBands) : 3;
  // Words 0 and 1 are the name and "=". Entries before a bad word are already written when false
  // is returned.
  for (std::size_t i = 0; i < count && i + 2 < words.size(); ++i) {
    char *end = nullptr;
    const float sigma = std::strtof(words[i + 2].c_str(), &end);
    if (end == words[i + 2].c_str() || *end != '\0') return false;
    sigmas[i] = sigma;
  }
  return true;
}
