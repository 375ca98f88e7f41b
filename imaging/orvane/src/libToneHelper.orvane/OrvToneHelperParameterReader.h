// The tone helper's kind of the parameter-file reader: stores each known
// "name = value" line straight into its DPI's record, and reads the
// decision-tree files that the file names beside it (a failed read leaves
// the lines before the failing one in the record).
#pragma once

#include <string>

#include "ParameterReader.h"

class OrvToneHelperDpi;

class OrvToneHelperParameterReader : public ParameterReader {
 public:
  OrvToneHelperParameterReader(OrvToneHelperDpi *dpi, std::string path) : dpi(dpi), path(std::move(path)) {}
  ~OrvToneHelperParameterReader() override;

  // `taken`: 1 when stored, 0 for a name that is none of the keys, -1 with
  // "Error on line <n>." (or the tree check's message) when it does not read.
  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;
  // No key of the file has its value on further lines.
  DroskErrorRef scanVectorParameter(std::istream &stream, int lineNumber, const char *name, int &taken) override;

  OrvToneHelperDpi *dpi;
  // The parameter file's path in the engine's form: the tree files are
  // named relative to its folder (up to its last backslash).
  std::string path;
};
