// The line loop of the parameter texts of the engine operations: lines of
// up to 255 characters (the tail of a longer line reads as a line of its
// own), lines starting with '#', '*', CR or LF and empty lines skipped, the
// others split as "<name> = <value>" (two words without blanks, blanks
// around '=' optional). Reading stops at a line of another shape, when
// `field` answers false for a pair, or at the end of the stream.
#pragma once

#include <istream>
#include <string>

namespace ima_read_name_value_lines {

inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline bool splitNameValue(const char *line, std::string &name, std::string &value) {
  const char *at = line;
  const auto skipBlanks = [&] {
    while (*at != '\0' && isBlank(*at)) ++at;
  };
  const auto word = [&](std::string &out) {
    const char *start = at;
    while (*at != '\0' && !isBlank(*at)) ++at;
    out.assign(start, at);
    return !out.empty();
  };
  skipBlanks();
  if (!word(name)) return false;
  skipBlanks();
  if (*at != '=') return false;
  ++at;
  skipBlanks();
  return word(value);
}

}  // namespace ima_read_name_value_lines

template <class Field>
void imaReadNameValueLines(std::istream &stream, Field field) {
  char line[256];
  for (;;) {
    stream.getline(line, sizeof line);
    if (stream.fail()) {
      // A line longer than the buffer: its first part is dropped and the
      // rest read as the next line.
      if (stream.eof() || stream.bad()) break;
      stream.clear();
      continue;
    }
    const char first = line[0];
    if (first == '\0' || first == '#' || first == '*' || first == '\r' || first == '\n') {
      if (stream.eof()) break;
      continue;
    }
    std::string name, value;
    if (!ima_read_name_value_lines::splitNameValue(line, name, value)) break;
    if (!field(name, value) || stream.eof()) break;
  }
}
