// The constant of a pad operation's CONSTANT borders, on either family
// (Base: ImaPadOperationBase or ImaPad4OperationBase): "value" of type V
// for every band, or "color" with one channel per band. Whichever was set
// last is in force. With V = double the kernel's sample type follows the
// input (unsigned char, short, float); with another V the input and output
// must hold V samples and the kernel is ImaPadOpT<V>.
#pragma once

#include <cstdint>

#include "ImaAttribute.h"
#include "ImaColor.h"
#include "ImaImageOp.h"
#include "ImaPadOp.h"
#include "ImaSimpleAttribute.h"
#include "ImaTileId.h"
#include "ImaValue.h"

template <class Base, class V>
class ImaPadValueOperation : public Base {
 public:
  ~ImaPadValueOperation() override;

  // The family's set-up, then the input's sample type and, for a colour in
  // force under CONSTANT, its channel count against the input's bands (129).
  void setupTransform() override;
  // The pad kernel of the tile's borders and the constant in force.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

  bool isColorInForce() const { return colorInForce; }

  ImaSimpleAttribute<V> *value = nullptr;
  ImaSimpleAttribute<ImaColor> *color = nullptr;

 protected:
  // The family's amounts and style come first; "value" and "color" follow.
  template <class... Amounts>
  explicit ImaPadValueOperation(V initial, const Amounts &...amounts) : Base(amounts...) {
    declareValueAttributes(initial);
  }
  ImaPadValueOperation(const ImaPadValueOperation &other);

 private:
  void declareValueAttributes(V initial);
  void valueChanged(const DroskSmartPtr<ImaAttribute> &attribute);
  void colorChanged(const DroskSmartPtr<ImaAttribute> &attribute);
  template <class T>
  DroskSmartPtr<ImaImageOp> makeKernel(const typename Base::Borders &borders);

  bool colorInForce = false;
};
