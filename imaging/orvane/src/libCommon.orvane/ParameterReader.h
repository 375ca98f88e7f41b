// Reads the "name = value" text that every parameter file shares and hands
// each setting to the handlers of a parameter-file class; the reader knows
// no parameter names. A class derives its reader, points it at its record,
// overrides the handlers and calls `read` once.
#pragma once

#include <istream>
#include <string>

#include "DroskErrorRef.h"

class ParameterReader {
 public:
  static constexpr int kLineBufferSize = 256;

  ParameterReader() = default;
  virtual ~ParameterReader();

  // Parses the stream from its position to its end. A last line that no
  // line feed ends is not processed.
  virtual DroskErrorRef read(std::istream &stream);
  // Reads the whole file and parses its text.
  virtual DroskErrorRef read(const std::string &path);
  // A line whose value is on the line itself: the whole line, its number,
  // the lower-cased name and the value (after "=" without leading blanks).
  // `taken` is 1 when stored, 0 when not one of the handler's names, -1 on
  // failure; the base takes nothing.
  virtual DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                            int &taken);
  // A line that ends at "=": the handler may read the value's lines from
  // the stream itself (they are not counted). The base takes nothing.
  virtual DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken);
  // The next line that is not skipped; every physical line read (skipped
  // ones and the pieces of overlong ones too) advances the counter.
  virtual DroskErrorRef getLine(std::istream &stream, int bufferSize, char *buffer, int &lineCount);

  // Lower-cases the ASCII capitals in place.
  static void toLower(char *text);
  // Empty lines and lines whose first character is "#", "*", CR or LF.
  static bool isSkippedLine(const char *line);
};
