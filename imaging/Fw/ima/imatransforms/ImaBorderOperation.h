// What the two families of pad operations share: the border style, the
// output coordinate space grown by the borders, the input image and border
// split for an output tile, and the input region an output region needs.
// The families differ in their amount attributes ("width" on every side,
// or "left", "right", "top", "bottom"), which they answer through the hooks
// below.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaOperation.h"
#include "ImaPadOp.h"
#include "ImaSimpleAttribute.h"
#include "ImaTileId.h"
#include "ImaValue.h"
#include "ImaXyRegion.h"

class ImaBorderOperation : public ImaOperation {
 public:
  ~ImaBorderOperation() override;

  // The default set-up, then the style (13), the amounts (129) and the
  // output's coordinate space.
  void setupTransform() override;
  // The input pixels an output region reads under the style, clipped to the
  // input; ImaError 600 when the input has no matching resolution.
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                     std::int32_t outputIndex, std::int32_t inputIndex) override;

  ImaPadOp::Pad getStyle() const { return style->getValue(); }

  // The input image of an output tile and the borders around it there.
  struct Borders {
    Ima2DImage *input = nullptr;
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
  };
  Borders bordersFor(const ImaTileId &id);

 protected:
  // Input "in" and output "out"; the input's first output feeds "in".
  explicit ImaBorderOperation(const DroskSmartPtr<ImaTransform> &input);
  ImaBorderOperation(const ImaBorderOperation &other);

  // Declared by the family after its amounts, so that the attributes keep
  // their order: amounts, style, then value and colour.
  void declareStyle(ImaPadOp::Pad initial);

  // The first negative amount in the family's order, or null.
  virtual const ImaValue *firstNegativeAmount() const = 0;
  // Horizontal and vertical growth in the amounts' unit.
  virtual void growth(ImaValue &gx, ImaValue &gy) const = 0;
  // The growth in whole pixels, for amounts in pixels.
  virtual void wholePixelGrowth(std::int32_t &gx, std::int32_t &gy) const = 0;
  // The unit that decides whether the amounts are in pixels.
  virtual std::int32_t amountUnit() const = 0;
  // The left and top borders in pixels of an output of tw x th pixels
  // around an input of w x h.
  virtual void leftAndTop(std::int32_t tw, std::int32_t th, std::int32_t w, std::int32_t h, std::int32_t &left,
                          std::int32_t &top) = 0;

  bool amountsInPixels() const;

  ImaSimpleAttribute<ImaPadOp::Pad> *style = nullptr;

 private:
  ConstDroskSmartPtr<ImaXyCoordSpace> grownSpace(const ImaXyCoordSpace &space);
};
