// The DRA routines that the native library runs in the emulated DLL on a
// record and an object it lays out itself: methods called with the object
// in ECX, as the engine's own methods are.
#include <new>

#include "KorvelIMAuEntries.h"
#include "OrvDraCapabilityImpl.h"
#include "OrvDraParams.h"

extern "C" {

OrvDraParams *IMA_THISCALL OrvDraParamsConstruct(OrvDraParams *record) { return new (record) OrvDraParams(); }

// The slot's old bytes are never read: it receives a fresh handle.
OrvErrorPtr *IMA_THISCALL OrvDraCapabilityImplGenerateLut(OrvDraCapabilityImpl *object, OrvErrorPtr *slot,
                                                          std::int32_t lightingType, const std::int16_t *remap) {
  OrvErrorPtr *error = new (slot) OrvErrorPtr();
  object->generateLut(*error, lightingType, remap);
  return error;
}

}  // extern "C"
