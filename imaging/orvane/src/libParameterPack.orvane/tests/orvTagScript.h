// A tagged group written field by field as a test lists them, for streams
// that leave fields out or repeat them, as other writers of the format may.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TagStoreAble.h"
#include "orvPackedBytes.h"

class OrvTagScript : public TagStoreAble {
 public:
  using Step = std::function<std::int32_t(TagPacker &)>;

  OrvTagScript(std::int32_t groupCode, std::vector<Step> steps) : groupCode(groupCode), steps(std::move(steps)) {}

  static Step text(std::int32_t tag, std::string value) {
    return [tag, value](TagPacker &packer) { return putString(packer, tag, value.c_str()); };
  }
  static Step i16(std::int32_t tag, std::int16_t value) {
    return [tag, value](TagPacker &packer) { return exchangeShort(packer, tag, value); };
  }
  static Step i32(std::int32_t tag, std::int32_t value) {
    return [tag, value](TagPacker &packer) { return exchangeLong(packer, tag, value); };
  }
  static Step f32(std::int32_t tag, float value) {
    return [tag, value](TagPacker &packer) { return exchangeFloat(packer, tag, value); };
  }
  static Step f64(std::int32_t tag, double value) {
    return [tag, value](TagPacker &packer) { return exchangeDouble(packer, tag, value); };
  }
  // An array of `kind` elements holding the values' bytes (none for an
  // empty list).
  template <class T>
  static Step array(std::int32_t tag, std::vector<T> values, std::int32_t kind) {
    return [tag, values, kind](TagPacker &packer) {
      return putArray(packer, tag, values.empty() ? nullptr : values.data(),
                      static_cast<std::int32_t>(values.size() * sizeof(T)), kind);
    };
  }

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, groupCode);
    if (group == nullptr) return 0;
    std::int32_t sum = 0;
    for (const Step &step : steps) sum += step(packer);
    group->setByteCount(sum);
    return sum;
  }
  std::int32_t extractTags(TagPacker &) override { return -1; }

  std::vector<unsigned char> bytes() { return orvPackedBytes(*this); }

 private:
  std::int32_t groupCode;
  std::vector<Step> steps;
};
