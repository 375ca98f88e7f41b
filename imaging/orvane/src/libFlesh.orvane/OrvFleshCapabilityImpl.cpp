/*
 * Loads the flesh settings and probability tables of one scene from the engine's cache, turns a
 * balanced frame into a shift for each of three bands, and exports the resulting balance as a
 * table. The constructor fills the model that analyze works from, so the object's status has to be
 * good before an analysis starts. analyze hands the settings, a weight map and both images to
 * calcFleshAdjust, then stores the shift and the total balance. exportPack and the getters read
 * what is stored in the model and change nothing in it. Failures travel as OrvErrorPtr values,
 * with orvGuard around the larger bodies.
 */
#include "OrvFleshCapabilityImpl.h"

#include <memory>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvCoreMisc.h"
#include "DroskPlatform.h"
#include "OrvFleshDPI.h"
#include "OrvInitImpl.h"
#include "OrvOrder.h"
#include "calcFleshAdjust.h"
#include "generateWeightMap.h"
#include "getSceneAndOrderNames.h"
#include "orvDebugFolder.h"
#include "orvEngineState.h"
#include "orvExportLut.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvWarning.h"

namespace orv_flesh_capability_impl {

const char *const kOrvFleshCapabilityImplFile = "src\\libFlesh.orvane\\OrvFleshCapabilityImpl";

// The first of the four keys of the source type and metric that the cache
// holds, read into `dpi`.
OrvErrorPtr fetchParameters(const std::string &source, const std::string &metric, OrvFleshDPI &dpi) {
  // Errors from this helper carry the constructor's name, because the constructor is what calls
  // it.
  const char *const function = "OrvFleshCapabilityImpl::OrvFleshCapabilityImpl";
  // The keys run from the most specific to the most general. For source "A" and metric "B" the
  // order is A-B, A-default, default-B, default-default, so a file for the source wins over one
  // for the metric.
  const std::string keys[] = {
      "flesh-srcType-metric-" + source + "-" + metric + ".dpi",
      "flesh-srcType-metric-" + source + "-default.dpi",
      "flesh-srcType-metric-default-" + metric + ".dpi",
      "flesh-srcType-metric-default-default.dpi",
  };
  for (const std::string &key : keys) {
    OrvCacheToken token = OrvInvalidToken;
    // A key counts as present only when the lookup succeeds and also sets the token. The first hit
    // decides: if getByKey then fails, its error is returned and no more general key is tried.
    if (orvEngineCache->lookup(token, key) != orvNoError || token == OrvInvalidToken) continue;
    return orvEngineCache->getByKey(key, dpi);
  }
  return OrvError::create(8, function, "Flesh dpi not found.", kOrvFleshCapabilityImplFile, __LINE__);
}

OrvErrorPtr cannotCreate(const std::string &path, std::int32_t line) {
  return OrvError::createFromString(301, "OrvFleshCapabilityImpl::analyze", "Can not create " + path + "'.",
                                    kOrvFleshCapabilityImplFile, line);
}

// The folder, made when it cannot be listed.
OrvErrorPtr ensureFolder(const std::string &folder) {
  // The names are collected only to learn whether the folder can be listed; the entries themselves
  // are not used.
  std::vector<std::string> names;
  if (orvListFolder(folder, names) == 0) return orvNoError;
  if (drosk_platform::makeDirectory(folder) != 0) return cannotCreate(folder, __LINE__);
  return orvNoError;
}

// The debug output of an analysis that asks for it: the image folder
// <intermediateImageDir>/<order>, and a clone of the engine's debug handler
// pointed at it; without a handler a note in the folder says how to get one.
// The folder comes from the parameter file and the order's name, the files'
// names from the scene's: a folder outside the debug root or a scene name
// that is no plain name gives no debug output.
OrvErrorPtr prepareDebugOutput(const FleshParams &params, const std::string &sceneName, const std::string &orderName,
                               std::unique_ptr<DebugHandler> &writer) {
  // Only the value 1 turns the output on. Otherwise the writer stays empty, and analyze passes a
  // null handler to the calculation.
  if (params.writeIntermediateImages != 1) return orvNoError;
  const std::string root = params.intermediateImageDir;
  // Both checks come before any folder is made. A refused name costs only the debug output, since
  // the analysis goes on without an error, whereas a folder that cannot be made further down ends
  // the analysis.
  if (!orvDebugFolderIsSafe(orderName) || !orvDebugTargetIsSafe(root, sceneName)) {
    orvWarning("Flesh debug folder '" + root + "/" + orderName + "' is outside the debug root; no debug output.");
    return orvNoError;
  }
  // The root has to exist first, because the order's folder is made inside it.
  if (OrvErrorPtr error = ensureFolder(root); error != orvNoError) return error;
  const std::string folder = root + "/" + orderName;
  if (OrvErrorPtr error = ensureFolder(folder); error != orvNoError) return error;
  // The caller's unique_ptr owns the clone, so it lives until analyze returns and is deleted on
  // every way out.
  writer.reset(OrvInitImpl::cloneDebugHandler());
  if (!writer) {
    drosk_platform::File note;
    if (note.open(folder + "/" + sceneName + "-WarningMessage.txt", "w")) {
      const std::string text = "Application must OrvInitImpl::setDebugHandler() to get debug image output\n";
      note.write(text.data(), text.size());
    }
    return orvNoError;
  }
  writer->setDirectory(folder);
  writer->setLevel(1);
  // Proves the folder writable; a file of that name that was there before
  // is someone else's and stays.
  const std::string probe = folder + "/" + sceneName + "-tossMe";
  if (drosk_platform::createNewFile(probe)) {
    drosk_platform::deleteFile(probe);
    return orvNoError;
  }
  drosk_platform::File existing;
  // Append mode tests for write access and keeps the content of the existing file; mode "w" would
  // empty it.
  if (!existing.open(probe, "ab")) return cannotCreate(probe, __LINE__);
  return orvNoError;
}

}  // namespace orv_flesh_capability_impl

using orv_flesh_capability_impl::kOrvFleshCapabilityImplFile;

OrvFleshCapabilityImpl::OrvFleshCapabilityImpl(OrvScenePtr scene) {
  const char *const function = "OrvFleshCapabilityImpl::OrvFleshCapabilityImpl";
  // A constructor cannot return an error, so the result of the lambda becomes the object's status.
  // An early return leaves the model only as far as it was filled by then.
  setStatus(orvGuard({function, kOrvFleshCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene || scene->getOwningOrder() == nullptr)
      return OrvError::create(1, function, "Scene does not belong to an order.", kOrvFleshCapabilityImplFile, __LINE__);
    OrvSceneContextPtr context;
    if (scene->getSceneContext(context) != orvNoError || !context)
      return OrvError::create(1, function, "Can't get scene context.", kOrvFleshCapabilityImplFile, __LINE__);
    const std::string source = OrvCoreMisc::getSourceTypeString(context);
    const std::string metric = OrvCoreMisc::getMetricString(context);
    // This check must stay ahead of fetchParameters and the table loop, which both use the cache
    // pointer without testing it.
    if (orvEngineCache == nullptr)
      return OrvError::create(8, function, "Orvane cache does not exist.", kOrvFleshCapabilityImplFile, __LINE__);
    OrvFleshDPI dpi;
    if (OrvErrorPtr error = orv_flesh_capability_impl::fetchParameters(source, metric, dpi); error != orvNoError)
      return error;
    model = dpi.model;
    // The index ties key, message text and table together: 0 is l, 1 is s and 2 is t. The order
    // must match that of model.tables.
    const char *const keys[3] = {model.params.lCondProbKey, model.params.sCondProbKey, model.params.tCondProbKey};
    const char *const names[3] = {"lCondProb ", "sCondProb ", "tCondProb "};
    for (int i = 0; i < 3; ++i) {
      OrvCacheToken token = OrvInvalidToken;
      if (orvEngineCache->lookup(token, keys[i]) != orvNoError || token == OrvInvalidToken)
        return OrvError::createFromString(5, function, std::string(names[i]) + keys[i] + " not found.",
                                          kOrvFleshCapabilityImplFile, __LINE__);
      if (OrvErrorPtr error = orvEngineCache->getByKey(keys[i], model.tables[i].table); error != orvNoError)
        return error;
      model.pointAtTables();
    }
    return orvNoError;
  }));
}

OrvFleshCapabilityImpl::~OrvFleshCapabilityImpl() = default;

std::ostream &OrvFleshCapabilityImpl::print(std::ostream &stream) const { return model.print(stream) << "\n"; }

// The scene serves only to name the debug output; the settings are those that the constructor
// loaded. A weight map that fails, an image that cannot be copied or a failed calculation ends the
// analysis before the new shifts are stored.
OrvErrorPtr OrvFleshCapabilityImpl::analyze(OrvScenePtr scene, OrvImageData *detection, OrvImageData *measurement,
                                            const std::int16_t *shifts, float exposure, bool clipDetectionImage,
                                            bool wantBeliefMap) {
  const char *const function = "OrvFleshCapabilityImpl::analyze";
  return orvGuard({function, kOrvFleshCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvErrorPtr status = orvNoError;
    if (detection == nullptr || measurement == nullptr || shifts == nullptr)
      return OrvError::create(105, function, "An image or the shifts parameter is NULL.", kOrvFleshCapabilityImplFile,
                              __LINE__);
    std::string sceneName, orderName;
    getSceneAndOrderNames(scene, sceneName, orderName);
    const FleshParams &params = model.params;
    std::unique_ptr<DebugHandler> writer;
    if (OrvErrorPtr error = orv_flesh_capability_impl::prepareDebugOutput(params, sceneName, orderName, writer);
        error != orvNoError)
      return error;

    IemTPlane<short> weights;
    // The map takes its size from the detection image, not the measurement image. Height and width
    // are narrowed to 16 bits, so neither may exceed 32767.
    const std::int16_t mapStatus = generateWeightMap(static_cast<std::int16_t>(detection->height),
                                                     static_cast<std::int16_t>(detection->width), params, weights);
    if (mapStatus != 0)
      return OrvError::createFromString(1, function,
                                        "Could not generate weight map; status = " + std::to_string(mapStatus),
                                        kOrvFleshCapabilityImplFile, __LINE__);
    IemTImage<short> detect, measure;
    if (OrvErrorPtr error = detection->copyToIemImage(detect); error != orvNoError) return error;
    if (OrvErrorPtr error = measurement->copyToIemImage(measure); error != orvNoError) return error;

    Iem3DLut table;
    bool haveTable = false;
    // An empty key means that no 3-D table is wanted. A key that is not registered does not stop
    // the analysis: it runs with a null table, the shifts are stored, and error 8 is returned at
    // the end. A caller can therefore get an error together with new shifts.
    if (params.threeDLutKey[0] != '\0') {
      if (OrvErrorPtr error = OrvFleshDPI::find3DLut(table, params.threeDLutKey, haveTable); error != orvNoError)
        return error;
      if (!haveTable)
        status = OrvError::createFromString(8, function,
                                            std::string("Can't find 3DLut with key '") + params.threeDLutKey + "'",
                                            kOrvFleshCapabilityImplFile, __LINE__);
    }
    // The calculation reports in two ways, an error object and a number. The object is tested
    // first because it carries its own description, to which context is added; the number alone
    // only yields a general message.
    OrvErrorPtr failure;
    const std::int16_t calcStatus =
        calcFleshAdjust(params, haveTable ? &table : nullptr, detect, measure, weights, shifts, exposure,
                        clipDetectionImage, writer.get(), sceneName, model.results, wantBeliefMap, failure);
    if (failure != orvNoError) {
      orvAddContext(failure, function, "Flesh adjust calculation failed.", kOrvFleshCapabilityImplFile, __LINE__);
      return failure;
    }
    if (calcStatus != 0)
      return OrvError::createFromString(1, function,
                                        "Flesh adjust calculation failed; status = " + std::to_string(calcStatus),
                                        kOrvFleshCapabilityImplFile, __LINE__);
    // Reached only after both failure tests, so a failed calculation leaves fleshShift and
    // totalShifts as they were. The total is the incoming balance plus the flesh shift: 120 with a
    // shift of -15 gives 105.
    for (int i = 0; i < 3; ++i) {
      fleshShift[i] = model.results.fleshShift[i];
      model.totalShifts[i] = static_cast<std::int16_t>(shifts[i] + model.results.fleshShift[i]);
    }
    return status;
  });
}

OrvErrorPtr OrvFleshCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvFleshCapabilityImpl::export";
  return orvGuard({function, kOrvFleshCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The bands lie one after the other, so entry i of band b is at b * kFleshCodeValues + i.
    std::vector<std::int16_t> table(3 * kFleshCodeValues);
    for (int b = 0; b < 3; ++b)
      for (std::int32_t i = 0; i < kFleshCodeValues; ++i) {
        // The sum is formed in 32 bits and limited before it is narrowed, so it cannot wrap. With
        // a total shift of -100, entry 50 gives -50 and is stored as 0, while entry 150 is stored
        // as 50.
        const std::int32_t v = i + model.totalShifts[b];
        table[b * kFleshCodeValues + i] = static_cast<std::int16_t>(v < 0 ? 0 : (v > 4095 ? 4095 : v));
      }
    return orvExportLut("flesh", "flesh", kFleshCodeValues, 3, table.data(), function, kOrvFleshCapabilityImplFile,
                        pack, "Failed in 'new OrvLut'.");
  });
}

OrvErrorPtr OrvFleshCapabilityImpl::getMaxProb(double &value) const {
  value = model.results.maxProb;
  return orvNoError;
}

// The sign is kept here; callers that want only the size use getFleshAdjMagnitude.
OrvErrorPtr OrvFleshCapabilityImpl::getFleshAdj(float &value) const {
  value = static_cast<float>(model.results.fleshAdj);
  return orvNoError;
}

// Builds on getFleshAdj and drops the sign, so -12.5 comes back as 12.5.
OrvErrorPtr OrvFleshCapabilityImpl::getFleshAdjMagnitude(float &value) const {
  OrvErrorPtr error = getFleshAdj(value);
  if (error == orvNoError && value < 0.0f) value = -value;
  return error;
}
