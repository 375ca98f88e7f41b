// The implementation of a point-adjustment capability: installs its one
// parameter file in the cache, copies the record out of the cache for each
// scene and exports it unchanged as one operand. `Member` names the member,
// its record and operand; `Dpi` is its parameter-file class.
#pragma once

#include <new>
#include <string>

#include "OrvCache.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvScene.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "orvPointAdjustName.h"
#include "orvWarning.h"

template <class Member, class Dpi>
class OrvPointAdjustCapabilityImpl : public OrvObject {
 public:
  using Params = typename Member::Params;

  // The given record; else the one the cache holds under the member's key,
  // or the defaults when the file was never installed (no error then).
  OrvPointAdjustCapabilityImpl(const OrvScenePtr &, const std::string &, const Params *record) {
    if (record != nullptr) {
      params = *record;
      return;
    }
    if (orvEngineCache == nullptr) {
      const std::string function = orvPointAdjustName<Member>("CapabilityImpl::Orv") + Member::word + "CapabilityImpl";
      setStatus(OrvError::create(8, function.c_str(), "Orvane cache does not exist.", source(), __LINE__));
      return;
    }
    Dpi dpi;
    if (orvEngineCache->getByKey(Member::cacheKey, dpi) == orvNoError) params = dpi.params;
  }

  // Reads <install>\dataPathItems\<folder>\<folder>.dpi into the cache; a
  // file that does not read is said on the console and nothing is stored.
  static OrvErrorPtr initialize() {
    const std::string function = orvPointAdjustName<Member>("CapabiltyImpl::initialize");
    if (orvInstallFolder().empty())
      return OrvError::create(8, function.c_str(), "Can't find install directory.", source(), __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, function.c_str(), "Orvane cache does not exist.", source(), __LINE__);
    const std::string path = orvInstallFolder() + "\\dataPathItems\\" + Member::folder + "\\" + Member::folder + ".dpi";
    Dpi dpi(path);
    if (OrvErrorPtr status = dpi.getError(); status != orvNoError) {
      orvWarning(std::string(status->getMessage()));
      return status;
    }
    OrvCacheToken token = OrvInvalidToken;
    return orvEngineCache->putByKey(token, Member::cacheKey, dpi);
  }

  OrvErrorPtr getParams(Params &record) const {
    record = params;
    return orvNoError;
  }

  // A pack "<folder>" holding one operand with a copy of the record.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) {
    const std::string function = orvPointAdjustName<Member>("CapabilityImpl::export");
    try {
      OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack(Member::folder));
      if (!made)
        return OrvError::create(202, function.c_str(), "Failed in 'new OrvCapabilityParameterPack'.", source(),
                                __LINE__);
      if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
      const OrvOperandPtr operand(new (std::nothrow) typename Member::Operand(params));
      if (!operand)
        return OrvError::createFromString(202, function.c_str(),
                                          "Failed in 'new " + orvPointAdjustName<Member>("Operand") + "'.", source(),
                                          __LINE__);
      if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
      if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError) return error;
      pack = made;
      return orvNoError;
    } catch (...) {
      pack = OrvCapabilityParameterPackPtr();
      return OrvError::create(1, function.c_str(), "Exception occurred.", source(), __LINE__);
    }
  }

  Params params;

 private:
  static const char *source() {
    static const std::string text = orvPointAdjustSource<Member>("CapabilityImpl");
    return text.c_str();
  }
};
