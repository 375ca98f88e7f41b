#include "OrvCommon3BandLutDPI.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "ImaCoreMisc.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvScanShorts.h"

namespace orv_common_3band_lut_dpi {

const char *const kOrvCommon3BandLutDPIFile = "src\\libCommon.orvane\\OrvCommon3BandLutDPI";
const char *const kReadAscii = "OrvCommon3BandLutDPI::readAscii";
const char *const kNoMemory = "Failure allocating memory for m_pLut";

}  // namespace orv_common_3band_lut_dpi

using orv_common_3band_lut_dpi::kNoMemory;
using orv_common_3band_lut_dpi::kOrvCommon3BandLutDPIFile;
using orv_common_3band_lut_dpi::kReadAscii;

OrvCommon3BandLutDPI::OrvCommon3BandLutDPI() = default;

OrvCommon3BandLutDPI::OrvCommon3BandLutDPI(const std::string &path) : numBands(0) { setStatus(readAscii(path)); }

OrvCommon3BandLutDPI::OrvCommon3BandLutDPI(const OrvCommon3BandLutDPI &other) : OrvDPI() { *this = other; }

OrvCommon3BandLutDPI::~OrvCommon3BandLutDPI() = default;

std::uint32_t OrvCommon3BandLutDPI::entries() const {
  return numLut > 0 && numBands > 0 ? static_cast<std::uint32_t>(numLut) * static_cast<std::uint32_t>(numBands) : 0;
}

bool OrvCommon3BandLutDPI::allocate() {
  m_pLut.reset();
  if (entries() == 0) return true;
  m_pLut.reset(new (std::nothrow) std::int16_t[entries()]());
  return static_cast<bool>(m_pLut);
}

OrvCommon3BandLutDPI &OrvCommon3BandLutDPI::operator=(const OrvCommon3BandLutDPI &other) {
  if (this == &other) return *this;
  std::memcpy(lutName, other.lutName, kNameSize);
  numLut = other.numLut;
  numBands = other.numBands;
  m_pLut.reset();
  if (other.m_pLut) {
    if (!allocate()) {
      setStatus(
          OrvError::create(202, "OrvCommon3BandLutDPI::operator=", kNoMemory, kOrvCommon3BandLutDPIFile, __LINE__));
      return *this;
    }
    std::memcpy(m_pLut.get(), other.m_pLut.get(), sizeof(std::int16_t) * entries());
  }
  return *this;
}

OrvErrorPtr OrvCommon3BandLutDPI::readAscii(const std::string &path) {
  const OrvLinePolicy &policy = orvCommon3BandLutLines;
  const auto lineError = [&](const OrvLineReader &lines, std::int32_t sourceLine) {
    return OrvLineReader::lineError(lines.lines(), path, policy, kOrvCommon3BandLutDPIFile, sourceLine);
  };
  return orvGuard({kReadAscii, kOrvCommon3BandLutDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(
        path, policy, kOrvCommon3BandLutDPIFile,
        [&](OrvLineReader &lines, const char *line, const char *name, const char *value) -> OrvErrorPtr {
          if (std::strcmp(name, "LUT_NAME") == 0) {
            std::strncpy(lutName, value, kNameSize - 1);
            lutName[kNameSize - 1] = '\0';
            return orvNoError;
          }
          if (std::strcmp(name, "NUM_LUT") == 0)
            return orvScanShorts(value, &numLut, 1) == 1 ? orvNoError : lineError(lines, __LINE__);
          if (std::strcmp(name, "NUM_BANDS") == 0)
            return orvScanShorts(value, &numBands, 1) == 1 ? orvNoError : lineError(lines, __LINE__);
          if (std::strcmp(name, "LUT_DATA") != 0) return orvNoError;
          // Every data row carries three bands: other counts, or data
          // before the counts, have no room for what the rows hold.
          if (numBands != 3 || numLut < 1) return lineError(lines, __LINE__);
          if (!allocate()) return OrvError::create(202, kReadAscii, kNoMemory, kOrvCommon3BandLutDPIFile, __LINE__);
          // A row: its number (not kept), then its three bands.
          std::int16_t row[4];
          if (std::sscanf(line, "%*s = %hd %hd %hd %hd", &row[0], &row[1], &row[2], &row[3]) != 4)
            return lineError(lines, __LINE__);
          for (std::int32_t i = 0;;) {
            for (std::int32_t b = 0; b < 3; ++b) m_pLut[b * numLut + i] = row[b + 1];
            if (++i == numLut) return orvNoError;
            char data[OrvLineReader::kLineBufferSize];
            const OrvLineReader::Result result = lines.next(data);
            if (result == OrvLineReader::Result::broken)
              return OrvLineReader::readError(path, policy, kOrvCommon3BandLutDPIFile, __LINE__);
            if (result == OrvLineReader::Result::end) {
              m_pLut.reset();
              return OrvError::createFromString(301, kReadAscii,
                                                "The table of '" + path + "' ends after " + std::to_string(i) +
                                                    " of its " + std::to_string(numLut) + " rows.",
                                                kOrvCommon3BandLutDPIFile, __LINE__);
            }
            if (orvScanShorts(data, row, 4) != 4)
              return lineError(lines, __LINE__);
          }
        });
  });
}

OrvErrorPtr OrvCommon3BandLutDPI::getLut(std::int32_t &count, std::unique_ptr<std::int16_t[]> &buffer) {
  const char *const function = "OrvCommon3BandLutDPI::getLut";
  if (!m_pLut)
    return OrvError::create(101, function, "Warning: There is no lut to be returned.", kOrvCommon3BandLutDPIFile,
                            __LINE__);
  const std::int32_t wanted = static_cast<std::int32_t>(entries());
  if (count != wanted || !buffer) {
    buffer.reset();
    count = 0;
    buffer.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(wanted)]);
    if (!buffer)
      return OrvError::create(202, function, "Failure allocating memory for return rpLut", kOrvCommon3BandLutDPIFile,
                              __LINE__);
    count = wanted;
  }
  std::memcpy(buffer.get(), m_pLut.get(), sizeof(std::int16_t) * entries());
  return orvNoError;
}

std::uint32_t OrvCommon3BandLutDPI::nameLength() const {
  return static_cast<std::uint32_t>(std::strlen(lutName)) + 1;
}

OrvErrorPtr OrvCommon3BandLutDPI::getName(char *buffer) const {
  std::memcpy(buffer, lutName, nameLength());
  return orvNoError;
}

std::ostream &OrvCommon3BandLutDPI::print(std::ostream &stream) {
  stream << "# OrvCommon3BandLutDPI ";
  ImaCoreMisc::printAddress(stream, this);
  stream << " :\n  NUM_3BandLUT = " << numLut << "\n" << lutName << "[] = \n";
  if (!m_pLut) return stream << "Null\n";
  for (std::int32_t b = 0; b < numBands; ++b) {
    stream << "Band " << b + 1 << ":\n";
    for (std::int32_t i = 0; i < numLut; ++i)
      stream << m_pLut[b * numLut + i] << (i % 16 == 15 ? "\n" : " ");
    stream << "\n";
  }
  return stream;
}

OrvDPI *OrvCommon3BandLutDPI::clone() { return new (std::nothrow) OrvCommon3BandLutDPI(*this); }

OrvErrorPtr OrvCommon3BandLutDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvCommon3BandLutDPI::copyToBytes", "pBytes parameter is NULL",
                            kOrvCommon3BandLutDPIFile, __LINE__);
  auto *out = static_cast<unsigned char *>(bytes);
  std::memcpy(out, lutName, kNameSize);
  std::memcpy(out + kNameSize, &numLut, 2);
  std::memcpy(out + kNameSize + 2, &numBands, 2);
  const std::size_t tableBytes = sizeof(std::int16_t) * entries();
  if (m_pLut)
    std::memcpy(out + kHeaderSize, m_pLut.get(), tableBytes);
  else
    std::memset(out + kHeaderSize, 0, tableBytes);
  return orvNoError;
}

OrvErrorPtr OrvCommon3BandLutDPI::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvCommon3BandLutDPI::initializeFromBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", kOrvCommon3BandLutDPIFile, __LINE__);
  const auto *in = static_cast<const unsigned char *>(bytes);
  std::memcpy(lutName, in, kNameSize);
  lutName[kNameSize - 1] = '\0';
  std::memcpy(&numLut, in + kNameSize, 2);
  std::memcpy(&numBands, in + kNameSize + 2, 2);
  if (!allocate()) {
    const OrvErrorPtr error = OrvError::create(202, function, kNoMemory, kOrvCommon3BandLutDPIFile, __LINE__);
    setStatus(error);
    return error;
  }
  if (m_pLut) std::memcpy(m_pLut.get(), in + kHeaderSize, sizeof(std::int16_t) * entries());
  return orvNoError;
}

std::uint32_t OrvCommon3BandLutDPI::byteSize() { return kHeaderSize + 2 * entries(); }
