#include "ParameterReader.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "OrvLineReader.h"
#include "orvReadTextFile.h"

namespace orv_parameter_reader {

const char *const kParameterReaderFile = "src/libCommon.orvane/ParameterReader";
const char *const kRead = "ParameterReader::read";
const char *const kFormatComplaint = " Format is not 'paramName = paramValue'";

DroskErrorRef fail(const char *component, const std::string &text, std::int32_t line) {
  DroskErrorRef error(new DroskError(component, static_cast<std::uint32_t>(-1), kParameterReaderFile, line));
  error->appendMessage(text);
  return error;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first word of `text` (up to white space) into `word`; false when the
// text holds none. `text` is at most one line, so the word fits.
bool firstWord(const char *text, char *word) {
  while (*text != '\0' && isBlank(*text)) ++text;
  if (*text == '\0') return false;
  while (*text != '\0' && !isBlank(*text)) *word++ = *text++;
  *word = '\0';
  return true;
}

}  // namespace orv_parameter_reader

using orv_parameter_reader::fail;

ParameterReader::~ParameterReader() = default;

void ParameterReader::toLower(char *text) {
  for (; *text != '\0'; ++text)
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

bool ParameterReader::isSkippedLine(const char *line) { return OrvLineReader::isComment(line); }

DroskErrorRef ParameterReader::scanScalarParameter(const char *, int, const char *, const char *, int &taken) {
  taken = 0;
  return DroskErrorRef();
}

DroskErrorRef ParameterReader::scanVectorParameter(std::istream &, int, const char *, int &taken) {
  taken = 0;
  return DroskErrorRef();
}

DroskErrorRef ParameterReader::getLine(std::istream &stream, int bufferSize, char *buffer, int &lineCount) {
  // A failure that read nothing is a broken stream, not an overlong line
  // (whose rest is read next).
  if (OrvLineReader::next(stream, buffer, bufferSize, lineCount, orvParameterReaderLines) ==
      OrvLineReader::Result::broken)
    return fail("ParameterReader::getLine", "Bad stream status.", __LINE__);
  return DroskErrorRef();
}

DroskErrorRef ParameterReader::read(std::istream &stream) {
  char line[kLineBufferSize];
  char name[kLineBufferSize];
  char value[kLineBufferSize];
  char scratch[kLineBufferSize];
  int lineCount = 0;
  DroskErrorRef error;
  bool formatFault = false;
  while (!stream.eof()) {
    line[0] = '\0';
    error = getLine(stream, kLineBufferSize, line, lineCount);
    if (!error.isNull() || stream.eof()) break;
    const char *equals = std::strchr(line, '=');
    if (equals == nullptr) {
      formatFault = true;
      break;
    }
    const std::size_t nameLength = static_cast<std::size_t>(equals - line);
    std::memcpy(scratch, line, nameLength);
    scratch[nameLength] = '\0';
    if (!orv_parameter_reader::firstWord(scratch, name)) {
      formatFault = true;
      break;
    }
    const char *rest = equals + 1;
    bool oneLine = false;
    for (const char *c = rest; *c != '\0'; ++c) oneLine = oneLine || !orv_parameter_reader::isBlank(*c);
    toLower(name);
    int taken = 0;
    if (oneLine) {
      while (*rest == ' ' || *rest == '\t') ++rest;
      std::strcpy(value, rest);
      error = scanScalarParameter(line, lineCount, name, value, taken);
      if (!error.isNull()) break;
    } else {
      error = scanVectorParameter(stream, lineCount, name, taken);
      if (!error.isNull()) break;
    }
  }
  if (error.isNull() && !formatFault) return error;
  std::string text = "Error on line " + std::to_string(lineCount) + ".";
  if (!error.isNull()) text += std::string(" ") + error->getMessage();
  if (formatFault) text += orv_parameter_reader::kFormatComplaint;
  return fail(orv_parameter_reader::kRead, text, __LINE__);
}

DroskErrorRef ParameterReader::read(const std::string &path) {
  std::string text;
  switch (orvReadTextFile(path, text)) {
    case OrvTextFileStatus::read:
      break;
    case OrvTextFileStatus::noSize:
    case OrvTextFileStatus::cannotOpen:
      return fail(orv_parameter_reader::kRead, "Can't open '" + path + "'.", __LINE__);
    case OrvTextFileStatus::tooLarge:
      return fail(orv_parameter_reader::kRead, "Unable to determine the size of '" + path + "'.", __LINE__);
    case OrvTextFileStatus::cannotRead:
      return fail(orv_parameter_reader::kRead, "Can't read '" + path + "'.", __LINE__);
  }
  std::istringstream stream(text);
  return read(stream);
}
