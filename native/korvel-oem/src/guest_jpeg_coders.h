// Host JPEG coders that stand for guest coder objects. The guest's inline
// members read and write the object's fields in guest memory, so before
// each call the settings those members write come from the guest object,
// and after it every field goes back; the offsets are those of the 32-bit
// build of the classes (a virtual table pointer, then the fields in
// order).
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "JpegCompress.h"
#include "JpegDecompress.h"
#include "jpeg_objects.h"

namespace korvel {

namespace guest_jpeg {

template <class T>
T field(const std::vector<std::uint8_t> &object, std::size_t at) {
  T value;
  std::memcpy(&value, object.data() + at, sizeof value);
  return value;
}

template <class T>
void set_field(std::vector<std::uint8_t> &object, std::size_t at, T value) {
  std::memcpy(object.data() + at, &value, sizeof value);
}

}  // namespace guest_jpeg

struct GuestJpegCompress : JpegCompress {
  static constexpr std::uint32_t kGuestSize = 40;
  using JpegCompress::JpegCompress;

  void settings_from(const std::vector<std::uint8_t> &object) {
    using guest_jpeg::field;
    quality_ = field<std::uint16_t>(object, 8);
    dctMethod_ = field<JpegDCTMethod>(object, 12);
    inputColorSpace_ = field<JpegColorSpace>(object, 16);
    writeApp0_ = object[20] != 0;
    mmxEnabled_ = object[21] != 0;
    xDensity_ = field<std::uint16_t>(object, 22);
    yDensity_ = field<std::uint16_t>(object, 24);
    densityUnit_ = field<std::uint16_t>(object, 26);
    densitySet_ = object[28] != 0;
    subSampling_ = field<JpegSubSampling>(object, 32);
  }
  void fields_to(std::vector<std::uint8_t> &object) const {
    using guest_jpeg::set_field;
    set_field(object, 4, state_);
    set_field(object, 8, quality_);
    set_field(object, 12, dctMethod_);
    set_field(object, 16, inputColorSpace_);
    object[20] = writeApp0_ ? 1 : 0;
    object[21] = mmxEnabled_ ? 1 : 0;
    set_field(object, 22, xDensity_);
    set_field(object, 24, yDensity_);
    set_field(object, 26, densityUnit_);
    object[28] = densitySet_ ? 1 : 0;
    set_field(object, 32, subSampling_);
  }

  // A buffer output: the host copy the coder writes and the guest buffer
  // it goes back to.
  std::vector<std::uint8_t> output;
  std::uint32_t guest_output = 0;
  // From setImageInfo: the bytes of one input line.
  std::uint64_t line_bytes = 0;
};

struct GuestJpegDecompress : JpegDecompress {
  static constexpr std::uint32_t kGuestSize = 36;
  using JpegDecompress::JpegDecompress;

  void settings_from(const std::vector<std::uint8_t> &object) {
    using guest_jpeg::field;
    dctMethod_ = field<JpegDCTMethod>(object, 8);
    mmxEnabled_ = object[28] != 0;
  }
  void fields_to(std::vector<std::uint8_t> &object) const {
    using guest_jpeg::set_field;
    set_field(object, 4, state_);
    set_field(object, 8, dctMethod_);
    set_field(object, 12, outputWidth_);
    set_field(object, 16, outputHeight_);
    set_field(object, 20, outputComponents_);
    set_field(object, 22, outputPrecision_);
    set_field(object, 24, outputColorSpace_);
    object[28] = mmxEnabled_ ? 1 : 0;
  }

  // A buffer input: the host copy of the guest's bytes, kept while the
  // coder reads them.
  std::vector<std::uint8_t> input;
};

struct JpegObjects::Table {
  std::map<std::uint32_t, std::unique_ptr<GuestJpegCompress>> compressors;
  std::map<std::uint32_t, std::unique_ptr<GuestJpegDecompress>> decompressors;
  // The guest virtual table of each class (0 until first made).
  std::uint32_t compress_table = 0;
  std::uint32_t decompress_table = 0;
};

}  // namespace korvel
