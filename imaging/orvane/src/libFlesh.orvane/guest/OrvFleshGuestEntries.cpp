// The flesh analysis as the native library's flesh stage runs it: on an
// object whose memory the stage laid out itself.
#include <new>

#include "KorvelIMAuEntries.h"
#include "OrvFleshCapabilityImpl.h"

extern "C" {

void *IMA_THISCALL OrvFleshCapabilityImplAnalyze(OrvFleshCapabilityImpl *object, void *result, OrvScene *scene,
                                                 OrvImageData *detection, OrvImageData *measurement,
                                                 const std::int16_t *shifts, float exposure,
                                                 std::uint32_t clipDetectionImage, std::uint32_t wantBeliefMap) {
  if (object == nullptr) {
    new (result) OrvErrorPtr(OrvError::create(105, "OrvFleshCapabilityImpl::analyze", "The flesh object is NULL.",
                                              "src\\libFlesh.orvane\\OrvFleshCapabilityImpl", __LINE__));
    return result;
  }
  // The cell is raw memory of the caller's: the status is constructed into
  // it, keeping its reference for the caller.
  new (result) OrvErrorPtr(object->analyze(OrvScenePtr(scene), detection, measurement, shifts, exposure,
                                           (clipDetectionImage & 0xff) != 0, (wantBeliefMap & 0xff) != 0));
  return result;
}

}  // extern "C"
