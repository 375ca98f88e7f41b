// The metadata toolkit's error: the twin of DroskError whose texts are
// shared strings. Its description is built on first demand.
#pragma once

#include <cstdint>
#include <exception>

#include "ptstring.h"

class ZnError : public std::exception {
 public:
  // A null component or file counts as empty.
  ZnError(const char *component, std::int32_t code, const char *file, std::int32_t line);
  ZnError(const ZnError &other);
  ZnError &operator=(const ZnError &other);
  ~ZnError() override;

  const char *what() const noexcept override;
  // The description, built first when it is empty.
  virtual const char *getDescription() const;
  // A null text empties the description.
  void setDescription(const char *text);

  std::int32_t &getCode() { return code; }
  std::int32_t &getLine() { return line; }
  ptstring<char> &getFile() { return file; }

  ptstring<char> component;
  std::int32_t code;
  std::int32_t line;
  ptstring<char> file;
  std::int64_t time;
  mutable ptstring<char> description;
  std::int32_t valid;
  std::int32_t refCount;
};
