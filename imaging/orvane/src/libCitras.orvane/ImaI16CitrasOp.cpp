#include "ImaI16CitrasOp.h"

#include <vector>

#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"
#include "blockToneBlend.h"
#include "blockTonePipeline.h"
#include "blockToneSteps.h"

namespace ima_i16_citras_op {

bool isShort(const DroskSmartPtr<ImaRectBuffer> &buffer) {
  return buffer->getDataOrg()->getDataType() == ImaDataType::Short;
}

std::int32_t bandsOf(const DroskSmartPtr<ImaRectBuffer> &buffer) { return buffer->getDataOrg()->numBands; }

bool sameSize(const ImaRectBuffer &a, const ImaRectBuffer &b) {
  return a.getRect().width == b.getRect().width && a.getRect().height == b.getRect().height;
}

}  // namespace ima_i16_citras_op

using namespace ima_i16_citras_op;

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
  const auto *table = dynamic_cast<const Tsc1DLutT<short> *>(toneLut.get());
  if (table == nullptr || table->numEntries < 1) return -1;
  // The delta of every index of the table that a 16-bit blend can reach.
  const std::int64_t from = table->firstIndex;
  const std::int64_t to = from + table->numEntries - 1;
  const auto first = static_cast<std::int32_t>(from < -32768 ? -32768 : from);
  const auto last = static_cast<std::int32_t>(to > 32767 ? 32767 : to);
  if (first > last) return -1;
  const short *entries = table->channel(0);
  std::vector<std::int16_t> deltas(static_cast<std::size_t>(last - first + 1));
  for (std::int32_t z = first; z <= last; ++z)
    deltas[z - first] = static_cast<std::int16_t>(entries[z - table->firstIndex] - z);

  const ImaPlaneView<std::int16_t> m(*mean, 0), n(*neutral, 0), d(*delta, 0);
  const ImaPlaneView<std::uint8_t> w(*weights, 0);
  for (std::int32_t y = 0; y < n.height; ++y)
    for (std::int32_t x = 0; x < n.width; ++x) {
      const std::int16_t z = blockToneBlend(n.at(x, y), m.at(x, y), w.at(x, y));
      d.at(x, y) = blockToneLookup(deltas.data(), first, static_cast<std::int32_t>(deltas.size()), z);
    }
  return 0;
}

std::int32_t ImaI16CitrasOp::addToneDelta(DroskSmartPtr<ImaRectBuffer> delta, DroskSmartPtr<ImaRectBuffer> scratch,
                                          DroskSmartPtr<ImaRectBuffer> output) {
  if (delta.isNull() || output.isNull()) return -1;
  if (!isShort(delta) || !isShort(output)) return -2;
  if (!sameSize(*delta, *output) || bandsOf(output) != 3 || bandsOf(delta) > 3) return -3;
  const std::int32_t deltaBands = bandsOf(delta);
  const std::int16_t low = params.minValue, high = params.maxValue;
  // Over large images one look-up per sum beats two comparisons; both give
  // the same result.
  std::vector<std::int16_t> clamp;
  if (params.bDoClipping && !scratch.isNull() &&
      static_cast<std::int64_t>(scratch->getRect().width) * scratch->getRect().height > 65535) {
    clamp.resize(65536);
    for (std::int32_t s = -32768; s <= 32767; ++s)
      clamp[s + 32768] = static_cast<std::int16_t>(s < low ? low : s >= high ? high : s);
  }
  for (std::int32_t band = 0; band < 3; ++band) {
    const ImaPlaneView<std::int16_t> o(*output, band), d(*delta, band < deltaBands ? band : deltaBands - 1);
    for (std::int32_t y = 0; y < o.height; ++y)
      for (std::int32_t x = 0; x < o.width; ++x) {
        const auto sum = static_cast<std::int16_t>(o.at(x, y) + d.at(x, y));
        if (!params.bDoClipping)
          o.at(x, y) = sum;
        else if (!clamp.empty())
          o.at(x, y) = clamp[sum + 32768];
        else
          o.at(x, y) = sum < low ? low : sum > high ? high : sum;
      }
  }
  return 0;
}
