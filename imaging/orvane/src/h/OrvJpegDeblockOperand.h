// The JPEG-deblocking decision a capability exports with the filter's three
// thresholds. Its tag form carries only the decision: an operand read back
// from it keeps the thresholds it was constructed with.
#pragma once

#include <cstdint>
#include <ostream>

#include "OrvNamedOperand.h"

class OrvJpegDeblockOperand : public OrvNamedOperand<OrvJpegDeblockOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 928;

  OrvJpegDeblockOperand(std::int32_t gradDirThreshValue = 0, float blockMeanThreshValue = 0,
                        float lowDetailThreshValue = 0, std::uint8_t doDeblocking = 0)
      : OrvNamedOperand("jpegDeblock", 809),
        gradDirThresh(gradDirThreshValue),
        blockMeanThresh(blockMeanThreshValue),
        lowDetailThresh(lowDetailThreshValue),
        bDoDeblocking(doDeblocking) {}
  // A copy with the four values; "Failed in 'new OrvJpegDeblockOperand'"
  // when it cannot be made.
  OrvErrorPtr dup(OrvOperand *&copy) override {
    return dupReporting(copy, "OrvJpegDeblockOperand::dup", "Failed in 'new OrvJpegDeblockOperand'",
                        "src\\libJpegDeblock.orvane\\OrvJpegDeblockOperand");
  }
  std::ostream &print(std::ostream &stream) override {
    return stream << "OrvJpegDeblockOperand\n  name            = " << name << "\n  type            = " << type
                  << "\n  gradDirThresh   = " << gradDirThresh << "\n  blockMeanThresh = " << blockMeanThresh
                  << "\n  lowDetailThresh = " << lowDetailThresh
                  << "\n  bDoDeblocking   = " << (bDoDeblocking != 0 ? "true" : "false") << "\n";
  }
  void fields(OrvFieldVisitor &visitor) { visitor.byte(3, bDoDeblocking); }

  std::int32_t gradDirThresh;
  float blockMeanThresh;
  float lowDetailThresh;
  std::uint8_t bDoDeblocking;
};
