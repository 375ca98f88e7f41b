/*
 * Reads one Nra parameter file into an OrvNraParams and converts those parameters to and from a
 * flat byte image. Construction from a path parses the text, keeps the outcome as the object's
 * status and takes the key from the file. copyToBytes and initializeFromBytes go through the same
 * numbersOf template, so both directions keep one field order, and byteSize gives the length of
 * that image.
 */
#include "OrvNraDPI.h"

#include <new>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvNoiseParameterFile.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_nra_dpi {

const char *const kOrvNraDPIFile = "src\\libNra.orvane\\OrvNraDPI";

// Both directions of the byte image after the two texts, field by field
// (Bytes is OrvBytesOut or OrvBytesIn); the flag is one byte, 0 or 1.
template <class Bytes, class Params, class Flag>
void numbersOf(Bytes &bytes, Params &params, Flag &flag) {
  // This order is the byte layout. Moving a field makes images written earlier unreadable, and
  // adding one also changes the fixed part of byteSize.
  bytes.field(params.minHighStopExposure);
  bytes.field(params.maxHighStopExposure);
  bytes.field(params.minLowStopExposure);
  bytes.field(params.maxLowStopExposure);
  bytes.field(params.windowSize);
  bytes.field(params.scaleFactor);
  bytes.field(flag);
  bytes.field(params.nSigmaBands);
  for (auto &sigma : params.aDefaultSigma) bytes.field(sigma);
}

// "true" in any case, or a whole number other than 0.
bool switchedOn(const char *value) {
  // Setting bit 0x20 lowers an ASCII capital, so "TRUE" matches "true". The number is scanned from
  // the untouched value, so "1" and "-1" switch on and "0" switches off.
  std::string word(value);
  for (char &c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
  std::int32_t number = 0;
  return word == "true" || (OrvNoiseParameterFile::scanInt32(value, number) && number != 0);
}

}  // namespace orv_nra_dpi

using orv_nra_dpi::kOrvNraDPIFile;

OrvNraDPI::OrvNraDPI() = default;

OrvNraDPI::OrvNraDPI(const std::string &path) {
  // Reading comes first because it fills params.key, which becomes the object's key.
  setStatus(readAscii(path));
  setKey(params.key);
}

// The status is copied too, so a clone of an object whose file failed to read reports the same
// error.
OrvNraDPI::OrvNraDPI(const OrvNraDPI &other) : OrvDPI(other), params(other.params) { setStatus(other.getError()); }

OrvNraDPI::~OrvNraDPI() = default;

OrvErrorPtr OrvNraDPI::readAscii(const std::string &path) {
  using Scan = OrvNoiseParameterFile;
  const char *const function = "OrvNraDPI::readAscii";
  return orvGuardPlain({function, kOrvNraDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    return OrvNoiseParameterFile::read(
        path, function, kOrvNraDPIFile, [&](const std::string &name, const char *value, const char *line) {
          // Names are compared in lower case, and a field the file does not mention keeps its
          // default. The sigmas are scanned with the band count held at that moment, so the line
          // with the count belongs before the line with the sigmas.
          OrvNraParams &p = params;
          if (name == "key") p.key = value;
          else if (name == "version") p.version = value;
          else if (name == "maxhighstopexposure") return Scan::scanFloat(value, p.maxHighStopExposure);
          else if (name == "minhighstopexposure") return Scan::scanFloat(value, p.minHighStopExposure);
          else if (name == "minlowstopexposure") return Scan::scanFloat(value, p.minLowStopExposure);
          else if (name == "maxlowstopexposure") return Scan::scanFloat(value, p.maxLowStopExposure);
          else if (name == "windowsize") return Scan::scanInt16(value, p.windowSize);
          else if (name == "scalefactor" || name == "noisescale") return Scan::scanFloat(value, p.scaleFactor);
          else if (name == "busefalloff" || name == "usenoisefalloff") p.bUseFalloff = orv_nra_dpi::switchedOn(value);
          else if (name == "nsigmabands" || name == "sigmabands") return Scan::scanInt16(value, p.nSigmaBands);
          else if (name == "adefaultsigma" || name == "defaultsigma")
            return Scan::scanSigmas(line, p.nSigmaBands, p.aDefaultSigma);
          else if (name != "noisetable") return false;
          // Reached by the texts, the flag and "noisetable", a name that is accepted without
          // storing anything.
          return true;
        });
  });
}

std::ostream &OrvNraDPI::print(std::ostream &stream) {
  stream << "OrvNraDPI:\nkey = " << params.key << "\nversion = " << params.version << "\n";
  return stream << params;
}

// The caller owns the copy. The nothrow form covers the object's own memory and the catch covers
// its strings, so both failures come back as null.
OrvDPI *OrvNraDPI::clone() {
  try {
    return new (std::nothrow) OrvNraDPI(*this);
  } catch (...) {
    return nullptr;
  }
}

// The buffer has to hold at least byteSize() bytes, as no length is passed to check against.
OrvErrorPtr OrvNraDPI::copyToBytes(void *bytes) {
  const char *const function = "OrvNraDPI::copyToBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvNraDPIFile, __LINE__);
  return orvGuardPlain({function, kOrvNraDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    OrvBytesOut out(bytes);
    out.text(params.key).text(params.version);
    std::uint8_t flag = params.bUseFalloff ? 1 : 0;
    orv_nra_dpi::numbersOf(out, params, flag);
    return orvNoError;
  });
}

OrvErrorPtr OrvNraDPI::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvNraDPI::initializeFromBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvNraDPIFile, __LINE__);
  return orvGuardPlain({function, kOrvNraDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    OrvBytesIn in(bytes);
    // Filled aside and assigned at the end, so an exception halfway leaves the present parameters
    // whole.
    OrvNraParams read;
    in.text(read.key).text(read.version);
    std::uint8_t flag = 0;
    orv_nra_dpi::numbersOf(in, read, flag);
    read.bUseFalloff = flag != 0;
    params = read;
    return orvNoError;
  });
}

std::uint32_t OrvNraDPI::byteSize() {
  // The 39 bytes cover everything except the characters of the two texts: a key of 10 and a
  // version of 4 characters give 53.
  return static_cast<std::uint32_t>(params.key.size() + params.version.size() + 39);
}
