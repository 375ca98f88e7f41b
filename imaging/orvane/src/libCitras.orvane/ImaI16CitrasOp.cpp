/*
 * Carries out the pixel steps of the signed 16-bit kernel on planes that the caller supplies. The
 * neutral plane must be filled before the tone delta is computed from it, and the delta before it
 * is added to the output. The table and settings come from the base class and are only read here.
 */
#include "ImaI16CitrasOp.h"

#include <vector>

#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"
#include "blockToneBlend.h"
#include "blockTonePipeline.h"
#include "blockToneSteps.h"

ImaI16CitrasOp::ImaI16CitrasOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                               const ImaCitrasParams &params)
    : ImaCitrasOpBase(image, toneLut, params) {}

ImaI16CitrasOp::~ImaI16CitrasOp() = default;

bool ImaI16CitrasOp::outputInfo(ImaOutputInfo &info, int) { return blockToneDescribe(*image, info, status); }

std::int32_t ImaI16CitrasOp::computeNeutral(DroskSmartPtr<ImaRectBuffer> rgb, DroskSmartPtr<ImaRectBuffer> neutral) {
  const ImaPlaneView<std::int16_t> bands[3] = {{*rgb, 0}, {*rgb, 1}, {*rgb, 2}};
  blockToneNeutral(bands, ImaPlaneView<std::int16_t>(*neutral, 0));
  return 0;
}

std::int32_t ImaI16CitrasOp::computeToneDelta(DroskSmartPtr<ImaRectBuffer> mean, DroskSmartPtr<ImaRectBuffer> weights,
                                              DroskSmartPtr<ImaRectBuffer> neutral,
                                              DroskSmartPtr<ImaRectBuffer> delta) {
  // A null table, or one whose entries are not short, fails the cast and gives -1 before any pixel
  // is written.
  const auto *table = dynamic_cast<const Tsc1DLutT<short> *>(toneLut.get());
  if (table == nullptr || table->numEntries < 1) return -1;
  // The delta of every index of the table that a 16-bit blend can reach.
  const std::int64_t from = table->firstIndex;
  // Worked out in 64 bits so that a large table cannot overflow. With first index 0 and 70000
  // entries, to is 69999 and last becomes 32767.
  const std::int64_t to = from + table->numEntries - 1;
  const auto first = static_cast<std::int32_t>(from < -32768 ? -32768 : from);
  const auto last = static_cast<std::int32_t>(to > 32767 ? 32767 : to);
  // Happens when the whole table lies outside the 16-bit range, so no blend could hit it.
  if (first > last) return -1;
  const short *entries = table->channel(0);
  std::vector<std::int16_t> deltas(static_cast<std::size_t>(last - first + 1));
  for (std::int32_t z = first; z <= last; ++z)
    deltas[z - first] = static_cast<std::int16_t>(entries[z - table->firstIndex] - z);

  const ImaPlaneView<std::int16_t> m(*mean, 0), n(*neutral, 0), d(*delta, 0);
  const ImaPlaneView<std::uint8_t> w(*weights, 0);
  // The neutral plane sets the extent; the weights plane may be larger, being padded to whole
  // blocks.
  for (std::int32_t y = 0; y < n.height; ++y)
    for (std::int32_t x = 0; x < n.width; ++x) {
      // With n = 1000, m = 600 and w = 50 the share is 200 and z is 800; the change is then looked
      // up at 800, not at 1000.
      const std::int16_t z = blockToneBlend(n.at(x, y), m.at(x, y), w.at(x, y));
      d.at(x, y) = blockToneLookup(deltas.data(), first, static_cast<std::int32_t>(deltas.size()), z);
    }
  return 0;
}

std::int32_t ImaI16CitrasOp::addToneDelta(DroskSmartPtr<ImaRectBuffer> delta, DroskSmartPtr<ImaRectBuffer> scratch,
                                          DroskSmartPtr<ImaRectBuffer> output) {
  return blockToneAddDelta(delta, scratch, output, params.bDoClipping, params.minValue, params.maxValue);
}
