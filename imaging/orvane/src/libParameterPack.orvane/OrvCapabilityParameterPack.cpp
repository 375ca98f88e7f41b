/*
 * Keeps a named, ordered list of operands and carries it to and from a tag group. The name goes
 * under tag 1 and each operand is embedded under tag 2, in list order. Reading makes a blank
 * operand from the group code found in the entry, lets it read its own content and then appends
 * it.
 */
#include "OrvCapabilityParameterPack.h"

#include <memory>

#include "orvGuard.h"
#include "orvMakeBlankOperand.h"
#include "orvNoError.h"
#include "orvReadPackName.h"

namespace orv_capability_parameter_pack {

const char *const kOrvCapabilityParameterPackFile = "src/libParameterPack.orvane/OrvCapabilityParameterPack";

// The line is passed in because __LINE__ stands for the place where it is written; taken here it
// would be the same for every error.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvCapabilityParameterPackFile, line);
}

}  // namespace orv_capability_parameter_pack

using orv_capability_parameter_pack::fail;
using orv_capability_parameter_pack::kOrvCapabilityParameterPackFile;

OrvCapabilityParameterPack::~OrvCapabilityParameterPack() = default;

// Refusing an empty reference here is what lets writeTags() use each operand without a check.
OrvErrorPtr OrvCapabilityParameterPack::addOperand(OrvOperandPtr operand) {
  if (!operand) return fail(105, "OrvCapabilityParameterPack::addOperand", "Invalid operand reference.", __LINE__);
  return orvGuardContainer({"OrvCapabilityParameterPack::addOperand", kOrvCapabilityParameterPackFile, __LINE__},
                           [&]() -> OrvErrorPtr {
                             operands.push_back(operand);
                             return orvNoError;
                           });
}

OrvErrorPtr OrvCapabilityParameterPack::getNthOperand(std::int32_t position, OrvOperandPtr &operand) const {
  const char *const function = "OrvCapabilityParameterPack::getNthOperand";
  // Cleared first, so that after an error the caller doesn't go on with the operand it held
  // before.
  operand = OrvOperandPtr();
  if (operands.empty()) return fail(105, function, "Operand vector is empty.", __LINE__);
  // The negative case has to be caught before the cast below, which would turn -1 into a huge
  // index.
  if (position < 0 || position >= getNumberOfOperands()) return fail(105, function, "Invalid operand position.", __LINE__);
  operand = operands[static_cast<std::size_t>(position)];
  return orvNoError;
}

// Returns the sum of what was written, or 0 as soon as one part fails. With 20 for the name and 40
// and 60 for two operands the group gets 120.
std::int32_t OrvCapabilityParameterPack::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, kGroupCode);
  if (group == nullptr) return 0;
  std::int32_t sum = putString(packer, 1, capabilityName.c_str());
  if (sum <= 0) return 0;
  for (const OrvOperandPtr &operand : operands) {
    const std::int32_t written = operand->storeEmbeddedObject(packer, 2);
    if (written <= 0) return 0;
    sum += written;
  }
  // The size is known only after the last operand, so a group left early doesn't get its count.
  group->setByteCount(sum);
  return sum;
}

// The callback returns 0 to go on and -1 to give up, with the reason left in the status where this
// method finds it.
std::int32_t OrvCapabilityParameterPack::extractTags(TagPacker &packer) {
  const char *const function = "OrvCapabilityParameterPack::extractTags";
  std::int32_t result = 0;
  const OrvErrorPtr caught = orvGuard({function, kOrvCapabilityParameterPackFile, __LINE__}, [&]() -> OrvErrorPtr {
    result = readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
      if (entry.getTag() == 1) {
        if (!orvReadPackName(entry, capabilityName)) {
          setStatus(fail(105, function, "Capability name is longer than 1023 characters.", __LINE__));
          return -1;
        }
        return 0;
      }
      // Other tags are skipped, so a group with additional fields can still be read.
      if (entry.getTag() != 2) return 0;
      const std::int32_t groupCode = entry.getKind();
      OrvOperandPtr operand(orvMakeBlankOperand(groupCode));
      if (!operand) {
        setStatus(fail(1, function, "Unknown tag data type (" + std::to_string(groupCode) + ").", __LINE__));
        return -1;
      }
      if (operand->retrieveEmbeddedObject(packer) == -1) return -1;
      // Appends to what the pack already holds, which keeps the order in which the operands were
      // written.
      addOperand(operand);
      return 0;
    });
    return orvNoError;
  });
  // If the work was cut short, result may still be 0, so the failure has to be turned into -1
  // here.
  if (caught != orvNoError) {
    setStatus(caught);
    return -1;
  }
  return result;
}
