// The error of the algorithm-utilities library (the label equivalence
// list): a DroskError with the library's own message, the name of the
// library that raised it, and a further text that stays empty. The message
// lives in its own field; the DroskError part has only its component, code,
// source file and line.
#pragma once

#include <cstdint>
#include <string>

#include "DroskError.h"

class auLibError : public DroskError {
 public:
  auLibError(const char *message_, std::uint32_t code_, const char *library_, const char *component_,
             const char *file_, std::int32_t line_);
  auLibError(const auLibError &other) = default;
  auLibError &operator=(const auLibError &other) = default;
  ~auLibError() override;

  const std::string &getErrorMessage() const { return errorMessage; }
  const std::string &getLibrary() const { return library; }
  const std::string &getExtraText() const { return extraText; }

 private:
  std::string errorMessage;
  std::string library;
  std::string extraText;
};
