// A kernel that copies its source buffer, mirrored or transposed as asked,
// by stepping an ImaBufferPairIter forward: the probe through which the
// tests hold the kernel protocol and the pair walk of the host build against
// the emulated DLL. Up to six bands of any element type.
#pragma once

#include <algorithm>
#include <cstring>

#include "DroskSmartPtr.h"
#include "ImaBufferPairIter.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaRectBuffer.h"

class ImaPairCopyOp : public ImaImageOp {
 public:
  struct Options {
    bool flipX = false;
    bool flipY = false;
    bool transpose = false;
    ImaLayout outputLayout = PixelInterleaved;
    // The organisation's (tile) size; 0 keeps the default.
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    // The tile grid's origin.
    std::int32_t originX = 0;
    std::int32_t originY = 0;
  };

  ImaPairCopyOp(const DroskSmartPtr<ImaRectBuffer> &source_, const Options &options_)
      : source(source_), options(options_) {}

  bool outputInfo(ImaOutputInfo &info, int) override {
    if (source.isNull() || source->getDataOrg().isNull()) {
      info.setError(ImaError(3, "ImaPairCopyOp has no source to copy", "ImaPairCopyOp", __LINE__));
      return false;
    }
    const ImaDataOrg &org = *source->getDataOrg();
    const ImaRect &rect = source->getRect();
    info.setSize(options.transpose ? rect.height : rect.width, options.transpose ? rect.width : rect.height);
    info.setNumBands(org.numBands);
    info.setDataType(org.getDataType());
    info.setLayout(options.outputLayout);
    if (options.tileWidth > 0 && options.tileHeight > 0) info.setDataOrgSize(options.tileWidth, options.tileHeight);
    if (options.originX != 0 || options.originY != 0) info.setOrigin(options.originX, options.originY);
    return true;
  }

  void genRect(ImaRectBuffer &buffer, int) override {
    const ImaBufferPairIter pair(*source, buffer, options.flipX, options.flipY, options.transpose);
    const ImaRect &rect = buffer.getRect();
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > pair.source.width ||
        rect.y + rect.height > pair.source.height)
      throw ImaError(3, "ImaPairCopyOp asked for pixels outside its source", "ImaPairCopyOp", __LINE__);
    const auto size = static_cast<std::size_t>(buffer.getDataOrg()->getDataType().getSize());
    const int bands = std::min(pair.destination.numBands, ImaBufferPairIter::kMaxBands);
    for (std::int32_t y = 0; y < rect.height; ++y) {
      const std::uint8_t *from = pair.source.data + static_cast<std::ptrdiff_t>(pair.source.lineStride) * (rect.y + y) +
                                 static_cast<std::ptrdiff_t>(pair.source.pixelStride) * rect.x;
      std::uint8_t *to = pair.destination.data + static_cast<std::ptrdiff_t>(pair.destination.lineStride) * y;
      for (std::int32_t x = 0; x < rect.width; ++x) {
        for (int b = 0; b < bands; ++b)
          std::memcpy(to + pair.destination.bandOffsets[b], from + pair.source.bandOffsets[b], size);
        from += pair.source.pixelStride;
        to += pair.destination.pixelStride;
      }
    }
  }

 private:
  DroskSmartPtr<ImaRectBuffer> source;
  Options options;
};
