/*
 * Keeps one filter record in three forms: the text file, the object and a flat byte image. The
 * path constructor sends the file's text through PfdParameterReader into `params`, and a
 * successful read then lifts the key and version out of the record. `copyToBytes`,
 * `initializeFromBytes` and `byteSize` describe one layout between them, so a field added, moved
 * or widened in one must change in the other two and in `kFixedSize`.
 */
#include "OrvPfdDpi.h"

#include <sstream>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "PfdParameterReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadTextFile.h"

namespace orv_pfd_dpi {

const char *const kOrvPfdDpiFile = "src\\libPfd.orvane\\OrvPfdDpi";

// Bytes of the two NULs and the numbers besides the list's entries.
constexpr std::uint32_t kFixedSize = 2 + 4 + 4 + 8 + 4 + 8 + 4 + 8 + 4;

}  // namespace orv_pfd_dpi

using namespace orv_pfd_dpi;

OrvPfdDpi::OrvPfdDpi() = default;

OrvPfdDpi::OrvPfdDpi(const std::string &path) {
  OrvErrorPtr status = readAscii(path);
  if (status == orvNoError) {
    // Taken over only after a clean read: after a failure both stay empty, while `params` may
    // already hold values from the lines before the bad one.
    pfdKey = params.key;
    version = params.version;
  }
  setStatus(status);
}

OrvPfdDpi::OrvPfdDpi(const OrvPfdDpi &other)
    : OrvDPI(other), pfdKey(other.pfdKey), version(other.version), params(other.params) {
  setStatus(other.getError());
}

OrvPfdDpi::~OrvPfdDpi() = default;

OrvErrorPtr OrvPfdDpi::readAscii(const std::string &path) {
  const char *const function = "OrvPfdDpi::readAscii";
  return orvGuard({function, kOrvPfdDpiFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    // Both failure groups are error 301 and differ only in their text; a file whose size can't be
    // found counts as one that can't be opened.
    switch (orvReadTextFile(path, text)) {
      case OrvTextFileStatus::read:
        break;
      case OrvTextFileStatus::noSize:
      case OrvTextFileStatus::cannotOpen:
        return OrvError::createFromString(301, function, "Can't open '" + path + "'.", kOrvPfdDpiFile, __LINE__);
      case OrvTextFileStatus::tooLarge:
      case OrvTextFileStatus::cannotRead:
        return OrvError::createFromString(301, function, "Can't read parameters from '" + path + "'.", kOrvPfdDpiFile,
                                          __LINE__);
    }
    std::istringstream stream(text);
    PfdParameterReader reader(&params);
    const DroskErrorRef error = reader.read(stream);
    if (!error.isNull())
      return OrvError::createFromString(301, function,
                                        "Error reading Pfd DPI '" + path + "'. Error is:" + error->getMessage(),
                                        kOrvPfdDpiFile, __LINE__);
    return orvNoError;
  });
}

std::ostream &OrvPfdDpi::print(std::ostream &stream) {
  stream << "# OrvPfdDpi:\n";
  stream << "key = " << pfdKey << "\n";
  stream << "version = " << version << "\n";
  return printPfdParams(stream, params);
}

OrvDPI *OrvPfdDpi::clone() { return new OrvPfdDpi(*this); }

// The buffer comes without a length, so the caller must provide at least `byteSize()` bytes, asked
// for after the last change to the key, the version or the thresholds.
OrvErrorPtr OrvPfdDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvPfdDpi::copyToBytes", "pBytes parameter is NULL", kOrvPfdDpiFile, __LINE__);
  OrvBytesOut out(bytes);
  out.text(pfdKey).text(version);
  out.put(params.nLevels).put(params.minPyramidDimension).put(params.pedestalSigma);
  out.put(static_cast<std::int32_t>(params.gradientThresholdVec.size()));
  for (std::int32_t threshold : params.gradientThresholdVec) out.put(threshold);
  out.put(params.residualThresholdFactor).put(params.controlSignalThreshold).put(params.controlSignalGain);
  out.put(params.nBaseFilterPasses);
  return orvNoError;
}

OrvErrorPtr OrvPfdDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvPfdDpi::initializeFromBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvPfdDpiFile, __LINE__);
  try {
    OrvBytesIn in(bytes);
    std::string readKey;
    std::string readVersion;
    in.text(readKey).text(readVersion);
    // Work goes on in a copy, so an early return or an exception leaves the object as it was. The
    // image carries no `params.key` or `params.version`; the copy brings the present ones along.
    PfdParams read = params;
    in.take(read.nLevels).take(read.minPyramidDimension).take(read.pedestalSigma);
    const auto count = in.next<std::int32_t>();
    // Must come before the cast below, which would turn -1 into an enormous unsigned size.
    if (count < 0)
      return OrvError::create(102, function, "The threshold count of the byte image is negative.", kOrvPfdDpiFile,
                              __LINE__);
    read.gradientThresholdVec.assign(static_cast<std::size_t>(count), 0);
    for (std::int32_t &threshold : read.gradientThresholdVec) in.take(threshold);
    in.take(read.residualThresholdFactor).take(read.controlSignalThreshold).take(read.controlSignalGain);
    in.take(read.nBaseFilterPasses);
    pfdKey = std::move(readKey);
    version = std::move(readVersion);
    params = std::move(read);
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", kOrvPfdDpiFile, __LINE__);
  }
}

// With the key "a", the version "10" and three thresholds this is 1 + 2 + 46 + 12 = 61 bytes.
std::uint32_t OrvPfdDpi::byteSize() {
  return static_cast<std::uint32_t>(pfdKey.size() + version.size() + kFixedSize +
                                    4 * params.gradientThresholdVec.size());
}
