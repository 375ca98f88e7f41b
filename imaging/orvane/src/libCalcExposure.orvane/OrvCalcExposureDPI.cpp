#include "OrvCalcExposureDPI.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <vector>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_calc_exposure_dpi {

const char *const kOrvCalcExposureDPIFile = "src\\libCalcExposure.orvane\\OrvCalcExposureDPI";
const char *const kReadAscii = "OrvCalcExposureDPI::readAscii";

OrvErrorPtr nullTable(const char *function, std::int32_t line) {
  return OrvError::create(105, function, "paCalcExposureTbl parameter is NULL", kOrvCalcExposureDPIFile, line);
}

// The numbers of a line from its start until the first word that is not
// one; false when a number past the table's end is met.
bool takeNumbers(const char *line, std::vector<float> &values) {
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    char *end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') return true;
    if (values.size() == OrvCalcExposureDPI::kValues) return false;
    values.push_back(value);
  }
  return true;
}

}  // namespace orv_calc_exposure_dpi

using orv_calc_exposure_dpi::kOrvCalcExposureDPIFile;

OrvCalcExposureDPI::OrvCalcExposureDPI() = default;
OrvCalcExposureDPI::OrvCalcExposureDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvCalcExposureDPI::OrvCalcExposureDPI(const OrvCalcExposureDPI &other) : OrvDPI(other) {
  std::copy(other.table, other.table + kValues, table);
}
OrvCalcExposureDPI::~OrvCalcExposureDPI() = default;

OrvErrorPtr OrvCalcExposureDPI::readAscii(const std::string &path) {
  using orv_calc_exposure_dpi::kReadAscii;
  return orvGuard({kReadAscii, kOrvCalcExposureDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvErrorPtr error = OrvLineReader::readParameterFile(path, orvCalcExposureLines, kOrvCalcExposureDPIFile, text);
        error)
      return error;
    std::istringstream stream(text);
    OrvLineReader lines(stream, orvCalcExposureLines);
    char line[OrvLineReader::kLineBufferSize];
    std::vector<float> values;
    for (;;) {
      const OrvLineReader::Result result = lines.next(line);
      if (result == OrvLineReader::Result::end) break;
      if (result == OrvLineReader::Result::broken)
        return OrvError::createFromString(301, kReadAscii, "Can't read next line from '" + path + "'.",
                                          kOrvCalcExposureDPIFile, __LINE__);
      if (!orv_calc_exposure_dpi::takeNumbers(line, values))
        return OrvError::createFromString(301, kReadAscii, "File '" + path + "' contains too many table values.",
                                          kOrvCalcExposureDPIFile, __LINE__);
    }
    if (values.size() < kValues)
      return OrvError::createFromString(301, kReadAscii, "File '" + path + "' contains too few table values.",
                                        kOrvCalcExposureDPIFile, __LINE__);
    std::copy(values.begin(), values.end(), table);
    return orvNoError;
  });
}

OrvErrorPtr OrvCalcExposureDPI::getCalcExposureTable(float *out) {
  if (out == nullptr) return orv_calc_exposure_dpi::nullTable("OrvCalcExposureDPI::getCalcExposureTable", __LINE__);
  std::copy(table, table + kValues, out);
  return orvNoError;
}

OrvErrorPtr OrvCalcExposureDPI::setCalcExposureTable(const float *in) {
  if (in == nullptr) return orv_calc_exposure_dpi::nullTable("OrvCalcExposureDPI::setCalcExposureTable", __LINE__);
  std::copy(in, in + kValues, table);
  return orvNoError;
}

std::ostream &OrvCalcExposureDPI::print(std::ostream &stream) {
  const std::streamsize precision = stream.precision(4);
  stream << "\n# [Calculate Exposure Table]\n";
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < kColumns; ++column) stream << table[row * kColumns + column] << " ";
    stream << "\n";
  }
  stream.precision(precision);
  return stream;
}

OrvDPI *OrvCalcExposureDPI::clone() { return new OrvCalcExposureDPI(*this); }

OrvErrorPtr OrvCalcExposureDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvCalcExposureDPI::copyToBytes", "pBytes parameter is NULL", kOrvCalcExposureDPIFile,
                            __LINE__);
  OrvBytesOut out(bytes);
  for (float value : table) out.put(value);
  return orvNoError;
}

OrvErrorPtr OrvCalcExposureDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvCalcExposureDPI::initializeFromBytes", "pBytes parameter is NULL",
                            kOrvCalcExposureDPIFile, __LINE__);
  OrvBytesIn in(bytes);
  for (float &value : table) in.take(value);
  return orvNoError;
}
