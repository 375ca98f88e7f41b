// The CNA analysis core that the native library runs in the emulated DLL
// on an object it lays out itself: a method called with the object in ECX,
// as the engine's own methods are.
#include <new>

#include "KorvelIMAuEntries.h"
#include "OrvCnaCapabilityImpl.h"

extern "C" {

// The slot's old bytes are never read: it receives a fresh handle.
OrvErrorPtr *IMA_THISCALL OrvCnaCapabilityImplRunAnalysis(OrvCnaCapabilityImpl *object, OrvErrorPtr *slot,
                                                          const OrvImageData *image) {
  OrvErrorPtr *error = new (slot) OrvErrorPtr();
  object->runAnalysis(*error, *image);
  return error;
}

}  // extern "C"
