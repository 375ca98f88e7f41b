/*
 * Finds the contrast table that belongs to one scene's film, fits it to a frame and hands the
 * result on. Construction reads the film from the scene context, settles `params`, then `mapping`,
 * then `lut`, in that order, since each step picks the next one's key in the engine cache. analyze
 * builds the output tables from them into `results`, measures their work and sets `analysed`,
 * without which exportPack refuses. Lookups go through `fetch`, which keeps an absent key apart
 * from a failed cache call. Contrast changes pass through setContrast and setLutInfo, which keep
 * `lut`, its key and its contrast in step.
 */
#include "OrvFugcCapabilityImpl.h"

#include <new>

#include "OrvAstOperand.h"
#include "OrvCache.h"
#include "OrvFugcMappingDpi.h"
#include "OrvFugcParamsDpi.h"
#include "OrvLut.h"
#include "OrvSceneContext.h"
#include "droskFormat.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_fugc_capability_impl {

const char *const kOrvFugcCapabilityImplFile = "src\\libFugc.orvane\\OrvFugcCapabilityImpl";
const char *const kConstructor = "OrvFugcCapabilityImpl::OrvFugcCapabilityImpl";

// The caller passes its own __LINE__, so the error names the place that failed and not this
// helper.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvFugcCapabilityImplFile, line);
}

OrvErrorPtr passOn(const OrvErrorPtr &error, const char *function, std::int32_t line) {
  return orvPropagateError(error, function, kOrvFugcCapabilityImplFile, line);
}

// Whether the cache holds `key`; if so, `dpi` rebuilt from it.
OrvErrorPtr fetch(const std::string &key, OrvDPI &dpi, bool &found) {
  // Cleared first because callers reuse one flag for several fetches; an error return therefore
  // also leaves it false.
  found = false;
  OrvCacheToken token = OrvInvalidToken;
  if (OrvErrorPtr error = orvEngineCache->lookup(token, key); error != orvNoError) return error;
  // A lookup that succeeds but leaves the token invalid means the key is absent. That is a normal
  // outcome, which lets callers go on to a fallback file.
  if (token == OrvInvalidToken) return orvNoError;
  if (OrvErrorPtr error = orvEngineCache->getByKey(key, dpi); error != orvNoError) return error;
  found = true;
  return orvNoError;
}

// A film value of the context, or -1 when it is missing or negative.
template <class T>
std::int32_t filmValue(const OrvSceneContextPtr &context, const char *name) {
  // T has to match the type the context stores under the name, as its size is passed along with
  // the buffer: 16 bits for the two DX codes, 32 for the speed.
  T value = -1;
  void *buffer = &value;
  // A failing lookup is not reported: the value counts as unknown, and construct falls back to a
  // less specific choice.
  if (context->find(name, &buffer, sizeof value, true) != orvNoError || buffer == nullptr || value < 0) return -1;
  return value;
}

std::string decimal(float value) { return droskFormat("%f", static_cast<double>(value)); }

// Builds the parts of a parameter file name: product 96 without a generation gives
// "fugc-96-default.dpi", and two unknown codes give the default file's own name.
std::string wordOf(std::int32_t code) { return code >= 0 ? std::to_string(code) : std::string("default"); }

}  // namespace orv_fugc_capability_impl

OrvFugcCapabilityImpl::OrvFugcCapabilityImpl(OrvScenePtr scene, const std::string &, const OrvFugcParams *given) {
  // A given record ends construction here: neither the scene nor the cache is touched, and `lut`
  // and `mapping` keep their initial state.
  if (given != nullptr) {
    params = *given;
    return;
  }
  // A constructor can't return an error, so the outcome of construct becomes the object's status,
  // which exportPack asks for before anything else.
  setStatus(
      orvGuard({orv_fugc_capability_impl::kConstructor, orv_fugc_capability_impl::kOrvFugcCapabilityImplFile, __LINE__},
               [&] { return construct(scene); }));
}

OrvFugcCapabilityImpl::~OrvFugcCapabilityImpl() = default;

OrvErrorPtr OrvFugcCapabilityImpl::construct(const OrvScenePtr &scene) {
  const char *const function = orv_fugc_capability_impl::kConstructor;
  OrvSceneContextPtr context;
  if (!scene) return orv_fugc_capability_impl::fail(1, function, "Can't get scene context.", __LINE__);
  if (OrvErrorPtr error = scene->getSceneContext(context); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
  if (!context) return orv_fugc_capability_impl::fail(1, function, "Can't get scene context.", __LINE__);
  // Each value may come back as -1 on its own; the choices below treat -1 as unknown, never as a
  // code.
  const std::int32_t product = orv_fugc_capability_impl::filmValue<std::int16_t>(context, "productCode");
  const std::int32_t generation = orv_fugc_capability_impl::filmValue<std::int16_t>(context, "genCode");
  const std::int32_t speed = orv_fugc_capability_impl::filmValue<std::int32_t>(context, "filmIso");
  // Checked before the first fetch, which uses the cache pointer without a test of its own.
  if (orvEngineCache == nullptr) return orv_fugc_capability_impl::fail(8, function, "Orvane cache does not exist.", __LINE__);

  // The film's parameter file, else the default one, else the defaults.
  OrvFugcParamsDpi parameterFile;
  bool found = false;
  const std::string filmFile = "fugc-" + orv_fugc_capability_impl::wordOf(product) + "-" +
                               orv_fugc_capability_impl::wordOf(generation) + ".dpi";
  // The film's file has precedence. With both codes unknown the two names are equal, and the
  // second lookup merely repeats the first.
  for (const std::string &name : {filmFile, std::string("fugc-default-default.dpi")}) {
    if (OrvErrorPtr error = orv_fugc_capability_impl::fetch(name, parameterFile, found); error != orvNoError)
      return orv_fugc_capability_impl::passOn(error, function, __LINE__);
    if (found) break;
  }
  // With neither file installed `params` keeps its defaults; this is not an error.
  if (found) params = parameterFile.params;
  // Has to follow the parameter file, whose mode decides between the neutral and the RGB mapping.
  if (OrvErrorPtr error = loadMapping(params.mode); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);

  // A table named by the parameter file overrides the mapping. The contrast in `results` is not
  // set on this path, so a negative one stays negative and analyze then keeps this table instead
  // of choosing again. Being named explicitly, a missing table is an error here, while the
  // mapping's candidates below are just passed over.
  if (!params.correctionLutKey.empty()) {
    OrvFugcLutDpi table;
    if (OrvErrorPtr error = orv_fugc_capability_impl::fetch(params.correctionLutKey, table, found); error != orvNoError)
      return orv_fugc_capability_impl::passOn(error, function, __LINE__);
    if (!found) return orv_fugc_capability_impl::fail(8, function, "Can't find '" + params.correctionLutKey + "' in cache.", __LINE__);
    lut = table;
    results.correctionLutKey = params.correctionLutKey;
    return orvNoError;
  }

  // The film by DX code, by product code alone, by speed, then the
  // default film: the first whose table is installed.
  bool done = false;
  // Shared by all attempts: the mapping call in the argument writes `contrast` and `key` before
  // the body of `attempt` reads them.
  float contrast = -1.0f;
  std::string key;
  // Returns an error only when a lookup fails. A film without a key, or with a key whose table is
  // not in the cache, returns orvNoError with `done` still false, which sends control to the next
  // candidate.
  const auto attempt = [&](const OrvErrorPtr &lookup) -> OrvErrorPtr {
    if (lookup != orvNoError) return orv_fugc_capability_impl::passOn(lookup, function, __LINE__);
    if (key.empty()) return orvNoError;
    OrvFugcLutDpi table;
    bool installed = false;
    if (OrvErrorPtr error = orv_fugc_capability_impl::fetch(key, table, installed); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
    if (!installed) return orvNoError;
    lut = table;
    results.correctionLutKey = key;
    // Both start at the film's own contrast. setContrast later changes only `contrast`;
    // `initContrast` stays as the starting point of its walk.
    results.initContrast = results.contrast = contrast;
    done = true;
    return orvNoError;
  };
  // From the most to the least specific. Product 96, generation 2 and speed 400 are tried as (96,
  // 2), (96, -1), speed 400 and finally (-1, -1), ending at the first table found.
  if (product >= 0)
    if (OrvErrorPtr error = attempt(mapping.findMapping(product, generation, contrast, key)); error != orvNoError)
      return error;
  // Skipped without a generation code, because the first attempt has then already asked for
  // (product, -1).
  if (!done && product >= 0 && generation >= 0)
    if (OrvErrorPtr error = attempt(mapping.findMapping(product, -1, contrast, key)); error != orvNoError) return error;
  if (!done && speed >= 0)
    if (OrvErrorPtr error = attempt(mapping.findMappingOfSpeed(speed, contrast, key)); error != orvNoError)
      return error;
  if (!done)
    if (OrvErrorPtr error = attempt(mapping.findMapping(-1, -1, contrast, key)); error != orvNoError) return error;
  if (!done) return orv_fugc_capability_impl::fail(1, function, "Couldn't find a LUT!", __LINE__);
  return orvNoError;
}

// Called at construction with the parameters' mode and again by analyze with the mode in force,
// which may be another one.
OrvErrorPtr OrvFugcCapabilityImpl::loadMapping(std::int32_t mode) {
  const char *const function = "OrvFugcCapabilityImpl::loadMapping";
  if (orvEngineCache == nullptr) return orv_fugc_capability_impl::fail(8, function, "Orvane cache does not exist.", __LINE__);
  // Any mode but NEUTRAL selects the RGB file, in line with how analyze reads its mode.
  const std::string modeFile =
      mode == OrvFugcParams::kNeutral ? "fugc-neutral-lutMap.map" : "fugc-rgb-lutMap.map";
  for (const std::string &name : {modeFile, std::string("fugc-lutMap.map")}) {
    OrvFugcMappingDpi file;
    bool found = false;
    if (OrvErrorPtr error = orv_fugc_capability_impl::fetch(name, file, found); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
    if (found) {
      mapping = file.mapping;
      results.mappingTableKey = name;
      return orvNoError;
    }
  }
  // Finding neither file is no error: the empty key records it, and `mapping` keeps what it held.
  results.mappingTableKey.clear();
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::setContrast(float &contrast) {
  const char *const function = "OrvFugcCapabilityImpl::setContrast";
  const float wanted = contrast;
  // Set before any check, so that every early return leaves -1.0 with the caller; the real choice
  // is written only once its table is loaded.
  contrast = -1.0f;
  if (wanted < 0.0f)
    return orv_fugc_capability_impl::fail(8, function,
                "Can't set contrast (= '" + orv_fugc_capability_impl::decimal(wanted) + "') to a negative number.",
                __LINE__);
  std::string key;
  // An exact entry is taken at once; the walk below runs only when the mapping has no key for the
  // wanted contrast.
  if (OrvErrorPtr error = mapping.find(wanted, key); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
  float choice = wanted;
  if (key.empty()) {
    // Walk from the film's contrast towards the wanted one; of the two
    // table contrasts around it the nearer wins, a tie the one on the side
    // of the start.
    const float start = results.initContrast;
    float passed = start;
    choice = start;
    // The direction is fixed once from the start. If the start equals the wanted contrast there is
    // nothing to walk, and the second find below decides whether a key exists.
    const bool down = start > wanted;
    if (start != wanted) {
      float next = -1.0f;
      std::string nextKey;
      // Each step has to return a contrast beyond `passed` or a negative one, otherwise the loop
      // would not end. With a start of 1.0, tables at 1.25 and 1.5 and 1.375 wanted, it passes
      // 1.25 and stops at 1.5; both lie 0.125 away, so 1.25 stays. For 1.4375 the distances are
      // 0.1875 and 0.0625, and 1.5 wins.
      for (;;) {
        const OrvErrorPtr error = down ? mapping.getLowerContrast(passed, next, nextKey)
                                       : mapping.getHigherContrast(passed, next, nextKey);
        if (error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
        // No table lies further in this direction, so the last contrast reached is used, which is
        // the start itself if no step was possible.
        if (next < 0.0f) {
          choice = passed;
          break;
        }
        // True once the step has reached or crossed the wanted contrast, which then lies between
        // `passed` and `next`.
        if (down ? !(next > wanted) : !(next < wanted)) {
          const bool nextIsNearer = down ? passed - wanted > wanted - next : wanted - passed > next - wanted;
          choice = nextIsNearer ? next : passed;
          break;
        }
        passed = next;
      }
    }
    // The walk yields a contrast, not a key. The key can still be missing, for example when the
    // start itself has no entry in the mapping.
    if (OrvErrorPtr error = mapping.find(choice, key); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
    if (key.empty())
      return orv_fugc_capability_impl::fail(8, function,
                  "There is no LUT key in the mapping table for contrast = '" +
                      orv_fugc_capability_impl::decimal(choice) + "'.",
                  __LINE__);
  }
  if (OrvErrorPtr error = setLutInfo(choice, key); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
  contrast = choice;
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::setLutInfo(float contrast, const std::string &lutKey) {
  const char *const function = "OrvFugcCapabilityImpl::setLutInfo";
  // A negative contrast stands for no contrast: the call succeeds and leaves the current table in
  // place.
  if (contrast < 0.0f) return orvNoError;
  if (orvEngineCache == nullptr) return orv_fugc_capability_impl::fail(8, function, "Orvane cache does not exist.", __LINE__);
  OrvFugcLutDpi table;
  bool found = false;
  // An empty key skips the cache and ends in the same error as an unknown one.
  if (!lutKey.empty())
    if (OrvErrorPtr error = orv_fugc_capability_impl::fetch(lutKey, table, found); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
  if (!found) return orv_fugc_capability_impl::fail(1, function, "Couldn't find an entry for lutKey = '" + lutKey + "' in the cache.", __LINE__);
  // Reached only with the table in hand, so a failed lookup leaves `lut`, its key and its contrast
  // as they were, still matching each other.
  lut = table;
  results.correctionLutKey = lutKey;
  results.contrast = contrast;
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::analyze(OrvScenePtr, const OrvImageData *imageData,
                                           const std::int16_t *aShiftValue, const std::int16_t *frameDmin,
                                           std::int32_t mode) {
  const char *const function = "OrvFugcCapabilityImpl::analyze";
  // Cleared before the arguments are checked: after any failed call, earlier tables can no longer
  // be exported or applied.
  analysed = false;
  if (imageData == nullptr || aShiftValue == nullptr || frameDmin == nullptr)
    return orv_fugc_capability_impl::fail(105, function, "imageData, aShiftValue or frameDmin is NULL.", __LINE__);
  // The frame's base densities are accepted or rejected together. With an aim of 200 a channel may
  // lie from 40 to 400, ends included; a single channel at 410 replaces all three by their aims,
  // so measured and aim values are never mixed.
  bool plausible = true;
  for (int k = 0; k < 3; ++k) {
    const double aim = params.aFilmAimDmin[k];
    plausible = plausible && 0.2 * aim <= frameDmin[k] && frameDmin[k] <= 2.0 * aim;
  }
  for (int k = 0; k < 3; ++k) {
    results.aFrameDmin[k] = plausible ? frameDmin[k] : params.aFilmAimDmin[k];
    results.aShiftValue[k] = aShiftValue[k];
    results.aTableDmin[k] = lut.aTableDmin[k];
  }
  // Resolved before the mapping is loaded and the tables are built, as both depend on the mode.
  // After the next line only NEUTRAL or RGB is left.
  if (mode == 0) mode = params.mode == OrvFugcParams::kNeutral ? OrvFugcParams::kNeutral : OrvFugcParams::kRgb;
  results.mode = mode == OrvFugcParams::kNeutral ? OrvFugcParams::kNeutral : OrvFugcParams::kRgb;

  // A contrast of 0 or more means the table came through a mapping. The mode may differ from the
  // one used at construction, so the mapping is loaded again and the contrast snapped to a table
  // it offers.
  if (results.contrast >= 0.0f) {
    if (orvEngineCache == nullptr) return orv_fugc_capability_impl::fail(8, function, "Orvane cache does not exist.", __LINE__);
    if (OrvErrorPtr error = loadMapping(results.mode); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
    // A copy, because setContrast overwrites its argument with -1.0 at once; setLutInfo stores the
    // accepted value in `results`.
    float contrast = results.contrast;
    if (OrvErrorPtr error = setContrast(contrast); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
    // setContrast may have replaced `lut`, so the base densities copied above are taken again from
    // the table now in use.
    for (int k = 0; k < 3; ++k) results.aTableDmin[k] = lut.aTableDmin[k];
  }
  if (results.mode == OrvFugcParams::kNeutral) {
    results.bAdjustSaturation = params.bAdjustSaturation;
    computeBalancedDmin();
    buildNeutralLut();
    buildColorLut();
  } else {
    // Saturation adjustment belongs to the colour table, which only NEUTRAL builds.
    // computeBalancedDmin is not called here either; calcFugcMetrics calls it when the work range
    // offset is 0.
    results.bAdjustSaturation = false;
    buildChannelLuts();
  }
  // Comes last because the metrics read the finished output table.
  if (OrvErrorPtr error = calcFugcMetrics(imageData, aShiftValue); error != orvNoError)
    return orv_fugc_capability_impl::passOn(error, function, __LINE__);
  analysed = true;
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvFugcCapabilityImpl::export";
  // A scene whose construction failed reports that error rather than the missing analysis.
  if (OrvErrorPtr status = getError(); status != orvNoError) return status;
  // Before an analysis the tables hold nothing to hand on.
  if (!analysed) return orv_fugc_capability_impl::fail(1, function, "Called function before analysis completed.", __LINE__);
  // The nothrow form returns null when memory runs out, which turns into error 202 instead of an
  // exception.
  OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack("fugc"));
  if (!made) return orv_fugc_capability_impl::fail(202, function, "Failed in 'new OrvCapabilityParameterPack'.", __LINE__);
  // Handed over before the operand exists, so a pack that is set does not by itself show success;
  // the returned error does.
  pack = made;
  OrvOperandPtr operand;
  if (results.mode == OrvFugcParams::kNeutral) {
    // The same arguments as in applyLut, so the exported operand describes the change that
    // applyLut makes to an image; keep the two in step.
    operand = OrvOperandPtr(new (std::nothrow) OrvAstOperand(OrvFugcResults::kLutSize, results.aOutputLut.data(),
                                                             results.aColorLut.data(), 0, 0, 4095));
    if (!operand) return orv_fugc_capability_impl::fail(202, function, "Failed in 'new OrvAstOperand'.", __LINE__);
    operand->setName("fugc-ast");
  } else {
    // The three channel tables lie one after another in aOutputLut, kLutSize entries each, and go
    // out as one operand.
    operand = OrvOperandPtr(new (std::nothrow) OrvLut<std::int16_t>(806, "fugc", OrvFugcResults::kLutSize, 3,
                                                                    results.aOutputLut.data()));
    if (!operand) return orv_fugc_capability_impl::fail(202, function, "Failed in 'new OrvLut<orvPixel_t>'.", __LINE__);
    operand->setName("fugc-lut");
  }
  if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
  if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError) return orv_fugc_capability_impl::passOn(error, function, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::getParams(OrvFugcParams &out) const {
  out = params;
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::getResults(OrvFugcResults &out) const {
  out = results;
  return orvNoError;
}
