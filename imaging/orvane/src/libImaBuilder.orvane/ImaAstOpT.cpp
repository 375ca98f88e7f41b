#include "ImaAstOpT.h"

#include <algorithm>

#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"

namespace ima_ast_op_t {

const char *const kImaAstOpTFile = "ImaAstOpT";

// A table's entries seen from index 0 up: an index outside the table takes
// its nearest end, so no neutral (negative samples, short tables) reads
// outside it.
template <class E>
struct ClampedTable {
  const E *entries = nullptr;
  std::int32_t first = 0;
  std::int32_t last = -1;

  explicit ClampedTable(const Tsc1DLut *table) {
    const auto *typed = dynamic_cast<const Tsc1DLutT<E> *>(table);
    if (typed == nullptr || typed->numChannels < 1 || typed->numEntries < 1) return;
    entries = typed->channel(0);
    first = typed->firstIndex;
    last = typed->firstIndex + typed->numEntries - 1;
  }
  bool usable() const { return entries != nullptr; }
  E at(std::int32_t index) const { return entries[std::clamp(index, first, last) - first]; }
};

using ToneTable = ClampedTable<short>;
using GainTable = ClampedTable<std::int32_t>;

// Why the tables cannot serve, or null.
const char *tableProblem(const ConstDroskSmartPtr<Tsc1DLut> &tone, const ConstDroskSmartPtr<Tsc1DLut> &gain) {
  if (const char *missing = ImaAstOp::lutProblem(tone, gain)) return missing;
  if (!ToneTable(tone.get()).usable()) return "toneLutPtr holds no signed 16-bit entries.";
  if (!GainTable(gain.get()).usable()) return "colorLutPtr holds no 32-bit entries.";
  return nullptr;
}

// One band's result: the product is taken in 64 bits so that a steep gain
// cannot wrap, and the sum is held to the sample range instead of keeping
// its low 16 bits (which turned bright results black).
inline std::int16_t banded(std::int32_t tone, std::int32_t gain, std::int32_t difference) {
  const std::int64_t value = tone + ((static_cast<std::int64_t>(gain) * difference + 8192) >> 14);
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, 32767));
}

}  // namespace ima_ast_op_t

template <class T>
ImaAstOpT<T>::~ImaAstOpT() = default;

template <class T>
bool ImaAstOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  using ima_ast_op_t::kImaAstOpTFile;
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType(ImaDataType::Short)) {
    info.setError(ImaError(603, "This op only works with I16 data.", kImaAstOpTFile, __LINE__));
    return false;
  }
  if (info.numBands() != 3) {
    info.setError(ImaError(414, "This op only works with 3 band data.", kImaAstOpTFile, __LINE__));
    return false;
  }
  if (const char *problem = ima_ast_op_t::tableProblem(toneLut, colorLut)) {
    info.setError(ImaError(13, problem, kImaAstOpTFile, __LINE__));
    return false;
  }
  return true;
}

template <class T>
void ImaAstOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  using ima_ast_op_t::kImaAstOpTFile;
  if (const char *problem = ima_ast_op_t::tableProblem(toneLut, colorLut))
    throw ImaError(13, problem, kImaAstOpTFile, __LINE__);
  const ImaRect rect = buffer.getRect();
  if (rect.isEmpty()) return;
  std::int32_t width = 0, height = 0, bands = 0;
  ImaDataType type;
  buffer.getGeometry(width, height, bands, type);
  if (bands != 3 || type != ImaDataType(ImaDataType::Short))
    throw ImaError(414, "The output buffer must hold 3 bands of I16 data.", kImaAstOpTFile, __LINE__);
  if (image.isNull()) throw ImaError(3, "The op does not refer to any Ima2DImage", kImaAstOpTFile, __LINE__);
  const DroskSmartPtr<ImaRectBuffer> source = image->getData(rect, true);
  if (source.isNull() || source->getDataOrg().isNull())
    throw ImaError(3, "The input could not deliver the rectangle.", kImaAstOpTFile, __LINE__);
  std::int32_t sourceBands = 0;
  source->getGeometry(width, height, sourceBands, type);
  if (sourceBands != 3 || type != ImaDataType(ImaDataType::Short))
    throw ImaError(414, "This op only works with 3 band data.", kImaAstOpTFile, __LINE__);

  const ima_ast_op_t::ToneTable tone(toneLut.get());
  const ima_ast_op_t::GainTable gain(colorLut.get());
  const ImaPlaneView<std::int16_t> in[3] = {{*source, 0}, {*source, 1}, {*source, 2}};
  const ImaPlaneView<std::int16_t> out[3] = {{buffer, 0}, {buffer, 1}, {buffer, 2}};
  for (std::int32_t y = 0; y < rect.height; ++y) {
    const std::int16_t *r0 = in[0].row(y), *r1 = in[1].row(y), *r2 = in[2].row(y);
    std::int16_t *w0 = out[0].row(y), *w1 = out[1].row(y), *w2 = out[2].row(y);
    for (std::int32_t x = 0; x < rect.width; ++x) {
      // All three bands are read before any is written: the output may be
      // the input.
      const std::int32_t c0 = r0[x * in[0].pixel], c1 = r1[x * in[1].pixel], c2 = r2[x * in[2].pixel];
      const std::int32_t neutral = ((c0 + c1 + c2) * 21845 + 32768) >> 16;
      const std::int32_t t = tone.at(neutral), s = gain.at(neutral);
      w0[x * out[0].pixel] = ima_ast_op_t::banded(t, s, c0 - neutral);
      w1[x * out[1].pixel] = ima_ast_op_t::banded(t, s, c1 - neutral);
      w2[x * out[2].pixel] = ima_ast_op_t::banded(t, s, c2 - neutral);
    }
  }
  // The loop above uses no multimedia registers, so under "INTEL_MMX" there
  // is no register state left to clear.
}

template class ImaAstOpT<short>;
