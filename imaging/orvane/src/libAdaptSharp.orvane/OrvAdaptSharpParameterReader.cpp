/*
 * Matches a line's name against "key", "version" and three tables of numeric fields, and stores
 * the value in the record the reader points at. readInto sets up a reader on the caller's record
 * and runs the inherited read, whose callbacks lead to scanOneLine and scanManyLines. The outcome
 * travels in the record, not in a return value: errorCode is what a caller of readInto has to
 * check.
 */
#include "OrvAdaptSharpParameterReader.h"

#include <cstring>
#include <string>

#include "DroskError.h"
#include "orvScanKey.h"

namespace orv_adapt_sharp_parameter_reader {

// The reader's errors name the record's source, as its files always have.
const char *const kOrvAdaptSharpParameterReaderFile = "src\\libAdaptSharp.orvane\\OrvAdaptSharpParams";

// Two line numbers meet here: lineNumber is the parameter file's and goes into the message,
// sourceLine is the place in this code that raised the error.
DroskErrorRef lineError(const char *component, int lineNumber, std::int32_t sourceLine) {
  DroskErrorRef error(new DroskError(component, static_cast<std::uint32_t>(-1), kOrvAdaptSharpParameterReaderFile,
                                     sourceLine));
  error->setMessage("Error on line " + std::to_string(lineNumber) + ".");
  return error;
}

template <class T>
using NumberKey = OrvNumberKey<OrvAdaptSharpParams, T>;

// One table per field type, since the member pointers must match it. A field without an entry in
// one of them is treated as an unknown name and silently keeps its value.
const NumberKey<std::int16_t> kShorts[] = {{"lowgradientthreshold", &OrvAdaptSharpParams::lowGradientThreshold},
                                           {"highgradientthreshold", &OrvAdaptSharpParams::highGradientThreshold},
                                           {"maxgradient", &OrvAdaptSharpParams::maxGradient},
                                           {"morphwindowsize", &OrvAdaptSharpParams::morphWindowSize},
                                           {"noiseblocksize", &OrvAdaptSharpParams::noiseBlockSize},
                                           {"minvalue", &OrvAdaptSharpParams::minValue},
                                           {"maxvalue", &OrvAdaptSharpParams::maxValue}};
const NumberKey<double> kDoubles[] = {{"sigma", &OrvAdaptSharpParams::sigma},
                                      {"minsharpeningfactor", &OrvAdaptSharpParams::minSharpeningFactor},
                                      {"maxsharpeningfactor", &OrvAdaptSharpParams::maxSharpeningFactor},
                                      {"minsnr", &OrvAdaptSharpParams::minSnr},
                                      {"maxsnr", &OrvAdaptSharpParams::maxSnr},
                                      {"morphslope", &OrvAdaptSharpParams::morphSlope},
                                      {"highpassgain", &OrvAdaptSharpParams::highPassGain}};
const NumberKey<std::int32_t> kIntegers[] = {{"tonediffdelta", &OrvAdaptSharpParams::toneDiffDelta}};

}  // namespace orv_adapt_sharp_parameter_reader

DroskErrorRef OrvAdaptSharpParameterReader::scanOneLine(int lineNumber, const char *name, const char *value,
                                                        int &taken) {
  using namespace orv_adapt_sharp_parameter_reader;
  // Stays 1 for an unknown name too; only a value that does not read turns it into -1.
  taken = 1;
  // strcmp is exact, so the name must arrive in lower case even though files may write it in any
  // case.
  if (std::strcmp(name, "key") == 0) {
    params->key = orvTextToLineEnd(value);
    return DroskErrorRef();
  }
  if (std::strcmp(name, "version") == 0) {
    params->version = orvTextToLineEnd(value);
    return DroskErrorRef();
  }
  // 0 means that this table does not have the name, so the next one is tried. For "sigma" kShorts
  // gives 0 and kDoubles decides; if its number is bad the result is negative and kIntegers is not
  // asked.
  int read = orvScanKey(kShorts, *params, name, value);
  if (read == 0) read = orvScanKey(kDoubles, *params, name, value);
  if (read == 0) read = orvScanKey(kIntegers, *params, name, value);
  // Names of no field are passed over.
  if (read >= 0) return DroskErrorRef();
  taken = -1;
  params->errorCode = static_cast<std::int16_t>(lineNumber);
  return lineError("OrvAdaptSharpParameterReader::scanOneLine", lineNumber, __LINE__);
}

DroskErrorRef OrvAdaptSharpParameterReader::scanManyLines(std::istream &, int lineNumber, const char *, int &taken) {
  // errorCode is left alone, so a stop here does not look like a bad value to readInto's caller.
  taken = -1;
  return orv_adapt_sharp_parameter_reader::lineError(
      "OrvAdaptSharpParameterReader::scanManyLines shouldn't be called!", lineNumber, __LINE__);
}

// errorCode is not reset here, so pass a fresh record, as readAscii does; an old code would look
// like a new failure.
void OrvAdaptSharpParameterReader::readInto(std::istream &stream, OrvAdaptSharpParams &params) {
  OrvAdaptSharpParameterReader reader(&params);
  reader.read(stream);
}
