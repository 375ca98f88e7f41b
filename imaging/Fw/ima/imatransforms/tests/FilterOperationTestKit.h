// Small graphs for the filtering operations' suites: a tiled source of T
// samples filled from a function, rendering an operation into one buffer,
// reading a sample, a transform's status, and the process settings the
// kernel choice reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

#include "DroskEnv.h"
#include "ImaBufferSource.h"
#include "SinkTestKit.h"
#include "imaRenderToBuffer.h"

namespace filter_operation_test_kit {

using Values = std::function<double(std::int32_t, std::int32_t, std::int32_t)>;

template <class T>
T &sampleAt(ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
  const ImaRect &r = buffer.getRect();
  return *reinterpret_cast<T *>(buffer.data() + buffer.getDataOrg()->getByteOffset(x - r.x, y - r.y, b));
}

// w x h x bands samples of the values, served in tiles of the size given.
template <class T>
DroskSmartPtr<ImaTransform> tiledSource(std::int32_t w, std::int32_t h, std::int32_t bands, const Values &value,
                                        std::int32_t tileWidth = 4, std::int32_t tileHeight = 3) {
  DroskSmartPtr<ImaRectBuffer> image(
      new ImaRectBuffer(w, h, bands, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      for (std::int32_t b = 0; b < bands; ++b) sampleAt<T>(*image, x, y, b) = static_cast<T>(value(x, y, b));
  return DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, tileWidth, tileHeight));
}

inline DroskSmartPtr<ImaRectBuffer> rendered(const DroskSmartPtr<ImaTransform> &op) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, op, DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, sink_test_kit::newContext());
  return result;
}

inline std::string statusOf(ImaTransform &op, std::uint32_t &code) {
  DroskError status;
  op.getStatusError(status);
  code = status.getCode();
  return status.getMessage();
}

// "Optimization", "IntegerKernel" and "Platform" ("INTEL_MMX" or
// "INTEL_PC") for the life of a test.
class KernelSettings {
 public:
  KernelSettings(bool optimization, bool integer, bool mmx)
      : optimization(DroskEnv::optimization()),
        integer(DroskEnv::integerKernel()),
        platform(DroskEnv::get(u"Platform")) {
    DroskEnv::setOptimization(optimization);
    DroskEnv::setIntegerKernel(integer);
    DroskEnv::set(u"Platform", mmx ? u"INTEL_MMX" : u"INTEL_PC");
  }
  ~KernelSettings() {
    DroskEnv::setOptimization(optimization);
    DroskEnv::setIntegerKernel(integer);
    DroskEnv::set(u"Platform", platform.empty() ? u"INTEL_PC" : platform);
  }

 private:
  bool optimization, integer;
  std::u16string platform;
};

}  // namespace filter_operation_test_kit
