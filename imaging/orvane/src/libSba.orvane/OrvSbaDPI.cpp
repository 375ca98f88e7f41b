/*
 * Holds one scene-balance parameter set, filling it with built-in defaults, from a text file over
 * those defaults, or from a flat byte block. A file is parsed straight into the parameter record,
 * then its key and version are copied out as strings and the limits are checked. The byte block is
 * three zero-terminated texts followed by the raw record, so the writer, the reader and the size
 * calculation have to change together.
 */
#include "OrvSbaDPI.h"

#include <cstddef>
#include <cstring>
#include <sstream>

#include "OrvLineReader.h"
#include "SbaParameterReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

// The record is copied as raw bytes to and from the flat form, so a moved or resized field would
// shift every value after it. These checks stop the build instead.
static_assert(sizeof(SbaParams) == OrvSbaDPI::kParamsSize, "SbaParams layout");
static_assert(offsetof(SbaParams, neutralUnderConstraint) == 80, "SbaParams layout");
static_assert(offsetof(SbaParams, debugDir) == 110, "SbaParams layout");
static_assert(offsetof(SbaParams, version) == 750, "SbaParams layout");

namespace orv_sba_dpi {

const char *const kOrvSbaDPIFile = "src\\libSba.orvane\\OrvSbaDPI";

// Text longer than the field is cut, and the last byte stays zero. Clearing the whole field first
// keeps old characters out of the tail, which copyToBytes would otherwise carry along.
void setText(char (&field)[SbaParams::kTextSize], const char *text) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text, sizeof field - 1);
}

// The text up to its zero byte and the position after that byte.
std::string takeText(const unsigned char *&bytes) {
  // The block must contain a zero byte for each text. An empty text still moves the position on by
  // one.
  const std::string text(reinterpret_cast<const char *>(bytes));
  bytes += text.size() + 1;
  return text;
}

}  // namespace orv_sba_dpi

using orv_sba_dpi::kOrvSbaDPIFile;

SbaParams OrvSbaDPI::defaults() {
  SbaParams p;
  // Fields not set below stay zero. orderFpoMinWeight is one of them, and 0 lies within checkDPI's
  // range and below the maximum weight of 100.
  std::memset(&p, 0, sizeof p);
  const auto triple = [](std::int16_t (&field)[3], std::int16_t a, std::int16_t b, std::int16_t c) {
    field[0] = a;
    field[1] = b;
    field[2] = c;
  };
  triple(p.neu, 1000, 1000, 1000);
  triple(p.neo, 1000, 1000, 1000);
  triple(p.dmd, 680, 680, 680);
  triple(p.fpo, 930, 1260, 1470);
  p.fosOn = 1;
  p.pcwf = 70;
  p.ix_pcwf = 25;
  p.nonFlashAdj = 25;
  p.cmm = 1000;
  p.fog = 1000;
  p.fxr = 75;
  p.blk = -325;
  p.bxr = 75;
  p.ll1 = 3400;
  p.ll2 = 800;
  p.ll3 = 2600;
  p.mff = 4;
  p.maxFramesToFos = 40;
  p.splicePct = 55;
  p.orderFpoLowSatLimit = 250;
  p.orderFpoHighSatLimit = 900;
  p.orderFpoMaxWeight = 100;
  p.orderFpoUseExpandedSatLimit = 1;
  p.minPeakHeight = 10;
  p.minPeakDist = 1600;
  p.neutralUnderConstraint = -16.0;
  p.neutralOverConstraint = -16.0;
  p.neutralButton = 130;
  p.neutralBalancePoint = 1550;
  orv_sba_dpi::setText(p.debugDir, "sbaDebug");
  orv_sba_dpi::setText(p.pcode, "pcode-dls_1.7");
  orv_sba_dpi::setText(p.scannerName, "default");
  orv_sba_dpi::setText(p.sfsTable, "sfsTable35");
  return p;
}

OrvSbaDPI::OrvSbaDPI() : params(defaults()) {}

// A constructor can't return the error, so a failed read or a refused value is kept as the
// object's status. Entries the file doesn't set keep the values given here.
OrvSbaDPI::OrvSbaDPI(const std::string &path) : params(defaults()) {
  params.writeDebugImages = 0;
  params.useDMD = 0;
  orv_sba_dpi::setText(params.debugDir, ".");
  setStatus(readAscii(path));
}

OrvSbaDPI::OrvSbaDPI(const OrvSbaDPI &other)
    : OrvDPI(other), sbaKey(other.sbaKey), version(other.version), dpiFileName(other.dpiFileName),
      params(other.params) {}

OrvSbaDPI &OrvSbaDPI::operator=(const OrvSbaDPI &other) {
  OrvDPI::operator=(other);
  sbaKey = other.sbaKey;
  version = other.version;
  dpiFileName = other.dpiFileName;
  params = other.params;
  return *this;
}

OrvSbaDPI::~OrvSbaDPI() = default;

OrvErrorPtr OrvSbaDPI::readAscii(const std::string &path) {
  const char *const function = "OrvSbaDPI::readAscii";
  return orvGuard({function, kOrvSbaDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return OrvError::createFromString(301, function, "Can't open '" + path + "'.", kOrvSbaDPIFile, __LINE__);
    std::istringstream stream(text);
    SbaParameterReader reader(&params);
    if (!reader.read(stream).isNull())
      return OrvError::createFromString(302, function, "Error reading SBA DPI file '" + path + "'", kOrvSbaDPIFile,
                                        __LINE__);
    // Copied only after a successful parse, so that the strings agree with the record.
    sbaKey = params.key;
    version = params.version;
    const auto slash = path.find_last_of('\\');
    // A backslash takes precedence and a slash counts only when there is none: "cfg\sba\a.txt" and
    // "cfg/a.txt" both give "a.txt", but "cfg\sba/a.txt" gives "sba/a.txt".
    const auto cut = slash != std::string::npos ? slash : path.find_last_of('/');
    dpiFileName = cut == std::string::npos ? path : path.substr(cut + 1);
    // The check comes last, so after a refusal the object already holds the file's values and
    // name.
    return checkDPI();
  });
}

// Stops at the first broken rule. All refusals share one code and one source line, so only the
// message tells them apart.
OrvErrorPtr OrvSbaDPI::checkDPI() const {
  const auto refuse = [](const std::string &message) {
    return OrvError::createFromString(105, "OrvSbaDPI::checkDPI", message, kOrvSbaDPIFile, __LINE__);
  };
  const SbaParams &p = params;
  if (p.neutralUnderConstraint > 0.0) return refuse("neutralUnderConstraint must be <= 0.0.\n");
  if (p.neutralOverConstraint < 0.0) return refuse("neutralOverConstraint must be >= 0.0.\n");
  if (p.orderFpoLowSatLimit < 0) return refuse("orderFpoLowSatLimit must be positive.\n");
  if (p.orderFpoHighSatLimit < 0) return refuse("orderFpoHighSatLimit must be positive.\n");
  if (p.orderFpoMinWeight < 0 || p.orderFpoMinWeight > 100)
    return refuse("orderFpoMinWeight must be between 0 and 100.\n");
  if (p.orderFpoMaxWeight < 0 || p.orderFpoMaxWeight > 100)
    return refuse("orderFpoMaxWeight must be between 0 and 100.\n");
  // Equal limits are refused too: 250 and 250 fail, 250 and 251 pass.
  if (p.orderFpoLowSatLimit >= p.orderFpoHighSatLimit)
    return refuse("orderFpoLowSatLimit must be less than orderFpoHighSatLimit.\norderFpoLowSatLimit = " +
                  std::to_string(p.orderFpoLowSatLimit) + " orderFpoHighSatLimit = " +
                  std::to_string(p.orderFpoHighSatLimit) + ".\n");
  if (p.orderFpoMinWeight >= p.orderFpoMaxWeight)
    return refuse("orderFpoMinWeight must be less than orderFpoMaxWeight.\norderFpoMinWeight = " +
                  std::to_string(p.orderFpoMinWeight) + " orderFpoMaxWeight = " +
                  std::to_string(p.orderFpoMaxWeight) + ".\n");
  return orvNoError;
}

std::ostream &OrvSbaDPI::print(std::ostream &stream) {
  return stream << "#OrvSbaDPI:\n   key = " << sbaKey << "\n   version = " << version
                << "\n   #dpiFileName = " << dpiFileName << "\n"
                << params;
}

// The caller owns the returned copy.
OrvDPI *OrvSbaDPI::clone() { return new OrvSbaDPI(*this); }

// The caller provides at least byteSize() bytes, as no length is passed to check against.
OrvErrorPtr OrvSbaDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvSbaDPI::copyToBytes", "pBytes parameter is NULL", kOrvSbaDPIFile, __LINE__);
  auto *out = static_cast<unsigned char *>(bytes);
  // This order is the one initializeFromBytes reads back. The extra byte copied is the terminating
  // zero that separates the texts.
  for (const std::string *text : {&sbaKey, &version, &dpiFileName}) {
    std::memcpy(out, text->c_str(), text->size() + 1);
    out += text->size() + 1;
  }
  std::memcpy(out, &params, kParamsSize);
  return orvNoError;
}

OrvErrorPtr OrvSbaDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvSbaDPI::initializeFromBytes", "pBytes parameter is NULL", kOrvSbaDPIFile,
                            __LINE__);
  const auto *in = static_cast<const unsigned char *>(bytes);
  sbaKey = orv_sba_dpi::takeText(in);
  version = orv_sba_dpi::takeText(in);
  dpiFileName = orv_sba_dpi::takeText(in);
  // The record starts wherever the texts end, possibly at an unaligned address, so it is copied
  // rather than read in place.
  std::memcpy(&params, in, kParamsSize);
  return orvNoError;
}

std::uint32_t OrvSbaDPI::byteSize() {
  // The 3 counts the terminating zeros: texts of 2, 1 and 5 characters take 11 bytes ahead of the
  // record.
  return static_cast<std::uint32_t>(sbaKey.size() + version.size() + dpiFileName.size()) + kParamsSize + 3;
}
