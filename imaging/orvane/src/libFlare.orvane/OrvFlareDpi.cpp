/*
 * Moves one flare parameter record between its text file, memory and a flat byte image. readAscii
 * fills a local record and takes it over only when the whole file was read. copyToBytes,
 * initializeFromBytes and byteSize describe the same layout, so a field added to one must be added
 * to the other two. The metric travels as its name and is made anew on reading.
 */
#include "OrvFlareDpi.h"

#include <new>
#include <sstream>

#include "FlareParameterReader.h"
#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "makeColorMetric.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_flare_dpi {

const char *const kOrvFlareDpiFile = "src\\libFlare.orvane\\OrvFlareDpi";

// Four NULs, the flag and four 64-bit numbers.
constexpr std::uint32_t kFixedSize = 4 + 1 + 4 * 8;
// The NULs end the DPI's key, the record's key, the version and the metric's name: 4 + 1 + 32 =
// 37.
static_assert(kFixedSize == 37, "the fixed part of the byte image");

// A missing metric is written as an empty text, which initializeFromBytes turns back into a null
// metric.
std::string metricName(const FlareParameters &params) {
  return params.m_colorMetric.isNull() ? std::string() : params.m_colorMetric->name();
}

}  // namespace orv_flare_dpi

using namespace orv_flare_dpi;

OrvFlareDpi::OrvFlareDpi() = default;
OrvFlareDpi::OrvFlareDpi(const std::string &path) {
  // If reading fails, params keeps its defaults, so the key set next is the default one and only
  // the status tells of the failure.
  setStatus(readAscii(path));
  setKey(params.m_key);
}
OrvFlareDpi::OrvFlareDpi(const OrvFlareDpi &other) : OrvDPI(other), params(other.params) {
  setStatus(other.getError());
}
OrvFlareDpi::~OrvFlareDpi() = default;

OrvErrorPtr OrvFlareDpi::readAscii(const std::string &path) {
  const char *const function = "OrvFlareDpi::readAscii";
  return orvGuardPlain({function, kOrvFlareDpiFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return OrvError::createFromString(301, function, "Can't open '" + path + "'.", kOrvFlareDpiFile, __LINE__);
    std::istringstream stream(text);
    FlareParameters read;
    FlareParameterReader reader(&read);
    const DroskErrorRef error = reader.read(stream);
    // A line the base reader refuses (no "=") stops the file too: it is
    // reported at its own line rather than taken as the end of the file.
    if (read.m_errorLine != 0 || !error.isNull()) {
      // The record's own line number wins when a value did not read. It is 0 when the base reader
      // refused the line, and the reader's last line is used instead.
      const int line = read.m_errorLine != 0 ? read.m_errorLine : reader.lastLine;
      return OrvError::createFromString(301, function, "Error reading '" + path + "' at line " + std::to_string(line),
                                        kOrvFlareDpiFile, __LINE__);
    }
    params = read;
    return orvNoError;
  });
}

std::ostream &OrvFlareDpi::print(std::ostream &stream) { return stream << "# OrvFlareDpi:\n" << params; }

OrvDPI *OrvFlareDpi::clone() {
  try {
    // The nothrow form covers only the object's own memory. Copying its strings can still throw,
    // so the catch is needed for both cases to end as null.
    return new (std::nothrow) OrvFlareDpi(*this);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

OrvErrorPtr OrvFlareDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFlareDpi::copyToBytes", "pBytes parameter is NULL", kOrvFlareDpiFile, __LINE__);
  return orvGuardPlain({"OrvFlareDpi::copyToBytes", kOrvFlareDpiFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    OrvBytesOut out(bytes);
    // The image holds no total length, so the caller must provide at least byteSize() bytes.
    out.text(getKey()).put(static_cast<std::uint8_t>(getFlag() ? 1 : 0));
    out.text(params.m_key).text(params.m_version).text(metricName(params));
    out.put(params.m_flareFactor).put(params.m_flareLimit).put(params.m_flareBalanceCorrection);
    out.put(params.m_blackPreservation);
    return orvNoError;
  });
}

OrvErrorPtr OrvFlareDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvFlareDpi::initializeFromBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvFlareDpiFile, __LINE__);
  return orvGuardPlain({function, kOrvFlareDpiFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    OrvBytesIn in(bytes);
    std::string text;
    in.text(text);
    setKey(text);
    setFlag(in.next<std::uint8_t>() != 0);
    // The order is that of copyToBytes. The local text held the DPI's key before and now receives
    // the metric's name.
    in.text(params.m_key).text(params.m_version).text(text);
    if (text.empty()) {
      params.m_colorMetric = ColorMetricPtr();
    } else {
      // An unknown name makes a null metric, which setMetric refuses. By then the keys, flag and
      // version are already replaced, while the four numbers are still the old ones.
      const std::string refused = params.setMetric(makeColorMetric(text));
      if (!refused.empty()) return OrvError::createFromString(102, function, refused, kOrvFlareDpiFile, __LINE__);
    }
    in.take(params.m_flareFactor).take(params.m_flareLimit).take(params.m_flareBalanceCorrection);
    in.take(params.m_blackPreservation);
    return orvNoError;
  });
}

// With the 13-character default key used twice, the 10-character default version and "RPD12", the
// size is 13 + 13 + 10 + 5 + 37 = 78.
std::uint32_t OrvFlareDpi::byteSize() {
  return static_cast<std::uint32_t>(getKey().size() + params.m_key.size() + params.m_version.size() +
                                    metricName(params).size() + kFixedSize);
}
