/*
 * Loads a parameter record from its text file and converts it to and from a flat byte image. The
 * text is parsed into a local record that replaces params at the end, so a failed read leaves
 * params as they were. Writing and reading the image go through the same fields in the same order,
 * and byteSize has to agree with both, so a new field must be added to all three.
 */
#include "OrvLightingAdjustDPI.h"

#include <new>
#include <sstream>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLightingAdjustParameterReader.h"
#include "orvNoError.h"
#include "orvReadTextFile.h"

namespace orv_lighting_adjust_dpi {
const char *const kOrvLightingAdjustDPIFile = "src\\libLightingAdjust.orvane\\OrvLightingAdjustDPI";
}

using orv_lighting_adjust_dpi::kOrvLightingAdjustDPIFile;

// clone relies on this constructor: a record whose load failed passes its error on to the copy.
OrvLightingAdjustDPI::OrvLightingAdjustDPI(const OrvLightingAdjustDPI &other) : OrvDPI(other), params(other.params) {
  setStatus(other.getError());
}

OrvLightingAdjustDPI::OrvLightingAdjustDPI(const std::string &path) { setStatus(readAscii(path)); }

OrvErrorPtr OrvLightingAdjustDPI::readAscii(const std::string &path) {
  const char *const function = "OrvLightingAdjustDPI::readAscii";
  try {
    std::string text;
    const OrvTextFileStatus status = orvReadTextFile(path, text);
    if (status == OrvTextFileStatus::noSize || status == OrvTextFileStatus::cannotOpen)
      return OrvError::createFromString(301, function, "Can't open '" + path + "'.", kOrvLightingAdjustDPIFile,
                                        __LINE__);
    OrvLightingAdjustParams read;
    OrvLightingAdjustParameterReader reader(&read);
    // A line the reader cannot take ends the read; the values before it
    // stand, and only a value that did not read counts as an error.
    std::istringstream stream(text);
    reader.read(stream);
    if (read.errorLine != 0)
      return OrvError::createFromString(301, function,
                                        "Error reading '" + path + "' at line " + std::to_string(read.errorLine),
                                        kOrvLightingAdjustDPIFile, __LINE__);
    params = read;
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", kOrvLightingAdjustDPIFile, __LINE__);
  }
}

std::ostream &OrvLightingAdjustDPI::print(std::ostream &stream) {
  stream << "# OrvLightingAdjustDPI " << static_cast<const void *>(this) << " :\n";
  return printLightingAdjustNumbers(stream, params);
}

OrvDPI *OrvLightingAdjustDPI::clone() {
  try {
    // nothrow covers the object's own allocation, the catch a throw while the strings are copied.
    // Both end in a null pointer; a non-null one belongs to the caller.
    return new (std::nothrow) OrvLightingAdjustDPI(*this);
  } catch (...) {
    return nullptr;
  }
}

// No length is passed, so the buffer must hold at least byteSize() bytes.
OrvErrorPtr OrvLightingAdjustDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvLightingAdjustDPI::copyToBytes", "pBytes parameter is NULL",
                            kOrvLightingAdjustDPIFile, __LINE__);
  OrvBytesOut out(bytes);
  out.text(params.key).text(params.version);
  out.put(params.backlitOffset).put(params.backlitCoeff).put(params.frontlitOffset).put(params.frontlitCoeff);
  out.put(params.backlitScalar).put(params.cumDenFrameMax);
  // The size is cut to 16 bits: 400 stays 400, but 40000 would be read back as -25536.
  out.put(static_cast<std::int16_t>(params.histSize & 0xFFFF)).put(params.histScale);
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvLightingAdjustDPI::initializeFromBytes", "pBytes parameter is NULL",
                            kOrvLightingAdjustDPIFile, __LINE__);
  OrvBytesIn in(bytes);
  in.text(params.key).text(params.version);
  in.take(params.backlitOffset).take(params.backlitCoeff).take(params.frontlitOffset).take(params.frontlitCoeff);
  in.take(params.backlitScalar).take(params.cumDenFrameMax);
  params.histSize = in.next<std::int16_t>();
  in.take(params.histScale);
  return orvNoError;
}

std::uint32_t OrvLightingAdjustDPI::byteSize() {
  // The 28 is two terminating NULs, 20 bytes of floats and 6 bytes of 16-bit numbers. The default
  // record has 22 + 10 characters and so takes 60 bytes.
  return static_cast<std::uint32_t>(params.key.size() + params.version.size() + 28);
}
