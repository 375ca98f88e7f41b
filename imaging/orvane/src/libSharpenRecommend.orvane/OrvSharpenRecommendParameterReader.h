// Fills an `OrvSharpenRecommendParams` from the "name = value" lines of a
// sharpening-recommendation parameter file. Unknown names are skipped; a
// value that does not read puts its line into the record's `errorLine`.
#pragma once

#include <istream>

#include "OrvSharpenRecommendParams.h"
#include "ParameterReader.h"

class OrvSharpenRecommendParameterReader : public ParameterReader {
 public:
  explicit OrvSharpenRecommendParameterReader(OrvSharpenRecommendParams *params) : params(params) {}
  ~OrvSharpenRecommendParameterReader() override;

  // -1 "Error on line <n>." for a value that does not read.
  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;
  // No key of the file spans lines: always -1 "Error on line <n>.".
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override;

  OrvSharpenRecommendParams *params;
};
