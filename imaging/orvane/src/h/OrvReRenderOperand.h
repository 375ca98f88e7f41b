// The profile through which the render builder renders a scene anew.
#pragma once

#include <string>

#include "OrvNamedOperand.h"

class OrvReRenderOperand : public OrvNamedOperand<OrvReRenderOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 944;

  explicit OrvReRenderOperand(const char *profileText = nullptr)
      : OrvNamedOperand("reRender", 820), profile(profileText != nullptr ? profileText : "") {}
  // A copy with the same profile file name; 202 "Failed in 'new OrvReRenderOperand'."
  // when it cannot be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  void fields(OrvFieldVisitor &visitor) { visitor.text(101, profile); }

  std::string profile;
};
