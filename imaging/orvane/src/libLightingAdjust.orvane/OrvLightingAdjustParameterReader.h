// Reads a lighting parameter file's "name = value" lines into a record.
// A value that does not read sets the record's error line and stops the
// read; a name with nothing after "=" ends the read silently.
#pragma once

#include "OrvLightingAdjustParams.h"
#include "ParameterReader.h"

class OrvLightingAdjustParameterReader : public ParameterReader {
 public:
  explicit OrvLightingAdjustParameterReader(OrvLightingAdjustParams *params) : params(params) {}

  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override;

 private:
  OrvLightingAdjustParams *params;
};
