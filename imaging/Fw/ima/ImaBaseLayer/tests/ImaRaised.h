// What a call raised: the ImaError's code and its text after the header
// line, or code 0 and no text when it returned normally.
#pragma once

#include <cstdint>
#include <string>

#include "ImaErrorText.h"

struct ImaRaised {
  std::uint32_t code = 0;
  std::string text;
};

template <class F>
ImaRaised imaRaisedBy(F &&f) {
  try {
    f();
  } catch (const ImaError &error) {
    return {error.getCode(), imaErrorText(error)};
  }
  return {};
}
