/*
 * Turns a luminance histogram, an edge histogram or both into a tone table, and stores or loads
 * that table with its parameters as tags. An analysis validates the parameters, allocates the
 * arrays, fills the histograms and then has finish look up the lighting type and build the table.
 * The arrays belong to the results record and are shared by these steps, so they are released
 * before the record is reset. A failure on the way frees them all, and a null table is how export
 * knows that there is nothing to give.
 */
#include "OrvDraCapabilityImpl.h"

#include <cstring>
#include <new>
#include <string>

#include "OrvCache.h"
#include "OrvDraDPI.h"
#include "OrvDump.h"
#include "OrvOrder.h"
#include "draCombineRanges.h"
#include "draFindRange.h"
#include "draRebin.h"
#include "keepMidPtLut.h"
#include "orvGuard.h"
#include "orvEngineState.h"
#include "orvExportToneTable.h"
#include "orvNoError.h"
#include "orvRecordOfScene.h"
#include "orvPrintTable.h"
#include "orvRoundHalfUp.h"

namespace orv_dra_capability_impl {

const char *const kOrvDraCapabilityImplFile = "src\\libDra.orvane\\OrvDraCapabilityImpl";

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvDraCapabilityImplFile, line);
}

// Nulling the pointer lets freeMemory run again at any time, since delete[] on null does nothing.
// It also marks the array as absent for the code that tests it.
template <class T>
void release(T *&array) {
  delete[] array;
  array = nullptr;
}

constexpr std::int32_t kGroupCode = 1201;
constexpr std::int32_t kShortKind = 3;
constexpr std::int32_t kFloatKind = 8;
// Size of one curve array at 4 bytes a float. The arrays are written at full length whatever
// nPoints says, and it is the upper limit when they are read back.
constexpr std::int32_t kCurveBytes = 4 * OrvDraTtcCurve::kMaxPoints;

}  // namespace orv_dra_capability_impl

using namespace orv_dra_capability_impl;

// An invalid record still gives an object; the error is kept in its status, with the number of the
// first parameter reported by validate.
OrvDraCapabilityImpl::OrvDraCapabilityImpl(const OrvDraParams &record) : params(record), results() {
  std::int32_t parameter = 0;
  if (OrvDraParams::validate(params, parameter) != 0)
    setStatus(fail(105, "OrvDraCapabilityImpl::OrvDraCapabilityImpl",
                   "Parameter #" + std::to_string(parameter) + " is invalid.", __LINE__));
}

OrvDraCapabilityImpl::OrvDraCapabilityImpl(const OrvScenePtr &scene, const std::string &, const OrvDraParams *record)
    : params(record != nullptr ? *record : OrvDraParams::cleared()), results() {
  const char *const function = "OrvDraCapabilityImpl::OrvDraCapabilityImpl";
  setStatus(orvGuard({function, kOrvDraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // A record given by the caller is used as it is, without a look at the scene. Without one,
    // params starts cleared and is filled from the scene's record.
    if (record == nullptr) {
      const OrvErrorPtr error =
          orvRecordOfScene<OrvDraDPI>(scene, "dra-default-default", params, function, kOrvDraCapabilityImplFile);
      if (error != orvNoError) return error;
    }
    std::int32_t parameter = 0;
    if (OrvDraParams::validate(params, parameter) != 0)
      return fail(105, function, "Parameter #" + std::to_string(parameter) + " is invalid.", __LINE__);
    return orvNoError;
  }));
}

OrvDraCapabilityImpl::~OrvDraCapabilityImpl() { freeMemory(); }

// Validation comes before the release, so a call refused for its parameters leaves the table of an
// earlier analysis in place.
OrvErrorPtr OrvDraCapabilityImpl::prepare(bool withLuminance, bool withEdges) {
  std::int32_t parameter = 0;
  if (OrvDraParams::validate(params, parameter) != 0)
    return fail(105, "OrvDraCapabilityImpl::analyze", "Parameter #" + std::to_string(parameter) + " is invalid.",
                __LINE__);
  freeMemory();
  OrvErrorPtr error;
  // There is one bin per code from 0 to maxValue, so a maxValue of 4095 gives 4096 bins.
  allocateMemory(error, params.maxValue + 1, withLuminance, withEdges);
  return error;
}

// Runs once the histograms are filled. Each error path frees everything, so no half-made table is
// left for exportPack to find.
OrvErrorPtr OrvDraCapabilityImpl::finish(const OrvScenePtr &scene, OrvCapability *facade, const std::int16_t *remap) {
  const char *const function = "OrvDraCapabilityImpl::analyze";
  OrvSceneContextPtr context;
  if (!scene || scene->getSceneContext(context) != orvNoError || !context) {
    freeMemory();
    return fail(1, function, "Can't get scene context.", __LINE__);
  }
  std::int16_t lighting = 0;
  void *buffer = &lighting;
  if (context->find("lighting", &buffer, sizeof lighting, true) != orvNoError) {
    freeMemory();
    return fail(1, function, "Failed in OrvSceneContext::find(...).", __LINE__);
  }
  // The call gets the address of the pointer and may change it. If it comes back null, lighting
  // type 0 is used.
  if (buffer == nullptr) lighting = 0;
  OrvErrorPtr error;
  generateLut(error, lighting, remap);
  if (error != orvNoError) {
    freeMemory();
    return error;
  }
  // The table was built for remapped codes, but its users look it up with codes from before the
  // remapping, so the two steps are joined. With remap[100] = 150 and DraLut[150] = 170,
  // DraLut[100] becomes 170. The copy in workHist is needed because writing in place would
  // overwrite entries still to be read.
  if (remap != nullptr) {
    for (std::int32_t i = 0; i < results.nSmallBins; ++i) results.workHist[i] = results.DraLut[i];
    for (std::int32_t i = 0; i < results.nSmallBins; ++i)
      results.DraLut[i] = static_cast<std::int16_t>(results.workHist[orvClamp(remap[i], 0, results.nSmallBins - 1)]);
  }
  // The table stays for export and tags. The histograms are kept only when the facade asks for
  // diagnostics, and otherwise their pointers are null from here on.
  if (facade == nullptr || !facade->isDiagnosticsEnabled) freeHistograms();
  return orvNoError;
}

OrvErrorPtr OrvDraCapabilityImpl::analyze(const OrvScenePtr &scene, OrvCapability *facade, const OrvImageData &image) {
  return orvGuard({"OrvDraCapabilityImpl::analyze", kOrvDraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = prepare(true, false); error != orvNoError) return error;
    const std::int32_t last = results.nSmallBins - 1;
    // A null image or one with an empty side counts no pixels and goes on with an all-zero
    // histogram. The product is formed in 64 bits, as 50000 by 50000 pixels would overflow 32.
    const std::int64_t pixels = image.image != nullptr && image.width > 0 && image.height > 0
                                    ? static_cast<std::int64_t>(image.width) * image.height
                                    : 0;
    // Sums outside the table are counted at its nearest end.
    for (std::int64_t i = 0; i < pixels; ++i) {
      const orvPixel_t *s = image.image + 3 * i;
      // Adding 1 before dividing by 3 rounds to the nearest mean: samples 10, 11, 11 sum to 32 and
      // give 33 / 3 = 11, while 10, 10, 11 give 32 / 3 = 10.
      ++results.lumHist[orvClamp((s[0] + s[1] + s[2] + 1) / 3, 0, last)];
    }
    return finish(scene, facade, nullptr);
  });
}

// Each array that isn't null must hold at least maxValue + 1 entries. Either histogram may be null
// but not both, and a null remap means that the codes are used unchanged.
OrvErrorPtr OrvDraCapabilityImpl::analyzeData(const OrvScenePtr &scene, OrvCapability *facade,
                                              const std::int32_t *luminance, const std::int32_t *edges,
                                              const std::int16_t *remap) {
  return orvGuard({"OrvDraCapabilityImpl::analyze", kOrvDraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Checks the parameters ahead of the data, so a call with both wrong reports the parameter. It
    // also drops the earlier results, so a call without data leaves no old table behind.
    if (OrvErrorPtr error = prepare(true, false); error != orvNoError) return error;
    if (luminance == nullptr && edges == nullptr) {
      freeMemory();
      return fail(105, "OrvDraCapabilityImpl::analyze", "No analysis data was provided!.", __LINE__);
    }
    // Allocates again with arrays only for the data that was given. A histogram that is left null
    // is passed over in generateLut.
    if (OrvErrorPtr error = prepare(luminance != nullptr, edges != nullptr); error != orvNoError) return error;
    for (std::int32_t i = 0; i < results.nSmallBins; ++i) {
      // Copied because rangeOf rewrites the histograms when there is a remap, and the caller's
      // arrays must stay as they are.
      if (luminance != nullptr) results.lumHist[i] = luminance[i];
      if (edges != nullptr) results.edgeHist[i] = edges[i];
    }
    return finish(scene, facade, remap);
  });
}

OrvErrorPtr OrvDraCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvDraCapabilityImpl::export";
  // Emptied first, so after a failure the caller doesn't hold an old pack.
  pack = OrvCapabilityParameterPackPtr();
  if (results.DraLut == nullptr) return fail(1, function, "DRA analysis has not been performed.", __LINE__);
  // The exported table always has 4096 entries; a shorter one is continued
  // with its last entry rather than read past.
  std::int16_t table[4096];
  // With 1024 bins, entries 1024 to 4095 repeat DraLut[1023]. A table longer than 4096 is cut
  // there.
  for (std::int32_t i = 0; i < 4096; ++i)
    table[i] = results.DraLut[i < results.nSmallBins ? i : results.nSmallBins - 1];
  return orvExportToneTable("dra", "draFwdMat", "draLut", "draInvMat", table, function, kOrvDraCapabilityImplFile,
                            pack);
}

OrvErrorPtr OrvDraCapabilityImpl::getParams(OrvDraParams &record) const {
  record = params;
  return orvNoError;
}

OrvErrorPtr OrvDraCapabilityImpl::getResults(OrvDraResults &record) const {
  record = results;
  return orvNoError;
}

std::ostream &OrvDraCapabilityImpl::printResults(std::ostream &stream, const OrvDraResults &r) {
  stream << "OrvDraResults:\n  nSmallBins  = " << r.nSmallBins << "\n  nLargeBins  = " << r.nLargeBins
         << "\n  nLumPixels  = " << r.nLumPixels << "\n  nEdgePixels = " << r.nEdgePixels
         << "\n  lumMin      = " << r.lumMin << "\n  lumMax      = " << r.lumMax << "\n  edgeMin     = " << r.edgeMin
         << "\n  edgeMax     = " << r.edgeMax << "\n  effMin      = " << r.effMin << "\n  effMax      = " << r.effMax
         << "\n  DraLut      = ";
  if (r.DraLut == nullptr) return stream << "NULL";
  // The entries are printed only in a detailed dump; otherwise a short notice takes their place.
  if (!OrvDump::isDetailed()) return stream << orvNotDumpedText();
  orvPrintTable(stream, r.DraLut, r.nSmallBins);
  return stream;
}

OrvErrorPtr &OrvDraCapabilityImpl::allocateMemory(OrvErrorPtr &error, std::int32_t count, bool withLuminance,
                                                  bool withEdges) {
  const char *const function = "OrvDraCapabilityImpl::allocateMemory";
  // The arrays must go before the record is reset, since the reset drops the only pointers to
  // them.
  freeMemory();
  results = OrvDraResults();
  results.nSmallBins = count;
  // Whole division: 4096 fine bins with a factor of 10 give 409 coarse bins, and the 6 left over
  // fill no coarse bin. A factor below 1 gives none.
  results.nLargeBins = params.binFactor >= 1 ? count / params.binFactor : 0;
  // At least one element is requested, so a count of zero or less still yields a usable array.
  const auto size = [](std::int32_t n) { return static_cast<std::size_t>(n > 0 ? n : 1); };
  error = orvGuardPlain({function, kOrvDraCapabilityImplFile, __LINE__}, true, [&]() -> OrvErrorPtr {
    bool made = true;
    const auto make = [&](std::int32_t *&array, std::int32_t n) {
      // After the first failure the later requests are skipped. The trailing parentheses zero the
      // elements, which analyze relies on when it only increments.
      if (made) made = (array = new (std::nothrow) std::int32_t[size(n)]()) != nullptr;
    };
    if (withLuminance) {
      make(results.lumHist, count);
      make(results.lumLargeHist, results.nLargeBins);
      make(results.lumCumHist, results.nLargeBins);
    }
    if (withEdges) {
      make(results.edgeHist, count);
      make(results.edgeLargeHist, results.nLargeBins);
      make(results.edgeCumHist, results.nLargeBins);
    }
    // Needed whichever histogram is present: it is the scratch space for remapping counts and
    // later for joining the remap to the table.
    make(results.workHist, count);
    if (made) made = (results.DraLut = new (std::nothrow) std::int16_t[size(count)]()) != nullptr;
    return made ? orvNoError : fail(202, function, "Failed in 'new'.", __LINE__);
  });
  // Callers get all the arrays or none, although the bin counts in the record stay set.
  if (error != orvNoError) freeMemory();
  return error;
}

void OrvDraCapabilityImpl::freeHistograms() {
  release(results.lumHist);
  release(results.edgeHist);
  release(results.lumLargeHist);
  release(results.lumCumHist);
  release(results.edgeLargeHist);
  release(results.edgeCumHist);
  release(results.workHist);
}

void OrvDraCapabilityImpl::freeMemory() {
  freeHistograms();
  release(results.DraLut);
}

// Moves a histogram to remapped codes when asked, gathers it into coarse bins and has the low and
// high ends found from those. The fine histogram is changed in place, so with a remap the results
// then hold remapped counts.
void OrvDraCapabilityImpl::rangeOf(std::int32_t *hist, std::int32_t *largeHist, std::int32_t *cumHist,
                                   const std::int16_t *remap, std::int32_t &total, std::int16_t &low,
                                   std::int16_t &high) {
  const std::int32_t n = results.nSmallBins;
  if (remap != nullptr && results.workHist != nullptr) {
    std::int32_t *work = results.workHist;
    // The scratch array still holds the luminance counts when the edge histogram is handled
    // second, so it is cleared for each use.
    for (std::int32_t i = 0; i < n; ++i) work[i] = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t to = remap[i] < 0 ? 0 : (remap[i] >= n ? n - 1 : remap[i]);
      // Several codes may land on one, so counts are added: if codes 10 and 11 with counts 3 and 5
      // both map to 12, work[12] becomes 8. The sum is unsigned because signed overflow would be
      // undefined.
      work[to] = static_cast<std::int32_t>(static_cast<std::uint32_t>(work[to]) + static_cast<std::uint32_t>(hist[i]));
    }
    for (std::int32_t i = 0; i < n; ++i) hist[i] = work[i];
  }
  // The coarse arrays hold nLargeBins entries; a bin factor that does not
  // fit the fine bins leaves fewer of them in use.
  const std::int32_t factor = params.binFactor;
  std::int32_t bins = factor >= 1 ? n / factor : 0;
  if (bins > results.nLargeBins) bins = results.nLargeBins;
  if (bins < 1) {
    // The same -1 that generateLut sets for a histogram that isn't there, so both cases look alike
    // to the later steps.
    total = 0, low = -1, high = -1;
    return;
  }
  // The coarse and cumulative arrays must be filled here before the range is sought in them.
  total = draRebin(hist, factor, bins, largeHist, cumHist);
  draFindRange(params, largeHist, cumHist, bins, total, low, high);
}

// Finds the range of each histogram present, combines them and builds the table from the combined
// one. It hands back the caller's own error variable, which is always set to no error here.
OrvErrorPtr &OrvDraCapabilityImpl::generateLut(OrvErrorPtr &error, std::int32_t lightingType,
                                               const std::int16_t *remap) {
  OrvDraResults &r = results;
  r.lumMin = r.lumMax = r.edgeMin = r.edgeMax = -1;
  // The coarse array tells whether this histogram was requested, because allocateMemory makes it
  // together with the fine one.
  if (r.lumLargeHist != nullptr) rangeOf(r.lumHist, r.lumLargeHist, r.lumCumHist, remap, r.nLumPixels, r.lumMin, r.lumMax);
  if (r.edgeLargeHist != nullptr)
    rangeOf(r.edgeHist, r.edgeLargeHist, r.edgeCumHist, remap, r.nEdgePixels, r.edgeMin, r.edgeMax);
  draCombineRanges(params, r);
  // Must follow draCombineRanges, as it works from the combined range in effMin and effMax.
  if (r.DraLut != nullptr) keepMidPtLut(params, lightingType, r.effMin, r.effMax, r.DraLut, r.nSmallBins);
  error = orvNoError;
  return error;
}

// Returns the bytes written for the group, or 0 on failure. The tag numbers and their kinds must
// match those in extractTags, or stored data can't be read back.
std::int32_t OrvDraCapabilityImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, kGroupCode);
  if (group == nullptr) return 0;
  // Without a facade the group says that analysis and export are enabled and that no analysis is
  // complete.
  std::uint8_t header[3] = {1, 1, 0};
  if (tagHeader != nullptr) {
    header[0] = tagHeader->isAnalysisEnabled ? 1 : 0;
    header[1] = tagHeader->isExportEnabled ? 1 : 0;
    header[2] = tagHeader->isAnalysisComplete ? 1 : 0;
  }
  OrvDraParams &p = params;
  const std::uint8_t doAverage = p.bDoAverage ? 1 : 0, backlit = p.bIsBacklit ? 1 : 0, flash = p.bIsFlash ? 1 : 0;
  // A braced list is evaluated from left to right, so the fields are written in the order shown.
  // The results are checked only afterwards, when all these calls have been made.
  const std::int32_t puts[] = {
      putString(packer, 1, "01.04"),
      putByte(packer, 2, &header[0]),
      putByte(packer, 3, &header[1]),
      putByte(packer, 4, &header[2]),
      putShort(packer, 101, &p.maxValue),
      putShort(packer, 102, &p.lowFixedPoint),
      putShort(packer, 103, &p.highFixedPoint),
      putShort(packer, 104, &p.paperMin),
      putShort(packer, 105, &p.paperMax),
      putFloat(packer, 106, &p.minSlope),
      putFloat(packer, 107, &p.maxSlope),
      putLong(packer, 108, &p.binFactor),
      putByte(packer, 109, &doAverage),
      putFloat(packer, 110, &p.lumWeighting),
      putFloat(packer, 111, &p.edgeWeighting),
      putByte(packer, 112, &backlit),
      putByte(packer, 113, &flash),
      putFloat(packer, 114, &p.flashFraction),
      putFloat(packer, 115, &p.backlitFraction),
      putFloat(packer, 116, &p.startingMinCumPoint),
      putFloat(packer, 117, &p.cumPctBelowMin),
      putFloat(packer, 118, &p.startingMaxCumPoint),
      putFloat(packer, 119, &p.cumPctAboveMax),
  };
  std::int32_t sum = 0;
  for (const std::int32_t written : puts) {
    if (written <= 0) return 0;
    sum += written;
  }
  // Each curve takes four tags in a row from its first: the point count, x, y and slope. The curve
  // at 130 uses 130 to 133.
  const struct {
    std::int32_t first;
    OrvDraTtcCurve *curve;
  } curves[] = {{120, &p.lowNormalTTC},    {124, &p.highNormalTTC},  {130, &p.lowBacklitTTC},
                {134, &p.highBacklitTTC},  {140, &p.lowFrontlitTTC}, {144, &p.highFrontlitTTC}};
  for (const auto &c : curves) {
    const std::int32_t written[] = {putLong(packer, c.first, &c.curve->nPoints),
                                    putArray(packer, c.first + 1, c.curve->x, kCurveBytes, kFloatKind),
                                    putArray(packer, c.first + 2, c.curve->y, kCurveBytes, kFloatKind),
                                    putArray(packer, c.first + 3, c.curve->slope, kCurveBytes, kFloatKind)};
    for (const std::int32_t w : written) {
      if (w <= 0) return 0;
      sum += w;
    }
  }
  // Two bytes an entry, so 4096 entries make 8192. Without a table an array of no bytes is put,
  // which extractTags reads back as no table.
  const std::int32_t lutBytes = results.DraLut != nullptr && results.nSmallBins > 0 ? 2 * results.nSmallBins : 0;
  const std::int32_t lut = putArray(packer, 201, results.DraLut, lutBytes, kShortKind);
  if (lut <= 0) return 0;
  sum += lut;
  // Can be set only now, when the sizes of all the fields are known.
  group->setByteCount(sum);
  return sum;
}

// Replaces the parameters and results with the stored ones and returns 0, or -1 on failure. A
// field without a tag stays zero. The parameters aren't validated here; prepare does that before
// the next analysis.
std::int32_t OrvDraCapabilityImpl::extractTags(TagPacker &packer) {
  freeMemory();
  std::memset(static_cast<void *>(&params), 0, sizeof params);
  results = OrvDraResults();
  // Stays at -1 if the guarded code ends before readFields has returned.
  std::int32_t result = -1;
  const OrvErrorPtr caught =
      orvGuard({"OrvDraCapabilityImpl::readTags", kOrvDraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
        OrvDraParams &p = params;
        std::uint8_t flag = 0;
        // Finds the curve and the part of it that a tag stands for. Tag 146 is more than 3 above
        // the first five starts but 2 above 144, so it is the y array of highFrontlitTTC. Tag 128
        // fits no curve and gives -1.
        const auto curveField = [&](std::int32_t tag, const TagEntry &entry) -> std::int32_t {
          static const std::int32_t firsts[] = {120, 124, 130, 134, 140, 144};
          OrvDraTtcCurve *const curves[] = {&p.lowNormalTTC,   &p.highNormalTTC,  &p.lowBacklitTTC,
                                            &p.highBacklitTTC, &p.lowFrontlitTTC, &p.highFrontlitTTC};
          for (std::int32_t c = 0; c < 6; ++c) {
            const std::int32_t k = tag - firsts[c];
            if (k < 0 || k > 3) continue;
            if (k == 0) return getLong(&entry, &curves[c]->nPoints);
            // A longer entry would run past the curve's fixed array and is refused. A shorter one
            // is accepted, and the rest of the array stays zero.
            if (entry.getDataCount() > kCurveBytes) return -1;
            float *const arrays[] = {curves[c]->x, curves[c]->y, curves[c]->slope};
            return getArray(&entry, arrays[k - 1]);
          }
          return -1;
        };
        result = readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
          const std::int32_t tag = entry.getTag();
          switch (tag) {
            // The version string is accepted without being read or compared.
            case 1:
              return 0;
            case 2:
            case 3:
            case 4: {
              const std::int32_t got = getChar(&entry, &flag);
              // Without a facade the byte is still read, but its value has nowhere to go.
              if (tagHeader != nullptr) {
                bool *const flags[] = {&tagHeader->isAnalysisEnabled, &tagHeader->isExportEnabled,
                                       &tagHeader->isAnalysisComplete};
                *flags[tag - 2] = flag != 0;
              }
              return got;
            }
            case 101:
              return getShort(&entry, &p.maxValue);
            case 102:
              return getShort(&entry, &p.lowFixedPoint);
            case 103:
              return getShort(&entry, &p.highFixedPoint);
            case 104:
              return getShort(&entry, &p.paperMin);
            case 105:
              return getShort(&entry, &p.paperMax);
            case 106:
              return getFloat(&entry, &p.minSlope);
            case 107:
              return getFloat(&entry, &p.maxSlope);
            case 108:
              return getLong(&entry, &p.binFactor);
            case 109: {
              const std::int32_t got = getChar(&entry, &flag);
              p.bDoAverage = flag != 0;
              return got;
            }
            case 110:
              return getFloat(&entry, &p.lumWeighting);
            case 111:
              return getFloat(&entry, &p.edgeWeighting);
            case 112: {
              const std::int32_t got = getChar(&entry, &flag);
              p.bIsBacklit = flag != 0;
              return got;
            }
            case 113: {
              const std::int32_t got = getChar(&entry, &flag);
              p.bIsFlash = flag != 0;
              return got;
            }
            case 114:
              return getFloat(&entry, &p.flashFraction);
            case 115:
              return getFloat(&entry, &p.backlitFraction);
            case 116:
              return getFloat(&entry, &p.startingMinCumPoint);
            case 117:
              return getFloat(&entry, &p.cumPctBelowMin);
            case 118:
              return getFloat(&entry, &p.startingMaxCumPoint);
            case 119:
              return getFloat(&entry, &p.cumPctAboveMax);
            case 201: {
              // The byte count sets the number of bins: 8192 bytes give 4096 entries. exportPack
              // and writeTags then take nSmallBins as the table's length, so both must change
              // together.
              const std::int32_t n = entry.getDataCount() / 2;
              // Frees the table of an earlier tag 201 in the same group, which would otherwise
              // leak.
              release(results.DraLut);
              results.nSmallBins = n;
              // An empty table is no error. The pointer stays null, and exportPack then reports
              // that no analysis has been performed.
              if (n <= 0) return 0;
              // Throws on failure, unlike the nothrow requests in allocateMemory, so no null test
              // follows.
              results.DraLut = new std::int16_t[static_cast<std::size_t>(n)];
              return getArray(&entry, results.DraLut);
            }
            default:
              return curveField(tag, entry);
          }
        });
        return orvNoError;
      });
  if (caught != orvNoError) {
    setStatus(caught);
    return -1;
  }
  // Any result other than 0 from readFields is reported as -1.
  return result == 0 ? 0 : -1;
}
