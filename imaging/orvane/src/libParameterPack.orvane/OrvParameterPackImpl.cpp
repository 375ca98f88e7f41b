#include "OrvParameterPackImpl.h"

#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadPackName.h"

namespace orv_parameter_pack_impl {

const char *const kOrvParameterPackImplFile = "src/libParameterPack.orvane/OrvParameterPackImpl";

OrvErrorPtr packError(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvParameterPackImplFile, line);
}

}  // namespace orv_parameter_pack_impl

using orv_parameter_pack_impl::kOrvParameterPackImplFile;
using orv_parameter_pack_impl::packError;

OrvParameterPackImpl::~OrvParameterPackImpl() = default;

std::int32_t OrvParameterPackImpl::getNumberOfOperands() const {
  std::int32_t total = 0;
  for (const OrvCapabilityParameterPackPtr &pack : capabilityPacks) total += pack->getNumberOfOperands();
  return total;
}

OrvErrorPtr OrvParameterPackImpl::getNthOperand(std::int32_t position, OrvOperandPtr &operand) const {
  const char *const function = "OrvParameterPackImpl::getNthOperand";
  operand = OrvOperandPtr();
  const std::int32_t total = getNumberOfOperands();
  if (total <= 0 || position < 0 || position >= total)
    return packError(105, function, "Invalid pos parameter.", __LINE__);
  std::int32_t before = 0;
  for (const OrvCapabilityParameterPackPtr &pack : capabilityPacks) {
    const std::int32_t count = pack->getNumberOfOperands();
    if (before + count > position) {
      pack->getNthOperand(position - before, operand);
      break;
    }
    before += count;
  }
  return orvNoError;
}

OrvErrorPtr OrvParameterPackImpl::getNthCapabilityParameterPack(std::int32_t position,
                                                                OrvCapabilityParameterPackPtr &pack) const {
  const char *const function = "OrvParameterPackImpl::getNthCapabilityParameterPack";
  pack = OrvCapabilityParameterPackPtr();
  if (capabilityPacks.empty()) return packError(105, function, "The parameter pack is empty.", __LINE__);
  if (position < 0 || position >= getNumberOfCapabilityParameterPacks())
    return packError(105, function, "Value of pos parameter was invalid.", __LINE__);
  pack = capabilityPacks[static_cast<std::size_t>(position)];
  return orvNoError;
}

OrvErrorPtr OrvParameterPackImpl::addCapParamPack(OrvCapabilityParameterPackPtr pack) {
  if (!pack) return packError(105, "OrvParameterPackImpl::addCapParamPack", "Parameter cppPtr is null.", __LINE__);
  return orvGuardContainer({"OrvParameterPackImpl::addCapParamPack", kOrvParameterPackImplFile, __LINE__},
                           [&]() -> OrvErrorPtr {
                             capabilityPacks.push_back(pack);
                             return orvNoError;
                           });
}

std::int32_t OrvParameterPackImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, kGroupCode);
  if (group == nullptr) return 0;
  const std::int32_t nameBytes = putString(packer, 1, name.c_str());
  if (nameBytes <= 0) return 0;
  const std::int32_t bandBytes = exchangeLong(packer, 2, numberOfBands);
  if (bandBytes <= 0) return 0;
  std::int32_t sum = nameBytes + bandBytes;
  for (const OrvCapabilityParameterPackPtr &pack : capabilityPacks) {
    const std::int32_t written = pack->storeEmbeddedObject(packer, 3);
    if (written <= 0) return 0;
    sum += written;
  }
  group->setByteCount(sum);
  return sum;
}

std::int32_t OrvParameterPackImpl::extractTags(TagPacker &packer) {
  const char *const function = "OrvParameterPackImpl::extractTags";
  return readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
    switch (entry.getTag()) {
      case 1:
        if (orvReadPackName(entry, name)) return 0;
        setStatus(packError(105, function, "Pack name is longer than 1023 characters.", __LINE__));
        return -1;
      case 2:
        return getLong(&entry, &numberOfBands);
      case 3: {
        if (entry.getKind() != OrvCapabilityParameterPack::kGroupCode) {
          setStatus(
              packError(1, function, "Unrecognized tag data type(" + std::to_string(entry.getKind()) + ").", __LINE__));
          return -1;
        }
        OrvCapabilityParameterPackPtr pack(new OrvCapabilityParameterPack());
        const std::int32_t read = pack->retrieveEmbeddedObject(packer);
        if (read != 0) {
          OrvErrorPtr error = pack->getError();
          if (error == orvNoError)
            error =
                OrvError::create(1, function, "Error in retrieveEmbeddedObject", kOrvParameterPackImplFile, __LINE__);
          else
            orvAddContext(error, function, "Error in retrieveEmbeddedObject", kOrvParameterPackImplFile, __LINE__);
          setStatus(error);
          return read;
        }
        addCapParamPack(pack);
        return 0;
      }
      default:
        setStatus(packError(1, function, "Unrecognized field ID(" + std::to_string(entry.getTag()) + ").", __LINE__));
        return -1;
    }
  });
}
