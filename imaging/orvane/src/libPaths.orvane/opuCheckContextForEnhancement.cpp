/*
 * Decides from a scene context whether enhancement applies, by asking for four entries in order
 * and stopping at the first that settles it. A set force entry says no; the version or the
 * utilized entry says yes by being there; CustomRendered says yes only when it is 1. Each lookup
 * goes through present, and a failed one ends the check with its error and the answer still false.
 */
#include <cstdint>

#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

namespace opu_check_context_for_enhancement {

const char *const kOpuCheckContextForEnhancementFile = "orvane/src/libPaths.orvane/pathUtils";
constexpr std::int32_t kGuardLine = 452;
constexpr std::int32_t kForceLine = 461;
constexpr std::int32_t kVersionLine = 468;
constexpr std::int32_t kUtilizedLine = 475;
constexpr std::int32_t kRenderedLine = 482;

// Whether the context holds `name`, read into `buffer` of `size` bytes
// (exactly that size unless `exact` is false).
OrvErrorPtr present(OrvSceneContext &context, const char *name, void *buffer, std::uint32_t size, bool exact,
                    bool &found) {
  // find gets the address of this pointer and nulls it when the entry is absent, so a status of no
  // error does not by itself mean the value was there.
  void *into = buffer;
  OrvErrorPtr status = context.find(name, &into, size, exact);
  found = status == orvNoError && into != nullptr;
  return status;
}

}  // namespace opu_check_context_for_enhancement

void opuCheckContextForEnhancement(OrvErrorPtr &error, bool *enhance, DroskSmartPtr<OrvSceneContext> context) {
  namespace here = opu_check_context_for_enhancement;
  const char *const function = "opuCheckContextForEnhancement";
  const char *const file = here::kOpuCheckContextForEnhancementFile;
  error = orvGuard({function, file, here::kGuardLine}, [&]() -> OrvErrorPtr {
    if (enhance == nullptr || !context)
      return OrvError::create(105, function, "Parameter enhance or context is null.", file, here::kForceLine);
    *enhance = false;
    bool found = false;
    bool force = false;
    if (OrvErrorPtr status = here::present(*context, "_OrvForceNormalProcessing_", &force, 1, true, found);
        status != orvNoError)
      return orvPropagateError(status, function, file, here::kForceLine);
    // A force entry that is present but zero settles nothing, and the next entry is asked for.
    if (found && force) return orvNoError;
    // Only the entry's presence counts; the text is not read. exact is false in this lookup, so a
    // text shorter than the 1024 bytes is accepted.
    char version[1024];
    if (OrvErrorPtr status =
            here::present(*context, "DigitalProcess.EnhancementPathVersionNumber", version, sizeof version, false, found);
        status != orvNoError)
      return orvPropagateError(status, function, file, here::kVersionLine);
    if (found) {
      *enhance = true;
      return orvNoError;
    }
    std::int16_t utilized = 0;
    if (OrvErrorPtr status =
            here::present(*context, "DigitalProcess.EnhancementPathUtilized", &utilized, sizeof utilized, true, found);
        status != orvNoError)
      return orvPropagateError(status, function, file, here::kUtilizedLine);
    // A utilized value of 0 still gives true, as the value is not looked at.
    if (found) {
      *enhance = true;
      return orvNoError;
    }
    std::int16_t rendered = 0;
    if (OrvErrorPtr status =
            here::present(*context, "CaptureConditions.CustomRendered", &rendered, sizeof rendered, true, found);
        status != orvNoError)
      return orvPropagateError(status, function, file, here::kRenderedLine);
    *enhance = found && rendered == 1;
    return orvNoError;
  });
}
