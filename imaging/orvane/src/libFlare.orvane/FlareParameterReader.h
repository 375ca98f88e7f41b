// The flare correction's kind of the parameter-file reader: stores each
// known "name = value" line of a flare file into a `FlareParameters`. A
// value that does not read, or a metric name outside the family, stops the
// file and leaves its line number in the record's `m_errorLine`.
#pragma once

#include <istream>

#include "FlareParameters.h"
#include "ParameterReader.h"

class FlareParameterReader : public ParameterReader {
 public:
  explicit FlareParameterReader(FlareParameters *params) : params(params) {}
  ~FlareParameterReader() override;

  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;
  // No key of the file has its value on further lines.
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override;
  // The base's, remembering the number of the last line read, so that a
  // line the base refuses can be named too.
  DroskErrorRef getLine(std::istream &stream, int bufferSize, char *buffer, int &lineCount) override;

  FlareParameters *params;
  int lastLine = 0;
};
