// The tag form of a capability's implementation: a group whose tag 1 is
// the capability's version and whose tags 2 to 4 carry the owning facade's
// analysis, export and completion flags. Without an owner the flags are
// written as 1, 1 and 0 and dropped when read back.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "OrvCapability.h"
#include "TagStoreAble.h"

class OrvCapabilityTagStore : public TagStoreAble {
 public:
  OrvCapability *owner = nullptr;

 protected:
  // Tags 1 to 4: the bytes written, or 0 when one cannot be written.
  std::int32_t putHeader(TagPacker &packer, const char *version) {
    const std::uint8_t flags[3] = {static_cast<std::uint8_t>(owner == nullptr || owner->isAnalysisEnabled ? 1 : 0),
                                   static_cast<std::uint8_t>(owner == nullptr || owner->isExportEnabled ? 1 : 0),
                                   static_cast<std::uint8_t>(owner != nullptr && owner->isAnalysisComplete ? 1 : 0)};
    return sumOf({putString(packer, 1, version), putByte(packer, 2, &flags[0]), putByte(packer, 3, &flags[1]),
                  putByte(packer, 4, &flags[2])});
  }
  // The group's content size from its fields' byte counts, stored in the
  // group; 0 when a field could not be written.
  static std::int32_t closeGroup(TagEntry &group, std::initializer_list<std::int32_t> written) {
    const std::int32_t sum = sumOf(written);
    if (sum != 0) group.setByteCount(sum);
    return sum;
  }
  // One field of tags 1 to 4 in a reading walk (0, or -1 when it does not
  // read); `handled` false for any other tag.
  std::int32_t readHeader(const TagEntry &entry, bool &handled) {
    const std::int32_t tag = entry.getTag();
    handled = tag >= 1 && tag <= 4;
    if (tag < 2 || tag > 4) return 0;
    std::uint8_t flag = 0;
    const std::int32_t got = getChar(&entry, &flag);
    if (owner != nullptr) {
      bool *const flags[] = {&owner->isAnalysisEnabled, &owner->isExportEnabled, &owner->isAnalysisComplete};
      *flags[tag - 2] = flag != 0;
    }
    return got;
  }
  static std::int32_t sumOf(std::initializer_list<std::int32_t> written) {
    std::int32_t sum = 0;
    for (const std::int32_t bytes : written) {
      if (bytes <= 0) return 0;
      sum += bytes;
    }
    return sum;
  }
  // The reading walk of the implementation's group: tags 1 to 4 as
  // readHeader takes them, every other field through `onField` (0, or -1
  // when it does not read); -1 without a group holding fields.
  template <class OnField>
  std::int32_t readGroup(TagPacker &packer, OnField &&onField) {
    if (!hasGroup(packer)) return -1;
    return readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
      bool handled = false;
      const std::int32_t header = readHeader(entry, handled);
      return handled ? header : onField(entry);
    });
  }
  // The caller's group is under the cursor and holds fields.
  static bool hasGroup(TagPacker &packer) {
    const TagEntry *group = packer.current();
    return group != nullptr && group->getDataCount() > 0;
  }
};
