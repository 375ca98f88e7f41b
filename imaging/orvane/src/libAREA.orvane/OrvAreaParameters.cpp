/*
 * Reads an AREA parameter file of "NAME = value" lines into the key, version, path and triage
 * limits. Each line is trimmed, split into two words and assigned by name, and the first line that
 * fails ends the reading with an error naming its number. The constructor runs the whole read and
 * keeps the outcome as the object's status, so that status tells whether the values are complete.
 */
#include "OrvAreaParameters.h"

#include <cstring>

#include "orvScanNumber.h"
#include "DroskFileInputStream.h"
#include "orvNoError.h"

namespace orv_area_parameters {

const char *const kOrvAreaParametersFile = "src\\libAREA.orvane\\OrvAreaParameters";
const char *const kReadAscii = "OrvAreaParameters::readAscii";
// The reader's line buffer holds 1023 characters and the terminator.
constexpr std::size_t kLineCapacity = 1023;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// "name = value": the name ends at white space, which must come before the
// "="; each word ends at white space, so a value keeps no spaces.
bool splitLine(const std::string &line, std::size_t at, std::string &name, std::string &value) {
  // "KEY = abc def" gives the name KEY and the value abc, and the rest is ignored. "KEY=abc"
  // fails, because the name then runs to the end of the line and no "=" is left to find.
  std::size_t end = at;
  while (end < line.size() && !isBlank(line[end])) ++end;
  name = line.substr(at, end - at);
  std::size_t i = end;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (name.empty() || i == end || i >= line.size() || line[i] != '=') return false;
  ++i;
  while (i < line.size() && isBlank(line[i])) ++i;
  std::size_t stop = i;
  while (stop < line.size() && !isBlank(line[stop])) ++stop;
  value = line.substr(i, stop - i);
  // A name with nothing after its "=" is an error, not an empty value.
  return !value.empty();
}

// Names not listed here are accepted and ignored, so only a number that cannot be scanned makes
// this fail. When a name occurs twice, the later line replaces the earlier value.
bool assign(OrvAreaParameters &p, const std::string &name, const std::string &value) {
  OrvAreaTriageParameters &t = p.triageParameters;
  if (name == "KEY") p.key = value;
  else if (name == "VERSION") p.version = value;
  else if (name == "AREA_PARAM_PATH") p.areaParamPath = value;
  else if (name == "MAX_PROB_FLESH") return orvScanNumber(value.c_str(), t.m_maxProbFlesh);
  else if (name == "MIN_EXPOSURE_LEVEL") return orvScanNumber(value.c_str(), t.m_minExposureLevel);
  else if (name == "MAX_EXPOSURE_LEVEL") return orvScanNumber(value.c_str(), t.m_maxExposureLevel);
  else if (name == "MAX_FLESH_ADJUST") return orvScanNumber(value.c_str(), t.m_maxFleshAdjust);
  else if (name == "GREEN_EDGE_FREQUENCY_THRESHOLD") return orvScanNumber(value.c_str(), t.m_greenEdgeFrequencyThreshold);
  return true;
}

}  // namespace orv_area_parameters

OrvAreaParameters::OrvAreaParameters(const std::string &path) { setStatus(readAscii(path)); }

OrvAreaParameters::~OrvAreaParameters() = default;

// Values from lines before a failing one stay assigned, since nothing is rolled back.
OrvErrorPtr OrvAreaParameters::readAscii(const std::string &path) {
  using namespace orv_area_parameters;
  drosk_platform::FileInputStream in(path);
  if (!in.is_open())
    return OrvError::createFromString(301, kReadAscii, "Can't open '" + path + "'.", kOrvAreaParametersFile,
                                      __LINE__);
  std::int32_t lineNumber = 0;
  std::string whole;
  while (std::getline(in, whole)) {
    // eof is set when the last line has no line end; otherwise the line end takes one place in the
    // buffer too. An ended line of 1022 characters just fits, while one of 1500 skips 1023 and has
    // its last 477 parsed.
    const bool ended = !in.eof();
    // A line longer than the buffer loses its first buffer-full, which is
    // neither parsed nor counted; the rest is read as a line of its own.
    std::size_t from = 0;
    while (whole.size() - from + (ended ? 1 : 0) > kLineCapacity) from += kLineCapacity;
    const std::string line = whole.substr(from);
    // Counted before blank lines and comments are skipped, so the number in an error message
    // matches the line in the file.
    ++lineNumber;
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    // "#" starts a comment only as the first visible character of a line.
    if (at == line.size() || line[at] == '#') continue;
    std::string name, value;
    if (!splitLine(line, at, name, value) || !assign(*this, name, value))
      return OrvError::createFromString(
          301, kReadAscii,
          "Error in line " + std::to_string(lineNumber) + " of '" + path + "' during OrvAreaParameters::readAscii",
          kOrvAreaParametersFile, __LINE__);
  }
  // The loop ends in the same way at the end of the file and on a read failure; only this test
  // tells a cut-off read from a complete one.
  if (in.bad())
    return OrvError::createFromString(301, kReadAscii, "Can't read parameters from '" + path + "'.",
                                      kOrvAreaParametersFile, __LINE__);
  return orvNoError;
}

std::ostream &OrvAreaParameters::print(std::ostream &stream) const {
  stream << "OrvAreaParameters\n";
  RE_Parameters::print(stream, reParameters);
  return stream << "  parameter file path='" << areaParamPath << "'\n"
                << "  key='" << key << "'\n"
                << "  Triage parameters...\n"
                << triageParameters << "\n";
}
