#include "OrvCitrasCapabilityImpl.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "OrvCitrasDPI.h"
#include "OrvCitrasOperand.h"
#include "OrvNamedOperand.h"
#include "blockToneRules.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvOwnerFlags.h"
#include "orvReadCachedRecord.h"

namespace orv_citras_capability_impl {

const char *const kFile = "src\\libCitras.orvane\\OrvCitrasCapabilityImpl";
constexpr std::int32_t kGroupCode = 1209;

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kFile, line);
}

}  // namespace orv_citras_capability_impl

using orv_citras_capability_impl::fail;
using orv_citras_capability_impl::kFile;

OrvCitrasCapabilityImpl::OrvCitrasCapabilityImpl(const OrvScenePtr &scene, const std::string &,
                                                 const OrvCitrasParams *record) {
  const char *const function = "OrvCitrasCapabilityImpl::OrvCitrasCapabilityImpl";
  setStatus(orvGuard({function, kFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (record != nullptr) {
      params = *record;
    } else {
      if (!scene || scene->getOwningOrder() == nullptr)
        return fail(1, function, "Scene does not belong to an order.", __LINE__);
      if (orvEngineCache == nullptr) return fail(8, function, "Orvane cache does not exist.", __LINE__);
      if (OrvErrorPtr error = orvReadCachedRecord<OrvCitrasDPI>("citras-default-default", params);
          error != orvNoError)
        return error;
    }
    return checkParameters(function, __LINE__);
  }));
}

OrvCitrasCapabilityImpl::~OrvCitrasCapabilityImpl() = default;

OrvErrorPtr OrvCitrasCapabilityImpl::checkParameters(const char *function, std::int32_t line) const {
  const OrvCitrasParams &p = params;
  const char *broken = firstBrokenBlockToneRule(blockToneRules(p.sigma, p.blockSize, p.minAvoidance, p.maxGradient,
                                                               p.lowGradientThreshold, p.highGradientThreshold,
                                                               p.minValue, p.maxValue));
  return broken == nullptr ? orvNoError : OrvError::create(105, function, broken, kFile, line);
}

OrvErrorPtr OrvCitrasCapabilityImpl::allocateMemory(std::int32_t count) {
  const char *const function = "OrvCitrasCapabilityImpl::allocateMemory";
  try {
    toneLut.assign(static_cast<std::size_t>(count < 0 ? 0 : count), 0);
    return orvNoError;
  } catch (const std::bad_alloc &) {
    std::vector<std::int16_t>().swap(toneLut);
    lutSize = 0;
    return fail(202, function, "Failed in 'new'. Caught bad_alloc.", __LINE__);
  } catch (...) {
    std::vector<std::int16_t>().swap(toneLut);
    lutSize = 0;
    return fail(1, function, "Caught exception.", __LINE__);
  }
}

OrvErrorPtr OrvCitrasCapabilityImpl::analyze(const OrvScenePtr &, std::int32_t count, const std::int16_t *table) {
  const char *const function = "OrvCitrasCapabilityImpl::analyze";
  return orvGuard({function, kFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::vector<std::int16_t>().swap(toneLut);
    lutSize = 0;
    if (table == nullptr) return orvNoError;
    if (OrvErrorPtr error = checkParameters(function, __LINE__); error != orvNoError) return error;
    // A table of no entries would leave nothing to export.
    if (count < 1) return fail(105, function, "Lut size is less than 1 or LUT is NULL.", __LINE__);
    lutSize = count;
    if (OrvErrorPtr error = allocateMemory(count); error != orvNoError) return error;
    std::copy(table, table + count, toneLut.begin());
    return orvNoError;
  });
}

OrvErrorPtr OrvCitrasCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) const {
  const char *const function = "OrvCitrasCapabilityImpl::export";
  pack = OrvCapabilityParameterPackPtr();
  try {
    if (lutSize == 0 || toneLut.empty()) return fail(1, function, "CITRAS analysis has not been performed.", __LINE__);
    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack("citras"));
    if (!made) return fail(202, function, "Failed in 'new OrvCapabilityParameterPack'.", __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    OrvOperandPtr operand(new (std::nothrow) OrvCitrasOperand(lutSize, toneLut.data(), &params));
    if (!operand) return fail(202, function, "Failed in 'new OrvCitrasOperand'.", __LINE__);
    if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
    if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError) return error;
    pack = made;
    return orvNoError;
  } catch (...) {
    return fail(1, function, "Exception occurred!", __LINE__);
  }
}

OrvErrorPtr OrvCitrasCapabilityImpl::getParams(OrvCitrasParams &out) const {
  out = params;
  return orvNoError;
}

OrvErrorPtr OrvCitrasCapabilityImpl::getResults(OrvCitrasResults &out) const {
  out.lutSize = lutSize;
  out.ToneLut = toneLut.empty() ? nullptr : toneLut.data();
  return orvNoError;
}

std::int32_t OrvCitrasCapabilityImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, orv_citras_capability_impl::kGroupCode);
  if (group == nullptr) return 0;
  const std::array<std::uint8_t, 3> flags = orvOwnerFlags(tagHeader);
  const std::int32_t head[] = {putString(packer, 1, "01.03"), putByte(packer, 2, &flags[0]),
                               putByte(packer, 3, &flags[1]), putByte(packer, 4, &flags[2])};
  std::int32_t sum = 0;
  for (const std::int32_t written : head) {
    if (written <= 0) return 0;
    sum += written;
  }
  OrvFieldWriter writer(packer, sum);
  params.fields(writer);
  writer.i32(201, lutSize);
  writer.i16Array(202, toneLut);
  if (writer.sum <= 0) return 0;
  group->setByteCount(writer.sum);
  return writer.sum;
}

std::int32_t OrvCitrasCapabilityImpl::extractTags(TagPacker &packer) {
  std::memset(static_cast<void *>(&params), 0, sizeof params);
  lutSize = 0;
  std::vector<std::int16_t>().swap(toneLut);
  std::int32_t result = -1;
  const OrvErrorPtr caught = orvGuard({"OrvCitrasCapabilityImpl::readTags", kFile, __LINE__}, [&]() -> OrvErrorPtr {
    result = readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
      const std::int32_t tag = entry.getTag();
      if (tag == 1) return 0;
      if (tag >= 2 && tag <= 4) {
        std::uint8_t flag = 0;
        const std::int32_t got = getChar(&entry, &flag);
        orvStoreOwnerFlag(tagHeader, tag, flag);
        return got;
      }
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
