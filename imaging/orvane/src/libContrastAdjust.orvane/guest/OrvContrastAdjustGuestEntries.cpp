// The slope constraint as the native library calls it: a method of the
// kind whose object comes in ECX, with the error slot, the column choice,
// the frame's aggressiveness and the two tables on the stack; it pops its
// five words and answers the slot's address. The object may be one that the
// caller laid out in its memory from the layout table, zero but for the
// fields the routine reads.
//
// The slot is the caller's raw cell, not a live handle: it receives the
// no-error value whatever it held, and nothing it held is released (which
// would call into the runtime on a word the caller never meant as a handle).
#include <new>

#include "KorvelIMAuEntries.h"
#include "OrvContrastAdjustCapabilityImpl.h"

extern "C" {

OrvErrorPtr *IMA_THISCALL OrvContrastAdjustConstrainSlope(OrvContrastAdjustCapabilityImpl *self, OrvErrorPtr *errorOut,
                                                          std::int32_t userContrast, std::int32_t aggressiveness,
                                                          const std::int16_t *inLut, std::int16_t *outLut) {
  OrvErrorPtr *slot = new (errorOut) OrvErrorPtr();
  return &self->constrainSlope(*slot, userContrast, aggressiveness, inLut, outLut);
}

}  // extern "C"
