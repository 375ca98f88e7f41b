// Pictures in the graph for the red-eye nodes' tests: a source over a
// buffer of pixel-interleaved samples with an RGB (or given) colour space,
// the red-eye list a node's output computes, and the picture a node renders.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaImageSource.h"
#include "ImaPairCopyOp.h"
#include "ImaRedEyeDefect.h"
#include "ImaRenderContext.h"
#include "ImaSimpleDataOrg.h"
#include "ImaSimpleOutputCP.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaXyCoordSpace.h"
#include "imaRenderToBuffer.h"

namespace red_eye_graph_fixtures {

using Buffer = DroskSmartPtr<ImaRectBuffer>;

// A graph source that serves an existing buffer: set-up publishes the buffer's size, type and
// bands on the primary output, and the op then copies from the buffer itself. The buffer is held
// by smart pointer, so a clone shares its samples, and a change to them shows through both.
class PictureSource : public ImaImageSource {
 public:
  PictureSource(const Buffer &image, const ConstDroskSmartPtr<ImaColorSpace> &colors)
      : image(image), colors(colors) {}
  // DroskRefCount and ImaTransform are virtual bases, so this most derived class has to initialise
  // them itself. The count is default-constructed rather than copied, since the new object has its
  // own owners.
  PictureSource(const PictureSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other), image(other.image),
        colors(other.colors) {
    requireCopyConstructed();
  }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new PictureSource(*this)); }
  void setupTransform() override {
    // The width and height are published but not the rectangle's origin, so the buffer is expected
    // to start at (0, 0), as those from picture() do.
    const ImaRect &rect = image->getRect();
    const ImaDataOrg &org = *image->getDataOrg();
    primaryOutput()->setAttributes(
        true,
        ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(static_cast<std::uint32_t>(rect.width),
                                                                static_cast<std::uint32_t>(rect.height))),
        colors,
        ConstDroskSmartPtr<ImaDataOrg>(
            new ImaSimpleDataOrg(rect.width, rect.height, org.getDataType(), org.numBands, PixelInterleaved)));
    clearStatus();
  }
  // The tile and the second argument are ignored: each request gets a fresh op over the whole
  // buffer.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &, std::int32_t) override {
    return DroskSmartPtr<ImaImageOp>(new ImaPairCopyOp(image, ImaPairCopyOp::Options()));
  }

 private:
  Buffer image;
  ConstDroskSmartPtr<ImaColorSpace> colors;
};

// The default range suits bytes; a picture of shorts with larger samples needs its own maximum.
inline ConstDroskSmartPtr<ImaColorSpace> rgb(double maximum = 255) {
  return ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, maximum));
}

// width x height pixels of `bands` samples of the type, all `fill`.
inline Buffer picture(std::int32_t width, std::int32_t height, std::int32_t bands, std::int32_t type,
                      std::int32_t fill = 90) {
  Buffer buffer(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(type)));
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < bands; ++b) {
        // Samples of a pixel lie side by side, so the band offset is the band times the sample
        // size: band 2 of a short picture starts 4 bytes into the pixel.
        std::uint8_t *at = buffer->data() + buffer->offsetOf(x, y) +
                           static_cast<std::size_t>(b) * ImaDataType(type).getSize();
        // Any type other than Short is written as one byte per sample, so type has to be Short or
        // a one-byte type. A fill beyond the byte range wraps: 300 is stored as 44.
        if (type == ImaDataType::Short)
          *reinterpret_cast<std::int16_t *>(at) = static_cast<std::int16_t>(fill);
        else
          *at = static_cast<std::uint8_t>(fill);
      }
  return buffer;
}

inline DroskSmartPtr<ImaTransform> sourceOf(const Buffer &buffer,
                                            const ConstDroskSmartPtr<ImaColorSpace> &colors = rgb()) {
  return DroskSmartPtr<ImaTransform>(new PictureSource(buffer, colors));
}

// The list on a detection node's "out", computed on demand.
inline ImaRedEyeDefectList detectionOf(const DroskSmartPtr<ImaTransform> &node) {
  // The cast gives null if the output carries something other than a red-eye list; that is
  // reported below, together with missing stream data.
  auto *out = dynamic_cast<ImaSimpleOutputCP<ImaRedEyeDefectList> *>(node->getOutputCP(node->findOutputIndex("out")));
  // Set-up has to come before the stream data is looked at.
  node->ensureSetUp();
  if (out == nullptr || out->typedStreamData == nullptr) throw ImaError(3, "no list to read", "test", __LINE__);
  const DroskSmartPtr<ImaSimpleRenderedItem<ImaRedEyeDefectList>> item = out->typedStreamData->getValueItem(nullptr);
  if (item.isNull()) throw ImaError(3, "no list computed", "test", __LINE__);
  // Returned by value, so the list outlives the rendered item.
  return item->value;
}

inline Buffer renderOf(const DroskSmartPtr<ImaTransform> &node) {
  Buffer result;
  imaRenderToBuffer(result, node, Buffer(), 0, 1, 0, DroskSmartPtr<ImaRenderContext>());
  return result;
}

// Sample (x, y, band) of a buffer of bytes or shorts.
inline std::int32_t sampleOf(const Buffer &buffer, std::int32_t x, std::int32_t y, std::int32_t band) {
  // Only the band stride is used, as offsetOf already accounts for pixel and line. It counts
  // samples, hence the factor of size: with a stride of 1, band 2 of shorts is 4 bytes on. Taking
  // it from the buffer lets other layouts than pixel-interleaved be read too.
  std::int32_t pixel = 0, line = 0, bandStride = 0;
  buffer->getStrides(pixel, line, bandStride);
  const std::size_t size = buffer->getDataOrg()->getDataType().getSize();
  const std::uint8_t *at =
      buffer->data() + buffer->offsetOf(x, y) + static_cast<std::size_t>(band) * bandStride * size;
  // Two-byte samples are read as signed; any other size is read as a single unsigned byte.
  return size == 2 ? *reinterpret_cast<const std::int16_t *>(at) : *at;
}

}  // namespace red_eye_graph_fixtures
