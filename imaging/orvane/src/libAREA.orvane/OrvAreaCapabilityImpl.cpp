/*
 * Loads the installed area parameter sets, picks one for a scene by its context, and finds and
 * corrects red eyes on a 12-bit, three-band analysis image. initialize() fills the shared table
 * and the key selector that the constructor and analyze() later look up, so it has to run first. A
 * scene then sets its image, gets it marked as balanced or shifted into balance, analyses it and
 * exports the outcome. Regions, corrections and the wrapped image belong together and are dropped
 * together when the image changes or a new analysis starts. The selector is used and replaced
 * under dpiLock, and the instance count is kept under instanceLock.
 */
#include "OrvAreaCapabilityImpl.h"

#include <algorithm>
#include "orvExportOperand.h"
#include <new>

#include "DroskMutexLock.h"
#include "OrvAreaOperand.h"
#include "OrvCapability.h"
#include "OrvMappingDpi.h"
#include "OrvSceneContext.h"
#include "droskFormat.h"
#include "orvAreaInstalled.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvAreaGrowEye.h"
#include "RE_Detect.h"
#include "RE_Indicator.h"
#include "RE_Select.h"

namespace orv_area_capability_impl {

const char *const kOrvAreaCapabilityImplFile = "src\\libAREA.orvane\\OrvAreaCapabilityImpl";
// The installation's and the analysis's context texts keep their spelling.
const char *const kInitialize = "OrvAreaCapabiltyImpl::initialize";
const char *const kAnalyze = "OrvAreaCapabiltyImpl::analyze";
const char *const kNotSet = "Analyis image is not set";

// The line comes from the caller because __LINE__ used in here would give the same number for
// every failure.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvAreaCapabilityImplFile, line);
}

// The AREA folder, without a closing separator.
std::string areaFolder() {
  // Callers append a backslash and a file name, so one left at the end would be doubled.
  std::string folder = orvParameterFolder("area");
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

bool isDpiName(const std::string &name) {
  // The last dot decides and case matters: "a.b.dpi" passes, while ".dpi", "dpi" and "a.DPI" do
  // not. The map file in the same folder drops out here as well.
  const auto dot = name.rfind('.');
  return !name.empty() && name[0] != '.' && dot != std::string::npos && name.compare(dot + 1, std::string::npos, "dpi") == 0;
}

// One scene-context integer, or -1 when absent or unreadable.
std::int32_t contextInteger(const OrvSceneContextPtr &context, const char *name) {
  std::int32_t value = 0;
  void *buffer = &value;
  // The lookup gets the address of the buffer pointer and may therefore change it, so a null
  // afterwards also counts as absent. A stored -1 looks the same as no value, which suits
  // setParameters(), where no size of zero or less is accepted.
  if (!context || context->find(name, &buffer, sizeof value, true) != orvNoError || buffer == nullptr) return -1;
  return value;
}

// Reads, checks and initialises one parameter file; the first file owns the
// red-eye templates the later ones share.
OrvErrorPtr loadDpi(const std::string &folder, const std::string &name, const OrvAreaParametersPtr &first,
                    OrvAreaParametersPtr &loaded) {
  OrvAreaInstalled &installed = orvAreaInstalled();
  const std::string path = folder + "\\" + name;
  OrvAreaParametersPtr dpi(new (std::nothrow) OrvAreaParameters(path));
  if (!dpi) return fail(202, kInitialize, "Can't allocate AREA parameters.", __LINE__);
  if (OrvErrorPtr status = dpi->getError(); status != orvNoError) return status;
  // The later emplace() would quietly keep the earlier set under the same key, so a second file
  // with that key is refused before any more work is done on it.
  if (installed.dpis.count(dpi->key) != 0)
    return fail(8, kInitialize, "AREA DPI key '" + dpi->key + "' found in file '" + path + "' is a duplicate.",
                __LINE__);
  // A path without a leading separator is taken as relative to the area folder: "eyes.txt" becomes
  // the folder, a backslash and "eyes.txt".
  if (dpi->areaParamPath.empty() || (dpi->areaParamPath[0] != '/' && dpi->areaParamPath[0] != '\\'))
    dpi->areaParamPath = folder + "\\" + dpi->areaParamPath;
  // Checked before the set is initialised: a file that makes templates
  // would write them into its template folder while loading.
  if (!first) {
    RE_Parameters probe;
    // A file the probe cannot read passes this test and is left to the initialisation below, which
    // has its own error text to report.
    if (probe.readParameterFile(dpi->areaParamPath.c_str(), folder.c_str()) == nullptr && probe.MakeTemplates != -1)
      return fail(8, kInitialize, "MakeTemplates parameter MUST be -1, meaning don't use template images", __LINE__);
  }
  // The first set is initialised on its own, and each later one against the first. With a.dpi,
  // b.dpi and c.dpi, a is loaded by Initialize(), b and c by InitializeSharing() with a's
  // parameters.
  const char *error =
      !first ? dpi->reParameters.Initialize(dpi->areaParamPath.c_str(), 1, folder.c_str())
             : dpi->reParameters.InitializeSharing(dpi->areaParamPath.c_str(), &first->reParameters, folder.c_str());
  if (error != nullptr) {
    const std::string message = std::string(!first ? "Can't Initialize()" : "Can't InitializeSharing()") +
                                " AREA parameters for " + dpi->areaParamPath + ", error is '" + error + "'";
    OrvErrorPtr status = fail(8, kInitialize, message, __LINE__);
    dpi->setStatus(status);
    return status;
  }
  // The probe above runs for the first file alone, so this is where the sharing sets are held to
  // the same rule.
  if (dpi->reParameters.MakeTemplates != -1)
    return fail(8, kInitialize, "MakeTemplates parameter MUST be -1, meaning don't use template images", __LINE__);
  loaded = dpi;
  return orvNoError;
}

// Every key the rules can name must be installed, and an empty scene must
// still get one.
OrvErrorPtr verifyMapping(OrvKeySelector &rules) {
  OrvAreaInstalled &installed = orvAreaInstalled();
  // Runs on the candidate rules before they are installed, so a map that fails here does not
  // replace the selector in use.
  return orvGuardPlain({kInitialize, kOrvAreaCapabilityImplFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    try {
      std::vector<std::string> keys;
      if (rules.getKeys(keys) != orvNoError)
        return fail(8, kInitialize, "Can't get keys from AREA parameter mapping file", __LINE__);
      for (const std::string &key : keys)
        if (installed.dpis.count(key) == 0)
          return fail(8, kInitialize, "Can't find key " + key + " in AREA parameter mapping file", __LINE__);
      std::string defaultKey;
      OrvErrorPtr selected;
      {
        DroskMutexLock held(&installed.dpiLock);
        // A context with nothing in it stands for a scene that matches no particular rule. A
        // failed selection and an empty key are told apart below, because the first has a message
        // to quote and the second has none.
        selected = rules.selectKey(OrvSceneContextPtr(new OrvSceneContext()), defaultKey);
      }
      if (selected != orvNoError)
        return fail(8, kInitialize, std::string("Error selecting AREA default key (") + selected->getMessage() + ")", __LINE__);
      if (defaultKey.empty()) return fail(8, kInitialize, "The AREA parameter mapping file has no default key.", __LINE__);
      return orvNoError;
    } catch (...) {
      return fail(1, kInitialize, "Exception while verifying AREA map file.", __LINE__);
    }
  });
}

}  // namespace orv_area_capability_impl

using orv_area_capability_impl::fail;
using orv_area_capability_impl::kOrvAreaCapabilityImplFile;

// Each step relies on the one before: old sets out, folder listed, map read, sets loaded, map
// checked against the loaded sets, rules installed. The first failure ends the run, and one bad
// parameter file is enough for that.
OrvErrorPtr OrvAreaCapabilityImpl::initialize() {
  using namespace orv_area_capability_impl;
  try {
    OrvAreaInstalled &installed = orvAreaInstalled();
    // Without this a second call would find its own keys still in the table and refuse the files
    // as duplicates.
    clearDpis();
    if (orvInstallFolder().empty()) return fail(8, kInitialize, "Can't find install directory.", __LINE__);
    const std::string folder = areaFolder();
    std::vector<std::string> names;
    if (orvListFolder(folder, names) != 0)
      return fail(8, kInitialize, "Can't open install directory for AREA dpi.", __LINE__);
    OrvMappingDpi mapping(folder + "\\area.map");
    if (mapping.declaredKey() != "area.map")
      return fail(8, kInitialize,
                  std::string("AREA's parameter mapping DPI has an incorrect key (it's not '") + "area.map" + "').",
                  __LINE__);
    std::vector<std::string> dpiNames;
    try {
      // The listing comes sorted, so the file that owns the shared red-eye
      // templates does not depend on the file system.
      for (const std::string &name : names)
        if (isDpiName(name)) dpiNames.push_back(name);
    } catch (...) {
      return fail(1, kInitialize, "Exception while reading AREA DPI directory.", __LINE__);
    }
    OrvAreaParametersPtr first;
    std::int32_t count = 0;
    // A file that fails returns at once, so first stays null for the first file alone and later
    // files can rely on it being fully initialised.
    for (const std::string &name : dpiNames) {
      OrvAreaParametersPtr loaded;
      OrvErrorPtr error;
      try {
        error = loadDpi(folder, name, first, loaded);
        if (error == orvNoError) installed.dpis.emplace(loaded->key, loaded);
      } catch (...) {
        return fail(1, kInitialize, "Exception while creating AREA DPIs.", __LINE__);
      }
      if (error != orvNoError) return error;
      if (!first) first = loaded;
      ++count;
    }
    // Reached with zero when the folder holds no name that isDpiName() accepts, for example just
    // the map file.
    if (count == 0) return fail(8, kInitialize, "No AREA DPI files were found and successfully loaded.", __LINE__);
    OrvKeySelector rules(mapping.selector);
    if (OrvErrorPtr error = verifyMapping(rules); error != orvNoError) return error;
    // verifyMapping() takes this lock itself and has released it by now. The rules go in last,
    // once the keys they name are known to have loaded sets.
    DroskMutexLock held(&installed.dpiLock);
    installed.keySelector = rules;
    return orvNoError;
  } catch (...) {
    return fail(8, kInitialize, "Exception while initializing AREA!", __LINE__);
  }
}

// Empties the table alone. A capability that has already selected a set holds its own pointer to
// it in parameters, and the key selector keeps its rules.
void OrvAreaCapabilityImpl::clearDpis() {
  OrvAreaInstalled &installed = orvAreaInstalled();
  DroskMutexLock held(&installed.dpiLock);
  installed.dpis.clear();
}

std::int32_t OrvAreaCapabilityImpl::instanceCount() {
  OrvAreaInstalled &installed = orvAreaInstalled();
  DroskMutexLock held(&installed.instanceLock);
  return installed.instanceCount;
}

OrvAreaCapabilityImpl::OrvAreaCapabilityImpl(OrvCapability *owner, const OrvScenePtr &scene) : owner(owner) {
  const char *const function = "OrvAreaCapabilityImpl::OrvAreaCapabilityImpl";
  // checkAnalysisImage() refuses this metric and this layout, so the starting record cannot pass
  // for a usable image before setAnalysisImage() replaces it.
  analysisImage.metric = ORV_METRIC_UNKNOWN;
  analysisImage.layout = ORV_PIXEL_INTERLEAVED;
  analysisImage.packing = ORV_SINGLE_16;
  analysisImage.nBands = 3;
  analysisImage.bitsPerPixel = 12;
  {
    OrvAreaInstalled &installed = orvAreaInstalled();
    DroskMutexLock held(&installed.instanceLock);
    // Counted before the first early return, because the destructor also runs for an object whose
    // status is an error and takes one off again.
    ++installed.instanceCount;
  }
  if (!scene || scene->getOwningOrder() == nullptr) {
    setStatus(fail(1, function, "Scene does not belong to an order.", __LINE__));
    return;
  }
  OrvSceneContextPtr context;
  if (scene->getSceneContext(context) != orvNoError || !context) {
    setStatus(fail(1, function, "Can't get scene context.", __LINE__));
    return;
  }
  // The outcome of the selection becomes the status of the object, so a scene whose key has no
  // installed set yields a capability in error.
  setStatus(setParameters(context));
}

OrvAreaCapabilityImpl::~OrvAreaCapabilityImpl() {
  clearResults();
  OrvAreaInstalled &installed = orvAreaInstalled();
  DroskMutexLock held(&installed.instanceLock);
  if (installed.instanceCount > 0) --installed.instanceCount;
}

// Called by the constructor and again by each analyze(), so a context that has changed in between
// is taken into account. When the selection fails, the set chosen earlier stays in place.
OrvErrorPtr OrvAreaCapabilityImpl::setParameters(const OrvSceneContextPtr &context) {
  using orv_area_capability_impl::contextInteger;
  const char *const function = "OrvAreaCapabilityImpl::setParameters";
  return orvGuard({function, kOrvAreaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvAreaInstalled &installed = orvAreaInstalled();
    std::string key;
    OrvAreaParametersPtr found;
    {
      // One lock covers both the choice of the key and the lookup, so a concurrent clearDpis()
      // cannot empty the table between them. The pointer is copied out inside it and used after
      // release.
      DroskMutexLock held(&installed.dpiLock);
      try {
        if (installed.keySelector.selectKey(context, key) != orvNoError)
          return fail(1, function, "Can't get key matching scene context.", __LINE__);
      } catch (...) {
        return fail(1, function, "Caught excpetion finding a key matching scene context.", __LINE__);
      }
      if (auto entry = installed.dpis.find(key); entry != installed.dpis.end()) found = entry->second;
    }
    if (!found) return fail(1, function, droskFormat("Can't find AREA DPI, key=%s", key.c_str()), __LINE__);
    parameters = found;
    triageParameters = found->triageParameters;
    // Each selection, including the one inside analyze(), overwrites a path given earlier through
    // the facade.
    parameterFilePath = found->areaParamPath;
    std::int32_t width = contextInteger(context, "minArea4BaseWidth");
    std::int32_t height = contextInteger(context, "minArea4BaseHeight");
    // The two sizes count as a pair. A context with width 1536 and no height gives 1536 and -1,
    // both become -1, and the minimums in force stay as they are.
    if (width <= 0 || height <= 0) width = height = -1;
    if (width != -1 && (width != minArea4BaseWidth || height != minArea4BaseHeight)) {
      minArea4BaseWidth = width;
      minArea4BaseHeight = height;
    }
    return orvNoError;
  });
}

OrvErrorPtr OrvAreaCapabilityImpl::checkAnalysisImage(const OrvImageData &image, const char *function) const {
  std::string message;
  // The minimums may be met in either orientation. With minimums of 1536 by 1024, an image of 1100
  // by 1600 passes as turned, while 1200 by 1200 fails both ways because neither side reaches
  // 1536.
  const bool upright = image.width >= minArea4BaseWidth && image.height >= minArea4BaseHeight;
  const bool turned = image.width >= minArea4BaseHeight && image.height >= minArea4BaseWidth;
  if (!upright && !turned)
    message = droskFormat("Image dimensions (%d,%d) is not 4Base or larger (%d,%d)", image.width, image.height,
                          minArea4BaseWidth, minArea4BaseHeight);
  else if (image.metric != ORV_PD12 && image.metric != ORV_RIM12 && image.metric != ORV_ROM12)
    message = droskFormat("Metric %d is not ORV_PD12, ORV_RIM12, or ORV_ROM12", static_cast<int>(image.metric));
  else if (image.layout != ORV_BAND_INTERLEAVED)
    message = droskFormat("Layout %d is not ORV_BAND_INTERLEAVED", static_cast<int>(image.layout));
  else if (image.packing != ORV_SINGLE_16)
    message = droskFormat("Packing %d is not ORV_SINGLE_16", static_cast<int>(image.packing));
  else if (image.nBands != 3)
    message = droskFormat("Number of image bands is not 3, it's %d", image.nBands);
  else if (image.bitsPerPixel != 12)
    message = droskFormat("Bits per pixel is not 12, it's %d", image.bitsPerPixel);
  else if (image.lineStride != 0)
    message = droskFormat("Line stride %d is not 0", image.lineStride);
  // The tests form one chain, so an image with several faults is reported for the first of them.
  // An empty message means that it passed.
  return message.empty() ? orvNoError : fail(1, function, message, __LINE__);
}

// A null image means that there is none any more, and is a success. A refused image costs the
// results of the last analysis, but the image set before and its balanced flag remain.
OrvErrorPtr OrvAreaCapabilityImpl::setAnalysisImage(const OrvImageData *image, bool balanced) {
  const char *const function = "OrvAreaCapabilityImpl::setAnalysisImage";
  if (owner != nullptr) owner->isAnalysisComplete = false;
  clearResults();
  if (image == nullptr) {
    isBalanced = 0;
    isAnalysisImageSet = 0;
    shiftedSamples.clear();
    return orvNoError;
  }
  if (OrvErrorPtr error = checkAnalysisImage(*image, function); error != orvNoError) return error;
  // Emptied after the check and not before it: when the new image is refused, the one kept may
  // still have its samples in this buffer.
  shiftedSamples.clear();
  isBalanced = balanced ? 1 : 0;
  isAnalysisImageSet = 1;
  analysisImage = *image;
  return orvNoError;
}

OrvErrorPtr OrvAreaCapabilityImpl::setIsAnalysisImageFlag(bool balanced) {
  if (isAnalysisImageSet == 0)
    return fail(1, "OrvAreaCapabilityImpl::setIsAnalysisImageFlag", orv_area_capability_impl::kNotSet, __LINE__);
  isBalanced = balanced ? 1 : 0;
  return orvNoError;
}

OrvErrorPtr OrvAreaCapabilityImpl::applyBalanceShifts(std::int16_t shift1, std::int16_t shift2, std::int16_t shift3) {
  const char *const function = "OrvAreaCapabilityImpl::applyBalanceShifts";
  return orvGuard({function, kOrvAreaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (isAnalysisImageSet == 0) return fail(1, function, orv_area_capability_impl::kNotSet, __LINE__);
    // An image already marked as balanced is left alone, so repeating the call does not add the
    // shifts a second time.
    if (isBalanced != 0) return orvNoError;
    // With nothing to shift the samples can stay where they are, and the copy is saved.
    if (shift1 == 0 && shift2 == 0 && shift3 == 0) return setIsAnalysisImageFlag(true);
    // Three tables lie end to end, one per band: the entry for a code is at band * kLutSize +
    // code, so band 2 starts at 2 * kLutSize.
    std::vector<orvPixel_t> tables;
    try {
      tables.resize(3 * OrvImageData::kLutSize);
    } catch (...) {
      return fail(1, function, "Can't create shift LUTS", __LINE__);
    }
    const std::int16_t shifts[3] = {shift1, shift2, shift3};
    // Clamping keeps a shifted code inside the table's range instead of letting it wrap. With a
    // shift of -20, code 5 gives -15 and is stored as 0; with a shift of 7 it gives 12.
    for (std::int32_t band = 0; band < 3; ++band)
      for (std::int32_t code = 0; code < OrvImageData::kLutSize; ++code)
        tables[band * OrvImageData::kLutSize + code] =
            static_cast<orvPixel_t>(std::clamp(code + shifts[band], 0, OrvImageData::kLutSize - 1));
    // The scene's analysis image is shared with every later analysis of the
    // scene: AREA shifts a copy of its own and detects on that.
    OrvImageData source = analysisImage;
    shiftedSamples.assign(static_cast<std::size_t>(source.bufferSamples()), 0);
    OrvImageData own = analysisImage;
    // From here the record refers to memory held by shiftedSamples, so that vector must not be
    // emptied or resized while the record is in use.
    own.image = shiftedSamples.data();
    if (OrvErrorPtr error = source.applyLut(tables.data(), tables.data() + OrvImageData::kLutSize,
                                            tables.data() + 2 * OrvImageData::kLutSize, own);
        error != orvNoError) {
      shiftedSamples.clear();
      return orvPropagateError(error, function, kOrvAreaCapabilityImplFile, __LINE__);
    }
    // Taken over after the shift has succeeded. Had it failed, the old record and the unbalanced
    // flag would still stand, and the call could be repeated.
    analysisImage = own;
    isBalanced = 1;
    return orvNoError;
  });
}

OrvErrorPtr OrvAreaCapabilityImpl::convertOrvImageToJImage() {
  const char *const function = "OrvAreaCapabilityImpl::convertOrvImageToJImage";
  // The image was checked when it was set, but analyze() has selected parameters since then, and
  // that can have raised the minimum size.
  if (OrvErrorPtr error = checkAnalysisImage(analysisImage, function); error != orvNoError) return error;
  // The record's sizes are 16-bit: a larger image is refused, not wrapped
  // into a different one.
  if (analysisImage.width > INT16_MAX || analysisImage.height > INT16_MAX)
    return fail(1, function, droskFormat("Can't convert OrvImage to JImage for AREA, status=%d", kJImageBadSize),
                __LINE__);
  // Without the size test above, the casts would change large values: a width of 40000 would
  // arrive as -25536. The highest sample value comes from the selected set, so parameters must not
  // be null here.
  jImage.wrap("", analysisImage.image, static_cast<std::int16_t>(analysisImage.width),
              static_cast<std::int16_t>(analysisImage.height), 3, parameters->reParameters.MaxValue);
  if (jImage.status != 0)
    return fail(1, function, droskFormat("Can't convert OrvImage to JImage for AREA, status=%d", jImage.status),
                __LINE__);
  // Kept because correctRegion() divides by these sizes and exportPack() hands them on.
  detectImageWidth = analysisImage.width;
  detectImageHeight = analysisImage.height;
  return orvNoError;
}

OrvErrorPtr OrvAreaCapabilityImpl::analyze(const OrvScenePtr &scene) {
  using orv_area_capability_impl::kAnalyze;
  return orvGuard({kAnalyze, kOrvAreaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    OrvErrorPtr error = scene ? scene->getSceneContext(context) : fail(1, kAnalyze, "Can't get scene context.", __LINE__);
    if (error != orvNoError) {
      orvAddContext(error, kAnalyze, "Can't get scene context", kOrvAreaCapabilityImplFile, __LINE__);
      return error;
    }
    // This comes before the image tests, since the conversion below needs both the set and the
    // minimum size that belong to the current context.
    if (error = setParameters(context); error != orvNoError) {
      orvAddContext(error, kAnalyze, "Can't set AREA parameters", kOrvAreaCapabilityImplFile, __LINE__);
      return error;
    }
    if (isAnalysisImageSet == 0) return fail(1, kAnalyze, "Analysis image is not set.", __LINE__);
    if (isBalanced == 0) return fail(1, kAnalyze, "Analysis image is not balanced.", __LINE__);
    // Results of an earlier run are dropped before the new regions are made, so a failure further
    // down cannot leave old corrections beside new regions.
    clearResults();
    if (error = convertOrvImageToJImage(); error != orvNoError) return error;
    const RE_Parameters *set = &parameters->reParameters;
    RE_SkinRegion *regions = RE_Select::New_Regions(set, "Automatic Detect", jImage.width, jImage.height, 0);
    if (regions == nullptr) return fail(202, kAnalyze, "Can't allocate AREA result array.", __LINE__);
    results = OrvAreaResultWrapperPtr(new (std::nothrow) OrvAreaResultWrapper(regions));
    if (!results) {
      // The list has no owner until the wrapper exists, so it has to be deleted by hand on this
      // path. Once the wrapper is made, later failures simply return.
      RE_SkinRegion::Delete_List(regions);
      return fail(202, kAnalyze, "Can't allocate AREA result smart pointer.", __LINE__);
    }
    {
      // The selector's and detector's work images go with them.
      RE_Select selector(set);
      // The faces come first: the detector works on the regions this call was given and also takes
      // the selector itself, which must therefore still be alive.
      selector.Find_Faces(jImage, regions);
      RE_Detect<std::int16_t> detector(set);
      detector.Detect_All_Redeyes(jImage, regions, selector, nullptr);
    }
    // Regions are counted from 1 and entry 0 is passed over. With a limit of 10 and a list size of
    // 4, the loop visits 1 to 4; with a list size of 25 it stops at 10.
    const std::int32_t last = std::min<std::int32_t>(set->MaxSkinRegions, RE_SkinRegion::List_Size(regions));
    for (std::int32_t index = 1; index <= last; ++index) {
      if (regions[index].isRedeye == 0) continue;
      OrvAreaCorrectionPtr correction;
      // A failure ends the analysis, and the corrections already made for lower indexes stay in
      // the list.
      if (error = correctRegion(index, correction); error != orvNoError) return error;
      corrections.push_back(correction);
    }
    return orvNoError;
  });
}

// Builds the correction for one region flagged as red-eye: both eyes are grown by the same steps,
// their windows are joined, and the coordinates become fractions of the detection image. An eye
// that cannot be corrected is recorded as cancelled and is no error; errors here come from failed
// allocations.
OrvErrorPtr OrvAreaCapabilityImpl::correctRegion(std::int32_t index, OrvAreaCorrectionPtr &made) {
  using orv_area_capability_impl::kAnalyze;
  const RE_Parameters *set = &parameters->reParameters;
  // A reference into the shared array and not a copy, so the regions have to outlive the
  // correction made from them.
  RE_SkinRegion &region = results->regions[index];
  OrvAreaCorrectionPtr correction(new (std::nothrow) OrvAreaCorrection());
  if (!correction || !correction->hasImpl())
    return fail(202, kAnalyze, "Failed in 'new OrvAreaCorrection'.", __LINE__);
  OrvAreaCorrectionImpl &body = *correction->impl();
  body.indicator.reset(new (std::nothrow) RE_Indicator(region, *set));
  if (!body.indicator) return fail(202, kAnalyze, "Failed in 'new RE_Indicator'.", __LINE__);
  body.facePrescale = region.face.prescale;
  const float toX = 1.0f / static_cast<float>(detectImageWidth);
  const float toY = 1.0f / static_cast<float>(detectImageHeight);
  const auto eye = [&](RE_Correct<std::int16_t> &corrector, RE_Candidate &defect, const char *side,
                       std::uint8_t &cancelled, OrvAreaRect &rectangle, float &seedX, float &seedY, double &ySigma,
                       double &hSigma, double &satSigma, double &size) {
    cancelled = orvAreaGrowEye(corrector, jImage, defect, region, *set, index, side) ? 0 : 1;
    // Read whatever the growing returned, so orvAreaGrowEye() must leave the candidate set even
    // for an eye it turns down.
    const RE_Candidate &grown = *corrector.candidate;
    ySigma = grown.sigmaYhs[0];
    hSigma = grown.sigmaYhs[1];
    satSigma = grown.sigmaYhs[2];
    size = grown.size;
    // Stored as a fraction of the width: a centre at 600 in an image 1536 wide gives 0.390625.
    seedX = static_cast<float>(static_cast<std::int16_t>(grown.center[0])) / static_cast<float>(detectImageWidth);
    seedY = static_cast<float>(static_cast<std::int16_t>(grown.center[1])) / static_cast<float>(detectImageHeight);
    // Origin and size become two corners, still in pixels: a window at 100 with a width of 40 runs
    // from 100 to 140.
    rectangle = OrvAreaRect(corrector.windowX, corrector.windowY, corrector.windowX + corrector.windowWidth,
                            corrector.windowY + corrector.windowHeight);
    rectangle.normalise();
  };
  eye(body.leftCorrector, region.pair.leftDefect, "left", body.leftCancelled, body.leftRectangle, body.seedX,
      body.seedY, body.leftYSigma, body.leftHSigma, body.leftSatSigma, body.leftSize);
  eye(body.rightCorrector, region.pair.rightDefect, "right", body.rightCancelled, body.rightRectangle,
      body.rightSeedX, body.rightSeedY, body.rightYSigma, body.rightHSigma, body.rightSatSigma, body.rightSize);
  // A pair of which neither eye could be corrected is withdrawn whole.
  if (body.leftCancelled != 0 && body.rightCancelled != 0) body.cancelled = 1;
  // Joined while both windows are still in pixels. The window of a cancelled eye is included too.
  body.rectangle = body.leftRectangle;
  body.rectangle.unite(body.rightRectangle);
  // The joined rectangle is a separate copy, so all three need scaling, each of them once. In an
  // image 1600 wide, edges at 100 and 140 become 0.0625 and 0.0875.
  for (OrvAreaRect *rectangle : {&body.rectangle, &body.leftRectangle, &body.rightRectangle}) {
    rectangle->left *= toX;
    rectangle->right *= toX;
    rectangle->top *= toY;
    rectangle->bottom *= toY;
  }
  // Handed over at the end, so the caller's pointer is untouched when an allocation fails.
  made = correction;
  return orvNoError;
}

OrvErrorPtr OrvAreaCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvAreaCapabilityImpl::export";
  return orvGuard({function, kOrvAreaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty()) return fail(8, function, "Can't find install directory.", __LINE__);
    // A capability whose selection failed has no set, and the operand below is built from fields
    // reached through this pointer.
    if (!parameters) return fail(1, function, "No AREA parameters were selected.", __LINE__);
    const std::string dpiDirectory = orv_area_capability_impl::areaFolder();
    return orvExportOperand("area", "Failed in 'new OrvAreaOperand'.", function, kOrvAreaCapabilityImplFile, pack,
                            [&] {
                              // Works without an analysis too: results is then null and
                              // corrections is empty. The detection sizes are those of the last
                              // converted image, because clearResults() does not touch them.
                              return new (std::nothrow) OrvAreaOperand(
                                  results, parameters, corrections, exportDetectionFlag != 0, &parameters->reParameters,
                                  detectImageWidth, detectImageHeight, parameters->areaParamPath, dpiDirectory,
                                  parameters->key, imageName);
                            });
  });
}

// Takes back the image and what was derived from it. The selected parameters, the triage results,
// the image name and the detection flag survive.
OrvErrorPtr OrvAreaCapabilityImpl::reset() {
  if (owner != nullptr) owner->isAnalysisComplete = false;
  isBalanced = 0;
  isAnalysisImageSet = 0;
  shiftedSamples.clear();
  clearResults();
  return orvNoError;
}

void OrvAreaCapabilityImpl::clearResults() {
  jImage.release();
  // The corrections point into the regions: they go first.
  corrections.clear();
  // print() tells from this pointer whether there are results to speak of.
  results = OrvAreaResultWrapperPtr();
}

OrvErrorPtr OrvAreaCapabilityImpl::getTriageResults(OrvTriageResults *out) const {
  // A null target is accepted: nothing is written and the call still succeeds.
  if (out != nullptr) *out = triageResults;
  return orvNoError;
}

OrvErrorPtr OrvAreaCapabilityImpl::setExportDetectionFlag(bool flag) {
  exportDetectionFlag = flag ? 1 : 0;
  return orvNoError;
}

bool OrvAreaCapabilityImpl::countActiveCorrections(std::int32_t *count) const {
  // Of three corrections with one withdrawn, two are counted and the answer is true. The count is
  // written for zero as well.
  const auto active = static_cast<std::int32_t>(std::count_if(
      corrections.begin(), corrections.end(),
      [](const OrvAreaCorrectionPtr &correction) { return correction->hasImpl() && !correction->isCancelled(); }));
  if (count != nullptr) *count = active;
  return active > 0;
}

bool OrvAreaCapabilityImpl::triageVerdict() const {
  // With triage switched off the answer is true without a look at the results. Otherwise they are
  // judged by the limits of the set that was selected last.
  return triageEnabled == 0 || triageResults.allowsRun(triageParameters);
}

std::ostream &OrvAreaCapabilityImpl::print(std::ostream &stream) const {
  stream << "OrvAreaCapability data\n\n";
  if (isAnalysisImageSet == 0)
    stream << "  Analysis image is not set.\n";
  else
    stream << "  Analysis image is set " << (isBalanced != 0 ? "and is balanced." : "and is not balanced.") << "\n";
  stream << (triageEnabled != 0 ? "  AREA Triage is enabled.\n" : "  AREA Triage is not enabled.\n")
         << "  Triage parameters...\n"
         << triageParameters << "  Triage results...\n"
         << triageResults
         << (triageVerdict() ? "  According to triage, AREA will run...\n"
                             : "  According to triage, AREA will not run...\n")
         << "  parameter file path=" << parameterFilePath << "\n"
         << "  Corrections\n";
  for (std::size_t index = 0; index < corrections.size(); ++index) {
    stream << "    [" << index << "] ";
    corrections[index]->print(stream);
  }
  stream << "  Candidates\n"
         << (results ? "  RE_Results array is non-null; Analysis ran in manual mode.\n"
                     : "  RE_Results pointer is NULL!\n");
  // Null when no set could be selected, for example when the scene had no owning order; the dump
  // then goes on without this part.
  if (parameters) {
    stream << "  RE_Parameters=";
    RE_Parameters::print(stream, parameters->reParameters);
  }
  // The instance count is read through instanceCount(), which takes instanceLock, so print() must
  // not be called with that lock held.
  return stream << "  4 Base Width=" << minArea4BaseWidth << "\n"
                << "  4 Base Height=" << minArea4BaseHeight << "\n"
                << "  Detect Image Width=" << detectImageWidth << "\n"
                << "  Detect Image Height=" << detectImageHeight << "\n"
                << "  There are " << instanceCount() << " instances of OrvAreaCapability\n";
}
