/*
 * Turns the "name = value" lines of a flare file into fields of the FlareParameters it points to.
 * The outcome of a line goes back in taken: 1 for a stored value, 0 for a line that stores
 * nothing, -1 together with an error for one that could not be read.
 */
#include "FlareParameterReader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "makeColorMetric.h"
#include "orvWarning.h"

namespace flare_parameter_reader {

const char *const kFlareParameterReaderFile = "src\\libFlare.orvane\\FlareParameterReader";

DroskErrorRef lineError(const char *function, int lineNumber, std::int32_t sourceLine) {
  DroskErrorRef error(new DroskError(function, static_cast<std::uint32_t>(-1), kFlareParameterReaderFile, sourceLine));
  error->appendMessage("Error on line " + std::to_string(lineNumber) + ".");
  return error;
}

// Strips the end only, including the carriage return of a Windows line end; leading blanks stay.
std::string trimmed(const char *value) {
  std::string text(value);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  return text;
}

bool isNullWord(const std::string &word) {
  if (word.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if ((word[i] & ~0x20) != "NULL"[i]) return false;
  return true;
}

}  // namespace flare_parameter_reader

using namespace flare_parameter_reader;

FlareParameterReader::~FlareParameterReader() = default;

DroskErrorRef FlareParameterReader::getLine(std::istream &stream, int bufferSize, char *buffer, int &lineCount) {
  DroskErrorRef error = ParameterReader::getLine(stream, bufferSize, buffer, lineCount);
  // Recorded before the error is returned, so the number is right for a refused line as well.
  lastLine = lineCount;
  return error;
}

DroskErrorRef FlareParameterReader::scanScalarParameter(const char *, int lineNumber, const char *name,
                                                       const char *value, int &taken) {
  const std::string text = trimmed(value);
  taken = 1;
  bool read = true;
  if (std::strcmp(name, "key") == 0) {
    params->m_key = text;
  } else if (std::strcmp(name, "version") == 0) {
    params->m_version = text;
  } else if (std::strcmp(name, "color_metric") == 0) {
    // An absent metric is no error: the one already in the record stays.
    if (text.empty() || isNullWord(text)) {
      taken = 0;
      return DroskErrorRef();
    }
    // A null handle from makeColorMetric is refused by setMetric, whose message marks the line as
    // unread.
    read = params->setMetric(makeColorMetric(text)).empty();
  } else {
    double *field = nullptr;
    // Names are compared exactly, in lower case.
    if (std::strcmp(name, "flare_factor") == 0) field = &params->m_flareFactor;
    if (std::strcmp(name, "flare_limit") == 0) field = &params->m_flareLimit;
    if (std::strcmp(name, "balance_correction") == 0) field = &params->m_flareBalanceCorrection;
    if (std::strcmp(name, "black_preservation") == 0) field = &params->m_blackPreservation;
    if (field == nullptr) {
      taken = 0;
      return DroskErrorRef();
    }
    // Text that does not begin with a number leaves the field at its earlier value.
    read = std::sscanf(text.c_str(), "%lf", field) == 1;
  }
  if (read) return DroskErrorRef();
  taken = -1;
  params->m_errorLine = static_cast<std::int16_t>(lineNumber);
  // The record keeps only the line's number: say what the line held.
  orvWarning("Flare parameter line " + std::to_string(lineNumber) + " could not be read: '" + name + " = " + text +
             "'; the rest of the file is not read.");
  return lineError("FlareParameterReader::scanScalarParameter", lineNumber, __LINE__);
}

DroskErrorRef FlareParameterReader::scanVectorParameter(std::istream &, int lineNumber, const char *, int &taken) {
  // An error in every case, as the flare file has no vector values.
  taken = -1;
  return lineError("FlareParameterReader::scanVectorParameter shouldn't be called!", lineNumber, __LINE__);
}
