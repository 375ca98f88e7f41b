/*
 * Turns a tone table into one colour gain per entry and hands both out as an operand, as lent
 * pointers or in tagged form. An analysis copies the table, measures and quantises its local
 * slope, then looks each slope up in a response table. The parameter rules guard that indexing, so
 * they are tested at construction and again before each measurement. The count nBins and the table
 * sizes have to agree throughout.
 */
#include "OrvAstCapabilityImpl.h"

#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "OrvAstDPI.h"
#include "OrvAstOperand.h"
#include "OrvNamedOperand.h"
#include "orvAllocateTables.h"
#include "orvEngineState.h"
#include "orvExportOperand.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvRecordOfScene.h"

namespace orv_ast_capability_impl {

const char *const kOrvAstCapabilityImplFile = "src\\libAst.orvane\\OrvAstCapabilityImpl";
constexpr std::int32_t kGroupCode = 1207;

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvAstCapabilityImplFile, line);
}

// "Bad field(#<n>) in <record> structure!" for the first rule broken.
OrvErrorPtr checked(const OrvAstParams &params, const char *function, const char *record, std::int32_t line) {
  const std::int32_t rule = params.firstBrokenRule();
  if (rule == 0) return orvNoError;
  return fail(105, function, "Bad field(#" + std::to_string(rule) + ") in " + record + " structure!", line);
}

// The response curve at slope o around the nominal slope t: linear below
// it, t o / (o + (t - o) high) from it on. Where that is 0 / 0 (both
// slopes 0) the gain is 0.
float response(double o, double t, double low, double high) {
  // With t = 1 and both responses 0.5, slope 0 gives 1 - 0.5 = 0.5 and slope 2 gives 2 / (2 - 0.5)
  // = 1.333. The branches meet at o = t, where both give t.
  if (o < t) return static_cast<float>(t + (o - t) * low);
  const double denominator = o + (t - o) * high;
  return denominator == 0.0 ? 0.0f : static_cast<float>(t * o / denominator);
}

}  // namespace orv_ast_capability_impl

using orv_ast_capability_impl::fail;
using orv_ast_capability_impl::kOrvAstCapabilityImplFile;

OrvAstCapabilityImpl::OrvAstCapabilityImpl(const OrvScenePtr &scene, const std::string &, const OrvAstParams *record) {
  const char *const function = "OrvAstCapabilityImpl::OrvAstCapabilityImpl";
  // A constructor cannot return an error, so the lambda's result becomes the object's status.
  setStatus(orvGuard({function, kOrvAstCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (record != nullptr)
      params = *record;
    else if (OrvErrorPtr error =
                 orvRecordOfScene<OrvAstDPI>(scene, "ast-default-default", params, function, kOrvAstCapabilityImplFile);
             error != orvNoError)
      return error;
    return orv_ast_capability_impl::checked(params, function, "OrvAstParams", __LINE__);
  }));
}

OrvAstCapabilityImpl::~OrvAstCapabilityImpl() { freeMemory(); }

void OrvAstCapabilityImpl::freeMemory() {
  // Swapping with an empty temporary gives the storage back; clear() would keep the capacity.
  std::vector<std::int16_t>().swap(toneLut);
  std::vector<std::int32_t>().swap(slopeLut);
  std::vector<float>().swap(colorLut);
  nBins = 0;
}

OrvErrorPtr OrvAstCapabilityImpl::allocateMemory(std::int32_t count) {
  const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
  return orvAllocateTables(
      "OrvAstCapabilityImpl::allocateMemory", kOrvAstCapabilityImplFile,
      [&] {
        toneLut.assign(size, 0);
        slopeLut.assign(size, 0);
        colorLut.assign(size, 0.0f);
      },
      [&] { freeMemory(); });
}

OrvErrorPtr OrvAstCapabilityImpl::analyze(const OrvScenePtr &, const OrvCapability *facade,
                                          const std::int16_t *tone) {
  const char *const function = "OrvAstCapabilityImpl::analyze";
  return orvGuard({function, kOrvAstCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Dropping the old tables first means that an early return leaves no gains of a previous tone
    // table behind.
    freeMemory();
    if (tone == nullptr) return orvNoError;
    // The record is a public member and may have changed since construction, and it sizes and
    // indexes the tables below.
    if (OrvErrorPtr error = orv_ast_capability_impl::checked(params, function, "OrvAstParameter", __LINE__);
        error != orvNoError)
      return error;
    const std::int32_t n = params.maxValue + 1;
    const std::int32_t delta = params.slopeDelta;
    // Set ahead of the allocation because its failure path runs freeMemory, which puts the count
    // back to 0.
    nBins = n;
    if (OrvErrorPtr error = allocateMemory(n); error != orvNoError) return error;
    // Reads n entries on the caller's word, 4096 with the default settings.
    std::copy(tone, tone + n, toneLut.begin());

    // The slope over 2 delta code values, clamped and quantised; the check
    // keeps every quantised slope inside the response table, and the bound
    // here keeps it there whatever the arithmetic gives.
    const double top = params.maxValue;
    // The range where both neighbours exist: 10 to 4085 for n = 4096 and delta = 10. Rule 3
    // guarantees at least one such entry.
    for (std::int32_t i = delta; i <= n - delta - 1; ++i) {
      // For a table of 2k and delta 10 this is 40 / 20 = 2. The subtraction is done in int, so
      // 16-bit entries cannot overflow it.
      float s = static_cast<float>(toneLut[i + delta] - toneLut[i - delta]) / static_cast<float>(2 * delta);
      s = s < params.minSlope ? params.minSlope : s > params.maxSlope ? params.maxSlope : s;
      // The magnitude makes falling tables count like rising ones, and 0.5 before truncation
      // rounds to nearest: slope 2 at factor 500 gives 1000.
      double quantised = std::trunc(std::fabs(static_cast<double>(s)) * params.slopeFactor + 0.5);
      quantised = quantised > top ? top : quantised;
      slopeLut[i] = static_cast<std::int32_t>(quantised);
    }
    // The outer delta entries lack a neighbour on one side, so they take the nearest measured
    // slope.
    const std::int32_t first = slopeLut[delta], last = slopeLut[n - delta - 1];
    for (std::int32_t i = 0; i < delta; ++i) {
      slopeLut[i] = first;
      slopeLut[n - 1 - i] = last;
    }

    std::vector<float> responses(static_cast<std::size_t>(n));
    // Index j stands for slope j / slopeFactor, undoing the quantising, so the curve is evaluated
    // once per possible index, not per tone entry.
    for (std::int32_t j = 0; j < n; ++j)
      responses[j] = orv_ast_capability_impl::response(j / static_cast<double>(params.slopeFactor),
                                                       params.nominalSlope, params.lowSlopeResponse,
                                                       params.highSlopeResponse);
    for (std::int32_t i = 0; i < n; ++i) colorLut[i] = responses[slopeLut[i]];
    // The slopes have done their work as indices by now; a null facade counts as diagnostics off.
    if (facade == nullptr || !facade->isDiagnosticsEnabled) std::vector<std::int32_t>().swap(slopeLut);
    return orvNoError;
  });
}

OrvErrorPtr OrvAstCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) const {
  const char *const function = "OrvAstCapabilityImpl::export";
  if (nBins == 0 || toneLut.empty() || colorLut.empty()) {
    // The caller's pack is replaced on refusal too, so one from an earlier export is not mistaken
    // for a new result.
    pack = OrvCapabilityParameterPackPtr();
    return fail(1, function, "AST analysis has not been performed.", __LINE__);
  }
  return orvExportOperand("ast", "Failed in 'new OrvAstOperand'.", function, kOrvAstCapabilityImplFile, pack, [&] {
    // The two zeros arrive in the operand as bDoClipping and minValue.
    return new (std::nothrow) OrvAstOperand(nBins, toneLut.data(), colorLut.data(), 0, 0, params.maxValue);
  });
}

OrvErrorPtr OrvAstCapabilityImpl::getParams(OrvAstParams &out) const {
  out = params;
  return orvNoError;
}

OrvErrorPtr OrvAstCapabilityImpl::getResults(OrvAstResults &out) const {
  out.nBins = nBins;
  // These pointers aim into the member vectors, so extractTags and destruction end their life as
  // well.
  out.ToneLut = toneLut.empty() ? nullptr : toneLut.data();
  out.SlopeLut = slopeLut.empty() ? nullptr : slopeLut.data();
  out.ColorLut = colorLut.empty() ? nullptr : colorLut.data();
  return orvNoError;
}

std::int32_t OrvAstCapabilityImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  // The tag numbers must match those in extractTags, or a written block cannot be read back.
  return writeTagGroup(packer, tag, orv_ast_capability_impl::kGroupCode, "01.06", [&](OrvFieldVisitor &writer) {
    params.fields(writer);
    writer.i32(201, nBins);
    writer.i16Array(202, toneLut);
    // Written empty when the slope table is not kept.
    writer.i32Array(203, slopeLut);
    writer.f32Array(204, colorLut);
  });
}

std::int32_t OrvAstCapabilityImpl::extractTags(TagPacker &packer) {
  const TagEntry *group = packer.current();
  if (group == nullptr || group->getDataCount() <= 0) return -1;
  params = OrvAstParams();
  // Zeroed so that a setting missing from the block reads as 0 instead of passing for its default;
  // a missing maxValue then breaks rule 1 at the next analysis.
  std::memset(static_cast<void *>(&params), 0, sizeof params);
  freeMemory();
  std::int32_t result = -1;
  const OrvErrorPtr caught =
      orvGuard({"OrvAstCapabilityImpl::readTags", kOrvAstCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
        result = readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
          std::int32_t head = 0;
          if (readTagHead(entry, head)) return head;
          OrvFieldReader reader(entry);
          params.fields(reader);
          reader.i32(201, nBins);
          reader.i16Array(202, toneLut);
          reader.i32Array(203, slopeLut);
          reader.f32Array(204, colorLut);
          // An entry that no field claims leaves reader.read false, which is how an unknown tag
          // becomes -1.
          return reader.read && !reader.failed ? 0 : -1;
        });
        return orvNoError;
      });
  // Tables that disagree with the count would be read past.
  const auto size = static_cast<std::size_t>(nBins < 0 ? 0 : nBins);
  // The slope table may be absent because it is kept for diagnostics alone; the other two must
  // match the count exactly.
  const bool agrees = toneLut.size() == size && colorLut.size() == size && (slopeLut.empty() || slopeLut.size() == size);
  if (caught != orvNoError || !agrees) return -1;
  return result;
}
