/*
 * Builds an output image by picking bands from one or more inputs. bands and inputs are parallel
 * lists of n entries, filled by the constructor and extended by addInput; outputInfo validates
 * them, and genRect fetches the rectangle from the inputs that are selected and copies their bands
 * to the chosen output places. addInput changes the lists that genRect walks, so it belongs before
 * any tile is computed.
 */
#include "ImaChannelSelectOp.h"

#include <cstring>

#include "ImaError.h"

namespace ima_channel_select_op {

const char *const kImaChannelSelectOpFile = "ImaChannelSelectOp";

// One band of `from` over the rectangle into one band of `to`, sample by
// sample in whole elements.
void copyBand(ImaRectBuffer &from, std::int32_t fromBand, ImaRectBuffer &to, std::int32_t toBand, const ImaRect &r,
              std::int32_t size) {
  const ImaDataOrg &inOrg = *from.getDataOrg(), &outOrg = *to.getDataOrg();
  const std::uint8_t *inBase = from.data() + inOrg.getByteOffset(0, 0, fromBand);
  std::uint8_t *outBase = to.data() + outOrg.getByteOffset(0, 0, toBand);
  // Steps are taken as differences between the offsets of neighbouring samples, so an interleaved
  // tile and a buffer of another layout go through the same loop. This relies on offsets growing
  // evenly along x and y.
  const std::ptrdiff_t inPixel = inOrg.getByteOffset(1, 0, fromBand) - inOrg.getByteOffset(0, 0, fromBand);
  const std::ptrdiff_t inLine = inOrg.getByteOffset(0, 1, fromBand) - inOrg.getByteOffset(0, 0, fromBand);
  const std::ptrdiff_t outPixel = outOrg.getByteOffset(1, 0, toBand) - outOrg.getByteOffset(0, 0, toBand);
  const std::ptrdiff_t outLine = outOrg.getByteOffset(0, 1, toBand) - outOrg.getByteOffset(0, 0, toBand);
  for (std::int32_t y = 0; y < r.height; ++y) {
    const std::uint8_t *in = inBase + y * inLine;
    std::uint8_t *out = outBase + y * outLine;
    // Copying bytes works for any element type and asks for no alignment.
    for (std::int32_t x = 0; x < r.width; ++x) std::memcpy(out + x * outPixel, in + x * inPixel, size);
  }
}

}  // namespace ima_channel_select_op

using ima_channel_select_op::kImaChannelSelectOpFile;

// Input 0 exists even when first is null. Both lists are copied, so the caller's arrays need not
// outlive the call. A negative n counts as 0, which outputInfo refuses.
ImaChannelSelectOp::ImaChannelSelectOp(const DroskSmartPtr<Ima2DImage> &first, std::int32_t n_,
                                       const std::int32_t *bands_, const std::int32_t *inputs_)
    : images{first}, n(n_ > 0 ? n_ : 0) {
  for (std::int32_t j = 0; j < n; ++j) {
    bands.push_back(bands_[j]);
    inputs.push_back(inputs_ == nullptr ? 0 : inputs_[j]);
  }
}

ImaChannelSelectOp::~ImaChannelSelectOp() = default;

void ImaChannelSelectOp::addInput(const DroskSmartPtr<Ima2DImage> &image, bool addAllBands) {
  // A null image still takes up a number, so input numbers follow the order of the calls; the
  // first image added here is input 1.
  images.push_back(image);
  if (!addAllBands || image.isNull()) return;
  const auto number = static_cast<std::int32_t>(images.size() - 1);
  for (std::int32_t b = 0; b < image->dataOrg()->numBands; ++b) {
    bands.push_back(b);
    inputs.push_back(number);
    // n must grow together with both lists, which are read up to n.
    ++n;
  }
}

bool ImaChannelSelectOp::outputInfo(ImaOutputInfo &info, int) {
  if (n == 0) {
    info.setError(ImaError(13, "There cannot be 0 channels", kImaChannelSelectOpFile, 106));
    return false;
  }
  // Every selection must name an input this kernel has, and a band of it:
  // a kernel made directly is checked here as the operation's set-up
  // checks its own.
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t i = inputs[j];
    if (i < 0 || i >= static_cast<std::int32_t>(images.size()) || images[i].isNull() || bands[j] < 0 ||
        bands[j] >= images[i]->dataOrg()->numBands) {
      info.setError(ImaError(13,
                             "Output band " + std::to_string(j) + " selects band " + std::to_string(bands[j]) +
                                 " of input " + std::to_string(i) + ", which the kernel does not have",
                             kImaChannelSelectOpFile, __LINE__));
      return false;
    }
  }
  // The input that supplies output band 0 gives the description, and its band count is then
  // replaced by n.
  if (!fillOutputInfoFromImage(info, images[inputs[0]].get())) return false;
  info.setNumBands(n);
  return true;
}

void ImaChannelSelectOp::genRect(ImaRectBuffer &buffer, int k) {
  const ImaRect r = buffer.getRect();
  if (r.isEmpty()) return;
  if (!prepare(k)) throw ImaError(13, "The channel selection cannot be computed", kImaChannelSelectOpFile, __LINE__);
  const std::int32_t size = buffer.getDataOrg()->getDataType().getSize();
  // Going by input rather than by output band fetches an input once even when it supplies several
  // bands: bands {2, 1, 0} of input 0 take one fetch and three copies.
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (images[i].isNull()) continue;
    bool used = false;
    for (std::int32_t j = 0; j < n; ++j) used = used || inputs[j] == static_cast<std::int32_t>(i);
    if (!used) continue;
    const ConstDroskSmartPtr<ImaDataOrg> org = images[i]->dataOrg();
    // copyBand moves size bytes per sample on both sides, so the tile's elements must be as wide
    // as the buffer's.
    if (org->getDataType().getSize() != size)
      throw ImaError(153, "The inputs of a channel selection differ in data type", kImaChannelSelectOpFile, __LINE__);
    // The tile holds all bands of the input, so bands[j] can be used in it unchanged.
    const DroskSmartPtr<ImaRectBuffer> tile(new ImaRectBuffer(r, org->numBands, PixelInterleaved, org->getDataType()));
    if (!images[i]->getRect(tile, true)) throw ImaError(3, "Error in copying buffer", kImaChannelSelectOpFile, __LINE__);
    for (std::int32_t j = 0; j < n; ++j)
      if (inputs[j] == static_cast<std::int32_t>(i))
        ima_channel_select_op::copyBand(*tile, bands[j], buffer, j, r, size);
  }
}
