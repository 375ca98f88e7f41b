/*
 * Holds three density tables with their header, fills them from a text file and moves them to and
 * from a flat byte image. Reading goes line by line: header lines first, then numbered rows, and
 * once the rows end the rest of each table is extended and everything is clamped. Failures come
 * back as error pointers, with orvNoError for success, and the path constructor stores that result
 * as the status. The writer, the reader and the size calculation of the byte image must agree on
 * one field order: key, version, base density, tables.
 */
#include "OrvFugcLutDpi.h"

#include <cmath>
#include <iomanip>
#include <new>

#include "FugcFileReader.h"
#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_fugc_lut_dpi {

const char *const kOrvFugcLutDpiFile = "src\\libFugc.orvane\\OrvFugcLutDpi";

// trunc(x + 0.5), held to the 16-bit range (NaN gives 0).
std::int32_t rounded(double value) {
  const double shifted = value + 0.5;
  // The negated comparison also catches NaN, which is the one value unequal to itself. Both limits
  // are tested before the cast because converting an out-of-range double to an integer is
  // undefined. Truncation goes toward zero, so 1.5 gives 2 but -1.4 gives 0.
  if (!(shifted > -32768.0)) return shifted == shifted ? -32768 : 0;
  if (shifted >= 32767.0) return 32767;
  return static_cast<std::int32_t>(shifted);
}

std::int16_t held(std::int32_t value) {
  return static_cast<std::int16_t>(value < 0 ? 0 : value > 4095 ? 4095 : value);
}

void identity(OrvFugcLutDpi &dpi) {
  for (std::int32_t c = 0; c < 3; ++c)
    for (std::int32_t i = 0; i < OrvFugcLutDpi::kEntries; ++i) dpi.channel(c)[i] = static_cast<std::int16_t>(i);
}

bool isHeaderName(const std::string &name) { return name == "key" || name == "version" || name == "aTableDmin"; }

}  // namespace orv_fugc_lut_dpi

OrvFugcLutDpi::OrvFugcLutDpi() { orv_fugc_lut_dpi::identity(*this); }

OrvFugcLutDpi::OrvFugcLutDpi(const std::string &path) {
  // The identity goes in first, so entries that a failed read never reached still hold defined
  // values.
  orv_fugc_lut_dpi::identity(*this);
  setStatus(readAscii(path));
}

OrvFugcLutDpi::OrvFugcLutDpi(const OrvFugcLutDpi &other)
    : OrvDPI(other), version(other.version), tables(other.tables) {
  for (int c = 0; c < 3; ++c) aTableDmin[c] = other.aTableDmin[c];
  setStatus(other.getError());
}

OrvFugcLutDpi::~OrvFugcLutDpi() = default;

OrvErrorPtr OrvFugcLutDpi::readAscii(const std::string &path) {
  FugcFileReader file(path, orvFugcLutLines);
  if (OrvErrorPtr error = file.open(kFileLimit, "LUT"); error != orvNoError) return error;
  std::int32_t rows = 0;
  std::int32_t last[3] = {0, 0, 0};
  while (file.next()) {
    std::string name, value;
    // Header names count only until the first row has been stored; after that the same line is
    // parsed as data.
    if (rows == 0 && file.split(name, value) && orv_fugc_lut_dpi::isHeaderName(name)) {
      if (name == "key") {
        key = value;
      } else if (name == "version") {
        version = value;
      } else {
        const std::vector<std::string> words = FugcFileReader::words(file.rest());
        // The three numbers are collected here first, so aTableDmin changes only when all of them
        // parse.
        std::int32_t read[3];
        if (words.size() < 3) return file.badLine("", __LINE__);
        for (int c = 0; c < 3; ++c)
          if (!FugcFileReader::toInteger(words[c], -32768, 32767, read[c])) return file.badLine("", __LINE__);
        for (int c = 0; c < 3; ++c) aTableDmin[c] = static_cast<std::int16_t>(read[c]);
      }
      continue;
    }
    const std::vector<std::string> words = FugcFileReader::words(file.line());
    double numbers[4];
    // Testing the word count first keeps the loop within the four slots of numbers.
    bool numeric = words.size() == 2 || words.size() == 4;
    for (std::size_t i = 0; numeric && i < words.size(); ++i) numeric = FugcFileReader::toReal(words[i], numbers[i]);
    if (!numeric) return file.badLine("Bad format in LUT data.", __LINE__);
    if (orv_fugc_lut_dpi::rounded(numbers[0]) != rows) return file.badLine("LUT data has incorrect index.", __LINE__);
    // The tables end at entry 4095: a longer file would write past them.
    if (rows >= kEntries) return file.badLine("LUT data has more than 4096 rows.", __LINE__);
    for (int c = 0; c < 3; ++c) {
      // A row of two numbers feeds its one value to all three channels: "7 512" sets entry 7 to
      // 512 everywhere, while "7 500 510 520" sets them separately. The unclamped value is kept in
      // last for the extension below.
      last[c] = orv_fugc_lut_dpi::rounded(numbers[words.size() == 4 ? c + 1 : 1]);
      channel(c)[rows] = static_cast<std::int16_t>(last[c]);
    }
    ++rows;
  }
  if (rows == 0) return file.badLine("Didn't read any LUT values.", __LINE__);
  for (int c = 0; c < 3; ++c) {
    // The extension counts on from the raw last value. With 4000 rows ending at 4090, entry 4000
    // becomes 4091, entry 4004 reaches 4095 and the rest stay there.
    for (std::int32_t i = rows; i < kEntries; ++i) channel(c)[i] = orv_fugc_lut_dpi::held(last[c] + (i - rows + 1));
    for (std::int32_t i = 0; i < rows; ++i) channel(c)[i] = orv_fugc_lut_dpi::held(channel(c)[i]);
  }
  return orvNoError;
}

std::ostream &OrvFugcLutDpi::print(std::ostream &stream) {
  stream << "# OrvFugcLutDpi:\nkey = " << key << "\nversion = " << version << "\naTableDmin = " << aTableDmin[0]
         << " " << aTableDmin[1] << " " << aTableDmin[2] << "\n";
  for (std::int32_t i = 0; i < kEntries; ++i)
    stream << std::setw(8) << i << std::setw(8) << channel(0)[i] << std::setw(8) << channel(1)[i] << std::setw(8)
           << channel(2)[i] << "\n";
  return stream;
}

// Two allocation failures end in nullptr: nothrow covers the object itself, and the catch covers
// the strings copied by the constructor. The caller owns the result.
OrvDPI *OrvFugcLutDpi::clone() {
  try {
    return new (std::nothrow) OrvFugcLutDpi(*this);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

// No length is passed, so the buffer must already have room for byteSize() bytes.
OrvErrorPtr OrvFugcLutDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFugcLutDpi::copyToBytes", "pBytes parameter is NULL",
                            orv_fugc_lut_dpi::kOrvFugcLutDpiFile, __LINE__);
  OrvBytesOut out(bytes);
  out.text(key).text(version);
  for (int c = 0; c < 3; ++c) out.put(aTableDmin[c]);
  for (const std::int16_t entry : tables) out.put(entry);
  return orvNoError;
}

OrvErrorPtr OrvFugcLutDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvFugcLutDpi::initializeFromBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", orv_fugc_lut_dpi::kOrvFugcLutDpiFile, __LINE__);
  return orvGuardPlain({function, orv_fugc_lut_dpi::kOrvFugcLutDpiFile, __LINE__}, false, [&] {
    OrvBytesIn in(bytes);
    // Fields must be taken in exactly the order copyToBytes puts them, since the image carries no
    // tags.
    in.text(key).text(version);
    for (int c = 0; c < 3; ++c) in.take(aTableDmin[c]);
    for (std::int16_t &entry : tables) in.take(entry);
    return orvNoError;
  });
}

// Two NULs, three 16-bit base densities and 2 × 12288 bytes of tables make 24584; a key of 2 and a
// version of 3 characters bring it to 24589.
std::uint32_t OrvFugcLutDpi::byteSize() {
  return static_cast<std::uint32_t>(key.size() + version.size() + 2 + 6 + 2 * tables.size());
}
