/*
 * Refuses a table by one combined test, so a missing value array and a count out of range give the
 * same message, which quotes both counts; 4096 codes in 3 bands pass, 4095 codes do not.
 */
#include "orvCheckNoiseTable.h"

#include <string>

#include "orvNoError.h"

OrvErrorPtr orvCheckNoiseTable(const OrvNoiseTable &table, const char *function, const char *file) {
  const std::int32_t codes = table.getCodeCount(), bands = table.getBands();
  if (table.getValues() == nullptr || codes < 4096 || codes > 32767 || bands < 1 || bands > 32767)
    return OrvError::createFromString(105, function,
                                      "The noise table holds " + std::to_string(codes) + " code values in " +
                                          std::to_string(bands) + " bands; 4096 to 32767 code values are needed.",
                                      file, __LINE__);
  return orvNoError;
}
