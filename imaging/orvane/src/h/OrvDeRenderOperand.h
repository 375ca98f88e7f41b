// The profile through which the render builder leaves a scene's rendering.
#pragma once

#include <string>

#include "OrvNamedOperand.h"

class OrvDeRenderOperand : public OrvNamedOperand<OrvDeRenderOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 943;

  explicit OrvDeRenderOperand(const char *profileText = nullptr)
      : OrvNamedOperand("deRender", 819), profile(profileText != nullptr ? profileText : "") {}
  void fields(OrvFieldVisitor &visitor) { visitor.text(101, profile); }

  std::string profile;
};
