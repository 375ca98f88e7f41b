// The scene-balance capability's passes on one frame, for the checks that
// hold the emulated DLL against the host build. Nothing is read from a
// file or the cache: the caller hands the parameter set, the pcode and the
// sector table in.
#include <algorithm>
#include <iterator>
#include <new>

#include "KorvelIMAuEntries.h"
#include "OrvFosCapability.h"
#include "OrvSbaCapability.h"
#include "OrvSbaCapabilityImpl.h"
#include "orvGuestReport.h"
#include "orvNoError.h"
#include "sbaFosParamsOf.h"

namespace orv_sba_guest_entries {

// Stands for a failed allocation below and, through the empty answer of statisticsOf, for a
// capability whose body has another class.
OrvErrorPtr noMemory() { return OrvError::create(202, "OrvSbaBalanceScene", "No memory.", "guest", __LINE__); }

// Order statistics that hold the caller's results as valid ones.
DroskSmartPtr<OrvFosCapability> statisticsOf(const SbaParams &params, const SbaFOSResults &results) {
  // No analysis runs here: the capability is built with the parameter set's own order settings,
  // then the given results are written straight into its body, as if an analysis had left them
  // there.
  DroskSmartPtr<OrvFosCapability> fos(new (std::nothrow) OrvFosCapability(
      "sba", "fos", params.mff, params.maxFramesToFos, params.fosOn != 0, params.useHistory != 0,
      sbaFosParamsOf(params), nullptr));
  auto *body = fos ? dynamic_cast<OrvFosCapabilityImpl *>(fos->impl) : nullptr;
  // Null here means either a failed allocation or a body of another class; the empty answer
  // doesn't tell the two apart.
  if (body == nullptr) return DroskSmartPtr<OrvFosCapability>();
  body->results = results;
  body->resultsValid = true;
  return fos;
}

}  // namespace orv_sba_guest_entries

extern "C" {

// Runs pass 1 and then pass 2 on one frame and copies the outcome into the caller's blocks.
// `params` and `image` are dereferenced without a test, while `dmin` and `fosResults` may be null.
// A failure before the passes returns with the output records untouched.
std::uint32_t IMA_CDECL OrvSbaBalanceScene(const SbaParams *params, const void *pcodeBlock, std::int32_t pcodeLength,
                                           const std::int8_t *sectorTable, const std::uint8_t *ixRecord,
                                           const OrvImageData *image, const std::int16_t *dmin,
                                           const SbaFOSResults *fosResults, std::int32_t fastray,
                                           std::int32_t *facts, SbaExposureRecord *exposure,
                                           SbaPreferenceRecord *preference, std::int16_t *tables, char *text,
                                           std::uint32_t size) {
  using namespace orv_sba_guest_entries;
  OrvSbaDPI dpi;
  dpi.params = *params;
  DroskSmartPtr<OrvSbaCapabilityImpl> frame(
      new (std::nothrow) OrvSbaCapabilityImpl(dpi, pcodeBlock, pcodeLength, sectorTable, ixRecord));
  if (!frame) return orvGuestReport(noMemory(), text, size);
  if (frame->getError() != orvNoError) return orvGuestReport(frame->getError(), text, size);
  OrvSceneContextPtr context(new (std::nothrow) OrvSceneContext());
  if (!context) return orvGuestReport(noMemory(), text, size);
  // Six bytes are three 16-bit values. With a null pointer the key stays out of the context rather
  // than standing there as zeros.
  if (dmin != nullptr) context->insert("dmin", 6, dmin, true);
  DroskSmartPtr<OrvFosCapability> fos;
  if (fosResults != nullptr && !(fos = statisticsOf(*params, *fosResults)))
    return orvGuestReport(noMemory(), text, size);
  OrvErrorPtr error = frame->runPass1(context, *image, fos.get(), false);
  // Skipped after a failed pass 1, so the first error is the one reported.
  if (error == orvNoError) error = frame->runPass2(context, fos.get(), fastray != 0);
  // Copied even when a pass failed, so the caller gets the frame's state along with the error.
  // `facts` needs room for nine 32-bit words, in this order.
  const std::int32_t known[] = {frame->spliceHistogramClass, frame->numSplicesCols, frame->spliceStartCol,
                                frame->usedCroppedImage ? 1 : 0, frame->balanceModes, frame->peakCount,
                                frame->frameMinimum[0], frame->frameMinimum[1], frame->frameMinimum[2]};
  std::copy(std::begin(known), std::end(known), facts);
  *exposure = frame->exposure;
  *preference = frame->preference;
  OrvSbaCapability::offsetTables(frame->preference.shifts, tables);
  return orvGuestReport(error, text, size);
}

}  // extern "C"
