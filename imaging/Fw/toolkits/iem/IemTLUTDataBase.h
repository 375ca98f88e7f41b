// The abstract counted body of a one-dimensional table of one element type:
// `size` entries, entry e being the output for the input offset + e.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "IemLinearArrayData.h"
#include "IemType.h"

class IemTLUTDataBase : public DroskRefCount<DroskMutex> {
 public:
  IemTLUTDataBase(const IemTLUTDataBase &) = delete;
  IemTLUTDataBase &operator=(const IemTLUTDataBase &) = delete;
  virtual ~IemTLUTDataBase();

  // Entry i from value i of the array (which holds at least size values).
  virtual void setFromArray(const IemLinearArrayData &array) = 0;
  virtual void fill(float value) = 0;
  virtual IemTLUTDataBase *clone() const = 0;
  // The entry for input x (offset <= x < offset + size; debug builds
  // assert it).
  virtual double getValue(std::int32_t x) const = 0;
  virtual void setValue(std::int32_t x, float value) = 0;
  // The table becomes its inverse; a decreasing table throws "Unspecified
  // error" and stays as it was.
  virtual void invert() = 0;

  std::int32_t getSize() const { return size; }
  std::int32_t getOffset() const { return offset; }
  const IemType &getType() const { return type; }

 protected:
  IemTLUTDataBase(std::int32_t size_, std::int32_t offset_, const IemType &type_)
      : size(size_), offset(offset_), type(type_) {}

  std::int32_t size;
  std::int32_t offset;
  IemType type;
};
