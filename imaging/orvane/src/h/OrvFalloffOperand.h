// The lens-falloff correction a capability exports.
#pragma once

#include <ostream>

#include "DroskSmartPtr.h"
#include "OrvNamedOperand.h"

class ImaTransform;

class OrvFalloffOperand : public OrvNamedOperand<OrvFalloffOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 927;

  OrvFalloffOperand(std::int32_t scaleValue = 0, std::int32_t maxValue = 0, float stopsValue = 0)
      : OrvNamedOperand("falloff", 808), scale(scaleValue), max(maxValue), stops(stopsValue) {}
  // The render builder's aggregate for the operand (OrvImaFalloffAggregate,
  // made by the render builder's module), with the builder's texts (the
  // aggregate itself refuses an operand of another class, in its status): 202
  // when it cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
  // A copy; "Failed in 'new OrvFalloffOperand'." when it cannot be made.
  OrvErrorPtr dup(OrvOperand *&copy) override {
    return dupReporting(copy, "OrvFalloffOperand::dup", "Failed in 'new OrvFalloffOperand'.", "src/h/OrvFalloffOperand");
  }
  std::ostream &print(std::ostream &stream) override {
    return stream << "OrvFalloffOperand\n  name  = " << name << "\n  type  = ORV_FALLOFF_OPERAND\n  scale = " << scale
                  << "\n  max   = " << max << "\n  stops = " << stops << "\n";
  }
  void fields(OrvFieldVisitor &visitor) {
    visitor.i32(3, scale);
    visitor.i32(4, max);
    visitor.f32(5, stops);
  }

  std::int32_t scale;
  std::int32_t max;
  float stops;
};
