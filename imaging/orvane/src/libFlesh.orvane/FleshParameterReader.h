// The reader of the flesh parameter file: "name = value" lines, names in
// any case, into a FleshParams record. Numbers are scanned with their
// key's format; texts are copied whole; a name that is no key is passed
// over.
#pragma once

#include "FleshParams.h"
#include "ParameterReader.h"

class FleshParameterReader : public ParameterReader {
 public:
  explicit FleshParameterReader(FleshParams *params) : params(params) {}
  ~FleshParameterReader() override;

  // taken 1 stored, 0 not a numeric key (texts included), -1 with the
  // error "Can't scan value for '<key>'." (code -1).
  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;

 private:
  FleshParams *params;
};
