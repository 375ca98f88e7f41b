/*
 * Turns parameter-file text into lines and name-value pairs. readNameValues loads the whole file
 * through readParameterFile, wraps the text in a string stream, then loops over next and
 * scanNameValue, handing each pair to the handler until the text ends or an error comes back. The
 * policy passed along decides how overlong, unterminated and malformed lines are taken, and its
 * class and operation names go into the error texts.
 */
#include "OrvLineReader.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "DroskPlatform.h"

namespace orv_line_reader {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first word of [begin, end) into `word`; false without one.
bool wordIn(const char *begin, const char *end, char *word) {
  while (begin < end && isBlank(*begin)) ++begin;
  if (begin == end) return false;
  while (begin < end && !isBlank(*begin)) *word++ = *begin++;
  *word = '\0';
  return true;
}

}  // namespace orv_line_reader

bool OrvLineReader::isComment(const char *line) {
  return line[0] == '\0' || line[0] == '#' || line[0] == '*' || line[0] == '\r' || line[0] == '\n';
}

OrvLineReader::Result OrvLineReader::next(std::istream &stream, char *buffer, int bufferSize, int &lineCount,
                                          const OrvLinePolicy &policy) {
  while (!stream.eof()) {
    buffer[0] = '\0';
    stream.getline(buffer, bufferSize);
    // The end of a text whose last line has its line feed is no line.
    if (stream.eof() && stream.gcount() == 0) return Result::end;
    // Counted before the line is judged: where the rest is the next line, 600 characters come as
    // pieces of 255, 255 and 90 and add 3.
    ++lineCount;
    if (!stream.fail()) {
      // getline sets eof without fail when the text stops before a line feed, so this is the
      // unterminated last line.
      if (!policy.takesUnterminatedLastLine && stream.eof()) return Result::end;
      const char *start = buffer;
      // Only start moves; the caller still gets the leading blanks in buffer. A line of blanks
      // alone leaves start on the terminator, which counts as a comment.
      if (policy.skipsLeadingBlanks)
        while (orv_line_reader::isBlank(*start)) ++start;
      if (!isComment(start)) return Result::line;
      continue;
    }
    if (stream.eof()) return Result::end;
    // A fail with characters read means the buffer filled before a line feed came; with none read,
    // the stream itself failed.
    if (stream.bad() || stream.gcount() == 0) return Result::broken;
    if (policy.longLine == OrvLongLine::endsReading) return Result::end;
    // With failbit still set, the following getline would read nothing and the rest of the line
    // would be answered as broken.
    stream.clear();
  }
  return Result::end;
}

bool OrvLineReader::scanNameValue(const char *line, const OrvLinePolicy &policy, char *name, char *value) {
  // %s ends only at white space, so the blank before "=" is the one that matters: "gain =2" gives
  // both words, while "gain= 2" yields the single word "gain=" and fails.
  if (policy.needsBlanksAroundEquals) return std::sscanf(line, "%255s = %255s", name, value) == 2;
  const char *equals = std::strchr(line, '=');
  // Just the first word on each side is kept: "gain adj=1.5 x" gives "gain" and "1.5".
  if (equals == nullptr || !orv_line_reader::wordIn(line, equals, name)) return false;
  return orv_line_reader::wordIn(equals + 1, equals + std::strlen(equals), value);
}

OrvTextFileStatus OrvLineReader::readFile(const std::string &path, std::string &text) {
  const OrvTextFileStatus status = orvReadTextFile(path, text);
  std::int64_t size = -1;
  if (status == OrvTextFileStatus::cannotRead && drosk_platform::fileSize(path, size) && size == 0) {
    text.clear();
    return OrvTextFileStatus::read;
  }
  return status;
}

OrvErrorPtr OrvLineReader::readParameterFile(const std::string &path, const OrvLinePolicy &policy, const char *file,
                                             std::string &text) {
  switch (readFile(path, text)) {
    case OrvTextFileStatus::read:
      return OrvErrorPtr();
    case OrvTextFileStatus::noSize:
    case OrvTextFileStatus::cannotOpen:
      return OrvError::createFromString(301, (std::string(policy.className) + "::" + policy.operation).c_str(),
                                        "Can't open '" + path + "'.", file, __LINE__);
    case OrvTextFileStatus::tooLarge:
    case OrvTextFileStatus::cannotRead:
      break;
  }
  return readError(path, policy, file, __LINE__);
}

OrvErrorPtr OrvLineReader::readError(const std::string &path, const OrvLinePolicy &policy, const char *file,
                                     std::int32_t sourceLine) {
  return OrvError::createFromString(301, (std::string(policy.className) + "::" + policy.operation).c_str(),
                                    "Can't read parameters from '" + path + "'.", file, sourceLine);
}

OrvErrorPtr OrvLineReader::lineError(int lineNumber, const std::string &path, const OrvLinePolicy &policy,
                                     const char *file, std::int32_t sourceLine) {
  const std::string function = std::string(policy.className) + "::" + policy.operation;
  return OrvError::createFromString(
      301, function.c_str(),
      "Error in line " + std::to_string(lineNumber) + " of '" + path + "' during " + function + "().", file,
      sourceLine);
}

OrvErrorPtr OrvLineReader::readNameValues(const std::string &path, const OrvLinePolicy &policy, const char *file,
                                          const NameValueHandler &handler) {
  std::string text;
  if (OrvErrorPtr error = readParameterFile(path, policy, file, text); error) return error;
  std::istringstream stream(text);
  OrvLineReader lines(stream, policy);
  char line[kLineBufferSize];
  char name[kLineBufferSize];
  char value[kLineBufferSize];
  for (;;) {
    const Result result = lines.next(line);
    if (result == Result::end) return OrvErrorPtr();
    if (result == Result::broken) return readError(path, policy, file, __LINE__);
    if (!scanNameValue(line, policy, name, value)) {
      if (policy.badLine == OrvBadLine::refused) return lineError(lines.lines(), path, policy, file, __LINE__);
      continue;
    }
    // line, name and value are refilled on the next pass, so a handler must copy what it keeps.
    // Rows it takes through lines are consumed here too and stay in the line count.
    if (OrvErrorPtr error = handler(lines, line, name, value); error) return error;
  }
}
