// Reads the tone-scale generator's "name = value" lines into a
// `ShastaParams`: a key is a field's name lower-cased, "pfd." and a
// pedestal-filter key set the embedded filter settings, any other name is
// passed over.
#pragma once

#include "ParameterReader.h"
#include "ShastaParams.h"

class ShastaParameterReader : public ParameterReader {
 public:
  explicit ShastaParameterReader(ShastaParams *params) : params(params) {}
  ~ShastaParameterReader() override;

  // `found` 1 when stored, 0 when passed over, -1 with the error: "Can't
  // scan value for '<name>'." where name is the key without its family
  // prefix ("black", "extshadow", "exthighlight", "shadow", "highlight").
  DroskErrorRef scanOneLine(const char *line, int lineNumber, const char *name, const char *value, int &found);

  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;

  ShastaParams *params;
};
