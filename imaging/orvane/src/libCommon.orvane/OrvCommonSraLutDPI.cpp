#include "OrvCommonSraLutDPI.h"

#include <cstring>
#include <new>

#include "ImaCoreMisc.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvInstallPrefixedFiles.h"
#include "orvNoError.h"
#include "orvScanShorts.h"

namespace orv_common_sra_lut_dpi {

const OrvCommonSraLutNames kForward{orvCommonSraFwdLutLines, "SRA_NUM_FORWARDLUT", "SRA_FORWARDLUT",
                                    "common-sraFwdLut", "Failure allocating memory for m_pForwardLut"};
const OrvCommonSraLutNames kBackward{orvCommonSraBkLutLines, "SRA_NUM_BACKWARDLUT", "SRA_BACKLUT", "common-sraBkLut",
                                     "Failure allocating memory for m_pBackLut"};

const char *sourceOf(const OrvCommonSraLutNames &names) {
  return &names == &kForward ? "src\\libCommon.orvane\\OrvCommonSraFwdLutDPI"
                             : "src\\libCommon.orvane\\OrvCommonSraBkLutDPI";
}

bool readShort(const char *text, std::int16_t &value) { return orvScanShorts(text, &value, 1) == 1; }

}  // namespace orv_common_sra_lut_dpi

using orv_common_sra_lut_dpi::readShort;
using orv_common_sra_lut_dpi::sourceOf;

OrvCommonSraLutDPI::OrvCommonSraLutDPI(const OrvCommonSraLutNames &names_) : names(names_) {}

OrvCommonSraLutDPI::OrvCommonSraLutDPI(const OrvCommonSraLutNames &names_, const std::string &path) : names(names_) {
  setStatus(readAscii(path));
}

OrvCommonSraLutDPI::OrvCommonSraLutDPI(const OrvCommonSraLutDPI &other) : OrvDPI(other), names(other.names) {
  *this = other;
}

OrvCommonSraLutDPI::~OrvCommonSraLutDPI() = default;

std::string OrvCommonSraLutDPI::function(const char *operation) const {
  return std::string(names.lines.className) + "::" + operation;
}

bool OrvCommonSraLutDPI::allocate(std::int32_t count) {
  table.reset();
  if (count < 1) return true;
  table.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(count)]());
  return static_cast<bool>(table);
}

OrvCommonSraLutDPI &OrvCommonSraLutDPI::operator=(const OrvCommonSraLutDPI &other) {
  if (this == &other) return *this;
  OrvDPI::operator=(other);
  size = other.size;
  if (!allocate(other.table ? size : 0)) {
    size = 0;
    setStatus(OrvError::create(202, function("operator=").c_str(), names.allocationFailure, sourceOf(names), __LINE__));
    return *this;
  }
  if (table) std::memcpy(table.get(), other.table.get(), sizeof(std::int16_t) * static_cast<std::size_t>(size));
  return *this;
}

OrvErrorPtr OrvCommonSraLutDPI::readAscii(const std::string &path) {
  const OrvLinePolicy &policy = names.lines;
  const char *const file = sourceOf(names);
  const std::string function = this->function("readAscii");
  const auto lineError = [&](const OrvLineReader &lines, std::int32_t sourceLine) {
    return OrvLineReader::lineError(lines.lines(), path, policy, file, sourceLine);
  };
  return orvGuard({function.c_str(), file, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(
        path, policy, file, [&](OrvLineReader &lines, const char *, const char *name, const char *value) -> OrvErrorPtr {
          if (std::strcmp(name, names.countKey) == 0) {
            // A count after the table would leave the table another size
            // than the count says.
            if (table || !readShort(value, size)) return lineError(lines, __LINE__);
            return orvNoError;
          }
          if (std::strcmp(name, names.tableKey) != 0) return orvNoError;
          // Without a count first there is no room for the entries.
          if (size < 1) return lineError(lines, __LINE__);
          if (!allocate(size)) return OrvError::create(202, function.c_str(), names.allocationFailure, file, __LINE__);
          if (!readShort(value, table[0])) return lineError(lines, __LINE__);
          char line[OrvLineReader::kLineBufferSize];
          for (std::int32_t entry = 1; entry < size; ++entry) {
            const OrvLineReader::Result result = lines.next(line);
            if (result == OrvLineReader::Result::broken) return OrvLineReader::readError(path, policy, file, __LINE__);
            if (result == OrvLineReader::Result::end) {
              table.reset();
              return OrvError::createFromString(301, function.c_str(),
                                                "The table of '" + path + "' ends after " + std::to_string(entry) +
                                                    " of its " + std::to_string(size) + " entries.",
                                                file, __LINE__);
            }
            if (!readShort(line, table[entry])) return lineError(lines, __LINE__);
          }
          return orvNoError;
        });
  });
}

OrvErrorPtr OrvCommonSraLutDPI::getLut(std::int16_t &callerSize, std::unique_ptr<std::int16_t[]> &callerTable) {
  const char *const file = sourceOf(names);
  if (!table)
    return OrvError::create(101, function("getLut").c_str(), "Warning: There is no lut to be returned.", file, __LINE__);
  if (callerSize != size || !callerTable) {
    callerSize = 0;
    callerTable.reset();
    callerTable.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(size)]);
    if (!callerTable)
      return OrvError::create(202, function("getLut").c_str(), "Failure allocating memory for return rpLut", file,
                              __LINE__);
    callerSize = size;
  }
  std::memcpy(callerTable.get(), table.get(), sizeof(std::int16_t) * static_cast<std::size_t>(size));
  return orvNoError;
}

std::ostream &OrvCommonSraLutDPI::print(std::ostream &stream) {
  stream << "# " << names.lines.className << " ";
  ImaCoreMisc::printAddress(stream, this);
  stream << " :\n  " << names.countKey << " = " << size << "\n  " << names.tableKey << "[] = \n";
  if (!table) return stream << "Null";
  for (std::int32_t i = 0; i < size; ++i) stream << table[i] << ((i % 16 == 15 || i + 1 == size) ? "\n" : " ");
  return stream;
}

OrvErrorPtr OrvCommonSraLutDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, function("copyToBytes").c_str(), "pBytes parameter is NULL", sourceOf(names), __LINE__);
  auto *out = static_cast<unsigned char *>(bytes);
  const std::int16_t count = table ? size : 0;
  std::memcpy(out, &count, sizeof count);
  if (table) std::memcpy(out + sizeof count, table.get(), sizeof(std::int16_t) * static_cast<std::size_t>(size));
  return orvNoError;
}

OrvErrorPtr OrvCommonSraLutDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, function("initializeFromBytes").c_str(), "pBytes parameter is NULL", sourceOf(names),
                            __LINE__);
  const auto *in = static_cast<const unsigned char *>(bytes);
  std::int16_t count = 0;
  std::memcpy(&count, in, sizeof count);
  if (!allocate(count)) {
    size = 0;
    return OrvError::create(202, function("initializeFromBytes").c_str(), names.allocationFailure, sourceOf(names),
                            __LINE__);
  }
  size = count;
  if (table) std::memcpy(table.get(), in + sizeof count, sizeof(std::int16_t) * static_cast<std::size_t>(size));
  return orvNoError;
}

std::uint32_t OrvCommonSraLutDPI::byteSize() {
  return static_cast<std::uint32_t>(sizeof(std::int16_t) * (1 + (table ? static_cast<std::size_t>(size) : 0)));
}

OrvCommonSraFwdLutDPI::OrvCommonSraFwdLutDPI() : OrvCommonSraLutDPI(orv_common_sra_lut_dpi::kForward) {}
OrvCommonSraFwdLutDPI::OrvCommonSraFwdLutDPI(const std::string &path)
    : OrvCommonSraLutDPI(orv_common_sra_lut_dpi::kForward, path) {}
OrvDPI *OrvCommonSraFwdLutDPI::clone() { return new OrvCommonSraFwdLutDPI(*this); }

OrvCommonSraBkLutDPI::OrvCommonSraBkLutDPI() : OrvCommonSraLutDPI(orv_common_sra_lut_dpi::kBackward) {}
OrvCommonSraBkLutDPI::OrvCommonSraBkLutDPI(const std::string &path)
    : OrvCommonSraLutDPI(orv_common_sra_lut_dpi::kBackward, path) {}
OrvDPI *OrvCommonSraBkLutDPI::clone() { return new OrvCommonSraBkLutDPI(*this); }

OrvErrorPtr initializeOrvCommonSraFwdLutDPI() {
  return orvInstallPrefixedFiles<OrvCommonSraFwdLutDPI>({"initializeOrvCommonSraFwdLutDPI",
                                                         sourceOf(orv_common_sra_lut_dpi::kForward), "common",
                                                         "common-sraFwdLut", "lut", true,
                                                         "Can't open common install lut directory!"});
}

OrvErrorPtr initializeOrvCommonSraBkLutDPI() {
  return orvInstallPrefixedFiles<OrvCommonSraBkLutDPI>({"initializeOrvCommonSraBkLutDPI",
                                                        sourceOf(orv_common_sra_lut_dpi::kBackward), "common",
                                                        "common-sraBkLut", "lut", true,
                                                        "Can't open common install lut directory!"});
}
