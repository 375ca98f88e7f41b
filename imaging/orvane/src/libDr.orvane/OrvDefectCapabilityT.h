// The facade of one defect kind: installs the kind's five settings files,
// takes its current settings from the parameter-file cache when a scene
// declares it, and hands rectangles and the export to its implementation.
// Nothing is analysed: a defect is where the user marked it.
#pragma once

#include <cstdint>
#include <new>
#include <ostream>
#include <string>

#include "OrvCache.h"
#include "OrvDefectCapability.h"
#include "OrvDefectFunctionName.h"
#include "OrvScene.h"
#include "orvAcquireCapability.h"
#include "orvReadContextWord.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"

template <class Kind, class Impl, class DPI, class Self>
class OrvDefectCapabilityT : public OrvDefectCapability {
 public:
  using KindType = Kind;

  // The five files "<word>-<family>.su" of <install>\dataPathItems\dr\<word>\
  // under their names; a file that does not read is left out. Without a
  // readable default file the built-in defaults stand under the default
  // name; only a failure to store those is returned.
  static OrvErrorPtr initialize() {
    const OrvDefectFunctionName function(Kind::facadeClass, "::initialize");
    return orvGuard({function.c_str(), Kind::facadeFile, __LINE__}, [&]() -> OrvErrorPtr {
      if (orvEngineCache == nullptr)
        return OrvError::create(8, function.c_str(), "Orvane cache does not exist.", Kind::facadeFile, __LINE__);
      const std::string folder = orvParameterFolder("dr") + Kind::word + "\\";
      for (const char *family : {"-archive", "-colorNegative", "-colorPositive", "-digitalCamera"}) {
        const std::string name = std::string(Kind::word) + family;
        DPI dpi(folder + name + ".su");
        OrvCacheToken token = OrvInvalidToken;
        if (dpi.getError() == orvNoError) orvEngineCache->putByKey(token, name, dpi);
      }
      const std::string name = defaultKey();
      DPI read(folder + name + ".su");
      OrvCacheToken token = OrvInvalidToken;
      if (read.getError() == orvNoError) {
        orvEngineCache->putByKey(token, name, read);
        return orvNoError;
      }
      DPI defaults;
      return orvEngineCache->putByKey(token, name, defaults);
    });
  }

  // The facade registered in the scene under the name, made and registered
  // on first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name, DroskSmartPtr<Self> &capability) {
    const OrvDefectFunctionName function(Kind::facadeClass, "::acquire");
    OrvAcquireForm form;
    form.newFailure = Kind::facadeAllocFailure;
    return orvAcquireCapability(
        scene.get(), name, capability, {function.c_str(), Kind::facadeFile, Kind::facadeClass},
        [&] { return new (std::nothrow) Self(scene, name); }, form);
  }

  OrvDefectCapabilityT(const OrvScenePtr &scene, const std::string &) {
    const OrvDefectFunctionName function(Kind::facadeClass, "::", Kind::facadeClass);
    setStatus(orvGuard({function.c_str(), Kind::facadeFile, __LINE__}, [&]() -> OrvErrorPtr {
      Impl *made = new (std::nothrow) Impl();
      if (made == nullptr)
        return OrvError::create(202, function.c_str(), Kind::implAllocFailure, Kind::facadeFile, __LINE__);
      impl = made;
      std::string key = Kind::word;
      if (Kind::keyBySourceType) {
        OrvSceneContextPtr context;
        if (!scene || scene->getSceneContext(context) != orvNoError || !context)
          return OrvError::create(1, function.c_str(), "Can't get scene context.", Kind::facadeFile, __LINE__);
        std::int32_t sourceType = 0;
        if (!orvReadContextWord(context, "sourceType", sourceType))
          return OrvError::create(1, function.c_str(), "Can't find 'sourceType' in scene context.", Kind::facadeFile,
                                  __LINE__);
        key = keyOf(sourceType);
      }
      if (orvEngineCache == nullptr)
        return OrvError::create(8, function.c_str(), "Orvane cache does not exist.", Kind::facadeFile, __LINE__);
      DPI &settings = made->getCurrentSettings();
      if (orvEngineCache->getByKey(key, settings) == orvNoError) return orvNoError;
      return orvEngineCache->getByKey(defaultKey(), settings);
    }));
  }

  // "<word>-colorNegative" for source types 1 and 2, "-colorPositive" for 3
  // and 4, "-digitalCamera" for 5, "-archive" for 7, else "-default".
  static std::string keyOf(std::int32_t sourceType) {
    switch (sourceType) {
      case 1:
      case 2:
        return std::string(Kind::word) + "-colorNegative";
      case 3:
      case 4:
        return std::string(Kind::word) + "-colorPositive";
      case 5:
        return std::string(Kind::word) + "-digitalCamera";
      case 7:
        return std::string(Kind::word) + "-archive";
      default:
        return defaultKey();
    }
  }

  // Marks the analysis done; there is nothing to analyse.
  OrvErrorPtr analyze(const OrvScenePtr &) {
    isAnalysisComplete = true;
    return orvNoError;
  }

  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override {
    if (getError() != orvNoError) return getError();
    const OrvDefectFunctionName function(Kind::facadeClass, "::export");
    return orvGuard({function.c_str(), Kind::facadeFile, __LINE__},
                    [&]() -> OrvErrorPtr { return body()->exportPack(pack); });
  }

  // "#Begin <class> Version = 04.00", the flags and the implementation's
  // dump, "#End <class>"; a facade in error shows its error instead and no
  // end line.
  std::ostream &print(std::ostream &stream) override {
    stream << "#Begin " << Kind::facadeClass << " Version = 04.00\n";
    if (getError() != orvNoError)
      return stream << "   Object did not initialize properly.\n   Error was '" << getError()->getMessage() << "'\n";
    const auto flag = [&](const char *name, bool value) {
      stream << "  " << name << " = " << (value ? "true" : "false") << '\n';
    };
    flag("IsAnalysisEnabled", isAnalysisEnabled);
    flag("IsExportEnabled", isExportEnabled);
    flag("IsAnalysisComplete", isAnalysisComplete);
    body()->print(stream);
    return stream << "#End " << Kind::facadeClass << '\n';
  }

  // The implementation (present whenever the status is no error).
  Impl *body() const { return static_cast<Impl *>(impl); }

 private:
  static std::string defaultKey() { return std::string(Kind::word) + "-default"; }
};
