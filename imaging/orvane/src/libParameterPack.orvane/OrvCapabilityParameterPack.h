// What one capability exported for a scene: its name and its operands in
// the order it added them. Shared by count between the capability's export,
// the scene's parameter pack and the render builder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvObject.h"
#include "OrvOperand.h"
#include "TagStoreAble.h"

class OrvCapabilityParameterPack : public TagStoreAble, public OrvObject {
 public:
  static constexpr std::int32_t kGroupCode = 902;

  OrvCapabilityParameterPack() = default;
  explicit OrvCapabilityParameterPack(const std::string &name) : capabilityName(name) {}
  ~OrvCapabilityParameterPack() override;

  std::string getName() const { return capabilityName; }
  void setName(const std::string &name) { capabilityName = name; }
  std::int32_t getNumberOfOperands() const { return static_cast<std::int32_t>(operands.size()); }
  OrvErrorPtr addOperand(OrvOperandPtr operand);
  OrvErrorPtr getNthOperand(std::int32_t position, OrvOperandPtr &operand) const;

  // 1 the name, then one group per operand under tag 2.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  // Adds the group's operands, each rebuilt as the class its group code
  // names; a code of no operand class fails the read (the operands read
  // before it stay).
  std::int32_t extractTags(TagPacker &packer) override;

 private:
  std::string capabilityName;
  std::vector<OrvOperandPtr> operands;
};

using OrvCapabilityParameterPackPtr = DroskSmartPtr<OrvCapabilityParameterPack>;
