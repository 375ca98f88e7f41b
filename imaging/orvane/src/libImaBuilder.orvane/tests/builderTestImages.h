// The pictures of the render builder's suites: 3-band signed 16-bit
// buffers made from and read back as pixels, a reproducible noisy picture
// of 12-bit code values, a transform's status, and a render through an aggregate's aliases fed
// from a source that serves the picture in small tiles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ImaBufferSource.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaPlaneView.h"
#include "ImaRenderContext.h"
#include "imaRenderToBuffer.h"

namespace builder_test_images {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Pixel = std::array<std::int32_t, 3>;

inline Buffer shortBuffer(std::int32_t width, std::int32_t height, std::int32_t bands = 3,
                          ImaLayout layout = PixelInterleaved) {
  return Buffer(new ImaRectBuffer(width, height, bands, layout, ImaDataType(ImaDataType::Short)));
}

inline Buffer imageOf(const std::vector<Pixel> &pixels, std::int32_t width, ImaLayout layout = PixelInterleaved) {
  const auto height = static_cast<std::int32_t>(pixels.size()) / width;
  Buffer buffer = shortBuffer(width, height, 3, layout);
  for (std::int32_t b = 0; b < 3; ++b) {
    const ImaPlaneView<std::int16_t> plane(*buffer, b);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      plane.at(static_cast<std::int32_t>(i) % width, static_cast<std::int32_t>(i) / width) =
          static_cast<std::int16_t>(pixels[i][b]);
  }
  return buffer;
}

inline std::vector<Pixel> pixelsOf(const Buffer &buffer) {
  const ImaRect rect = buffer->getRect();
  const ImaPlaneView<std::int16_t> planes[3] = {{*buffer, 0}, {*buffer, 1}, {*buffer, 2}};
  std::vector<Pixel> pixels;
  for (std::int32_t y = 0; y < rect.height; ++y)
    for (std::int32_t x = 0; x < rect.width; ++x)
      pixels.push_back({planes[0].at(x, y), planes[1].at(x, y), planes[2].at(x, y)});
  return pixels;
}

inline std::vector<Pixel> noisyPixels(std::int32_t count, std::uint32_t seed) {
  std::vector<Pixel> pixels;
  std::uint32_t state = seed;
  for (std::int32_t i = 0; i < count; ++i) {
    Pixel p;
    for (std::int32_t &v : p) {
      state = state * 1103515245u + 12345u;
      v = static_cast<std::int32_t>((state >> 8) % 4096);
    }
    pixels.push_back(p);
  }
  return pixels;
}

inline Buffer noisyImage(std::int32_t width, std::int32_t height, std::uint32_t seed = 777) {
  return imageOf(noisyPixels(width * height, seed), width);
}

// The transform's output `name` as it is fed already.
inline Buffer renderedAt(const DroskSmartPtr<ImaTransform> &transform, const char *name) {
  auto *output = dynamic_cast<ImaImageOutputCP *>(transform->getOutputCP(transform->findOutputIndex(name)));
  if (output == nullptr) throw ImaError(3, std::string("no image output ") + name, "builderTestImages", __LINE__);
  Buffer result;
  imaRenderToBuffer(result, output, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  return result;
}

// The transform's output `name` with its input 0 fed from the picture in
// tiles of 4 x 3.
inline Buffer renderedThrough(const DroskSmartPtr<ImaTransform> &transform, const char *name, const Buffer &image) {
  transform->connect(0, DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 4, 3)), 0);
  return renderedAt(transform, name);
}

// The aggregate's "output" fed so.
inline Buffer renderedThroughAliases(const DroskSmartPtr<ImaTransform> &aggregate, const Buffer &image) {
  return renderedThrough(aggregate, "output", image);
}

// A transform's status: 1 and no text when good, else its error's code and
// message.
inline std::pair<std::uint32_t, std::string> statusOf(ImaTransform &transform) {
  if (transform.isStatusGood()) return {1, ""};
  DroskError error;
  transform.getStatusError(error);
  return {error.getCode(), error.getMessage()};
}

}  // namespace builder_test_images
