/*
 * Makes the table and then fills it, and clears the caller's pointer on either failure, so that a
 * half-made table is never handed out.
 */
#include "orvFlatNoiseTable.h"

#include <algorithm>
#include <new>
#include <string>

#include "orvNoError.h"

OrvErrorPtr orvFlatNoiseTable(std::int16_t nSigmaBands, const float sigmas[3], const char *function, const char *file,
                              OrvNoiseTablePtr &table) {
  table = OrvNoiseTablePtr(new (std::nothrow) OrvNoiseTable(4096, nSigmaBands));
  if (!table || table->getError() != orvNoError) {
    table = OrvNoiseTablePtr();
    return OrvError::create(202, function, "Can't create flat noise table.", file, __LINE__);
  }
  // Caps the count at the length of sigmas: 5 bands pass 3 values, 2 bands pass 2.
  const std::int32_t given = std::min<std::int32_t>(nSigmaBands, 3);
  if (OrvErrorPtr error = table->setFlat(given, sigmas); error != orvNoError) {
    table = OrvNoiseTablePtr();
    return OrvError::createFromString(error->getCode(), function,
                                      std::string("Failed in {") + error->getMessage() + " }", file, __LINE__);
  }
  return orvNoError;
}
