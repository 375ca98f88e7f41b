// The JPEG-deblocking settings a capability exports; only the low byte of
// its flag travels in the tag form.
#pragma once

#include "OrvNamedOperand.h"

class OrvJpegDeblockOperand : public OrvNamedOperand<OrvJpegDeblockOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 928;

  OrvJpegDeblockOperand(std::int32_t first = 0, std::int32_t second = 0, std::int32_t third = 0,
                        std::int32_t flagValue = 0)
      : OrvNamedOperand("jpegDeblock", 809), values{first, second, third}, flag(flagValue) {}
  void fields(OrvFieldVisitor &visitor) { visitor.lowByte(3, flag); }

  std::int32_t values[3];
  std::int32_t flag;
};
