// The JPEG-deblocking decision a capability exports with the filter's three
// thresholds. Its tag form carries only the decision: an operand read back
// from it keeps the thresholds it was constructed with.
#pragma once

#include <cstdint>
#include <new>
#include <ostream>

#include "DroskSmartPtr.h"
#include "OrvNamedOperand.h"

class ImaTransform;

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
  // The render builder's aggregate for the operand
  // (OrvImaJpegDeblockAggregate, made by the render builder's module), with
  // the builder's texts: 102 for an operand of another class, 202 when it
  // cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
  // A new operand with the four values and a clear status; an allocation
  // failure is code 1 "Failed in 'new OrvJpegDeblockOperand'".
  OrvErrorPtr dup(OrvOperand *&copy) override {
    const char *const function = "OrvJpegDeblockOperand::dup";
    const char *const file = "src\\libJpegDeblock.orvane\\OrvJpegDeblockOperand";
    try {
      OrvJpegDeblockOperand *made = new (std::nothrow)
          OrvJpegDeblockOperand(gradDirThresh, blockMeanThresh, lowDetailThresh, bDoDeblocking);
      if (made == nullptr) return OrvError::create(1, function, "Failed in 'new OrvJpegDeblockOperand'", file, __LINE__);
      copy = made;
      return orvNoError;
    } catch (...) {
      return OrvError::create(1, function, "Caught exception.", file, __LINE__);
    }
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
