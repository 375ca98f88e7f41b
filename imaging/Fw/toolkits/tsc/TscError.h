// The table and kernel toolkit's exception: a DroskError of component
// "TSC" whose message is the default header followed by an "Error Type:"
// line and a "Reason:" line.
#pragma once

#include <cstdint>
#include <string>

#include "DroskError.h"

class TscError : public DroskError {
 public:
  TscError(std::int32_t typeCode, const std::string &typeName, const std::string &reason, const char *file,
           std::int32_t line);
  ~TscError() override;

  std::int32_t getTypeCode() const { return typeCode; }
  const std::string &getTypeName() const { return typeName; }
  const std::string &getReason() const { return reason; }

 private:
  std::int32_t typeCode;
  std::string typeName;
  std::string reason;
};
