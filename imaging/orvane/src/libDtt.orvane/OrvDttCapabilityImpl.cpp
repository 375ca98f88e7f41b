/*
 * Chooses a scene's debug-text table by its source type and copies it from the engine cache. The
 * constructor reads the type from the scene's context, turns it into a cache key with fileOf and
 * lets checkParameters judge the table it fetched. It opens no file itself, so the cache must have
 * been filled beforehand, and its outcome is kept as the object's status.
 */
#include "OrvDttCapabilityImpl.h"

#include "OrvCache.h"
#include "OrvDttDPI.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadContextWord.h"

namespace orv_dtt_capability_impl {

const char *const kOrvDttCapabilityImplFile = "src\\libDtt.orvane\\OrvDttCapabilityImpl";

}  // namespace orv_dtt_capability_impl

using orv_dtt_capability_impl::kOrvDttCapabilityImplFile;

// The result is a cache key and must match the installed file's name exactly. Types such as 6 and
// 8 fall through to null.
const char *OrvDttCapabilityImpl::fileOf(std::int32_t sourceType) {
  switch (sourceType) {
    case 1:
    case 2:
    case 9:
    case 11:
      return "dtt-srcType-colorNegative.dpi";
    case 3:
    case 4:
    case 10:
    case 12:
      return "dtt-srcType-colorPositive.dpi";
    case 5:
      return "dtt-srcType-digital.dpi";
    case 7:
      return "dtt-srcType-archive.dpi";
    default:
      return nullptr;
  }
}

// Stops at the first bad entry; a table without entries passes.
OrvErrorPtr OrvDttCapabilityImpl::checkParameters(const OrvDttParams &checked) {
  for (const OrvDttParam &entry : checked.entries)
    if (!OrvDttDPI::isBitNumber(entry.bitNumber))
      return OrvError::create(105, "OrvDttCapabilityImpl::checkParameters", "bitNumber is an invalid value.",
                              kOrvDttCapabilityImplFile, __LINE__);
  return orvNoError;
}

OrvDttCapabilityImpl::OrvDttCapabilityImpl(const OrvScenePtr &scene) {
  const char *const function = "OrvDttCapabilityImpl::OrvDttCapabilityImpl";
  setStatus(orvGuard({function, kOrvDttCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene || scene->getOwningOrder() == nullptr)
      return OrvError::create(1, function, "Scene does not belong to an order.", kOrvDttCapabilityImplFile, __LINE__);
    OrvSceneContextPtr context;
    std::int32_t sourceType = 0;
    // The order matters: the word is read only once the context has been obtained. A stored source
    // type of 0 counts as missing.
    if (scene->getSceneContext(context) != orvNoError || !orvReadContextWord(context, "sourceType", sourceType) ||
        sourceType == 0)
      return OrvError::create(1, function, "Can't find 'sourceType' in scene context.", kOrvDttCapabilityImplFile,
                              __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, function, "Orvane cache does not exist.", kOrvDttCapabilityImplFile, __LINE__);
    const char *file = fileOf(sourceType);
    // A type without a file is no error: the status stays good and the flag tells callers why the
    // table is empty. The cache is still required, as it was tested above.
    if (file == nullptr) {
      params.unsupportedSourceType = true;
      return orvNoError;
    }
    OrvDttDPI dpi;
    if (orvEngineCache->getByKey(file, dpi) != orvNoError)
      return OrvError::create(8, function, "DTT dpi not found.", kOrvDttCapabilityImplFile, __LINE__);
    params = dpi.params;
    // Bit numbers are checked while a text file is parsed but not when a table is rebuilt from
    // bytes, so this covers both routes. The status gets this error 8 in place of the 105 from the
    // check.
    if (checkParameters(params) != orvNoError)
      return OrvError::create(8, function, "Parameters set are invalid.", kOrvDttCapabilityImplFile, __LINE__);
    return orvNoError;
  }));
}

OrvDttCapabilityImpl::~OrvDttCapabilityImpl() = default;
