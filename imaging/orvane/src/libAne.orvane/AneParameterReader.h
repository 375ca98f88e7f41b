// Reads the noise estimator's settings from "name = value" lines (names in
// any case). Every line must be one of its names: an unknown name or a
// value that does not read stops the file with its text (code -1). The
// "debug", "key" and "version" lines belong to the parameter file and are
// passed over here.
#pragma once

#include <istream>

#include "AneParams.h"
#include "ParameterReader.h"

class AneParameterReader : public ParameterReader {
 public:
  explicit AneParameterReader(AneParams *params) : params(params) {}
  ~AneParameterReader() override;

  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;
  // No setting has its value on further lines: a name with no value is
  // read as a value that does not scan.
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override;

  AneParams *params;
};
