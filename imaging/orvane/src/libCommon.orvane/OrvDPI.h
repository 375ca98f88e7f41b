// The base of every parameter-file class. The cache keeps a parameter file
// as its byte image (copyToBytes, byteSize) under its key and rebuilds an
// object of the right class from it (initializeFromBytes); the key and the
// flag are not part of the image.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvObject.h"

class OrvDPI : public OrvObject {
 public:
  OrvDPI();
  // Copies key and flag; the copy has its own count and no error.
  OrvDPI(const OrvDPI &other);
  OrvDPI &operator=(const OrvDPI &other);
  ~OrvDPI() override;

  virtual std::ostream &print(std::ostream &stream) = 0;
  virtual OrvDPI *clone() = 0;
  // Writes exactly byteSize() bytes; 105 "pBytes parameter is NULL" for a
  // null buffer.
  virtual OrvErrorPtr copyToBytes(void *bytes) = 0;
  virtual OrvErrorPtr initializeFromBytes(const void *bytes) = 0;
  virtual std::uint32_t byteSize() = 0;
  virtual void setKey(const std::string &value);
  virtual const std::string &getKey();
  virtual bool getFlag();
  virtual void setFlag(bool value);

  std::string key;
  bool flag = false;
};

using OrvDPIPtr = DroskSmartPtr<OrvDPI>;
