// Small typed images for the pad and convolution kernel suites: a buffer of
// T samples filled from a function, a tiled image over it, and reading a
// buffer back by image position.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "DroskEnv.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDataType.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "TscGeneralKernel.h"
#include "TscKernel.h"
#include "TscSeparableKernel.h"

namespace ima_kernel_test_kit {

template <class T>
ImaDataType typeOf() {
  return ImaDataType(typeid(T), sizeof(T));
}

template <class T>
T &sample(ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
  const ImaRect &r = buffer.getRect();
  return *reinterpret_cast<T *>(buffer.data() + buffer.getDataOrg()->getByteOffset(x - r.x, y - r.y, b));
}

// A buffer over the rectangle whose sample (x, y, b) is value(x, y, b).
template <class T>
DroskSmartPtr<ImaRectBuffer> makeBuffer(const ImaRect &rect, std::int32_t bands,
                                        const std::function<double(std::int32_t, std::int32_t, std::int32_t)> &value,
                                        ImaLayout layout = PixelInterleaved) {
  DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(rect, bands, layout, typeOf<T>()));
  buffer->allocate();
  for (std::int32_t y = rect.y; y < rect.y + rect.height; ++y)
    for (std::int32_t x = rect.x; x < rect.x + rect.width; ++x)
      for (std::int32_t b = 0; b < bands; ++b) sample<T>(*buffer, x, y, b) = static_cast<T>(value(x, y, b));
  return buffer;
}

template <class T>
DroskSmartPtr<Ima2DImage> makeImage(std::int32_t w, std::int32_t h, std::int32_t bands,
                                    const std::function<double(std::int32_t, std::int32_t, std::int32_t)> &value) {
  return DroskSmartPtr<Ima2DImage>(new Ima2DImage(makeBuffer<T>(ImaRect(0, 0, w, h), bands, value)));
}

// One band, one row of the buffer as doubles.
template <class T>
std::vector<double> rowOf(ImaRectBuffer &buffer, std::int32_t y, std::int32_t b = 0) {
  std::vector<double> row;
  const ImaRect &r = buffer.getRect();
  for (std::int32_t x = r.x; x < r.x + r.width; ++x) row.push_back(sample<T>(buffer, x, y, b));
  return row;
}

using Values = std::function<double(std::int32_t, std::int32_t, std::int32_t)>;

// The exact result of a convolution kernel at output (x, y): the window
// anchored as the kernels anchor it (at the top-left with `enlarge`),
// mirrored when convolving, over the input's values.
inline double convolutionReference(const TscKernel &k, const Values &in, std::int32_t x, std::int32_t y, std::int32_t b,
                                   bool enlarge, bool convolve) {
  const std::int32_t kw = k.getWidth(), kh = k.getHeight();
  const std::int32_t ax = enlarge ? 0 : (convolve ? kw - kw / 2 - 1 : kw / 2);
  const std::int32_t ay = enlarge ? 0 : (convolve ? kh - kh / 2 - 1 : kh / 2);
  double sum = 0;
  for (std::int32_t j = 0; j < kh; ++j)
    for (std::int32_t i = 0; i < kw; ++i) {
      const std::int32_t ki = convolve ? kw - 1 - i : i, kj = convolve ? kh - 1 - j : j;
      sum += k.getKernel()[kj * kw + ki] * in(x - ax + i, y - ay + j, b);
    }
  return sum;
}

inline ConstDroskSmartPtr<TscKernel> general(std::int32_t w, std::int32_t h, std::vector<double> values) {
  return ConstDroskSmartPtr<TscKernel>(new TscGeneralKernel(w, h, values.data()));
}
inline ConstDroskSmartPtr<TscKernel> separable(std::vector<double> hk, std::vector<double> vk) {
  return ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(
      static_cast<std::int32_t>(hk.size()), static_cast<std::int32_t>(vk.size()), hk.data(), vk.data()));
}

// The "Platform" setting for the life of a test: "INTEL_MMX" or, standing
// for no MMX, "INTEL_PC" (a removed setting would leave the cached flag as
// it was).
class PlatformSetting {
 public:
  explicit PlatformSetting(bool mmx) : before(DroskEnv::get(u"Platform")) {
    DroskEnv::set(u"Platform", mmx ? u"INTEL_MMX" : u"INTEL_PC");
  }
  ~PlatformSetting() { DroskEnv::set(u"Platform", before.empty() ? u"INTEL_PC" : before); }
  PlatformSetting(const PlatformSetting &) = delete;
  PlatformSetting &operator=(const PlatformSetting &) = delete;

 private:
  std::u16string before;
};

// `run` throws an ImaError of the code whose message holds the text.
template <class Run>
void expectImaError(Run run, std::uint32_t code, const std::string &text) {
  try {
    run();
    ADD_FAILURE() << "no error";
  } catch (const ImaError &e) {
    EXPECT_EQ(e.getCode(), code);
    EXPECT_NE(std::string(e.getMessage()).find(text), std::string::npos) << e.getMessage();
  }
}

// The kernel's description, with the code of its status when it fails.
inline bool describe(ImaImageOp &op, std::uint32_t &code, std::string &message, ImaOutputInfo &info) {
  const bool ok = op.getOutputInfo(info, 0);
  code = info.status.getCode();
  message = info.status.getMessage();
  return ok;
}

// The kernel's description fails with the code and a message holding the
// text.
inline void expectDescriptionError(ImaImageOp &op, std::uint32_t code, const std::string &text) {
  ImaOutputInfo info;
  std::uint32_t found = 0;
  std::string message;
  EXPECT_FALSE(describe(op, found, message, info));
  EXPECT_EQ(found, code);
  EXPECT_NE(message.find(text), std::string::npos) << message;
}

}  // namespace ima_kernel_test_kit
