// JPEG files for the sink and source suites: smooth images in memory
// sources, files written through the codec, and reading files back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImaColorSpaceFamily.h"
#include "ImaMemorySourceOperation.h"
#include "JpegCompress.h"
#include "JpegDecompress.h"
#include "SinkTestKit.h"

namespace jpeg_test_kit {

using Bytes = std::vector<std::uint8_t>;

// A smooth image (slow ramps, so that the loss of compression stays small)
// in a memory source that owns a copy of the samples.
struct SmoothImage {
  SmoothImage(std::int32_t w, std::int32_t h, std::int32_t bands, const ConstDroskSmartPtr<ImaColorSpace> &colors)
      : width(w), height(h), bands(bands), samples(static_cast<std::size_t>(w) * h * bands) {
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        for (std::int32_t b = 0; b < bands; ++b) samples[index(x, y, b)] = at(x, y, b);
    source = DroskSmartPtr<ImaMemorySourceOperation>(new ImaMemorySourceOperation(
        samples.data(), ImaDataType(ImaDataType::UnsignedChar), w, h, bands, PixelInterleaved, colors, false));
  }
  std::size_t index(std::int32_t x, std::int32_t y, std::int32_t b) const {
    return (static_cast<std::size_t>(y) * width + x) * bands + b;
  }
  std::uint8_t at(std::int32_t x, std::int32_t y, std::int32_t b) const {
    return static_cast<std::uint8_t>(64 + x * 60 / width + y * 40 / height + 20 * b);
  }
  std::int32_t width, height, bands;
  Bytes samples;
  DroskSmartPtr<ImaMemorySourceOperation> source;
};

inline ConstDroskSmartPtr<ImaColorSpace> lum() { return ConstDroskSmartPtr<ImaColorSpace>(new ImaLumColorSpace(0, 255)); }
inline ConstDroskSmartPtr<ImaColorSpace> rgb() { return ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)); }

// A JPEG file of the image written straight through the codec.
inline void writeJpeg(const std::string &path, const SmoothImage &image, std::uint16_t quality = 90) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  JpegCompress codec(JpegImplStandard);
  ASSERT_EQ(codec.setFileOutput(file), JpegOk);
  ASSERT_EQ(codec.setImageInfo(static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                               static_cast<std::uint16_t>(image.bands), image.bands == 1 ? JpegGrayscale : JpegRGB),
            JpegOk);
  codec.setJpegQuality(quality);
  codec.setJpegSubSampling(JpegSubSampling444);
  codec.writeApp0();
  ASSERT_EQ(codec.startCompress(), JpegOk);
  ASSERT_EQ(codec.writeScanLines(image.samples.data(), image.width * image.bands,
                                 static_cast<std::uint32_t>(image.height), nullptr, nullptr),
            JpegOk);
  ASSERT_EQ(codec.stopCompress(), JpegOk);
  std::fclose(file);
}

// What a file holds, read back through the codec.
struct ReadBack {
  explicit ReadBack(std::string path) : bytes(sink_test_kit::fileBytes(path)) {
    if (bytes.empty() || decoder.setBufferInput(bytes.data(), bytes.size()) != JpegOk) return;
    valid = decoder.getImageInfo(&width, &height, &components, false) == JpegOk;
  }
  Bytes pixels() {
    Bytes out(static_cast<std::size_t>(width) * height * components);
    std::uint32_t read = 0;
    if (decoder.startDecompress() != JpegOk ||
        decoder.readScanLines(out.data(), height, static_cast<std::int32_t>(width * components), &read, nullptr) !=
            JpegOk)
      out.clear();
    return out;
  }
  Bytes bytes;
  JpegDecompress decoder{JpegImplStandard};
  bool valid = false;
  std::uint32_t width = 0, height = 0;
  std::uint16_t components = 0;
};

// The largest difference between the image and decoded samples.
inline int worstDifference(const SmoothImage &image, const Bytes &decoded) {
  if (decoded.size() != image.samples.size()) return 999;
  int worst = 0;
  for (std::size_t i = 0; i < decoded.size(); ++i) worst = std::max(worst, std::abs(int(decoded[i]) - int(image.samples[i])));
  return worst;
}

}  // namespace jpeg_test_kit
