#include "Iem3DLut.h"

#include <vector>

#include "IemError.h"
#include "IemTImage.h"
#include "iemArithmeticRules.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"

namespace iem_3d_lut {

template <class T>
IemImage applyTyped(const Iem3DLutData &table, const IemTImage<T> &in) {
  if (in.getNumPlanes() != 3)
    throw IemError(IemErrDepthMismatch, iemFormat("input has %d channels, must be 3", in.getNumPlanes()), "Iem3DLut",
                   __LINE__);
  const std::int32_t outputs = table.getOutputs();
  IemTImage<T> out(outputs, in.getRows(), in.getCols());
  std::vector<double> values(static_cast<std::size_t>(outputs));
  std::vector<T *> targets(static_cast<std::size_t>(outputs));
  for (std::int32_t r = 0; r < in.getRows(); ++r) {
    const T *x1 = in.getTPlane(0).getRow(r), *x2 = in.getTPlane(1).getRow(r), *x3 = in.getTPlane(2).getRow(r);
    for (std::int32_t ch = 0; ch < outputs; ++ch) targets[static_cast<std::size_t>(ch)] = out.getTPlane(ch).getRow(r);
    for (std::int32_t k = 0; k < in.getCols(); ++k) {
      table.evaluate(static_cast<double>(x1[k]), static_cast<double>(x2[k]), static_cast<double>(x3[k]),
                     values.data());
      for (std::size_t ch = 0; ch < values.size(); ++ch) targets[ch][k] = iem_arithmetic::stored<T>(values[ch]);
    }
  }
  return out;
}

}  // namespace iem_3d_lut

Iem3DLut::Iem3DLut(std::int32_t nodes1, std::int32_t nodes2, std::int32_t nodes3, std::int32_t outputs,
                   double *coordinates1, double *coordinates2, double *coordinates3, double *table)
    : body(new Iem3DLutData(nodes1, nodes2, nodes3, outputs, coordinates1, coordinates2, coordinates3, table)) {}

IemImage Iem3DLut::apply(const IemImage &in) const {
  in.checkValid("return _apply(*this, inT)");
  if (!body) throw IemError(IemErrEmptyObject, "Iem3DLut without a table", "Iem3DLut", __LINE__);
  IemImage result;
  if (!iemDispatchType(in.getType(), [&](auto tag) {
        using T = IemTagElement<decltype(tag)>;
        result = iem_3d_lut::applyTyped(*body, IemTImage<T>(in));
      }))
    throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in IMAGE_DISPATCH)", in.getType().getName()),
                   "Iem3DLut", __LINE__);
  return result;
}
