/*
 * Holds the settings and tone table of one scene and moves them between analysis, export and
 * tagged storage. Construction settles the settings, analyze replaces the table, and exportPack
 * builds an operand from both. The table and lutSize form one state: both are emptied together,
 * and an empty one blocks the export. Work that may throw runs inside orvGuard or a similar
 * helper, so failures come back as error values or as -1.
 */
#include "OrvCitrasCapabilityImpl.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "OrvCitrasDPI.h"
#include "OrvCitrasOperand.h"
#include "OrvNamedOperand.h"
#include "blockToneRules.h"
#include "orvAllocateTables.h"
#include "orvEngineState.h"
#include "orvExportOperand.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvRecordOfScene.h"

namespace orv_citras_capability_impl {

const char *const kOrvCitrasCapabilityImplFile = "src\\libCitras.orvane\\OrvCitrasCapabilityImpl";
constexpr std::int32_t kGroupCode = 1209;

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvCitrasCapabilityImplFile, line);
}

}  // namespace orv_citras_capability_impl

using orv_citras_capability_impl::fail;
using orv_citras_capability_impl::kOrvCitrasCapabilityImplFile;

OrvCitrasCapabilityImpl::OrvCitrasCapabilityImpl(const OrvScenePtr &scene, const std::string &,
                                                 const OrvCitrasParams *record) {
  const char *const function = "OrvCitrasCapabilityImpl::OrvCitrasCapabilityImpl";
  // A constructor cannot return an error, so the outcome becomes the object's status, which the
  // creator has to look at before using the object.
  setStatus(orvGuard({function, kOrvCitrasCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // A record passed in wins, and the scene is then not consulted.
    if (record != nullptr)
      params = *record;
    else if (OrvErrorPtr error = orvRecordOfScene<OrvCitrasDPI>(scene, "citras-default-default", params, function,
                                                                kOrvCitrasCapabilityImplFile);
             error != orvNoError)
      return error;
    // Both sources end in the same check. A record that breaks a rule stays in params, with the
    // error as the status.
    return checkParameters(function, __LINE__);
  }));
}

OrvCitrasCapabilityImpl::~OrvCitrasCapabilityImpl() = default;

// Run again by analyze, since params is public and extractTags fills it without testing the
// values.
OrvErrorPtr OrvCitrasCapabilityImpl::checkParameters(const char *function, std::int32_t line) const {
  const OrvCitrasParams &p = params;
  const char *broken = firstBrokenBlockToneRule(blockToneRules(p.sigma, p.blockSize, p.minAvoidance, p.maxGradient,
                                                               p.lowGradientThreshold, p.highGradientThreshold,
                                                               p.minValue, p.maxValue));
  return broken == nullptr ? orvNoError : OrvError::create(105, function, broken, kOrvCitrasCapabilityImplFile, line);
}

OrvErrorPtr OrvCitrasCapabilityImpl::allocateMemory(std::int32_t count) {
  // Only the table is sized here; lutSize is the caller's to set. A negative count is treated as
  // 0, as converting it to size_t would ask for an enormous table.
  return orvAllocateTables(
      "OrvCitrasCapabilityImpl::allocateMemory", kOrvCitrasCapabilityImplFile,
      [&] { toneLut.assign(static_cast<std::size_t>(count < 0 ? 0 : count), 0); },
      [&] {
        // Swapping with an empty vector gives the storage back, whereas clear() may keep the
        // capacity.
        std::vector<std::int16_t>().swap(toneLut);
        lutSize = 0;
      });
}

OrvErrorPtr OrvCitrasCapabilityImpl::analyze(const OrvScenePtr &, std::int32_t count, const std::int16_t *table) {
  const char *const function = "OrvCitrasCapabilityImpl::analyze";
  return orvGuard({function, kOrvCitrasCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The old table goes before anything is tested, so a failure further down leaves the
    // capability unexportable instead of exporting an earlier result.
    std::vector<std::int16_t>().swap(toneLut);
    lutSize = 0;
    // Tested first, so a null table is a plain reset: count is ignored and even a record with a
    // broken rule causes no error.
    if (table == nullptr) return orvNoError;
    if (OrvErrorPtr error = checkParameters(function, __LINE__); error != orvNoError) return error;
    // A table of no entries would leave nothing to export.
    if (count < 1) return fail(105, function, "Lut size is less than 1 or LUT is NULL.", __LINE__);
    lutSize = count;
    if (OrvErrorPtr error = allocateMemory(count); error != orvNoError) return error;
    // The caller's array must have at least count entries; it need not outlive this call.
    std::copy(table, table + count, toneLut.begin());
    return orvNoError;
  });
}

OrvErrorPtr OrvCitrasCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) const {
  const char *const function = "OrvCitrasCapabilityImpl::export";
  // The caller's pack is emptied on refusal, so a pack from an earlier export cannot be mistaken
  // for this one's result.
  if (lutSize == 0 || toneLut.empty()) {
    pack = OrvCapabilityParameterPackPtr();
    // Code 1 is a failure here, unlike in ImaError, where 1 means no error.
    return fail(1, function, "CITRAS analysis has not been performed.", __LINE__);
  }
  return orvExportOperand("citras", "Failed in 'new OrvCitrasOperand'.", function, kOrvCitrasCapabilityImplFile, pack,
                          [&] { return new (std::nothrow) OrvCitrasOperand(lutSize, toneLut.data(), &params); });
}

OrvErrorPtr OrvCitrasCapabilityImpl::getParams(OrvCitrasParams &out) const {
  out = params;
  return orvNoError;
}

OrvErrorPtr OrvCitrasCapabilityImpl::getResults(OrvCitrasResults &out) const {
  out.lutSize = lutSize;
  // The pointer goes stale at the next analyze, allocateMemory or extractTags, and when this
  // object is destroyed.
  out.ToneLut = toneLut.empty() ? nullptr : toneLut.data();
  return orvNoError;
}

std::int32_t OrvCitrasCapabilityImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  // The field numbers 201 and 202 must match those in extractTags, or stored groups can no longer
  // be read back.
  return writeTagGroup(packer, tag, orv_citras_capability_impl::kGroupCode, "01.03", [&](OrvFieldVisitor &writer) {
    params.fields(writer);
    writer.i32(201, lutSize);
    writer.i16Array(202, toneLut);
  });
}

std::int32_t OrvCitrasCapabilityImpl::extractTags(TagPacker &packer) {
  // Fields missing from the stream therefore end as zero, not as the record's defaults. Clearing
  // by bytes requires the record to stay a plain struct; a member such as a string would be
  // corrupted.
  std::memset(static_cast<void *>(&params), 0, sizeof params);
  lutSize = 0;
  std::vector<std::int16_t>().swap(toneLut);
  // Stays -1 if the reading is cut short by an exception.
  std::int32_t result = -1;
  const OrvErrorPtr caught =
      orvGuard({"OrvCitrasCapabilityImpl::readTags", kOrvCitrasCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
        // Each entry is tried first as part of the group's head, then offered to every field in
        // turn; the reader notes whether one took it. An entry that none took, or that failed to
        // convert, gives -1.
        result = readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
          std::int32_t head = 0;
          if (readTagHead(entry, head)) return head;
          OrvFieldReader reader(entry);
          params.fields(reader);
          reader.i32(201, lutSize);
          reader.i16Array(202, toneLut);
          return reader.read && !reader.failed ? 0 : -1;
        });
        return orvNoError;
      });
  // A count that disagrees with the table would be read past.
  if (caught != orvNoError || static_cast<std::size_t>(lutSize < 0 ? 0 : lutSize) != toneLut.size()) return -1;
  return result;
}
