// What the de-render and re-render implementations share: the profile file
// name the capability carries, its check, the keys of the parameter files
// and their installation, and the export of one operand naming the profile.
// `Names` gives the side's texts, `Dpi` its parameter-file class, `Operand`
// the operand it exports.
#pragma once

#include <new>
#include <string>

#include "OrvCache.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvScene.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvRenderName.h"

template <class Names, class Dpi, class Operand>
class OrvRenderCapabilityImpl : public OrvObject {
 public:
  // With a profile file name, that name; without one, the profile of the
  // cache entry "<folder>-default.dpi" (none when it is missing). The key
  // is not used.
  OrvRenderCapabilityImpl(const OrvScenePtr &, const std::string &, const std::string *fileName) {
    const std::string function = orvRenderName<Names>("CapabilityImpl::Orv") + Names::word + "CapabilityImpl";
    if (fileName != nullptr) {
      profileFileName = *fileName;
    } else if (orvEngineCache == nullptr) {
      setStatus(OrvError::create(8, function.c_str(), "Orvane cache does not exist.", implSource(), __LINE__));
      return;
    } else {
      Dpi dpi;
      if (orvEngineCache->getByKey(prefix() + "default.dpi", dpi) == orvNoError) profileFileName = dpi.profile;
    }
    if (OrvErrorPtr error = checkParameters(profileFileName); error != orvNoError)
      setStatus(orvPropagateError(error, function.c_str(), implSource(), __LINE__));
  }

  OrvErrorPtr checkParameters(const std::string &fileName) const {
    if (!fileName.empty()) return orvNoError;
    return OrvError::create(105, orvRenderName<Names>("CapabilityImpl::checkParameters").c_str(),
                            "must specify a profile filename", implSource(), __LINE__);
  }

  // The first position of "<folder>-" in the key.
  static OrvErrorPtr verifyKey(const std::string &key, std::size_t &position) {
    const std::string function = orvRenderName<Names>("Capability::verifyKey");
    try {
      position = key.find(prefix());
      if (position != std::string::npos) return orvNoError;
      return OrvError::createFromString(
          1, function.c_str(), "Couldn't find '" + prefix() + "' prefix in DPI key '" + key + "'.", implSource(),
          __LINE__);
    } catch (...) {
      return OrvError::create(1, function.c_str(), "Caught exception.", implSource(), __LINE__);
    }
  }

  // The file name from the prefix on, extension included.
  static OrvErrorPtr generateKey(const std::string &fileName, std::string &key) {
    const std::string function = orvRenderName<Names>("CapabilityImpl::generateKey");
    try {
      std::size_t position = 0;
      if (OrvErrorPtr error = verifyKey(fileName, position); error != orvNoError)
        return orvPropagateError(error, function.c_str(), implSource(), __LINE__);
      key = fileName.substr(position);
      return orvNoError;
    } catch (...) {
      return OrvError::create(1, function.c_str(), "Caught exception.", implSource(), __LINE__);
    }
  }

  // Stores the file under its key, or under the key its name gives; an
  // entry under the same key is replaced.
  static OrvErrorPtr installDpi(Dpi &dpi, const std::string &key, const std::string &fileName) {
    const std::string function = orvRenderName<Names>("Capability::installDpi");
    return orvGuard({function.c_str(), implSource(), __LINE__}, [&]() -> OrvErrorPtr {
      if (OrvErrorPtr status = dpi.getError(); status != orvNoError)
        return orvPropagateError(status, function.c_str(), implSource(), __LINE__);
      std::string cacheKey = key;
      std::size_t position = 0;
      OrvErrorPtr keyError = key.empty() ? generateKey(fileName, cacheKey) : verifyKey(key, position);
      if (keyError != orvNoError) return orvPropagateError(keyError, function.c_str(), implSource(), __LINE__);
      if (orvEngineCache == nullptr)
        return OrvError::create(8, function.c_str(), "Orvane cache does not exist.", implSource(), __LINE__);
      OrvCacheToken token = OrvInvalidToken;
      if (OrvErrorPtr error = orvEngineCache->putByKey(token, cacheKey, dpi); error != orvNoError)
        return orvPropagateError(error, function.c_str(), implSource(), __LINE__);
      return orvNoError;
    });
  }

  // A pack "<folder>" holding one operand with the profile file name.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) {
    const std::string function = orvRenderName<Names>("CapabilityImpl::export");
    pack = OrvCapabilityParameterPackPtr();
    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack(Names::folder));
    if (!made)
      return OrvError::create(202, function.c_str(), "Failed in 'new OrvCapabilityParameterPack'.", implSource(),
                              __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    const OrvOperandPtr operand(new (std::nothrow) Operand(profileFileName.c_str()));
    if (!operand)
      return OrvError::createFromString(202, function.c_str(), orvRenderName<Names>("Operand'.").insert(0, "Failed in 'new "),
                                        implSource(), __LINE__);
    if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
    if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError) return error;
    pack = made;
    return orvNoError;
  }

  static std::string prefix() { return std::string(Names::folder) + "-"; }

  static const char *implSource() {
    static const std::string text = orvRenderSource<Names>("CapabilityImpl");
    return text.c_str();
  }

  std::string profileFileName;
};
