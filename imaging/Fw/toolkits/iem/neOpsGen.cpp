#include "neOpsGen.h"

#include "IemError.h"
#include "IemTPlane.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"

IemMaskPlane operator!=(const IemPlane &a, std::int32_t x) {
  a.checkValid();
  IemTPlane<unsigned char> mask(a.getRows(), a.getCols());
  if (!iemDispatchType(a.dataType(), [&](auto tag) {
        using T = IemTagElement<decltype(tag)>;
        const IemTPlane<T> typed(a);
        const T *source = typed.getData();
        unsigned char *target = mask.getData();
        const double value = x;
        const std::size_t count = static_cast<std::size_t>(a.getRows()) * static_cast<std::size_t>(a.getCols());
        for (std::size_t i = 0; i < count; ++i) target[i] = static_cast<double>(source[i]) != value ? 1 : 0;
      }))
    throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in PLANE_DISPATCH)", a.dataType().getName()),
                   "neOpsGen", __LINE__);
  return IemMaskPlane(mask);
}
