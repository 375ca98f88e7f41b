// The kernel base of JPEG sources: the source's image getter (not owned,
// may be null), whether the kernel is usable and why not, and the JPEG
// questions a source asks its kernel.
#pragma once

#include <cstdint>
#include <string>

#include "DroskError.h"
#include "ImaImageSourceOp.h"
#include "ImaJpeg2DImageGetter.h"

class ImaJpegImageSourceOpBase : public ImaImageSourceOp {
 public:
  ImaJpegImageSourceOpBase() = default;
  ImaJpegImageSourceOpBase(const ImaJpegImageSourceOpBase &other);
  ~ImaJpegImageSourceOpBase() override;

  virtual void setImageGetter(ImaJpeg2DImageGetter *getter);
  // The first of "YCbCrA_LEGACY", "YCbCrA", "YCCA", "YCCK", "RGBA", "YCC",
  // "RGB", "YCbCr", "CMYK", "GRAYSCALE"/"Lum" found inside the name.
  virtual void setOutputColorSpaceName(const std::string &name) = 0;
  // Unit 1 none, 2 per inch, 3 per cm; false without a decoder or density.
  virtual bool getDensity(std::uint16_t &x, std::uint16_t &y, std::uint8_t &unit) = 0;
  // The profile's bytes, released with std::free by the caller (null and
  // 0 when the file has none).
  virtual bool getIccProfile(unsigned char *&bytes, std::uint32_t &length) = 0;
  virtual bool getQuantTable(std::int32_t index, std::uint16_t table[64]) = 0;

  // The status error while the kernel is not usable.
  const DroskError &statusError() const { return status; }
  bool isOk() const { return ok; }

  ImaJpeg2DImageGetter *imageGetter = nullptr;
  bool ok = false;
  DroskError status;
};

// The colour-space code of a name, as setOutputColorSpaceName reads it.
std::int32_t jpegColorSpaceOfName(const std::string &name);
