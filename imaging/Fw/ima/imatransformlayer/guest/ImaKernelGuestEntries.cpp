// Entries of the kernel base: the state of a buffer pair and one kernel's
// whole output. Emulated calls run without the DLL's exception tables, so
// each entry answers the inputs it cannot take by its result instead of
// letting the library throw.
#include <cstring>

#include "ImaBufferPairIter.h"
#include "ImaPairCopyOp.h"
#include "ImaRectBuffer.h"
#include "KorvelIMAuEntries.h"

namespace ima_kernel_guest_entries {

// Checks one side of a pair, or a kernel's input, before any buffer is built on it. The casts to
// unsigned let one comparison refuse both ends of a range: a code of -1 becomes 4294967295 and
// fails.
bool takes(std::int32_t width, std::int32_t height, std::int32_t code, std::int32_t bands, std::int32_t layout) {
  return width > 0 && height > 0 && width <= 4096 && height <= 4096 &&
         static_cast<std::uint32_t>(code) <= ImaDataType::UnsignedLong && bands >= 1 &&
         bands <= ImaBufferPairIter::kMaxBands && static_cast<std::uint32_t>(layout) <= Explicit;
}

// Writes seven fixed words, then one for every entry of bandOffsets, and returns how many so that
// the caller can append the next side. The room in out is not checked here.
std::uint32_t putSide(const ImaBufferPairIter::Side &side, const std::uint8_t *memory, std::int32_t *out) {
  std::uint32_t words = 0;
  // A byte distance from the start of the caller's memory instead of an address, so states taken
  // over differently placed memory can be compared.
  out[words++] = static_cast<std::int32_t>(side.data - memory);
  out[words++] = side.height;
  out[words++] = side.width;
  out[words++] = side.numBands;
  out[words++] = side.pixelStride;
  out[words++] = side.lineStride;
  out[words++] = side.layout;
  for (const std::int32_t offset : side.bandOffsets) out[words++] = offset;
  return words;
}

}  // namespace ima_kernel_guest_entries

using ima_kernel_guest_entries::putSide;
using ima_kernel_guest_entries::takes;

extern "C" {

// Answers one flag word, the source side, then the destination side, and returns the number of
// words written. Refused geometry gives 0 and leaves out untouched.
std::uint32_t IMA_CDECL ImaBufferPairIterState(const std::int32_t *geometry, std::uint8_t *sourceMemory,
                                               std::uint8_t *destinationMemory, std::int32_t *out) {
  const std::int32_t width = geometry[0], height = geometry[1], code = geometry[2];
  const std::int32_t sourceBands = geometry[3], sourceLayout = geometry[4];
  const std::int32_t destinationBands = geometry[5], destinationLayout = geometry[6];
  const std::uint32_t flags = static_cast<std::uint32_t>(geometry[7]);
  // Both sides share one size and element type; only bands and layout differ between them.
  if (!takes(width, height, code, sourceBands, sourceLayout) ||
      !takes(width, height, code, destinationBands, destinationLayout))
    return 0;
  ImaRectBuffer source(width, height, sourceBands, static_cast<ImaLayout>(sourceLayout), ImaDataType(code),
                       sourceMemory, false);
  ImaRectBuffer destination(width, height, destinationBands, static_cast<ImaLayout>(destinationLayout),
                            ImaDataType(code), destinationMemory, false);
  // Bits 0, 1 and 2 are mirror in x, mirror in y and transpose: flags of 5 mirror in x and
  // transpose.
  const ImaBufferPairIter pair(source, destination, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0);
  std::uint32_t words = 0;
  out[words++] = pair.lineOrBandInterleaved ? 1 : 0;
  words += putSide(pair.source, sourceMemory, out + words);
  words += putSide(pair.destination, destinationMemory, out + words);
  return words;
}

// Runs the copying kernel over the whole source, describes the output buffer in ten words of shape
// and packs its samples into out. Returns the bytes written, or 0 when the input is refused or the
// samples exceed capacity.
std::uint32_t IMA_CDECL ImaPairCopyComputeOutput(const std::int32_t *geometry, std::uint8_t *source,
                                                 std::uint8_t *out, std::int32_t *shape) {
  const std::int32_t width = geometry[0], height = geometry[1], code = geometry[2], bands = geometry[3];
  const std::int32_t sourceLayout = geometry[4], outputLayout = geometry[5];
  const std::uint32_t flags = static_cast<std::uint32_t>(geometry[6]);
  const std::int32_t tileWidth = geometry[7], tileHeight = geometry[8], capacity = geometry[9];
  // A tile size of 0 passes, as the kernel then keeps its default; it does so for both directions
  // unless both are positive. The bands are checked once because the output takes over the
  // source's count.
  if (!takes(width, height, code, bands, sourceLayout) || static_cast<std::uint32_t>(outputLayout) > Explicit ||
      tileWidth < 0 || tileHeight < 0 || tileWidth > 4096 || tileHeight > 4096)
    return 0;
  ImaPairCopyOp::Options options;
  options.flipX = (flags & 1) != 0;
  options.flipY = (flags & 2) != 0;
  options.transpose = (flags & 4) != 0;
  options.outputLayout = static_cast<ImaLayout>(outputLayout);
  options.tileWidth = tileWidth;
  options.tileHeight = tileHeight;
  const DroskSmartPtr<ImaRectBuffer> input(
      new ImaRectBuffer(width, height, bands, static_cast<ImaLayout>(sourceLayout), ImaDataType(code), source, false));
  const DroskSmartPtr<ImaPairCopyOp> op(new ImaPairCopyOp(input, options));
  const DroskSmartPtr<ImaRectBuffer> output = op->computeOutput();
  const ImaRect &rect = output->getRect();
  const auto *org = static_cast<const ImaSimpleDataOrg *>(output->getDataOrg().get());
  const std::int32_t values[] = {rect.x,          rect.y,           rect.width,      rect.height,
                                 org->width,      org->height,      org->pixelStride, org->lineStride,
                                 org->originX,    org->originY};
  // Copied before the capacity check, so shape is filled even when the samples do not fit and the
  // result is 0.
  std::memcpy(shape, values, sizeof values);
  // The rectangle's samples only: the block's other bytes were never
  // written.
  const auto size = static_cast<std::size_t>(org->getDataType().getSize());
  // Widened before multiplying, so the product is not formed in 32 bits. A 4 by 3 rectangle of two
  // 16-bit bands needs 4 * 3 * 2 * 2 = 48 bytes.
  const std::int64_t total = static_cast<std::int64_t>(rect.width) * rect.height * org->numBands * size;
  if (total > capacity) return 0;
  const std::uint8_t *data = output->data();
  for (std::int32_t y = 0; y < rect.height; ++y)
    for (std::int32_t x = 0; x < rect.width; ++x)
      for (std::int32_t b = 0; b < org->numBands; ++b) {
        // The offset follows the output's layout while out only moves forward, so samples arrive
        // by row, pixel and band whatever that layout is.
        std::memcpy(out, data + org->offsetOf(x, y, b), size);
        out += size;
      }
  return static_cast<std::uint32_t>(total);
}

}  // extern "C"
