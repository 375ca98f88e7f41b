// Entry of the EBP operations and lens falloff: one of them (or the EBP
// chain in the order of the enhanced path) over an RGB image held in
// memory, its output computed tile by tile, so that the tests hold the
// emulated DLL's samples against the host build's.
#include <cstring>

#include "Ima2DImage.h"
#include "ImaColorSpaceFamily.h"
#include "ImaImageOutputCP.h"
#include "ImaMemorySourceOperation.h"
#include "ImaTileIter.h"
#include "ImaEBPBlackPrintOperation.h"
#include "ImaEBPGainAndOffsetOperation.h"
#include "ImaEBPGammaOperation.h"
#include "ImaEBPNoiseFilterOperation.h"
#include "ImaLensFalloffOperation.h"
#include "KorvelIMAuEntries.h"
#include "getAttributeValue.h"

namespace ima_ebp_guest_entries {

// Made by their classes: emulated code runs without the library's
// start-up, so the registry is empty there.
using Maker = DroskSmartPtr<ImaTransform> (*)();
// The index is the caller's selector, and the first four entries in this order are also the chain
// run for selector 5. Reordering them changes both meanings; lens falloff stays at index 4,
// outside the chain.
const Maker kOperations[] = {&ImaEBPGainAndOffsetOperation::makeDefault, &ImaEBPGammaOperation::makeDefault,
                             &ImaEBPNoiseFilterOperation::makeDefault, &ImaEBPBlackPrintOperation::makeDefault,
                             &ImaLensFalloffOperation::makeDefault};

// Returns the new node with `input` on its first connection, so feeding the result back in as the
// next `input` grows a chain.
DroskSmartPtr<ImaTransform> after(Maker make, const DroskSmartPtr<ImaTransform> &input) {
  const DroskSmartPtr<ImaTransform> node = make();
  node->connect(0, input, 0);
  return node;
}

}  // namespace ima_ebp_guest_entries

extern "C" {

// `words` holds the selector, the element type code, width, height and the capacity of `out` in
// bytes. The result is the number of bytes written. Every refusal or failure gives 0, and by then
// earlier tiles may already have been copied to `out`.
std::uint32_t IMA_CDECL ImaEBPRender(const std::int32_t *words, std::uint8_t *source, std::uint8_t *out) {
  using namespace ima_ebp_guest_entries;
  const std::int32_t which = words[0], code = words[1], width = words[2], height = words[3];
  const std::int64_t capacity = words[4];
  if (which < 0 || which > 5 || (code != ImaDataType::UnsignedChar && code != ImaDataType::Short) || width <= 0 ||
      height <= 0 || width > 512 || height > 512 || capacity < 0)
    return 0;
  const ImaDataType type(code);
  // Short samples are taken as 12-bit code values, so the source's colour space ends at 4095 and
  // not at the type's own limit.
  const std::int32_t maxValue = code == ImaDataType::UnsignedChar ? 255 : 4095;
  try {
    DroskSmartPtr<ImaTransform> node(new ImaMemorySourceOperation(
        source, type, width, height, 3, PixelInterleaved,
        ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, maxValue)), false));
    if (which == 5) {
      for (std::int32_t i = 0; i < 4; ++i) node = after(kOperations[i], node);
    } else {
      node = after(kOperations[which], node);
    }
    // Only lens falloff on short data gets these settings; on 8-bit data the node keeps the values
    // makeDefault gave it.
    if (which == 4 && maxValue == 4095) {
      findSimpleAttribute<float>(node.get(), "scale")->setValue(1250);
      findSimpleAttribute<float>(node.get(), "maximum")->setValue(4095);
      findSimpleAttribute<float>(node.get(), "stops")->setValue(1.5f);
    }
    auto *operation = dynamic_cast<ImaOperation *>(node.get());
    ImaImageOutputCP *output = operation->getPrimaryImageOutput();
    if (!node->isStatusGood() || !output->isStatusGood()) return 0;
    const DroskSmartPtr<Ima2DImage> image(output->get2DImage());
    if (image.isNull()) return 0;
    const std::int32_t size = type.getSize();
    std::uint8_t *at = out;
    std::int64_t left = capacity;
    for (ImaTileIter it(image); !it.done(); it.advance()) {
      const DroskSmartPtr<ImaTile> tile = it.computedTile();
      if (tile.isNull()) return 0;
      const ImaRect &rect = tile->getRect();
      const auto *org = static_cast<const ImaSimpleDataOrg *>(tile->getDataOrg().get());
      // Counted in 64 bits and compared before the copy, so a tile is written whole or not at all.
      // A 512 x 512 tile of 2-byte samples needs 1572864 bytes.
      const std::int64_t bytes = static_cast<std::int64_t>(rect.width) * rect.height * 3 * size;
      if (bytes > left) return 0;
      const std::uint8_t *data = tile->data();
      for (std::int32_t y = 0; y < rect.height; ++y)
        for (std::int32_t x = 0; x < rect.width; ++x)
          for (std::int32_t b = 0; b < 3; ++b) {
            // Going through offsetOf makes the output interleaved by pixel whatever the tile's own
            // layout. Tiles follow one another in iteration order, so with several tiles the
            // output is not in image row order.
            std::memcpy(at, data + org->offsetOf(x, y, b), static_cast<std::size_t>(size));
            at += size;
          }
      left -= bytes;
    }
    return static_cast<std::uint32_t>(at - out);
  } catch (...) {
    // No exception may leave through the C entry, so a throw ends like any other failure.
    return 0;
  }
}

}  // extern "C"
