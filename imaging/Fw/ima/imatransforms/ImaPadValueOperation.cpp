#include "ImaPadValueOperation.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "ImaAttributeChangedRegistration.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaPad4OperationBase.h"
#include "ImaPadOpT.h"
#include "ImaPadOperationBase.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_pad_value_operation {

const char *const kImaPadValueOperationFile = "ImaPadOperation";

// A constant as a sample: integers truncated toward zero and kept to the
// type's width (300 -> 44, -1 -> 255 in 8 bits), floats to the nearest.
template <class T>
T sampleOf(double v) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(v);
  } else {
    // Outside 64 bits (or not a number) no low bits are defined: 0.
    if (!(std::fabs(v) < 9.0e18)) return T(0);
    return static_cast<T>(static_cast<typename std::make_unsigned<T>::type>(
        static_cast<std::uint64_t>(static_cast<std::int64_t>(std::trunc(v)))));
  }
}

}  // namespace ima_pad_value_operation

template <class Base, class V>
void ImaPadValueOperation<Base, V>::declareValueAttributes(V initial) {
  value = declareAttribute<V>("value", initial, this);
  color = declareAttribute<ImaColor>("color", ImaColor(3), this);
  value->addRegistration(
      new ImaAttributeChangedRegistration<ImaPadValueOperation>(this, &ImaPadValueOperation::valueChanged));
  color->addRegistration(
      new ImaAttributeChangedRegistration<ImaPadValueOperation>(this, &ImaPadValueOperation::colorChanged));
}

template <class Base, class V>
ImaPadValueOperation<Base, V>::ImaPadValueOperation(const ImaPadValueOperation &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      Base(other),
      value(findSimpleAttribute<V>(this, "value")),
      color(findSimpleAttribute<ImaColor>(this, "color")),
      colorInForce(other.colorInForce) {}

template <class Base, class V>
ImaPadValueOperation<Base, V>::~ImaPadValueOperation() = default;

template <class Base, class V>
void ImaPadValueOperation<Base, V>::valueChanged(const DroskSmartPtr<ImaAttribute> &) {
  colorInForce = false;
}

template <class Base, class V>
void ImaPadValueOperation<Base, V>::colorChanged(const DroskSmartPtr<ImaAttribute> &) {
  colorInForce = true;
}

template <class Base, class V>
void ImaPadValueOperation<Base, V>::setupTransform() {
  Base::setupTransform();
  if (!this->hasGoodStatus()) return;
  if constexpr (std::is_same_v<V, double>) {
    if (!this->checkInputTypeSwitchable(-1)) return;
  } else {
    const ImaDataType type(typeid(V), sizeof(V));
    if (!this->checkInputDataType(type, -1) || !this->checkOutputDataType(type, -1)) return;
  }
  if (!colorInForce || this->getStyle() != ImaPadOp::CONSTANT) return;
  const std::int32_t bands = this->getPrimaryImageInput()->numBands();
  const std::int32_t channels = color->getValue().numChannels();
  if (bands != channels)
    this->setStatus(ImaError(129,
                             "input number of bands (" + std::to_string(bands) +
                                 ") does not match number of bands in ImaColor (" + std::to_string(channels) + ")",
                             ima_pad_value_operation::kImaPadValueOperationFile, __LINE__));
}

template <class Base, class V>
template <class T>
DroskSmartPtr<ImaImageOp> ImaPadValueOperation<Base, V>::makeKernel(const typename Base::Borders &b) {
  const DroskSmartPtr<Ima2DImage> input(b.input);
  if (colorInForce && this->getStyle() == ImaPadOp::CONSTANT) {
    const ImaColor &c = color->getValue();
    std::unique_ptr<T[]> bands(new T[static_cast<std::size_t>(c.numChannels() > 0 ? c.numChannels() : 1)]());
    for (std::int32_t i = 0; i < c.numChannels(); ++i) bands[i] = ima_pad_value_operation::sampleOf<T>(c[i]);
    return DroskSmartPtr<ImaImageOp>(
        new ImaPadOpT<T>(input, b.left, b.right, b.top, b.bottom, this->getStyle(), bands.release()));
  }
  T constant;
  if constexpr (std::is_same_v<V, double>)
    constant = ima_pad_value_operation::sampleOf<T>(value->getValue());
  else
    constant = value->getValue();
  return DroskSmartPtr<ImaImageOp>(new ImaPadOpT<T>(input, b.left, b.right, b.top, b.bottom, this->getStyle(), constant));
}

template <class Base, class V>
DroskSmartPtr<ImaImageOp> ImaPadValueOperation<Base, V>::determineOp(const ImaTileId &id, std::int32_t) {
  const typename Base::Borders borders = this->bordersFor(id);
  if constexpr (std::is_same_v<V, double>) {
    const ImaDataType type = borders.input->dataOrg()->getDataType();
    if (type == ImaDataType::UnsignedChar) return makeKernel<unsigned char>(borders);
    if (type == ImaDataType::Short) return makeKernel<short>(borders);
    if (type == ImaDataType::Float) return makeKernel<float>(borders);
    ImaCoreMisc::throwUnsupportedDataType(type, this->className(), ima_pad_value_operation::kImaPadValueOperationFile,
                                          __LINE__);
  } else {
    return makeKernel<V>(borders);
  }
}

template class ImaPadValueOperation<ImaPadOperationBase, double>;
template class ImaPadValueOperation<ImaPadOperationBase, unsigned char>;
template class ImaPadValueOperation<ImaPadOperationBase, short>;
template class ImaPadValueOperation<ImaPadOperationBase, unsigned short>;
template class ImaPadValueOperation<ImaPad4OperationBase, double>;
template class ImaPadValueOperation<ImaPad4OperationBase, unsigned char>;
template class ImaPadValueOperation<ImaPad4OperationBase, short>;
template class ImaPadValueOperation<ImaPad4OperationBase, float>;
