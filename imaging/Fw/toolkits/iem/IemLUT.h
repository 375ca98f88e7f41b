// The handle of a one-dimensional table: copies share the body, so an
// inversion through one handle is seen through all.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "IemLUTData.h"

class IemLUT {
 public:
  IemLUT() = default;
  // With start equal to the offset and step 1 the table maps every input of
  // its range to itself.
  IemLUT(const IemType &type, std::int32_t size, std::int32_t offset, double start, double step);
  IemLUT(const IemLUT &other) = default;
  IemLUT &operator=(const IemLUT &other) = default;
  virtual ~IemLUT();
  virtual void invert();

  const IemType &getType() const { return body->getType(); }
  std::int32_t getSize() const { return body->getTable()->getSize(); }
  std::int32_t getOffset() const { return body->getTable()->getOffset(); }
  IemTLUTData<float> *getTable() const { return body->getTable(); }
  bool isValid() const;
  // Throws "Empty object" with "IemLUT Validity check failure. <context>"
  // unless valid.
  void checkValid(const char *context) const;

  IemLUTData *getBody() const { return body.get(); }

 private:
  DroskSmartPtr<IemLUTData> body;
};
