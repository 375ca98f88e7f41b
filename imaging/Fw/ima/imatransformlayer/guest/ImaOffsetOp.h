// A kernel that adds a constant to every 8-bit sample of an input image
// (wrapping), reading the input through the tiled image it is given: the
// computing part of the probe point operation.
#pragma once

#include <cstdint>

#include "Ima2DImage.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"

class ImaOffsetOp : public ImaImageOp {
 public:
  ImaOffsetOp(Ima2DImage *input_, std::int32_t offset_) : input(input_), offset(offset_) {}

  bool outputInfo(ImaOutputInfo &info, int) override {
    if (input == nullptr) {
      info.setError(ImaError(3, "ImaOffsetOp has no input", "ImaOffsetOp", __LINE__));
      return false;
    }
    const ImaRect &whole = input->imageRect();
    const ImaDataOrg &org = *input->dataOrg();
    info.setSize(whole.width, whole.height);
    info.setNumBands(org.numBands);
    info.setDataType(org.getDataType());
    info.setDataOrgSize(org.width, org.height);
    return true;
  }

  void genRect(ImaRectBuffer &buffer, int) override {
    const ImaRect &rect = buffer.getRect();
    if (rect.isEmpty()) return;
    const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
    if (org.getDataType() != ImaDataType::UnsignedChar)
      throw ImaError(3, "ImaOffsetOp computes 8-bit samples only", "ImaOffsetOp", __LINE__);
    const DroskSmartPtr<ImaRectBuffer> source(
        new ImaRectBuffer(rect, org.numBands, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
    if (!input->getRect(source, true))
      throw ImaError(3, "ImaOffsetOp could not read its input", "ImaOffsetOp", __LINE__);
    const auto &from = dynamic_cast<const ImaSimpleDataOrg &>(*source->getDataOrg());
    const std::uint8_t *in = source->data();
    std::uint8_t *out = buffer.data();
    for (std::int32_t y = 0; y < rect.height; ++y)
      for (std::int32_t x = 0; x < rect.width; ++x)
        for (std::int32_t b = 0; b < org.numBands; ++b)
          out[org.offsetOf(x, y, b)] = static_cast<std::uint8_t>(in[from.offsetOf(x, y, b)] + offset);
  }

 private:
  // Kept alive by the stream data of the output it belongs to.
  Ima2DImage *input;
  std::int32_t offset;
};
