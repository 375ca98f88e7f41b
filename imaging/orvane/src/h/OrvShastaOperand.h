// The Shasta tone scale a capability exports: its settings, its results
// and tables, and two texts and a value of the capability's.
#pragma once

#include <string>

#include "OrvNamedOperand.h"
#include "ShastaParams.h"
#include "ShastaResults.h"

class OrvShastaOperand : public OrvNamedOperand<OrvShastaOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 945;

  // The texts are taken when given; the settings are copied only together
  // with the second text (else they keep their defaults); the results are
  // copied when given.
  OrvShastaOperand(const ShastaParams *settings = nullptr, const ShastaResults *found = nullptr,
                   const char *firstText = nullptr, const char *secondText = nullptr, std::int32_t value = 0)
      : OrvNamedOperand("shasta", 3001), params(secondText != nullptr && settings != nullptr ? *settings : ShastaParams()),
        results(found != nullptr ? *found : ShastaResults()), infoText1(firstText != nullptr ? firstText : ""),
        infoText2(secondText != nullptr ? secondText : ""), infoValue(value) {}

  void fields(OrvFieldVisitor &visitor) {
    params.fields(visitor);
    results.fields(visitor);
    visitor.text(301, infoText1);
    visitor.text(302, infoText2);
    visitor.i32(303, infoValue);
  }

  ShastaParams params;
  ShastaResults results;
  std::string infoText1;
  std::string infoText2;
  std::int32_t infoValue;
};
