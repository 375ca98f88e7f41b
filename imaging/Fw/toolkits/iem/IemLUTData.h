// The counted body of a table handle: single-precision entries and the
// element type that planes are brought to when the table is applied.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "IemTLUTData.h"
#include "IemType.h"

class IemLUTData : public DroskRefCount<DroskMutex> {
 public:
  // Any type is accepted here; applying a table of a type without planes
  // fails.
  IemLUTData(const IemType &type, std::int32_t size, std::int32_t offset, double start, double step);
  IemLUTData(const IemLUTData &) = delete;
  IemLUTData &operator=(const IemLUTData &) = delete;
  virtual ~IemLUTData();

  const IemType &getType() const { return type; }
  IemTLUTData<float> *getTable() const { return table; }

 private:
  IemType type;
  IemTLUTData<float> *table;
};
