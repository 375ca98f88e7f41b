// Sources and images shared by the suites of operations and aggregates.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaBufferSource.h"
#include "ImaColorSpace.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRequestDesc.h"
#include "ImaImageSource.h"
#include "ImaOffsetOperation.h"
#include "ImaSimpleDataOrg.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "ImageTestKit.h"

namespace operation_test_kit {

using Space = ConstDroskSmartPtr<ImaXyCoordSpace>;

// A 4 x 3 inch space with entries of those pixel counts (0: free).
inline Space inchSpace(const std::vector<std::pair<std::uint32_t, std::uint32_t>> &entries) {
  DroskSmartPtr<ImaXyCoordSpace> space(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(3, IMA_UNIT_INCH)));
  for (const auto &e : entries)
    space->addResolution(ImaXyCoordSpace::Resolution{ImaResolution(0, 0, e.first), ImaResolution(0, 0, e.second)});
  return Space(space.get());
}

// A source that describes its output as told, or fails its set-up.
class DescribedSource : public ImaImageSource {
 public:
  DescribedSource(const Space &space_, const ImaDataType &type_) : space(space_), type(type_) {}
  DescribedSource(const DescribedSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other), space(other.space),
        type(other.type), bad(other.bad) {}
  DroskSmartPtr<ImaTransform> clone() const override {
    return DroskSmartPtr<ImaTransform>(new DescribedSource(*this));
  }
  void setupTransform() override {
    if (bad) {
      setStatus(ImaError(42, "source is broken", "DescribedSource", 1));
      return;
    }
    primaryOutput()->setAttributes(true, space, ConstDroskSmartPtr<ImaColorSpace>(),
                                   ConstDroskSmartPtr<ImaDataOrg>(new ImaSimpleDataOrg(64, 64, type, 3, PixelInterleaved)));
    clearStatus();
  }

  Space space;
  ImaDataType type;
  bool bad = false;
};

inline DroskSmartPtr<DescribedSource> describedSource(const Space &space,
                                                      std::int32_t type = ImaDataType::UnsignedChar) {
  return DroskSmartPtr<DescribedSource>(new DescribedSource(space, ImaDataType(type)));
}

// width x height x bands samples, each (x * 5 + y * 3 + b * 17) mod 256.
inline DroskSmartPtr<ImaRectBuffer> rampImage(std::int32_t width, std::int32_t height, std::int32_t bands) {
  DroskSmartPtr<ImaRectBuffer> image(
      new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  std::uint8_t *data = image->data();
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < bands; ++b)
        data[(y * width + x) * bands + b] = static_cast<std::uint8_t>(x * 5 + y * 3 + b * 17);
  return image;
}

// The sample the ramp has at (x, y, b) after the offsets.
inline std::uint8_t rampAt(std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t offset) {
  return static_cast<std::uint8_t>(x * 5 + y * 3 + b * 17 + offset);
}

// How many samples of the buffer differ from the ramp plus offset.
inline int rampMismatches(ImaRectBuffer &buffer, std::int32_t offset) {
  return image_test_kit::mismatches(
      buffer, [offset](std::int32_t x, std::int32_t y, std::int32_t b) { return rampAt(x, y, b, offset); });
}

// An offset operation that counts the rectangles it computes.
class CountingOffset : public ImaOffsetOperation {
 public:
  explicit CountingOffset(std::int32_t offset) : ImaOffsetOperation(offset) {}
  void genRect(const DroskSmartPtr<ImaRectBuffer> &buffer, const DroskSmartPtr<ImaImageRequestDesc> &request) override {
    ++rects;
    ImaOffsetOperation::genRect(buffer, request);
  }
  int rects = 0;
};

}  // namespace operation_test_kit
