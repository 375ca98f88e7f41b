// A selector value of type "c<length>": a text or a range of texts,
// compared byte-wise (so case matters). The length names the type only; it
// does not limit the value.
#pragma once

#include "OrvKSValue.h"

class OrvKSStringValue : public OrvKSValue {
 public:
  explicit OrvKSStringValue(std::int32_t length);

  OrvKSValue *clone() const override;
  std::string getTypeName() const override;
  std::int32_t getSize() const override;
  // The bytes up to the first zero byte, which the caller guarantees.
  void setFromBytes(const void *bytes) override;
  void parse(const std::string &token) override;
  bool matches(const OrvKSValue &other) const override;
  void print(std::ostream &stream, int width) const override;

  std::string low;
  std::string high;
  std::int32_t length;

 protected:
  int defaultWidth() const override;
};
