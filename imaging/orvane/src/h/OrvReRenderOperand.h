// The profile through which the render builder renders a scene anew.
#pragma once

#include <string>

#include "OrvNamedOperand.h"

class OrvReRenderOperand : public OrvNamedOperand<OrvReRenderOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 944;

  explicit OrvReRenderOperand(const char *profileText = nullptr)
      : OrvNamedOperand("reRender", 820), profile(profileText != nullptr ? profileText : "") {}
  void fields(OrvFieldVisitor &visitor) { visitor.text(101, profile); }

  std::string profile;
};
