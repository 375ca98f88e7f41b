// The scene-balance kind of the parameter-file reader: stores each known
// "name = value" line into an `SbaParams`. Without a record the values are
// still scanned for their form, so a file can be checked on its own.
#pragma once

#include "ParameterReader.h"
#include "SbaParams.h"

class SbaParameterReader : public ParameterReader {
 public:
  explicit SbaParameterReader(SbaParams *params = nullptr) : params(params) {}
  ~SbaParameterReader() override;

  // One line's lower-cased name and value text: no error when it was stored
  // or the name is none of the keys; code -1 when the value does not scan.
  // A text longer than its field keeps its first 127 characters.
  DroskErrorRef scanOneLine(const char *name, const char *value, int lineNumber);

  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;

  SbaParams *params;
};
