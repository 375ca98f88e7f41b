// Reads an adaptive-sharpening parameter file's "name = value" lines (names
// in any case) into a record. A value that does not read records its line
// as the record's error code and stops the read; an unknown name is passed
// over; a name with nothing after "=" stops the read (the values before it
// stand).
#pragma once

#include "OrvAdaptSharpParams.h"
#include "ParameterReader.h"

class OrvAdaptSharpParameterReader : public ParameterReader {
 public:
  explicit OrvAdaptSharpParameterReader(OrvAdaptSharpParams *params) : params(params) {}

  // -1 "Error on line <n>." for a value that does not read.
  DroskErrorRef scanOneLine(int lineNumber, const char *name, const char *value, int &taken);
  // Always -1: this file has no values on lines of their own.
  DroskErrorRef scanManyLines(std::istream &stream, int lineNumber, const char *name, int &taken);

  DroskErrorRef scanScalarParameter(const char *, int lineNumber, const char *name, const char *value,
                                    int &taken) override {
    return scanOneLine(lineNumber, name, value, taken);
  }
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override {
    return scanManyLines(stream, lineNumber, name, taken);
  }

  // Fills `params` from the stream; the reader's own error is dropped, so
  // that the record's error code alone tells of a bad value.
  static void readInto(std::istream &stream, OrvAdaptSharpParams &params);

 private:
  OrvAdaptSharpParams *params;
};
