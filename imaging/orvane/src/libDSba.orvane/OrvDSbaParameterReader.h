// Reads the "name = value" lines of a digital scene balance file into an
// `OrvDSbaDPI`: texts and scalars by name, and the tuning vectors, whose
// values stand on the key's own line (as many as the file's set count).
#pragma once

#include <istream>

#include "ParameterReader.h"

class OrvDSbaDPI;

class OrvDSbaParameterReader : public ParameterReader {
 public:
  explicit OrvDSbaParameterReader(OrvDSbaDPI *dpi) : dpi(dpi) {}
  ~OrvDSbaParameterReader() override;

  // "Error on line <n>." for a value that does not read, or a vector line
  // before the set count (or with no values); unknown names are skipped.
  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;
  // No key of this format takes its values from the lines below it.
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override;

 private:
  OrvDSbaDPI *dpi;
};
