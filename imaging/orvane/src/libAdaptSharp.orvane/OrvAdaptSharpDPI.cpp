/*
 * Turns an adaptive-sharpening parameter file into a record, and the record into a flat byte image
 * and back. Text enters through readAscii, which replaces params only when the whole read
 * succeeded. copyToBytes and initializeFromBytes both go through eachNumber, so the two directions
 * walk the numbers in the same order. copyToBytes gets a bare pointer and cannot check the room
 * behind it, so its caller must first reserve byteSize bytes.
 */
#include "OrvAdaptSharpDPI.h"

#include <new>
#include <sstream>

#include "OrvAdaptSharpParameterReader.h"
#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadTextFile.h"

namespace orv_adapt_sharp_dpi {

const char *const kOrvAdaptSharpDPIFile = "src\\libAdaptSharp.orvane\\OrvAdaptSharpDPI";

// The numbers of the image in order, either direction; the error code is
// not kept.
template <class Bytes, class Params>
void eachNumber(Bytes &bytes, Params &p) {
  // This sequence is the image's layout. Swapping two fields of one type keeps the size, so the
  // assertion below stays quiet while images written before are read into the wrong fields.
  bytes.field(p.lowGradientThreshold);
  bytes.field(p.highGradientThreshold);
  bytes.field(p.maxGradient);
  bytes.field(p.sigma);
  bytes.field(p.minSharpeningFactor);
  bytes.field(p.maxSharpeningFactor);
  bytes.field(p.minSnr);
  bytes.field(p.maxSnr);
  bytes.field(p.morphWindowSize);
  bytes.field(p.morphSlope);
  bytes.field(p.highPassGain);
  bytes.field(p.noiseBlockSize);
  bytes.field(p.minValue);
  bytes.field(p.maxValue);
  bytes.field(p.toneDiffDelta);
}

// In bytes: 6 + 40 + 2 + 16 + 6 + 4 = 74 for the numbers, and 2 for the texts' NULs. The sum is
// written out by hand, so a field added to eachNumber needs its size added here and in
// kFixedBytes.
static_assert(3 * sizeof(std::int16_t) + 5 * sizeof(double) + sizeof(std::int16_t) + 2 * sizeof(double) +
                      3 * sizeof(std::int16_t) + sizeof(std::int32_t) + 2 ==
                  OrvAdaptSharpDPI::kFixedBytes,
              "the image's numbers");

OrvErrorPtr nullBuffer(const char *function) {
  return OrvError::create(105, function, "pBytes parameter is NULL", kOrvAdaptSharpDPIFile, __LINE__);
}

}  // namespace orv_adapt_sharp_dpi

using orv_adapt_sharp_dpi::kOrvAdaptSharpDPIFile;

OrvAdaptSharpDPI::OrvAdaptSharpDPI() = default;
// The base is built afresh, not copied, so its status has to be carried over by hand.
OrvAdaptSharpDPI::OrvAdaptSharpDPI(const OrvAdaptSharpDPI &other) : OrvDPI(), params(other.params) {
  setStatus(other.getError());
}
// A constructor returns nothing, so the caller has to ask getError whether the read succeeded.
OrvAdaptSharpDPI::OrvAdaptSharpDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvAdaptSharpDPI::~OrvAdaptSharpDPI() = default;

OrvErrorPtr OrvAdaptSharpDPI::readAscii(const std::string &path) {
  const char *const function = "OrvAdaptSharpDPI::readAscii";
  return orvGuardPlain({function, kOrvAdaptSharpDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    std::string text;
    const OrvTextFileStatus status = orvReadTextFile(path, text);
    if (status == OrvTextFileStatus::noSize || status == OrvTextFileStatus::cannotOpen)
      return OrvError::createFromString(301, function, "Can't open '" + path + "'.", kOrvAdaptSharpDPIFile, __LINE__);
    // A fresh record makes names absent from the file take their defaults, not values left from an
    // earlier read.
    OrvAdaptSharpParams read;
    std::istringstream stream(text);
    OrvAdaptSharpParameterReader::readInto(stream, read);
    if (read.errorCode != 0)
      return OrvError::createFromString(301, function,
                                        "Error reading '" + path + "' at line " + std::to_string(read.errorCode),
                                        kOrvAdaptSharpDPIFile, __LINE__);
    params = read;
    return orvNoError;
  });
}

std::ostream &OrvAdaptSharpDPI::print(std::ostream &stream) {
  return stream << "OrvAdaptSharpDPI:\n" << params << "\n";
}

OrvDPI *OrvAdaptSharpDPI::clone() {
  try {
    // nothrow covers only the object's own memory; copying the two strings can still throw, and
    // the catch turns that into the same null.
    return new (std::nothrow) OrvAdaptSharpDPI(*this);
  } catch (...) {
    return nullptr;
  }
}

OrvErrorPtr OrvAdaptSharpDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr) return orv_adapt_sharp_dpi::nullBuffer("OrvAdaptSharpDPI::copyToBytes");
  OrvBytesOut out(bytes);
  out.text(params.key).text(params.version);
  orv_adapt_sharp_dpi::eachNumber(out, params);
  return orvNoError;
}

OrvErrorPtr OrvAdaptSharpDPI::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvAdaptSharpDPI::initializeFromBytes";
  if (bytes == nullptr) return orv_adapt_sharp_dpi::nullBuffer(function);
  return orvGuardPlain({function, kOrvAdaptSharpDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    // Fills params in place. errorCode is not in the image and keeps the value it had.
    OrvBytesIn in(bytes);
    in.text(params.key).text(params.version);
    orv_adapt_sharp_dpi::eachNumber(in, params);
    return orvNoError;
  });
}

// With key "ab" and version "1" this is 3 + 76 = 79. The result changes with the texts, so it must
// be asked again after params changes.
std::uint32_t OrvAdaptSharpDPI::byteSize() {
  return static_cast<std::uint32_t>(params.key.size() + params.version.size()) + kFixedBytes;
}
