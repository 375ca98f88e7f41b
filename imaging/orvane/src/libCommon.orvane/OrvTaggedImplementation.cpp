#include "OrvTaggedImplementation.h"

std::int32_t OrvTaggedImplementation::writeTagHead(TagPacker &packer, std::int32_t tag, std::int32_t groupCode,
                                                   const char *version, TagEntry *&group) {
  group = beginGroup(packer, tag, groupCode);
  if (group == nullptr) return 0;
  std::uint8_t flags[3] = {1, 1, 0};
  if (tagHeader != nullptr) {
    flags[0] = tagHeader->isAnalysisEnabled ? 1 : 0;
    flags[1] = tagHeader->isExportEnabled ? 1 : 0;
    flags[2] = tagHeader->isAnalysisComplete ? 1 : 0;
  }
  const std::int32_t written[] = {putString(packer, 1, version), putByte(packer, 2, &flags[0]),
                                  putByte(packer, 3, &flags[1]), putByte(packer, 4, &flags[2])};
  std::int32_t sum = 0;
  for (const std::int32_t bytes : written) {
    if (bytes <= 0) return 0;
    sum += bytes;
  }
  return sum;
}

bool OrvTaggedImplementation::readTagHead(const TagEntry &entry, std::int32_t &result) {
  const std::int32_t tag = entry.getTag();
  if (tag == 1) {
    result = 0;
    return true;
  }
  if (tag < 2 || tag > 4) return false;
  std::uint8_t flag = 0;
  result = getChar(&entry, &flag);
  if (tagHeader != nullptr) {
    bool *const flags[] = {&tagHeader->isAnalysisEnabled, &tagHeader->isExportEnabled, &tagHeader->isAnalysisComplete};
    *flags[tag - 2] = flag != 0;
  }
  return true;
}
