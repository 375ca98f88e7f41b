// The contrast adjustment's kind of the parameter-file reader: stores each
// known "name = value" line of a contrast file into an
// `OrvContrastAdjustParams`. A line it cannot read stops the file: its
// number goes into the record's `errorCode` and the error names it.
#pragma once

#include <istream>

#include "OrvContrastAdjustParams.h"
#include "ParameterReader.h"

class OrvContrastAdjustParameterReader : public ParameterReader {
 public:
  explicit OrvContrastAdjustParameterReader(OrvContrastAdjustParams *params) : params(params) {}
  ~OrvContrastAdjustParameterReader() override;

  // `found`: 1 when the line was stored, 0 when the name is none of the
  // keys (the line is skipped), -1 with an error ("Error on line <n>.")
  // when its value does not read.
  DroskErrorRef scanOneLine(const char *line, int lineNumber, const char *name, const char *value, int &found);
  // A line without a value: no key of the file takes one.
  DroskErrorRef scanManyLines(std::istream &stream, int lineNumber, const char *name, int &found);

  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override;

  OrvContrastAdjustParams *params;
};
