// The colour profiles a capability asks the render builder to apply.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvProfileSettings.h"

class OrvProfileOperand : public OrvNamedOperand<OrvProfileOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 934;

  explicit OrvProfileOperand(const OrvProfileSettings *record = nullptr)
      : OrvNamedOperand("profile", 815), settings(record != nullptr ? *record : OrvProfileSettings()) {}
  // A copy of the whole record; 202 "Failed in 'new OrvProfileOperand'."
  // when it cannot be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  void fields(OrvFieldVisitor &visitor) { settings.fields(visitor); }

  OrvProfileSettings settings;
};
