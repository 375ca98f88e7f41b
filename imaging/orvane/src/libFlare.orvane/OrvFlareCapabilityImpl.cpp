/*
 * Runs the flare correction for one scene. analyze picks the scene's parameter file through the
 * process-wide mapping, checks it, lets the estimator measure the flare and build a table, and
 * stores the outcome in results. apply and exportPack read that table and refuse to work while it
 * is empty, so a successful analyze has to come first. initialize must have installed the mapping
 * before a scene's file can be selected. Errors travel back as returned pointers, with the
 * function's name added on the way.
 */
#include "OrvFlareCapabilityImpl.h"

#include <fstream>
#include <memory>
#include <new>
#include <vector>

#include "DebugHandler.h"
#include "DroskPlatform.h"
#include "Flare.h"
#include "IemError.h"
#include "OrvDump.h"
#include "OrvFlareDpi.h"
#include "OrvInitImpl.h"
#include "OrvInitializeMapping.h"
#include "OrvLut.h"
#include "OrvToneCapability.h"
#include "applyIntegerLut.h"
#include "getSceneAndOrderNames.h"
#include "orvFlareMapping.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvWarning.h"
#include "orvDebugFolder.h"

namespace orv_flare_capability_impl {

const char *const kOrvFlareCapabilityImplFile = "src\\libFlare.orvane\\OrvFlareCapabilityImpl";

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvFlareCapabilityImplFile, line);
}

OrvErrorPtr passOn(const OrvErrorPtr &error, const char *function, std::int32_t line) {
  return orvPropagateError(error, function, kOrvFlareCapabilityImplFile, line);
}

// One band, band-interleaved, no stride and samples: what the estimator
// reads as a plane.
bool isPlane(const OrvImageData *plane) {
  // analyze hands on only the height, width and sample pointer, so a stride or further bands would
  // be lost and the samples misread. The null test comes first because the others dereference the
  // plane.
  return plane != nullptr && plane->layout == ORV_BAND_INTERLEAVED && plane->nBands == 1 && plane->lineStride == 0 &&
         plane->image != nullptr && plane->width > 0 && plane->height > 0;
}

// "<text> error '<estimator's text>'".
OrvErrorPtr estimatorError(const char *function, const char *step, const std::string &text, std::int32_t line) {
  return fail(1, function, std::string(step) + " error '" + text + "'", line);
}

}  // namespace orv_flare_capability_impl

// Without a given record the defaults stay. A given record is stored before it is checked, so a
// refused one remains in params and the failure shows only in the object's status.
OrvFlareCapabilityImpl::OrvFlareCapabilityImpl(OrvScenePtr, const std::string &, const FlareParameters *given) {
  if (given == nullptr) return;
  params = *given;
  if (OrvErrorPtr error = checkParameters(params); error != orvNoError)
    setStatus(orv_flare_capability_impl::passOn(error, "OrvFlareCapabilityImpl::OrvFlareCapabilityImpl", __LINE__));
}

OrvFlareCapabilityImpl::~OrvFlareCapabilityImpl() = default;

OrvErrorPtr OrvFlareCapabilityImpl::initialize() {
  const OrvToneCapabilityRow &row = *orvToneCapability("OrvFlareCapability");
  const std::string install = OrvInit::installPath();
  // Tested before the path is built, since an empty prefix would turn it into one that starts with
  // a backslash.
  if (install.empty()) return orv_flare_capability_impl::fail(8, "OrvFlareCapability::initialize", "Can't find install directory!", __LINE__);
  // With an install path of "C:\app" the folder becomes "C:\app\dataPathItems\flare". The rules go
  // into the same key selector that analyze consults later.
  return OrvInitializeMapping<OrvFlareDpi>::initialize(install + "\\" + orvParameterRoot + "\\" + row.folder,
                                                       row.mapping, row.folder, orvFlareMapping().mappingKeySelector);
}

OrvErrorPtr OrvFlareCapabilityImpl::checkParameters(const FlareParameters &p) {
  const char *const function = "OrvFlareCapabilityImpl::checkParameters";
  // The ranges are written as negated "inside" tests so that NaN is refused as well: its
  // comparisons are false, so the negation is true. The bounds themselves pass, so a factor of 1.0
  // is accepted and 1.01 gives 105.
  if (!(p.m_flareFactor >= 0.0 && p.m_flareFactor <= 1.0))
    return orv_flare_capability_impl::fail(105, function, "0.0 <= m_flareFactor <= 1.0", __LINE__);
  if (!(p.m_flareBalanceCorrection >= 0.0 && p.m_flareBalanceCorrection <= 1.0))
    return orv_flare_capability_impl::fail(105, function, "0.0 <= m_flareBalanceCorrection <= 1.0", __LINE__);
  if (!(p.m_flareLimit >= 0.0 && p.m_flareLimit <= 100.0))
    return orv_flare_capability_impl::fail(105, function, "0.0 <= m_flareLimit <= 100.0", __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvFlareCapabilityImpl::analyze(OrvScenePtr scene, const OrvImageData *averagePlane,
                                            const OrvImageData *sampledPlane, std::int32_t blackCodeValue,
                                            std::int32_t balanceCodeValue) {
  const char *const function = "OrvFlareCapabilityImpl::analyze";
  // The inputs are checked before the scene is asked for anything, and results is assigned as the
  // last step. Each early return therefore leaves the table of an earlier analysis in place.
  return orvGuard({function, orv_flare_capability_impl::kOrvFlareCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!orv_flare_capability_impl::isPlane(averagePlane))
      return orv_flare_capability_impl::fail(105, function, "Neutral block averaged plane is not valid", __LINE__);
    if (!orv_flare_capability_impl::isPlane(sampledPlane))
      return orv_flare_capability_impl::fail(105, function, "Neutral subsampled plane is not valid", __LINE__);
    if (!scene) return orv_flare_capability_impl::fail(1, function, "Can't get scene context.", __LINE__);
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = scene->getSceneContext(context); error != orvNoError)
      return orv_flare_capability_impl::passOn(error, function, __LINE__);
    OrvFlareDpi file;
    OrvFlareMapping &mapping = orvFlareMapping();
    // The selector is shared by the whole process, so its lock goes along with it. The chosen
    // file's content arrives in the local object.
    if (OrvErrorPtr error = OrvInitializeMapping<OrvFlareDpi>::selectDpi(context, mapping.mappingKeySelector,
                                                                         mapping.mappingLock, file);
        error != orvNoError)
      return orv_flare_capability_impl::passOn(error, function, __LINE__);
    // From here params holds the file's record, even if the check or the estimator then fails.
    // After such a failure params and results can belong to different analyses.
    params = file.params;
    if (OrvErrorPtr error = checkParameters(params); error != orvNoError)
      return orv_flare_capability_impl::passOn(error, function, __LINE__);
    const IemTPlane<short> average(averagePlane->height, averagePlane->width, averagePlane->image);
    const IemTPlane<short> sampled(sampledPlane->height, sampledPlane->width, sampledPlane->image);
    // The file's flag decides on debug output. An empty prefix means none, either because the flag
    // is off or because the folder was refused, and it reaches the estimator as a null pointer.
    const std::string prefix =
        file.getFlag() ? prepareDebugOutput(scene, file.getKey(), average, sampled) : std::string();
    Flare estimator;
    std::string text = estimator.setParameters(params);
    if (!text.empty())
      return orv_flare_capability_impl::estimatorError(function, "Flare::setParameters()", text, __LINE__);
    // The level must be known before the table can be built from it, so the order of these two
    // calls is fixed. An empty text means success in all three estimator calls.
    text = estimator.calculateFlareLevel(average, sampled, blackCodeValue, prefix.empty() ? nullptr : prefix.c_str());
    if (!text.empty())
      return orv_flare_capability_impl::estimatorError(function, "Flare::calculateFlareLevel()", text, __LINE__);
    text = estimator.generateFlareLut(balanceCodeValue);
    if (!text.empty())
      return orv_flare_capability_impl::estimatorError(function, "Flare::generateFlareLut()", text, __LINE__);
    // Reached only when all three steps succeeded, so a half-finished estimate is never stored.
    results = estimator.results;
    return orvNoError;
  });
}

std::string OrvFlareCapabilityImpl::prepareDebugOutput(const OrvScenePtr &scene, const std::string &key,
                                                       const IemTPlane<short> &average,
                                                       const IemTPlane<short> &sampled) const {
  std::string sceneName, orderName;
  getSceneAndOrderNames(scene, sceneName, orderName);
  // The folder comes from a parameter file's key and the order's name:
  // it stays under the working folder, the one debug root.
  const std::string folder = key + "\\" + orderName;
  // An empty key would give a folder such as "\order", which starts at the drive's root instead of
  // the working folder. A refusal costs only the debug files: the caller gets an empty prefix and
  // the analysis goes on.
  if (key.empty() || !orvDebugTargetIsSafe(folder, sceneName)) {
    orvWarning("Flare debug folder '" + folder + "' is outside the debug root; no debug output.");
    return std::string();
  }
  // The outer folder is made first because the second lies inside it: "flare-default", then
  // "flare-default\A17" for an order named A17.
  drosk_platform::makeDirectory(key);
  drosk_platform::makeDirectory(folder);
  const std::string prefix = folder + "\\" + sceneName + "-flare";
  // The clone belongs to this call and is deleted at its end. It is null when there is no handler
  // to clone, and a text file then says why the images are missing.
  std::unique_ptr<DebugHandler> writer(OrvInitImpl::cloneDebugHandler());
  if (writer) {
    // The writer is given the folder separately, so the plane names below carry only the scene's
    // name, while prefix carries both.
    writer->setDirectory(folder);
    writer->writePlane(average, (sceneName + "-flare-averageAnalysisPlane").c_str());
    writer->writePlane(sampled, (sceneName + "-flare-sampledAnalysisPlane").c_str());
  } else {
    std::ofstream warning(drosk_platform::systemPath(prefix + "-WarningMessage.txt"));
    warning << "Application must OrvInitImpl::setDebugHandler() to get debug image output\n";
  }
  // Returned with or without a writer, so the estimator is given the prefix even when the planes
  // could not be written.
  return prefix;
}

OrvErrorPtr OrvFlareCapabilityImpl::apply(OrvImageData &image) {
  const char *const function = "OrvFlareCapabilityImpl::apply(OrvImageData&)";
  return orvGuard({function, orv_flare_capability_impl::kOrvFlareCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (image.nBands != 3) return orv_flare_capability_impl::fail(105, function, "Image must have 3 bands.", __LINE__);
    // The shared image refers to the caller's samples, which is how the other overload changes the
    // caller's image in place.
    IemTImage<short> shared;
    if (OrvErrorPtr error = image.shareToIemImage(shared); error != orvNoError)
      return orv_flare_capability_impl::passOn(error, function, __LINE__);
    if (OrvErrorPtr error = apply(shared); error != orvNoError)
      return orv_flare_capability_impl::passOn(error, function, __LINE__);
    return orvNoError;
  });
}

OrvErrorPtr OrvFlareCapabilityImpl::apply(IemTImage<short> &image) {
  const char *const function = "OrvFlareCapabilityImpl::apply(IemImage&)";
  return orvGuard({function, orv_flare_capability_impl::kOrvFlareCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Without a successful analysis there is no table to apply.
    if (!results.m_flareLut.isValid() || results.m_flareLut.getSize() < 1)
      return orv_flare_capability_impl::fail(1, function, "Flare LUT is empty; analysis either did not run or it failed.", __LINE__);
    const IemTLUTData<float> &entries = *results.m_flareLut.getTable();
    // The entries are floats that hold whole code values, so the cast loses nothing, and the
    // lookup takes an integer table. The index is used as the code value, which relies on a table
    // that starts at code value 0.
    std::vector<std::int32_t> table(static_cast<std::size_t>(results.m_flareLut.getSize()));
    for (std::size_t i = 0; i < table.size(); ++i)
      table[i] = static_cast<std::int32_t>(entries.at(static_cast<std::int32_t>(i)));
    // One table serves all the planes. This overload does not check their number; the one for
    // OrvImageData has already insisted on three.
    for (std::int32_t plane = 0; plane < image.getNumPlanes(); ++plane) {
      IemTPlane<short> samples(image.getPlane(plane));
      applyLutInPlace(samples, table.data(), static_cast<std::int32_t>(table.size()));
    }
    return orvNoError;
  });
}

OrvErrorPtr OrvFlareCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvFlareCapabilityImpl::export";
  return orvGuard({function, orv_flare_capability_impl::kOrvFlareCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Cleared first, so a failure below leaves the caller with a null pack and not with one from
    // an earlier export.
    pack = OrvCapabilityParameterPackPtr();
    const std::int32_t n = results.m_flareLut.isValid() ? results.m_flareLut.getSize() : 0;
    if (n < 1)
      return orv_flare_capability_impl::fail(1, function,
                                             "Flare LUT is empty; analysis either did not run or it failed.", __LINE__);
    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack("flare"));
    if (!made)
      return orv_flare_capability_impl::fail(202, function, "Failed in 'new OrvCapabilityParameterPack'.", __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    std::vector<std::int16_t> values;
    // Caught here so that running out of memory is reported as 202 with its own text instead of
    // being left to the surrounding guard.
    try {
      values.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc &) {
      return orv_flare_capability_impl::fail(202, function, "Failed in 'new pLut'.", __LINE__);
    }
    const IemTLUTData<float> &entries = *results.m_flareLut.getTable();
    // A 16-bit entry holds values up to 32767, so the 12-bit code values, which end at 4095, fit.
    for (std::int32_t i = 0; i < n; ++i) values[i] = static_cast<std::int16_t>(entries.at(i));
    OrvOperandPtr operand(new (std::nothrow) OrvLut<std::int16_t>(806, "flare", n, values.data(), 0));
    if (!operand) return orv_flare_capability_impl::fail(202, function, "Failed in 'new OrvLut'.", __LINE__);
    if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
    if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError)
      return orv_flare_capability_impl::passOn(error, function, __LINE__);
    // Handed out only after the operand has been added, so the caller sees a complete pack or
    // none.
    pack = made;
    return orvNoError;
  });
}

OrvErrorPtr OrvFlareCapabilityImpl::getParams(FlareParameters &out) const {
  out = params;
  return orvNoError;
}

// The numbers are copied but the table's body is shared, so writing through the copy's lutEntry
// would change the table that apply uses here.
OrvErrorPtr OrvFlareCapabilityImpl::getResults(FlareResults &out) const {
  out = results;
  return orvNoError;
}

std::ostream &operator<<(std::ostream &stream, const FlareResults &results) {
  stream << "#FlareResults:\n"
         << "\tFLARE_PERCENT = " << results.m_flarePercent << "\n"
         << "\tMIN_CODE_VALUE = " << results.m_minCodeValue << "\n"
         << "\tFLARE_EXPOSURE_VALUE = " << results.m_flareExposureValue << "\n"
         << "\tMEAN_EXPOSURE_VALUE = " << results.m_meanExposureValue << "\n"
         << "\tMEAN_CODE_VALUE = " << results.m_meanCodeValue << "\n"
         << "\tFLARE_LUT";
  // The label above has no line end, so each of the three outcomes completes the line: not set,
  // valid but not shown, or the values.
  if (!results.m_flareLut.isValid() || results.m_flareLut.getSize() < 1) return stream << " is not set.\n";
  if (!OrvDump::isDetailed()) return stream << " is VALID, but not shown.\n";
  stream << " = ";
  const IemTLUTData<float> &entries = *results.m_flareLut.getTable();
  for (std::int32_t i = 0; i < results.m_flareLut.getSize(); ++i) {
    // The break comes before entries 0, 8, 16 and so on, which puts eight values on a line and the
    // first of them below the label. A table of 4096 entries takes 512 lines.
    if (i % 8 == 0) stream << "\n";
    stream << entries.at(i) << " ";
  }
  return stream << "\n";
}
