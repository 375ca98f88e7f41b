/*
 * Keeps one scene's Pfd settings and its own copy of the tone table, and turns both into an
 * operand inside a "Pfd" pack. The constructor settles the settings, analyze replaces the table,
 * and exportPack and getResults read what is held. The table and lutSize belong together: a size
 * of 0 with an empty table means that there is nothing to export.
 */
#include "OrvPfdCapabilityImpl.h"

#include <algorithm>
#include <new>

#include "OrvCache.h"
#include "OrvPfdDpi.h"
#include "OrvPfdOperand.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "wrapDroskError.h"

namespace orv_pfd_capability_impl {

const char *const kOrvPfdCapabilityImplFile = "src\\libPfd.orvane\\OrvPfdCapabilityImpl";

}  // namespace orv_pfd_capability_impl

using orv_pfd_capability_impl::kOrvPfdCapabilityImplFile;

// The settings come from the record if one is given, else from the cached default file, else from
// the members' own defaults. Only a caller without a record needs the engine cache. Scene and name
// have no influence.
OrvPfdCapabilityImpl::OrvPfdCapabilityImpl(const OrvScenePtr &, const std::string &, const PfdParams *record) {
  const char *const function = "OrvPfdCapabilityImpl::OrvPfdCapabilityImpl";
  if (record != nullptr) {
    params = *record;
  } else if (orvEngineCache == nullptr) {
    setStatus(OrvError::create(8, function, "Orvane cache does not exist.", kOrvPfdCapabilityImplFile, __LINE__));
    return;
  } else {
    OrvPfdDpi dpi;
    // A cache without the default file leaves the defaults.
    if (orvEngineCache->getByKey("pfd-default.dpi", dpi) == orvNoError) params = dpi.params;
  }
  if (OrvErrorPtr error = checkParameters(); error != orvNoError) {
    OrvErrorPtr status;
    setStatus(wrapDroskError(status, error, function, kOrvPfdCapabilityImplFile, __LINE__));
  }
}

OrvPfdCapabilityImpl::~OrvPfdCapabilityImpl() { freeMemory(); }

// Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity. It
// cannot throw, so the destructor and the catch blocks can call it.
void OrvPfdCapabilityImpl::freeMemory() noexcept {
  std::vector<std::int16_t>().swap(paToneLut);
  lutSize = 0;
}

OrvErrorPtr OrvPfdCapabilityImpl::checkParameters() { return orvNoError; }

// Fills the table with zeros but leaves lutSize to the caller, who sets it once this has
// succeeded.
OrvErrorPtr OrvPfdCapabilityImpl::allocateMemory(std::int32_t count) {
  const char *const function = "OrvPfdCapabilityImpl::allocateMemory";
  try {
    // A negative count would become a huge size in the cast below; thrown like this it takes the
    // same path and code as a failed allocation.
    if (count < 0) throw std::bad_alloc();
    paToneLut.assign(static_cast<std::size_t>(count), 0);
    return orvNoError;
  } catch (const std::bad_alloc &) {
    freeMemory();
    return OrvError::create(202, function, "Failed in 'new'. Caught bad_alloc.", kOrvPfdCapabilityImplFile, __LINE__);
  } catch (...) {
    freeMemory();
    return OrvError::create(1, function, "Caught exception.", kOrvPfdCapabilityImplFile, __LINE__);
  }
}

// The table must hold at least count values. It must not be the pointer from getResults, because
// the held table is released before the copy is made.
OrvErrorPtr OrvPfdCapabilityImpl::analyze(const OrvScenePtr &, std::int32_t count, const std::int16_t *table) {
  const char *const function = "OrvPfdCapabilityImpl::analyze";
  return orvGuard({function, kOrvPfdCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Done before anything can fail, so a failed or empty analysis never leaves the previous table
    // to be exported.
    freeMemory();
    if (table == nullptr) return orvNoError;
    if (OrvErrorPtr error = checkParameters(); error != orvNoError)
      return orvPropagateError(error, function, kOrvPfdCapabilityImplFile, __LINE__);
    if (OrvErrorPtr error = allocateMemory(count); error != orvNoError) return error;
    // Set only after the allocation, so a failure there leaves size 0 beside the empty table.
    lutSize = count;
    std::copy(table, table + count, paToneLut.begin());
    return orvNoError;
  });
}

OrvErrorPtr OrvPfdCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvPfdCapabilityImpl::export";
  // Cleared first and assigned only at the very end, so the caller gets either a complete pack or
  // a null one. On an early return the half-built pack goes away with its smart pointer.
  pack = OrvCapabilityParameterPackPtr();
  try {
    // Also reached after an analysis that succeeded with a null table or a count of 0.
    if (lutSize == 0 || paToneLut.empty())
      return OrvError::create(1, function, "Pfd analysis has not been performed.", kOrvPfdCapabilityImplFile, __LINE__);
    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack("Pfd"));
    if (!made)
      return OrvError::create(202, function, "Failed in 'new OrvCapabilityParameterPack'.", kOrvPfdCapabilityImplFile,
                              __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    const OrvOperandPtr operand(new (std::nothrow) OrvPfdOperand(lutSize, paToneLut.data(), &params));
    if (!operand)
      return OrvError::create(202, function, "Failed in 'new OrvPfdOperand'.", kOrvPfdCapabilityImplFile, __LINE__);
    if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
    if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError) return error;
    pack = made;
    return orvNoError;
  } catch (...) {
    pack = OrvCapabilityParameterPackPtr();
    return OrvError::create(1, function, "Exception occurred!", kOrvPfdCapabilityImplFile, __LINE__);
  }
}

OrvErrorPtr OrvPfdCapabilityImpl::getParams(PfdParams &record) const {
  record = params;
  return orvNoError;
}

// Hands out a pointer into the held table, not a copy: it is valid only until the next analyze or
// the end of this object. Without a table the pointer is null and the size 0.
OrvErrorPtr OrvPfdCapabilityImpl::getResults(OrvPfdResults &results) const {
  results.lutSize = lutSize;
  results.paToneLut = paToneLut.empty() ? nullptr : paToneLut.data();
  return orvNoError;
}
