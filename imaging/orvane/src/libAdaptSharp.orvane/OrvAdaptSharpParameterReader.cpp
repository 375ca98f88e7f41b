#include "OrvAdaptSharpParameterReader.h"

#include <cstring>
#include <string>

#include "DroskError.h"
#include "orvScanNumber.h"

namespace orv_adapt_sharp_parameter_reader {

// The reader's errors name the record's source, as its files always have.
const char *const kOrvAdaptSharpParameterReaderFile = "src\\libAdaptSharp.orvane\\OrvAdaptSharpParams";

DroskErrorRef lineError(const char *component, int lineNumber, std::int32_t sourceLine) {
  DroskErrorRef error(new DroskError(component, static_cast<std::uint32_t>(-1), kOrvAdaptSharpParameterReaderFile,
                                     sourceLine));
  error->setMessage("Error on line " + std::to_string(lineNumber) + ".");
  return error;
}

template <class T>
struct NumberKey {
  const char *name;
  T OrvAdaptSharpParams::*field;
};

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

// 1 when the name is one of the keys and its value read, -1 when it did
// not, 0 when the name is none of them.
template <class T, std::size_t N>
int scanKeys(const NumberKey<T> (&keys)[N], OrvAdaptSharpParams &params, const char *name, const char *value) {
  for (const NumberKey<T> &key : keys)
    if (std::strcmp(name, key.name) == 0) return orvScanNumber(value, params.*key.field) ? 1 : -1;
  return 0;
}

// The rest of the line without trailing blanks, so that a file saved with
// CR LF line ends still names the key its mapping file uses.
std::string restOfLine(const char *value) {
  std::string text(value);
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace orv_adapt_sharp_parameter_reader

DroskErrorRef OrvAdaptSharpParameterReader::scanOneLine(int lineNumber, const char *name, const char *value,
                                                        int &taken) {
  using namespace orv_adapt_sharp_parameter_reader;
  taken = 1;
  if (std::strcmp(name, "key") == 0) {
    params->key = restOfLine(value);
    return DroskErrorRef();
  }
  if (std::strcmp(name, "version") == 0) {
    params->version = restOfLine(value);
    return DroskErrorRef();
  }
  int read = scanKeys(kShorts, *params, name, value);
  if (read == 0) read = scanKeys(kDoubles, *params, name, value);
  if (read == 0) read = scanKeys(kIntegers, *params, name, value);
  // Names of no field are passed over.
  if (read >= 0) return DroskErrorRef();
  taken = -1;
  params->errorCode = static_cast<std::int16_t>(lineNumber);
  return lineError("OrvAdaptSharpParameterReader::scanOneLine", lineNumber, __LINE__);
}

DroskErrorRef OrvAdaptSharpParameterReader::scanManyLines(std::istream &, int lineNumber, const char *, int &taken) {
  taken = -1;
  return orv_adapt_sharp_parameter_reader::lineError(
      "OrvAdaptSharpParameterReader::scanManyLines shouldn't be called!", lineNumber, __LINE__);
}

void OrvAdaptSharpParameterReader::readInto(std::istream &stream, OrvAdaptSharpParams &params) {
  OrvAdaptSharpParameterReader reader(&params);
  reader.read(stream);
}
