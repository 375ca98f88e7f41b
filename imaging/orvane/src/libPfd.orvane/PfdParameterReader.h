// The reader of the pedestal filter's "name = value" lines into one
// PfdParams record. The Shasta settings file hands its "pfd." lines to
// `scanOneLine` one at a time, so the scanner needs nothing but the line.
#pragma once

#include "ParameterReader.h"
#include "PfdParams.h"

class PfdParameterReader : public ParameterReader {
 public:
  explicit PfdParameterReader(PfdParams *params) : params(params) {}
  ~PfdParameterReader() override;

  // `name` is the lower-cased key, `value` the text after "=" without its
  // leading blanks. `found` is 1 when stored, 0 for a name that is no key
  // (passed over), -1 with the line's error. A line that fails leaves the
  // record as it was.
  DroskErrorRef scanOneLine(const char *line, int lineNumber, const char *name, const char *value, int &found);

  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;

  PfdParams *params;
};
