// A selector value of type "bool": one byte, 0 or 1 from a rule, whatever a
// scene stored from the context (a byte other than 0 and 1 matches neither).
#pragma once

#include "OrvKSValue.h"

class OrvKSBoolValue : public OrvKSValue {
 public:
  OrvKSValue *clone() const override;
  std::string getTypeName() const override;
  std::int32_t getSize() const override;
  void setFromBytes(const void *bytes) override;
  void parse(const std::string &token) override;
  bool matches(const OrvKSValue &other) const override;
  void print(std::ostream &stream, int width) const override;

  unsigned char value = 0;

 protected:
  int defaultWidth() const override;
};
