// The profile through which the render builder leaves a scene's rendering.
#pragma once

#include <string>

#include "OrvNamedOperand.h"

class OrvDeRenderOperand : public OrvNamedOperand<OrvDeRenderOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 943;

  explicit OrvDeRenderOperand(const char *profileText = nullptr)
      : OrvNamedOperand("deRender", 819), profile(profileText != nullptr ? profileText : "") {}
  // A copy with the same profile file name; 202 "Failed in 'new OrvDeRenderOperand'."
  // when it cannot be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  void fields(OrvFieldVisitor &visitor) { visitor.text(101, profile); }

  std::string profile;
};
