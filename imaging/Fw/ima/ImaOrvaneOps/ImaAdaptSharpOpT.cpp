#include "ImaAdaptSharpOpT.h"

#include "ImaError.h"

namespace ima_adapt_sharp_op_t {

const char *const kImaAdaptSharpOpTFile = "ImaAdaptSharpOpT";

}  // namespace ima_adapt_sharp_op_t

template <class T>
ImaAdaptSharpOpT<T>::ImaAdaptSharpOpT(const DroskSmartPtr<Ima2DImage> &image, const ImaAdaptSharpParams &params)
    : image(image), params(params) {}

template <class T>
ImaAdaptSharpOpT<T>::~ImaAdaptSharpOpT() = default;

template <class T>
bool ImaAdaptSharpOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  using ima_adapt_sharp_op_t::kImaAdaptSharpOpTFile;
  try {
    checkParams(params);
  } catch (const ImaError &error) {
    status = error;
    info.setError(status);
    return false;
  }
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType(ImaDataType::Short)) {
    status = ImaError(603, "This op only works with I16 data.", kImaAdaptSharpOpTFile, __LINE__);
    info.setError(status);
    return false;
  }
  return true;
}

template <class T>
void ImaAdaptSharpOpT<T>::genRect(ImaRectBuffer &, int) {
  checkParams(params);
  makeGaussianKernel(params.sigma);
  throw ImaError(10, "The adaptive sharpening computation is not built into this library yet.",
                 ima_adapt_sharp_op_t::kImaAdaptSharpOpTFile, __LINE__);
}

template class ImaAdaptSharpOpT<short>;
