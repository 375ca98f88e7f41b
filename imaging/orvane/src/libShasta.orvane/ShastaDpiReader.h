// The reader of a Shasta parameter file: the eleven thresholds of the
// low-contrast shift and the "debug" switch go to the file object, every
// other line to an embedded `ShastaParameterReader` over its settings.
#pragma once

#include "ParameterReader.h"
#include "ShastaParameterReader.h"

class OrvShastaDpi;

class ShastaDpiReader : public ParameterReader {
 public:
  explicit ShastaDpiReader(OrvShastaDpi *dpi);
  ~ShastaDpiReader() override;

  // A threshold that is not a number reads as 0 (said as a warning, never
  // an error). "debug = on <folder>" sets the file's flag and folder,
  // "debug = off" clears the flag; "on" alone fails with "Can't scan
  // directory value for 'DEBUG'.", another word with "Can't scan ON/OFF
  // value for 'DEBUG'.", a folder outside the debug root with its own text.
  DroskErrorRef scanOneLine(const char *line, int lineNumber, const char *name, const char *value, int &found);

  DroskErrorRef scanScalarParameter(const char *line, int lineNumber, const char *name, const char *value,
                                    int &taken) override;

  OrvShastaDpi *dpi;
  ShastaParameterReader paramsReader;
};
