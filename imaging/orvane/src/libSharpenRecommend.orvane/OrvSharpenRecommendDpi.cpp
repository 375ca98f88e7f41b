/*
 * Turns a parameter file into a record, and the record into the byte image the cache keeps and
 * back again. readAscii parses the text through OrvSharpenRecommendParameterReader, while
 * copyToBytes, initializeFromBytes and byteSize have to agree on one layout: base key, flag,
 * record key, version, coefficients. Exceptions while reading, writing or restoring come back as
 * code 1, a null buffer as 105.
 */
#include "OrvSharpenRecommendDpi.h"

#include <new>
#include <sstream>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "OrvSharpenRecommendParameterReader.h"
#include "orvNoError.h"

namespace orv_sharpen_recommend_dpi {

const char *const kOrvSharpenRecommendDpiFile = "src\\libSharpenRecommend.orvane\\OrvSharpenRecommendDpi";

// The three NULs, the flag and the seven coefficients.
constexpr std::uint32_t kFixedSize = 3 + 1 + 7 * 8;

// The coefficients in the image's order, for writing and reading alike.
template <class Bytes, class Params>
void coefficients(Bytes &bytes, Params &p) {
  // Adding a coefficient here needs eight more bytes in kFixedSize too, or byteSize would report
  // less than copyToBytes writes.
  bytes.field(p.iso_coefficient_1);
  bytes.field(p.iso_coefficient_2);
  bytes.field(p.q_factor_coefficient);
  bytes.field(p.shadow_delta_coefficient);
  bytes.field(p.focal_length_coefficient);
  bytes.field(p.resample_factor_coefficient);
  bytes.field(p.balance_coefficient);
}

// The line comes from the caller, since __LINE__ in here would name this helper instead of the
// place that failed.
OrvErrorPtr failure(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvSharpenRecommendDpiFile, line);
}

}  // namespace orv_sharpen_recommend_dpi

using orv_sharpen_recommend_dpi::failure;

OrvSharpenRecommendDpi::OrvSharpenRecommendDpi() = default;

OrvSharpenRecommendDpi::OrvSharpenRecommendDpi(const std::string &path) { setStatus(readAscii(path)); }

OrvSharpenRecommendDpi::OrvSharpenRecommendDpi(const OrvSharpenRecommendDpi &other)
    : OrvDPI(other), params(other.params) {
  // A copy of a file that failed to read reports the same error; clone goes through this
  // constructor too.
  setStatus(other.getError());
}

OrvSharpenRecommendDpi::~OrvSharpenRecommendDpi() = default;

OrvErrorPtr OrvSharpenRecommendDpi::readAscii(const std::string &path) {
  const char *const function = "OrvSharpenRecommendDpi::readAscii";
  try {
    std::string text;
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return failure(301, function, "Can't open '" + path + "'.", __LINE__);
    std::istringstream stream(text);
    // Starts from the defaults, not from params, so names absent from the file get default values
    // even on a second read, and params changes only once no bad value was found.
    OrvSharpenRecommendParams read;
    OrvSharpenRecommendParameterReader reader(&read);
    // A bad value stands in errorLine; a line the reader cannot take apart
    // ends the file with what was read before it.
    reader.read(stream);
    if (read.errorLine != 0)
      return failure(301, function, "Error reading '" + path + "' at line " + std::to_string(read.errorLine),
                     __LINE__);
    params = read;
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", orv_sharpen_recommend_dpi::kOrvSharpenRecommendDpiFile,
                            __LINE__);
  }
}

std::ostream &OrvSharpenRecommendDpi::print(std::ostream &stream) {
  return stream << "# OrvSharpenRecommendDpi:\n" << params;
}

OrvDPI *OrvSharpenRecommendDpi::clone() {
  try {
    // The nothrow form covers the object's own allocation; copying its strings can still throw,
    // which the handler turns into nullptr as well.
    return new (std::nothrow) OrvSharpenRecommendDpi(*this);
  } catch (...) {
    return nullptr;
  }
}

OrvErrorPtr OrvSharpenRecommendDpi::copyToBytes(void *bytes) {
  const char *const function = "OrvSharpenRecommendDpi::copyToBytes";
  if (bytes == nullptr) return failure(105, function, "pBytes parameter is NULL", __LINE__);
  try {
    // The buffer comes without a length, so it must hold at least byteSize() bytes.
    OrvBytesOut out(bytes);
    out.text(getKey()).put(static_cast<std::uint8_t>(getFlag() ? 1 : 0)).text(params.key).text(params.version);
    orv_sharpen_recommend_dpi::coefficients(out, params);
    return orvNoError;
  } catch (...) {
    return failure(1, function, "Caught exception.", __LINE__);
  }
}

OrvErrorPtr OrvSharpenRecommendDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvSharpenRecommendDpi::initializeFromBytes";
  if (bytes == nullptr) return failure(105, function, "pBytes parameter is NULL", __LINE__);
  try {
    OrvBytesIn in(bytes);
    std::string baseKey;
    in.text(baseKey);
    setKey(baseKey);
    setFlag(in.next<std::uint8_t>() != 0);
    in.text(params.key).text(params.version);
    orv_sharpen_recommend_dpi::coefficients(in, params);
    return orvNoError;
  } catch (...) {
    return failure(1, function, "Caught exception.", __LINE__);
  }
}

std::uint32_t OrvSharpenRecommendDpi::byteSize() {
  // Two keys of 21 characters and an empty version give 21 + 21 + 0 + 60 = 102 bytes.
  return static_cast<std::uint32_t>(getKey().size() + params.key.size() + params.version.size() +
                                    orv_sharpen_recommend_dpi::kFixedSize);
}
