/*
 * Narrows the floating-point separable convolution to three-band images, so that one walk over the
 * pixels can serve all bands. Tables, clip flag and bounds come from the inherited constructor;
 * this code adds the band check and calls realPasses3 with an intermediate buffer that the
 * any-band form does not pass.
 */
#include "ImaConvolutionSeparableOpTT_fp3.h"

#include <typeinfo>

#include "ImaError.h"
#include "imaSeparablePasses.h"

template <class T, class A>
ImaConvolutionSeparableOpTT_fp3<T, A>::~ImaConvolutionSeparableOpTT_fp3() = default;

template <class T, class A>
bool ImaConvolutionSeparableOpTT_fp3<T, A>::outputInfo(ImaOutputInfo &info, int n) {
  // The inherited checks run first, so a wrong sample or accumulator type is reported ahead of a
  // wrong band count.
  if (!ImaConvolutionSeparableOpTT_fp<T, A>::outputInfo(info, n)) return false;
  if (this->bandCount != 3) {
    info.setError(
        ImaError(129, "Using the fp3 op requires 3 bands input and 3 bands output", "ImaConvolutionSeparableOp", 574));
    return false;
  }
  return true;
}

template <class T, class A>
void ImaConvolutionSeparableOpTT_fp3<T, A>::genRect(ImaRectBuffer &buffer, int) {
  // The band rule is repeated as an exception because genRect has no description in which to leave
  // an error.
  if (this->bandCount != 3)
    throw ImaError(129, "Using the fp3 op requires 3 bands input and 3 bands output", "ImaConvolutionSeparableOp",
                   __LINE__);
  // The last size is that of one A per band: 12 bytes for float, 24 for double. It must follow A,
  // since realPasses3 is given the resulting intermediate buffer along with A.
  const typename ImaConvolutionSeparableOp::Prepared prepared =
      this->genRectPadded(buffer, ImaDataType(typeid(T), sizeof(T)), sizeof(T), 3 * sizeof(A));
  if (prepared.output.isNull()) return;
  ima_separable_passes::realPasses3<T, A>(*prepared.source, *prepared.output, prepared.intermediate, this->kernelWidth,
                                          this->kernelHeight, static_cast<const A *>(this->horizontalTable),
                                          static_cast<const A *>(this->verticalTable), this->clip, this->low,
                                          this->high);
}

template class ImaConvolutionSeparableOpTT_fp3<unsigned char, float>;
template class ImaConvolutionSeparableOpTT_fp3<short, float>;
template class ImaConvolutionSeparableOpTT_fp3<float, float>;
template class ImaConvolutionSeparableOpTT_fp3<unsigned char, double>;
template class ImaConvolutionSeparableOpTT_fp3<short, double>;
template class ImaConvolutionSeparableOpTT_fp3<float, double>;
