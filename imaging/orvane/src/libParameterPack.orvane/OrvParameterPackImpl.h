// The body of a scene's parameter pack: the capability packs in export
// order, whose operands are numbered consecutively across them, and the
// number of colour bands the pack's tables are meant for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvCapabilityParameterPack.h"
#include "OrvObject.h"
#include "TagStoreAble.h"

class OrvParameterPackImpl : public TagStoreAble, public OrvObject {
 public:
  static constexpr std::int32_t kGroupCode = 901;

  OrvParameterPackImpl() = default;
  ~OrvParameterPackImpl() override;

  std::int32_t getNumberOfOperands() const;
  std::int32_t getNumberOfCapabilityParameterPacks() const {
    return static_cast<std::int32_t>(capabilityPacks.size());
  }
  std::int32_t getNumberOfBands() const { return numberOfBands; }
  OrvErrorPtr getNthOperand(std::int32_t position, OrvOperandPtr &operand) const;
  OrvErrorPtr getNthCapabilityParameterPack(std::int32_t position, OrvCapabilityParameterPackPtr &pack) const;
  OrvErrorPtr addCapParamPack(OrvCapabilityParameterPackPtr pack);

  // 1 the name, 2 the band count, then one group 902 per capability pack
  // under tag 3.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  // Adds the group's capability packs; any tag outside 1 to 3, or a tag-3
  // group of another code, fails the read.
  std::int32_t extractTags(TagPacker &packer) override;

  std::string name;
  std::int32_t numberOfBands = 3;

 private:
  std::vector<OrvCapabilityParameterPackPtr> capabilityPacks;
};
