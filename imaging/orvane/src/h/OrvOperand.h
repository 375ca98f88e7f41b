// A named, typed value that a capability hands to the render builder inside
// its parameter pack. Every concrete operand declares its own name and type
// code and travels as a tagged group.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvObject.h"
#include "TagStoreAble.h"

class OrvOperand : public OrvObject, public TagStoreAble {
 public:
  ~OrvOperand() override;

  // A new operand of the same class copied from this one, with no reference
  // taken yet; `copy` is left as it was on failure.
  virtual OrvErrorPtr dup(OrvOperand *&copy) = 0;
  virtual std::int32_t getType() const = 0;
  virtual void setType(std::int32_t type) = 0;
  virtual std::string getName() const = 0;
  virtual void setName(std::string name) = 0;
  // "Base OrvOperand:" with the name and type code, for operands without a
  // dump of their own.
  virtual std::ostream &print(std::ostream &stream);

 protected:
  // A name field read back, up to its first zero: 0, or -1 with 105 in
  // the status for a field of more than 1024 bytes (a longer name is
  // refused rather than cut).
  std::int32_t readOperandName(const TagEntry &entry, std::string &name);
};

using OrvOperandPtr = DroskSmartPtr<OrvOperand>;
