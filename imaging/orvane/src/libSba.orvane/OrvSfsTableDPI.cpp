/*
 * Builds a sector-weight table from a definition file and carries it as one flat block of bytes.
 * The path constructor lets OrvSfsTableDef parse the file and hands its records to Makesfs; the
 * copy, byte and print methods work on the finished table alone. A constructor returns nothing, so
 * a failed build shows only in the status, to be checked before the weights are used.
 */
#include "OrvSfsTableDPI.h"

#include <cstring>

#include "OrvSfsTableDef.h"
#include "SbaEntries.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_sfs_table_dpi {

const char *const kOrvSfsTableDPIFile = "src\\libSba.orvane\\OrvSfsTableDPI";

}  // namespace orv_sfs_table_dpi

using orv_sfs_table_dpi::kOrvSfsTableDPIFile;

OrvSfsTableDPI::OrvSfsTableDPI() = default;

OrvSfsTableDPI::OrvSfsTableDPI(const std::string &path) {
  const OrvSfsTableDef definition(path);
  // A definition that could not be read in full never reaches Makesfs, and the table stays zero.
  if (definition.getError() != orvNoError) {
    setStatus(definition.getError());
    return;
  }
  const std::int32_t result = Makesfs(definition.records(), reinterpret_cast<std::uint8_t *>(table));
  if (result != 0)
    setStatus(OrvError::createFromString(1, "OrvSfsTableDPI::OrvSfsTableDPI()",
                                         "Makesfs failed, error was " + std::to_string(result), kOrvSfsTableDPIFile,
                                         __LINE__));
}

OrvSfsTableDPI::OrvSfsTableDPI(const OrvSfsTableDPI &other) : OrvDPI(other) {
  std::memcpy(table, other.table, kTableSize);
}

OrvSfsTableDPI::~OrvSfsTableDPI() = default;

std::ostream &OrvSfsTableDPI::print(std::ostream &stream) {
  stream << "\n[SFS Table]\n" << std::hex;
  // The cast prints numbers instead of characters; a negative weight shows its full int pattern,
  // −1 as ffffffff.
  for (const std::int8_t weight : table) stream << static_cast<int>(weight) << " ";
  return stream << "\n";
}

OrvDPI *OrvSfsTableDPI::clone() { return new OrvSfsTableDPI(*this); }

OrvErrorPtr OrvSfsTableDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvSfsTableDPI::copyToBytes", "pBytes parameter is NULL", kOrvSfsTableDPIFile,
                            __LINE__);
  // The caller's buffer must hold byteSize() bytes, 50 * 83 = 4150.
  std::memcpy(bytes, table, kTableSize);
  return orvNoError;
}

OrvErrorPtr OrvSfsTableDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvSfsTableDPI::initializeFromBytes", "pBytes parameter is NULL", kOrvSfsTableDPIFile,
                            __LINE__);
  std::memcpy(table, bytes, kTableSize);
  return orvNoError;
}

std::uint32_t OrvSfsTableDPI::byteSize() { return kTableSize; }
