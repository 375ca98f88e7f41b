/*
 * Moves one film-contrast parameter record between text lines, memory and a packed byte image.
 * Text goes line by line through FugcFileReader; readAscii() keeps key and version itself and
 * hands the other names to take(), which checks and stores them. Writing and reading the image run
 * the same field list in numbers(), while the texts around that list have to be kept in step by
 * hand.
 */
#include "OrvFugcParamsDpi.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <new>

#include "FugcFileReader.h"
#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_fugc_params_dpi {

const char *const kOrvFugcParamsDpiFile = "src\\libFugc.orvane\\OrvFugcParamsDpi";

// Both directions of the byte image share one field order.
template <class Bytes, class Params>
void numbers(Bytes &bytes, Params &params) {
  // The order here is the layout of the image: moving, adding or dropping a field changes how
  // stored images are read, and a change of size must also go into byteSize(). The correction key
  // is a text, so both callers handle it after this list.
  bytes.field(params.mode);
  bytes.field(params.bAdjustSaturation);
  for (auto &value : params.aFilmAimDmin) bytes.field(value);
  bytes.field(params.rgbWorkLut);
  bytes.field(params.minValue);
  bytes.field(params.maxValue);
  for (auto *range : {&params.lowWorkRange, &params.midWorkRange, &params.highWorkRange})
    for (auto &end : *range) bytes.field(end);
  bytes.field(params.lowRangeMultiplier);
  bytes.field(params.midRangeMultiplier);
  bytes.field(params.highRangeMultiplier);
}

// One line's value into the record; false when it fails its check.
bool take(OrvFugcParams &params, const std::string &name, const std::string &value, const std::string &rest) {
  const std::vector<std::string> words = FugcFileReader::words(rest);
  // The value is accepted but not stored, so mode stays as it was whatever the line says.
  if (name == "mode") return true;
  if (name == "bAdjustSaturation") {
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::int32_t number = 0;
    // An integer other than 0 counts as true, so "5" and "-1" switch it on. Other words, such as
    // "yes", give false and are no error.
    params.bAdjustSaturation =
        lower == "true" || (FugcFileReader::toInteger(lower, INT_MIN, INT_MAX, number) && number != 0);
    return true;
  }
  if (name == "correctionLutKey") {
    params.correctionLutKey = value;
    return true;
  }
  if (name == "aFilmAimDmin") {
    std::int32_t read[3];
    if (words.size() != 3) return false;
    // All three are read before one is stored, so a bad last number leaves the aim density as it
    // was. The limits are those of int16_t, so the cast below loses nothing.
    for (int c = 0; c < 3; ++c)
      if (!FugcFileReader::toInteger(words[c], -32768, 32767, read[c])) return false;
    for (int c = 0; c < 3; ++c) params.aFilmAimDmin[c] = static_cast<std::int16_t>(read[c]);
    return true;
  }
  if (name == "rgbWorkLut") return FugcFileReader::toInteger(value, 0, 2, params.rgbWorkLut);
  if (name == "minValue") return FugcFileReader::toInteger(value, INT_MIN, INT_MAX, params.minValue);
  if (name == "maxValue") return FugcFileReader::toInteger(value, INT_MIN, INT_MAX, params.maxValue);
  std::int32_t *range = name == "lowWorkRange"    ? params.lowWorkRange
                        : name == "midWorkRange"  ? params.midWorkRange
                        : name == "highWorkRange" ? params.highWorkRange
                                                  : nullptr;
  if (range != nullptr) {
    std::int32_t first = 0, last = 0;
    // Words past the second are ignored. Equal ends pass, so "3 3" is a range of one value; "600
    // 599" is refused and the record keeps its old range.
    if (words.size() < 2 || !FugcFileReader::toInteger(words[0], INT_MIN, INT_MAX, first) ||
        !FugcFileReader::toInteger(words[1], INT_MIN, INT_MAX, last) || last < first)
      return false;
    range[0] = first;
    range[1] = last;
    return true;
  }
  float *multiplier = name == "lowRangeMultiplier"    ? &params.lowRangeMultiplier
                      : name == "midRangeMultiplier"  ? &params.midRangeMultiplier
                      : name == "highRangeMultiplier" ? &params.highRangeMultiplier
                                                      : nullptr;
  if (multiplier != nullptr) {
    double read = 0.0;
    if (!FugcFileReader::toReal(value, read)) return false;
    *multiplier = static_cast<float>(read);
  }
  // Reached after a multiplier is stored and also by names the record does not know, which is how
  // unknown lines pass without an error.
  return true;
}

}  // namespace orv_fugc_params_dpi

OrvFugcParamsDpi::OrvFugcParamsDpi() = default;
OrvFugcParamsDpi::OrvFugcParamsDpi(const std::string &path) { setStatus(readAscii(path)); }
OrvFugcParamsDpi::OrvFugcParamsDpi(const OrvFugcParamsDpi &other)
    : OrvDPI(other), version(other.version), params(other.params) {
  // The copy takes over the status too, so a copy of an object whose file failed to read still
  // reports that failure.
  setStatus(other.getError());
}
OrvFugcParamsDpi::~OrvFugcParamsDpi() = default;

OrvErrorPtr OrvFugcParamsDpi::readAscii(const std::string &path) {
  FugcFileReader file(path, orvFugcParamsLines);
  if (OrvErrorPtr error = file.open(kFileLimit, "params"); error != orvNoError) return error;
  // Reading stops at the first bad line, and what earlier lines set stays in the object. When a
  // stored name comes twice, the later line wins.
  while (file.next()) {
    std::string name, value;
    if (!file.split(name, value)) return file.badLine("", __LINE__);
    if (name == "key")
      key = value;
    else if (name == "version")
      version = value;
    else if (!orv_fugc_params_dpi::take(params, name, value, file.rest()))
      return file.badLine("", __LINE__);
  }
  return orvNoError;
}

std::ostream &OrvFugcParamsDpi::print(std::ostream &stream) {
  return stream << "# OrvFugcParamsDpi:\nkey = " << key << "\nversion = " << version << "\n" << params;
}

OrvDPI *OrvFugcParamsDpi::clone() {
  try {
    // The nothrow form covers the memory of the object itself; copying its strings can still
    // throw, which the catch turns into the same null result.
    return new (std::nothrow) OrvFugcParamsDpi(*this);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

OrvErrorPtr OrvFugcParamsDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFugcParamsDpi::copyToBytes", "pBytes parameter is NULL",
                            orv_fugc_params_dpi::kOrvFugcParamsDpiFile, __LINE__);
  // No length is passed in, so the buffer must have room for byteSize() bytes, asked for after the
  // last change to the texts.
  OrvBytesOut out(bytes);
  out.text(key).text(version);
  orv_fugc_params_dpi::numbers(out, params);
  out.text(params.correctionLutKey);
  return orvNoError;
}

OrvErrorPtr OrvFugcParamsDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvFugcParamsDpi::initializeFromBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", orv_fugc_params_dpi::kOrvFugcParamsDpiFile,
                            __LINE__);
  return orvGuardPlain({function, orv_fugc_params_dpi::kOrvFugcParamsDpiFile, __LINE__}, false, [&] {
    OrvBytesIn in(bytes);
    in.text(key).text(version);
    orv_fugc_params_dpi::numbers(in, params);
    in.text(params.correctionLutKey);
    return orvNoError;
  });
}

std::uint32_t OrvFugcParamsDpi::byteSize() {
  // Without the flag the numbers take 58 bytes: 4 for mode, 6 for the aim density, 12 for
  // rgbWorkLut, minValue and maxValue, 24 for the ranges and 12 for the multipliers. The other 4
  // cover the flag and the ends of the three texts.
  return static_cast<std::uint32_t>(key.size() + version.size() + params.correctionLutKey.size() + 62);
}
