#include "OrvToneTable.h"

#include "orvNoError.h"

OrvErrorPtr OrvToneTable::set(std::int32_t size, const std::int16_t *table, const char *function) {
  if (size < 1 || table == nullptr)
    return OrvError::create(105, function, "Lut size is less than 1 or LUT is NULL.", "src/h/OrvToneTable", __LINE__);
  toneLut.assign(table, table + size);
  lutSize = size;
  return orvNoError;
}

OrvErrorPtr OrvToneTable::setOwned(std::int32_t size, const std::int16_t *table, const char *function,
                                   const char *allocating) {
  try {
    return set(size, table, function);
  } catch (...) {
    lutSize = 0;
    std::vector<std::int16_t>().swap(toneLut);
    return OrvError::create(202, allocating, "Failed in 'new'. Caught exception.", "src/h/OrvToneTable", __LINE__);
  }
}
