#include "OrvShastaCapabilityImpl.h"

#include <new>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "IemExtendedPrecision.h"
#include "OrvCoreMisc.h"
#include "OrvDump.h"
#include "OrvInit.h"
#include "OrvInitImpl.h"
#include "OrvInitializeMapping.h"
#include "OrvShastaDpi.h"
#include "OrvShastaOperand.h"
#include "Shasta.h"
#include "convertOrvaneRgbToIemLcc.h"
#include "getSceneAndOrderNames.h"
#include "orvGuard.h"
#include "orvMakeFolders.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvShastaMapping.h"
#include "orvWarning.h"
#include "orvDebugFolder.h"

namespace orv_shasta_capability_impl {

const char *const kOrvShastaCapabilityImplFile = "src\\libShasta.orvane\\OrvShastaCapabilityImpl";

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvShastaCapabilityImplFile, line);
}

// The first of bins 0 .. 4094 whose running count exceeds the limit; 4094
// when none does.
std::int32_t pointAbove(const std::vector<std::int32_t> &histogram, std::int64_t limit) {
  std::int64_t running = 0;
  for (std::int32_t k = 0; k < 4095; ++k) {
    running += static_cast<std::size_t>(k) < histogram.size() ? histogram[static_cast<std::size_t>(k)] : 0;
    if (running > limit) return k;
  }
  return 4094;
}

}  // namespace orv_shasta_capability_impl

using namespace orv_shasta_capability_impl;

OrvShastaCapabilityImpl::OrvShastaCapabilityImpl(OrvScenePtr, const std::string &, const OrvShastaParams *given) {
  setStatus(orvGuard({"OrvShastaCapabilityImpl::OrvShastaCapabilityImpl", kOrvShastaCapabilityImplFile, __LINE__},
                     [&]() -> OrvErrorPtr {
                       if (given != nullptr) params = *given;
                       return orvNoError;
                     }));
}

OrvShastaCapabilityImpl::~OrvShastaCapabilityImpl() = default;

OrvErrorPtr OrvShastaCapabilityImpl::initialize() {
  const char *const function = "OrvShastaCapabilityImpl::initialize(void)";
  return orvGuard({function, kOrvShastaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    const std::string install = OrvInit::installPath();
    if (install.empty()) return fail(8, function, "Can't find install directory!", __LINE__);
    return initialize(install + "\\dataPathItems\\shasta");
  });
}

OrvErrorPtr OrvShastaCapabilityImpl::initialize(const std::string &folder) {
  return orvGuard({"OrvShastaCapabilityImpl::initialize(const string&)", kOrvShastaCapabilityImplFile, __LINE__},
                  [&]() -> OrvErrorPtr {
                    return OrvInitializeMapping<OrvShastaDpi>::initialize(folder, "shasta.map", "shasta",
                                                                          orvShastaMapping().mappingKeySelector);
                  });
}

OrvErrorPtr OrvShastaCapabilityImpl::selectParams(const OrvSceneContextPtr &context, OrvShastaParams &out) {
  const char *const function = "OrvShastaCapabilityImpl::selectParams";
  return orvGuard({function, kOrvShastaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvShastaDpi dpi;
    OrvShastaMapping &mapping = orvShastaMapping();
    const OrvErrorPtr error = OrvInitializeMapping<OrvShastaDpi>::selectDpi(context, mapping.mappingKeySelector,
                                                                            mapping.mappingLock, dpi);
    if (error != orvNoError) {
      orvAddContext(error, function, nullptr, kOrvShastaCapabilityImplFile, __LINE__);
      return error;
    }
    out = dpi.params;
    return orvNoError;
  });
}

OrvErrorPtr OrvShastaCapabilityImpl::analyze(OrvScenePtr scene, bool keepIntermediate,
                                             const OrvImageData *blockAverage, const OrvImageData *sampled,
                                             std::int32_t neutralBalance, std::int32_t black,
                                             std::int32_t noisyBlack, std::int32_t white, std::int32_t fleshValue) {
  const char *const function = "OrvShastaCapabilityImpl::analyze";
  return orvGuard({function, kOrvShastaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    auto withContext = [&](const OrvErrorPtr &error) {
      orvAddContext(error, function, nullptr, kOrvShastaCapabilityImplFile, __LINE__);
      return error;
    };
    OrvSceneContextPtr context;
    if (!scene || scene->getSceneContext(context) != orvNoError || !context)
      return fail(1, function, "Can't get scene context.", __LINE__);
    OrvShastaDpi dpi;
    OrvShastaMapping &mapping = orvShastaMapping();
    if (OrvErrorPtr error = OrvInitializeMapping<OrvShastaDpi>::selectDpi(context, mapping.mappingKeySelector,
                                                                         mapping.mappingLock, dpi);
        error != orvNoError)
      return withContext(error);
    params = dpi.params;
    if (OrvErrorPtr error = enableDebugHandler(dpi, scene, "shasta"); error != orvNoError) return withContext(error);
    const OrvImageData none;
    IemImage averageLcc;
    IemImage sampledLcc;
    if (OrvErrorPtr error = convertOrvaneRgbToIemLcc(blockAverage != nullptr ? *blockAverage : none, averageLcc);
        error != orvNoError)
      return withContext(error);
    if (OrvErrorPtr error = convertOrvaneRgbToIemLcc(sampled != nullptr ? *sampled : none, sampledLcc);
        error != orvNoError)
      return withContext(error);

    Shasta engine;
    engine.debugHandler = debugHandler.get();
    engine.params = params;
    engine.results = results;
    engine.analyze(averageLcc, sampledLcc, neutralBalance, black, noisyBlack, white);
    static_cast<ShastaResults &>(results) = engine.results;
    if (params.maxShift != 0 && results.avgCumExtHighlightPt > params.avgCumExtHighlightThresh1) {
      computeLowContrastShift(fleshValue);
      results.neutralBalance -= results.lowContrastShift;
      engine.results = results;
    }
    engine.generateToneLut();
    static_cast<ShastaResults &>(results) = engine.results;
    if (keepIntermediate) {
      // Only for the debug output: the results keep their own tables.
      engine.generateOtherLuts();
    } else {
      for (std::vector<std::int32_t> *table : {&results.avgHistogram, &results.samHistogram, &results.blackNoiseLut})
        std::vector<std::int32_t>().swap(*table);
    }
    return orvNoError;
  });
}

void OrvShastaCapabilityImpl::computeLowContrastShift(std::int32_t fleshValue) {
  const std::vector<std::int32_t> &histogram = results.avgHistogram;
  std::int32_t total = 0;
  for (std::size_t k = 0; k < 4095 && k < histogram.size(); ++k)
    total = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) + static_cast<std::uint32_t>(histogram[k]));
  const std::int32_t p99 = pointAbove(histogram, std::int64_t{total} * 99 / 100);
  const std::int32_t p75 = pointAbove(histogram, std::int64_t{total} * 75 / 100);
  results.cumDen99_75 = p99 - p75;
  results.cumDenWgt = OrvCoreMisc::ramp(results.cumDen99_75, params.cumDen99_75Thresh1, params.cumDen99_75Thresh2, 1, 0);
  results.highlightWgt =
      OrvCoreMisc::trapezoid(results.avgCumExtHighlightPt, params.avgCumExtHighlightThresh1, params.avgCumExtHighlightThresh2,
                             params.avgCumExtHighlightThresh3, params.avgCumExtHighlightThresh4, 0, 1);
  results.fleshWgt = OrvCoreMisc::ramp(fleshValue, params.fleshThresh1, params.fleshThresh2, 0, 1);
  results.satWgt = OrvCoreMisc::ramp(results.whiteSat, params.satThresh1, params.satThresh2, 1, 0);
  const IemExtendedPrecision extended;
  const long double product = static_cast<long double>(params.maxShift) * results.highlightWgt * results.fleshWgt *
                              results.satWgt * results.cumDenWgt;
  results.lowContrastShift = static_cast<std::int32_t>(product);
}

OrvErrorPtr OrvShastaCapabilityImpl::enableDebugHandler(OrvShastaDpi &dpi, OrvScenePtr scene, const char *name) {
  debugHandler.reset();
  if (!dpi.getFlag()) return orvNoError;
  std::unique_ptr<DebugHandler> handler(OrvInitImpl::cloneDebugHandler());
  if (!handler) return orvNoError;
  const std::string &folder = dpi.getKey();
  if (!orvDebugFolderIsSafe(folder)) {
    orvWarning("Shasta debug folder '" + folder + "' is outside the debug root; no debug output.");
    return orvNoError;
  }
  std::string sceneName;
  std::string orderName;
  getSceneAndOrderNames(scene, sceneName, orderName);
  std::string built;
  orvMakeFolders(built, folder);
  orvMakeFolders(built, orderName);
  orvMakeFolders(built, sceneName);
  handler->setLevel(1);
  // The handler opens its files itself: it gets the path in the system's form.
  handler->setDirectory(drosk_platform::systemPath(built));
  handler->setPrefix(name);
  debugHandler = std::move(handler);
  return orvNoError;
}

OrvErrorPtr OrvShastaCapabilityImpl::generateOtherLuts(OrvScenePtr) {
  return orvGuard({"OrvShastaCapabilityImpl::generateOtherLuts", kOrvShastaCapabilityImplFile, __LINE__},
                  [&]() -> OrvErrorPtr {
                    Shasta engine;
                    engine.debugHandler = debugHandler.get();
                    engine.params = params;
                    engine.results = results;
                    engine.generateOtherLuts();
                    static_cast<ShastaResults &>(results) = engine.results;
                    return orvNoError;
                  });
}

OrvErrorPtr OrvShastaCapabilityImpl::getToneLut(std::vector<std::int16_t> &lut) const {
  return orvGuard({"OrvShastaCapabilityImpl::getToneLut", kOrvShastaCapabilityImplFile, __LINE__},
                  [&]() -> OrvErrorPtr {
                    lut.resize(results.toneLut.size());
                    for (std::size_t i = 0; i < lut.size(); ++i)
                      lut[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(results.toneLut[i] & 0xFFFF));
                    return orvNoError;
                  });
}

OrvErrorPtr OrvShastaCapabilityImpl::setToneLut(const std::vector<std::int16_t> &lut) {
  return orvGuard({"OrvShastaCapabilityImpl::setToneLut", kOrvShastaCapabilityImplFile, __LINE__},
                  [&]() -> OrvErrorPtr {
                    results.toneLut.assign(lut.begin(), lut.end());
                    return orvNoError;
                  });
}

OrvErrorPtr OrvShastaCapabilityImpl::getApplyFlags(bool &filterOn, bool &astOn, bool &ataOn) const {
  filterOn = results.bFilterOn;
  astOn = results.bAstOn;
  ataOn = results.bAtaOn;
  return orvNoError;
}

OrvErrorPtr OrvShastaCapabilityImpl::setApplyFlags(bool filterOn, bool astOn, bool ataOn) {
  results.bFilterOn = filterOn;
  results.bAstOn = astOn;
  results.bAtaOn = ataOn;
  return orvNoError;
}

OrvErrorPtr OrvShastaCapabilityImpl::getParams(OrvShastaParams &out) const {
  return orvGuard({"OrvShastaCapabilityImpl::getParams", kOrvShastaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    out = params;
    return orvNoError;
  });
}

OrvErrorPtr OrvShastaCapabilityImpl::getResults(OrvShastaResults &out) const {
  return orvGuard({"OrvShastaCapabilityImpl::getResults", kOrvShastaCapabilityImplFile, __LINE__},
                  [&]() -> OrvErrorPtr {
                    out = results;
                    return orvNoError;
                  });
}

OrvErrorPtr OrvShastaCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) const {
  const char *const function = "OrvShastaCapabilityImpl::export";
  return orvGuard({function, kOrvShastaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    pack = OrvCapabilityParameterPackPtr();
    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack("shasta"));
    if (!made) return fail(202, function, "Failed in 'new OrvCapabilityParameterPack'.", __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    const std::string directory = debugHandler ? debugHandler->getDirectory() : std::string();
    const std::string name = debugHandler ? debugHandler->getPrefix() : std::string();
    const std::int32_t level = debugHandler ? debugHandler->getLevel() : 0;
    OrvOperandPtr operand(
        new (std::nothrow) OrvShastaOperand(&params, &results, directory.c_str(), name.c_str(), level));
    if (!operand) return fail(202, function, "Failed in 'new OrvShastaOperand'.", __LINE__);
    if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
    if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError) {
      orvAddContext(error, function, nullptr, kOrvShastaCapabilityImplFile, __LINE__);
      return error;
    }
    pack = made;
    return orvNoError;
  });
}

std::ostream &OrvShastaCapabilityImpl::print(std::ostream &stream) const {
  stream << "OrvShastaCapabilityImpl:\n";
  {
    OrvShastaMapping &mapping = orvShastaMapping();
    const DroskMutexLock lock(&mapping.mappingLock);
    stream << mapping.mappingKeySelector << "\n";
  }
  OrvShastaParams paramsCopy;
  if (getParams(paramsCopy) != orvNoError) return stream << "Error!\n";
  stream << paramsCopy;
  ShastaResults::detailedDump.store(OrvDump::isDetailed());
  OrvShastaResults resultsCopy;
  if (getResults(resultsCopy) != orvNoError) return stream << "Error!\n";
  return stream << resultsCopy << "\n";
}
