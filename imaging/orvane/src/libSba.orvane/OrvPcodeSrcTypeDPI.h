// A scene-balance pcode as the cache keeps it: the file's bytes, which
// SbaDecodePcode turns into the balance's record and programs.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvPcodeSrcTypeDPI : public OrvDPI {
 public:
  // No block.
  OrvPcodeSrcTypeDPI();
  // The whole file, read as bytes; a failure becomes the status.
  explicit OrvPcodeSrcTypeDPI(const std::string &path);
  OrvPcodeSrcTypeDPI(const OrvPcodeSrcTypeDPI &other);
  // A copy of the block; size 0 (and the status 202) when it cannot be
  // allocated.
  OrvPcodeSrcTypeDPI &operator=(const OrvPcodeSrcTypeDPI &other);
  ~OrvPcodeSrcTypeDPI() override;

  const std::uint8_t *block() const { return pcode.get(); }

  // " [PcodeSrcTypeDPI] ", the size and the block as 16-bit words in
  // hexadecimal; the stream is left in hexadecimal.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The size as a 32-bit word, then the block.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::int32_t size = 0;

 private:
  // A new block of `bytes`, or an error (size then 0).
  OrvErrorPtr replaceBlock(const void *bytes, std::int32_t count, const char *function);

  std::unique_ptr<std::uint8_t[]> pcode;
};
