/*
 * Holds the bytes of one pcode file as an owned block and moves them between file, copy and cache
 * form without interpreting them. Reading a file, copying and initializeFromBytes all go through
 * replaceBlock, which keeps size and pcode in step. The cache form is a 32-bit size followed by
 * the block.
 */
#include "OrvPcodeSrcTypeDPI.h"

#include <cstring>
#include <limits>
#include <new>

#include "DroskPlatform.h"
#include "orvNoError.h"

namespace orv_pcode_src_type_dpi {

const char *const kOrvPcodeSrcTypeDPIFile = "src\\libSba.orvane\\OrvPcodeSrcTypeDPI";

}  // namespace orv_pcode_src_type_dpi

using orv_pcode_src_type_dpi::kOrvPcodeSrcTypeDPIFile;

OrvPcodeSrcTypeDPI::OrvPcodeSrcTypeDPI() = default;

OrvPcodeSrcTypeDPI::OrvPcodeSrcTypeDPI(const std::string &path) {
  drosk_platform::File file;
  if (!file.open(path, "rb")) {
    setStatus(OrvError::createFromString(301, "OrvPcodeSrcTypeDPI::OrvPcodeSrcTypeDPI:",
                                         "Can't open '" + path + "' for reading", kOrvPcodeSrcTypeDPIFile, __LINE__));
    return;
  }
  const std::int64_t length = file.size();
  const auto cannotRead = [&] {
    return OrvError::createFromString(301, "OrvPcodeSrcTypeDPI::OrvPcodeSrcType:", "Can't read  '" + path + "'",
                                      kOrvPcodeSrcTypeDPIFile, __LINE__);
  };
  // The upper limit leaves room for the 4-byte size word, so the length plus 4 that byteSize
  // reports still fits a signed 32-bit number.
  if (length < 0 || length > std::numeric_limits<std::int32_t>::max() - 4) {
    setStatus(cannotRead());
    return;
  }
  // With null as source, replaceBlock makes a zeroed block of the file's length, which the read
  // below fills in place.
  if (OrvErrorPtr error = replaceBlock(nullptr, static_cast<std::int32_t>(length), "OrvPcodeSrcTypeDPI::OrvPcodeSrcTypeDPI:");
      error != orvNoError) {
    setStatus(error);
    return;
  }
  // A short read leaves size as it is, so the status alone tells that the block is incomplete.
  if (file.read(pcode.get(), static_cast<std::size_t>(size)) != static_cast<std::size_t>(size)) setStatus(cannotRead());
}

OrvPcodeSrcTypeDPI::OrvPcodeSrcTypeDPI(const OrvPcodeSrcTypeDPI &other) : OrvDPI(other) { *this = other; }

OrvPcodeSrcTypeDPI &OrvPcodeSrcTypeDPI::operator=(const OrvPcodeSrcTypeDPI &other) {
  // replaceBlock frees the old block before it copies, so assigning an object to itself would
  // otherwise read freed memory.
  if (this == &other) return *this;
  OrvDPI::operator=(other);
  if (OrvErrorPtr error = replaceBlock(other.pcode.get(), other.size, "OrvPcodeSrcTypeDPI::operator=");
      error != orvNoError)
    setStatus(error);
  return *this;
}

OrvPcodeSrcTypeDPI::~OrvPcodeSrcTypeDPI() = default;

OrvErrorPtr OrvPcodeSrcTypeDPI::replaceBlock(const void *bytes, std::int32_t count, const char *function) {
  // Block and size are cleared first and size is set last, so a failed allocation leaves an empty
  // object rather than a size without bytes. It follows that the source must not lie inside the
  // old block.
  pcode.reset();
  size = 0;
  // One byte more, so an empty file still has a block.
  pcode.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count) + 1]());
  if (!pcode) return OrvError::create(202, function, "Failed when allocating Pcode", kOrvPcodeSrcTypeDPIFile, __LINE__);
  if (bytes != nullptr) std::memcpy(pcode.get(), bytes, static_cast<std::size_t>(count));
  size = count;
  return orvNoError;
}

std::ostream &OrvPcodeSrcTypeDPI::print(std::ostream &stream) {
  stream << " [PcodeSrcTypeDPI] \n\tsize:\t" << size << "\n" << std::hex;
  // Words are taken in pairs of bytes, so an odd last byte is not printed: with size 5 the loop
  // runs for i = 0 and 2 and stops at 4, because 5 < 5 fails.
  for (std::int32_t i = 0; i + 1 < size; i += 2) {
    std::int16_t word;
    std::memcpy(&word, pcode.get() + i, sizeof word);
    stream << word << " ";
  }
  return stream;
}

OrvDPI *OrvPcodeSrcTypeDPI::clone() { return new OrvPcodeSrcTypeDPI(*this); }

OrvErrorPtr OrvPcodeSrcTypeDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvPcodeSrcTypeDPI::copyToBytes", "pBytes parameter is NULL", kOrvPcodeSrcTypeDPIFile,
                            __LINE__);
  auto *out = static_cast<std::uint8_t *>(bytes);
  std::memcpy(out, &size, 4);
  // An object made by the default constructor has no block, so memcpy is skipped for size 0 and
  // just the size word is written.
  if (size > 0) std::memcpy(out + 4, pcode.get(), static_cast<std::size_t>(size));
  return orvNoError;
}

OrvErrorPtr OrvPcodeSrcTypeDPI::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvPcodeSrcTypeDPI::initializeFromBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", kOrvPcodeSrcTypeDPIFile, __LINE__);
  const auto *in = static_cast<const std::uint8_t *>(bytes);
  std::int32_t count = 0;
  std::memcpy(&count, in, 4);
  if (count < 0)
    return OrvError::create(105, function, "The pcode size is negative.", kOrvPcodeSrcTypeDPIFile, __LINE__);
  return replaceBlock(in + 4, count, function);
}

std::uint32_t OrvPcodeSrcTypeDPI::byteSize() { return static_cast<std::uint32_t>(size) + 4; }
