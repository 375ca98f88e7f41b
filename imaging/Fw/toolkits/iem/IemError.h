// The plane toolkit's exception: a DroskError of component "IEM" whose code
// is its category's id and whose message text is the user text. Its full
// message names where it was thrown, the category and the user text, one
// labelled line each.
#pragma once

#include <cstdint>
#include <string>

#include "DroskError.h"
#include "IemErrorType.h"

class IemError : public DroskError {
 public:
  IemError(const IemErrorType &type, const std::string &userText, const char *file, std::int32_t line,
           const char *function = "");
  IemError(const IemError &other) = default;
  IemError &operator=(const IemError &other) = default;
  ~IemError() override;

  const IemErrorType &getErrorType() const { return *errorType; }
  // Built once, on first demand, and kept unchanged afterwards.
  const char *getMessage() const override;

 private:
  // Categories live for the whole process; the error only points at one.
  const IemErrorType *errorType;
  std::string function;
  mutable std::string fullText;
};
