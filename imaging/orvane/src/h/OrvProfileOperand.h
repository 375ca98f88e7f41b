// The colour profiles a capability asks the render builder to apply.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvProfileSettings.h"

class OrvProfileOperand : public OrvNamedOperand<OrvProfileOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 934;

  explicit OrvProfileOperand(const OrvProfileSettings *record = nullptr)
      : OrvNamedOperand("profile", 815), settings(record != nullptr ? *record : OrvProfileSettings()) {}
  void fields(OrvFieldVisitor &visitor) { settings.fields(visitor); }

  OrvProfileSettings settings;
};
