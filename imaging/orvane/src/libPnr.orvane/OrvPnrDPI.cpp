/*
 * Moves one parameter set between its text file, a packed byte image and a printed form. Reading a
 * file fills params line by line and then takes the key from what was read. For the image,
 * byteSize tells how much room is needed, copyToBytes fills it and initializeFromBytes reads it
 * back. These three must agree on fields, order and widths, so a new field has to be added to all
 * of them.
 */
#include "OrvPnrDPI.h"

#include <new>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvNoiseParameterFile.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_pnr_dpi {

const char *const kOrvPnrDPIFile = "src\\libPnr.orvane\\OrvPnrDPI";

// The NULs of the three texts and the numbers between them.
constexpr std::uint32_t kFixedSize = 3 + 58;

// Both directions of the byte image, field by field (Bytes is OrvBytesOut
// or OrvBytesIn). mode and nodes3DLut travel as their low 16 bits.
template <class Bytes, class Params>
void numbersOf(Bytes &bytes, Params &params) {
  // The order of these calls is the layout of the image. Since writing and reading both run
  // through here, a reordering keeps the two in step but makes images written earlier unreadable.
  bytes.field(params.minHighStopExposure);
  bytes.field(params.maxHighStopExposure);
  bytes.field(params.minLowStopExposure);
  bytes.field(params.maxLowStopExposure);
  bytes.field(params.windowSize);
  bytes.field(params.numPyrLevels);
  bytes.field(params.numSkipLevels);
  bytes.field(params.scaleFactor);
  bytes.field(params.pyrNoiseFactor);
  bytes.field(params.nSigmaBands);
  // Every element of the array travels, not just the first nSigmaBands, which keeps the size of
  // the image fixed.
  for (auto &sigma : params.aDefaultSigma) bytes.field(sigma);
}

// Separate from numbersOf because mode and nodes3DLut lie between the two groups and need their
// own narrowing.
template <class Bytes, class Params>
void factorsOf(Bytes &bytes, Params &params) {
  bytes.field(params.lumFactor);
  bytes.field(params.chrFactor);
  bytes.field(params.scrScaleFac);
}

}  // namespace orv_pnr_dpi

using orv_pnr_dpi::kOrvPnrDPIFile;

OrvPnrDPI::OrvPnrDPI() = default;

OrvPnrDPI::OrvPnrDPI(const std::string &path) {
  // The file must be read first, since the key is declared inside it. After a failed read the key
  // is whatever had been read by then.
  setStatus(readAscii(path));
  setKey(params.key);
}

// The status is carried over explicitly, so a copy of a set that failed to load reports the same
// failure.
OrvPnrDPI::OrvPnrDPI(const OrvPnrDPI &other) : OrvDPI(other), params(other.params) { setStatus(other.getError()); }

OrvPnrDPI::~OrvPnrDPI() = default;

std::string OrvPnrDPI::profilePathBeside(const std::string &filePath, const std::string &value) {
  // The backslash itself is kept: "pnr\a.dpi" with "x.pf" gives "pnr\x.pf". A path without a
  // backslash has no folder, and the value comes back alone.
  const auto slash = filePath.rfind('\\');
  return (slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1)) + value;
}

OrvErrorPtr OrvPnrDPI::readAscii(const std::string &path) {
  using Scan = OrvNoiseParameterFile;
  const char *const function = "OrvPnrDPI::readAscii";
  return orvGuardPlain({function, kOrvPnrDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    // The sigma line needs the file's own band count before it.
    bool bandsRead = false;
    // The callback answers for one line: true accepts it, false makes it an error. Names are
    // compared in lower case, and when a name occurs twice the later value wins.
    return OrvNoiseParameterFile::read(
        path, function, kOrvPnrDPIFile, [&](const std::string &name, const char *value, const char *line) {
          OrvPnrParams &p = params;
          // The text entries are taken as they stand and run on to the final return true, while
          // the numeric ones return the result of their scan. Some settings have two accepted
          // spellings, and "noisetable" is accepted but ignored. The sigma line is scanned by the
          // band count read so far, and a count that fails to scan also clears bandsRead.
          if (name == "key") p.key = value;
          else if (name == "version") p.version = value;
          else if (name == "maxhighstopexposure") return Scan::scanFloat(value, p.maxHighStopExposure);
          else if (name == "minhighstopexposure") return Scan::scanFloat(value, p.minHighStopExposure);
          else if (name == "minlowstopexposure") return Scan::scanFloat(value, p.minLowStopExposure);
          else if (name == "maxlowstopexposure") return Scan::scanFloat(value, p.maxLowStopExposure);
          else if (name == "windowsize") return Scan::scanInt16(value, p.windowSize);
          else if (name == "numpyrlevels") return Scan::scanLowByte(value, p.numPyrLevels);
          else if (name == "numskiplevels") return Scan::scanLowByte(value, p.numSkipLevels);
          else if (name == "scalefactor" || name == "noisescale") return Scan::scanFloat(value, p.scaleFactor);
          else if (name == "pyrnoisefactor") return Scan::scanFloat(value, p.pyrNoiseFactor);
          else if (name == "rdiptriagethreshold") return Scan::scanDouble(value, p.doraTriageThreshold);
          else if (name == "nsigmabands" || name == "sigmabands")
            return bandsRead = Scan::scanInt16(value, p.nSigmaBands);
          else if (name == "mode") return Scan::scanInt32(value, p.mode);
          else if (name == "nodes3dlut") return Scan::scanInt32(value, p.nodes3DLut);
          else if (name == "lumfactor") return Scan::scanFloat(value, p.lumFactor);
          else if (name == "chrfactor") return Scan::scanFloat(value, p.chrFactor);
          else if (name == "scrubbingscalefactor") return Scan::scanFloat(value, p.scrScaleFac);
          else if (name == "profilepath") p.profilePath = profilePathBeside(path, value);
          else if (name == "adefaultsigma" || name == "defaultsigma")
            return bandsRead && Scan::scanSigmas(line, p.nSigmaBands, p.aDefaultSigma);
          else if (name != "noisetable") return false;
          return true;
        });
  });
}

std::ostream &OrvPnrDPI::print(std::ostream &stream) {
  stream << "OrvPnrDPI:\nkey = " << params.key << "\nversion = " << params.version << "\n";
  return stream << params << "\n";
}

OrvDPI *OrvPnrDPI::clone() {
  try {
    // The nothrow form covers only the memory of the object itself. Copying its strings can still
    // throw, hence the catch; in both cases the caller gets null. A copy that is returned belongs
    // to the caller.
    return new (std::nothrow) OrvPnrDPI(*this);
  } catch (...) {
    return nullptr;
  }
}

OrvErrorPtr OrvPnrDPI::copyToBytes(void *bytes) {
  const char *const function = "OrvPnrDPI::copyToBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvPnrDPIFile, __LINE__);
  return orvGuardPlain({function, kOrvPnrDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    // No length is passed in, so the buffer must hold at least byteSize() bytes.
    OrvBytesOut out(bytes);
    out.text(params.key).text(params.version);
    orv_pnr_dpi::numbersOf(out, params);
    // Values outside the 16-bit range do not survive the image: 70000 comes back as 4464.
    out.put(static_cast<std::int16_t>(params.mode)).put(static_cast<std::int16_t>(params.nodes3DLut));
    orv_pnr_dpi::factorsOf(out, params);
    out.text(params.profilePath);
    return orvNoError;
  });
}

OrvErrorPtr OrvPnrDPI::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvPnrDPI::initializeFromBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvPnrDPIFile, __LINE__);
  return orvGuardPlain({function, kOrvPnrDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    OrvBytesIn in(bytes);
    // Filled aside and assigned at the end, so an exception halfway leaves the present set
    // untouched.
    OrvPnrParams read;
    in.text(read.key).text(read.version);
    orv_pnr_dpi::numbersOf(in, read);
    // Read as signed: a stored 40000 comes back as -25536.
    read.mode = in.next<std::int16_t>();
    read.nodes3DLut = in.next<std::int16_t>();
    orv_pnr_dpi::factorsOf(in, read);
    in.text(read.profilePath);
    params = read;
    return orvNoError;
  });
}

std::uint32_t OrvPnrDPI::byteSize() {
  // The 58 bytes are 30 for the numbers ahead of the sigmas, 12 for three sigmas, 4 for mode and
  // nodes3DLut and 12 for the factors. A key "ab", a version "1" and no profile path make 3 + 61 =
  // 64 bytes.
  return static_cast<std::uint32_t>(params.key.size() + params.version.size() + params.profilePath.size() +
                                    orv_pnr_dpi::kFixedSize);
}
