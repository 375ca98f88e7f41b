/*
 * Turns one name and value at a time into a field of the record. The outcome goes back in taken: 1
 * for a value that was accepted, 0 for an unknown name, -1 for a value that failed. A failed value
 * also puts its line number into the record's errorLine, which OrvLightingAdjustDPI::readAscii
 * checks after the read.
 */
#include "OrvLightingAdjustParameterReader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace orv_lighting_adjust_parameter_reader {

const char *const kOrvLightingAdjustParameterReaderFile =
    "src\\libLightingAdjust.orvane\\OrvLightingAdjustParameterReader";

DroskErrorRef lineError(const char *component, int lineNumber, std::int32_t sourceLine) {
  DroskErrorRef error(
      new DroskError(component, static_cast<std::uint32_t>(-1), kOrvLightingAdjustParameterReaderFile, sourceLine));
  error->appendMessage("Error on line " + std::to_string(lineNumber) + ".");
  return error;
}

// A leading number is enough: "1.25x" reads as 1.25. If there is none, sscanf leaves the field
// alone and its earlier value stays.
bool readFloat(const char *value, float &field) { return std::sscanf(value, "%f", &field) == 1; }

bool readShort(const char *value, std::int16_t &field) { return std::sscanf(value, "%hd", &field) == 1; }

}  // namespace orv_lighting_adjust_parameter_reader

DroskErrorRef OrvLightingAdjustParameterReader::scanScalarParameter(const char *, int lineNumber, const char *name,
                                                                    const char *value, int &taken) {
  using namespace orv_lighting_adjust_parameter_reader;
  taken = 1;
  bool read = true;
  if (std::strcmp(name, "key") == 0) {
    params->key = value;
  } else if (std::strcmp(name, "version") == 0) {
    params->version = value;
  } else if (std::strcmp(name, "cumdenframemax") == 0) {
    read = readShort(value, params->cumDenFrameMax);
    // A percentage out of range becomes 100 and not the nearer bound: 150 and -5 both end as 100,
    // without an error.
    if (read && (params->cumDenFrameMax > 100 || params->cumDenFrameMax < 0)) params->cumDenFrameMax = 100;
  } else if (std::strcmp(name, "backlitoffset") == 0) {
    read = readFloat(value, params->backlitOffset);
  } else if (std::strcmp(name, "backlitcoeff") == 0) {
    read = readFloat(value, params->backlitCoeff);
  } else if (std::strcmp(name, "frontlitoffset") == 0) {
    read = readFloat(value, params->frontlitOffset);
  } else if (std::strcmp(name, "frontlitcoeff") == 0) {
    read = readFloat(value, params->frontlitCoeff);
  } else if (std::strcmp(name, "backlitscalar") == 0) {
    read = readFloat(value, params->backlitScalar);
  } else if (std::strcmp(name, "histscale") == 0) {
    read = readShort(value, params->histScale);
  } else if (std::strcmp(name, "histsize") == 0) {
    // The byte image keeps 16 bits, read back with their sign: a size the
    // image could not carry is refused here rather than turned negative.
    long size = 0;
    read = std::sscanf(value, "%ld", &size) == 1 && size >= 1 && size <= 32767;
    // The number was parsed into a long first, so a refused size leaves histSize unchanged.
    if (read) params->histSize = static_cast<std::int32_t>(size);
  } else {
    taken = 0;
  }
  // An unknown name leaves here too: read is still true, so no error is returned and errorLine is
  // untouched, with taken at 0.
  if (read) return DroskErrorRef();
  taken = -1;
  params->errorLine = static_cast<std::int16_t>(lineNumber);
  return lineError("OrvLightingAdjustParameterReader::scanScalarParameter", lineNumber, __LINE__);
}

DroskErrorRef OrvLightingAdjustParameterReader::scanVectorParameter(std::istream &, int lineNumber, const char *,
                                                                    int &taken) {
  // The refusal goes back through taken and the returned error; errorLine keeps its value.
  taken = -1;
  return orv_lighting_adjust_parameter_reader::lineError(
      "OrvLightingAdjustParameterReader::scanVectorParameter shouldn't be called!", lineNumber, __LINE__);
}
