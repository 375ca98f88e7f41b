/*
 * Wraps one noise table for the cache, either read from a file, copied from another instance or
 * rebuilt from bytes. The writer and the reader walk the same sequence of fields, and byteSize has
 * to count exactly what the writer puts out, so a change to one needs the same change in the other
 * two. Failures in the constructors are kept as the object's status, which callers read before
 * using the table.
 */
#include "OrvNoiseTableDpi.h"

#include <new>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_noise_table_dpi {

const char *const kOrvNoiseTableDpiFile = "src\\libNoiseTable.orvane\\OrvNoiseTableDpi";

std::size_t valueCount(const OrvNoiseTable &table) {
  return table.getValues() == nullptr ? 0
                                      : static_cast<std::size_t>(table.getCodeCount()) *
                                            static_cast<std::size_t>(table.getBands());
}

}  // namespace orv_noise_table_dpi

using orv_noise_table_dpi::kOrvNoiseTableDpiFile;

OrvNoiseTableDpi::OrvNoiseTableDpi() = default;

OrvNoiseTableDpi::OrvNoiseTableDpi(const std::string &path) {
  setStatus(table.init(path));
  // Taken after init, because the key comes out of the file.
  setKey(table.getKey());
}

OrvNoiseTableDpi::OrvNoiseTableDpi(const OrvNoiseTableDpi &other) : OrvDPI(other) {
  // A failed source hands on its error and its table is not copied.
  if (other.getError() != orvNoError) {
    setStatus(other.getError());
    return;
  }
  setStatus(table.assign(other.table));
}

OrvNoiseTableDpi::~OrvNoiseTableDpi() = default;

std::ostream &OrvNoiseTableDpi::print(std::ostream &stream) {
  stream << "# OrvNoiseTableDpi:\n";
  return table.print(stream);
}

OrvDPI *OrvNoiseTableDpi::clone() {
  try {
    // Memory shortage gives null through nothrow; the catch covers exceptions thrown while the
    // members are copied.
    return new (std::nothrow) OrvNoiseTableDpi(*this);
  } catch (...) {
    return nullptr;
  }
}

OrvErrorPtr OrvNoiseTableDpi::copyToBytes(void *bytes) {
  const char *const function = "OrvNoiseTableDpi::copyToBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvNoiseTableDpiFile, __LINE__);
  return orvGuardPlain({function, kOrvNoiseTableDpiFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    OrvBytesOut out(bytes);
    // A table without values is stored with counts 0, so that it rebuilds
    // as the empty table it is.
    const std::size_t count = orv_noise_table_dpi::valueCount(table);
    out.text(table.getKey()).text(table.getVersion());
    out.put(count == 0 ? 0 : table.getCodeCount()).put(count == 0 ? 0 : table.getBands());
    for (std::size_t i = 0; i < count; ++i) out.put(table.getValues()[i]);
    return orvNoError;
  });
}

OrvErrorPtr OrvNoiseTableDpi::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvNoiseTableDpi::initializeFromBytes";
  if (bytes == nullptr) return OrvError::create(105, function, "pBytes parameter is NULL", kOrvNoiseTableDpiFile, __LINE__);
  return orvGuardPlain({function, kOrvNoiseTableDpiFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    OrvBytesIn in(bytes);
    std::string text;
    in.text(text);
    table.setKey(text);
    setKey(text);
    in.text(text);
    table.setVersion(text);
    const auto codeCount = in.next<std::int32_t>();
    const auto bands = in.next<std::int32_t>();
    // The value array has to exist before the loop below fills it; with both counts 0 the loop has
    // nothing to read.
    if (OrvErrorPtr error = table.allocate(codeCount, bands); error != orvNoError) return error;
    const std::size_t count = orv_noise_table_dpi::valueCount(table);
    for (std::size_t i = 0; i < count; ++i) in.take(table.getValues()[i]);
    return orvNoError;
  });
}

std::uint32_t OrvNoiseTableDpi::byteSize() {
  // The 10 is two NULs and two 4-byte counts: a 7-character key, a 2-character version and 4096 x
  // 3 values give 7 + 2 + 49152 + 10 = 49171.
  return static_cast<std::uint32_t>(table.getKey().size() + table.getVersion().size() +
                                    orv_noise_table_dpi::valueCount(table) * 4 + 10);
}
