// A box of two sides: side 0 the horizontal axis (x), side 1 the vertical
// axis (y). Its text form is
//   ImaXyBox[x=<x lower end>, w=<width>; y=<y lower end>, h=<height>]
// with the widths written as values (number and unit) and "NULL" standing
// for an empty pointer; reading always gives continuous, closed sides.
#pragma once

#include <iosfwd>

#include "ImaBox.h"
#include "ImaXyPoint.h"

class ImaXyBox : public ImaBox {
 public:
  // Two sides of [0, 1].
  ImaXyBox() : ImaBox(2) {}
  ImaXyBox(const ImaValueRange &x, const ImaValueRange &y);
  ImaXyBox(const ImaXyBox &other) = default;
  ~ImaXyBox() override;

  double getXMin() const { return sides[0].getMin().number; }
  double getYMin() const { return sides[1].getMin().number; }
  const ImaValue &getWidth() const { return sides[0].getWidth(); }
  const ImaValue &getHeight() const { return sides[1].getWidth(); }
  // (upper end of x, upper end of y)
  ImaXyPoint getMaxCorner() const;

  // The same four quantities as values, under their other names.
  const ImaValue &x() const { return sides[0].getMin(); }
  const ImaValue &y() const { return sides[1].getMin(); }
  const ImaValue &width() const { return sides[0].getWidth(); }
  const ImaValue &height() const { return sides[1].getWidth(); }

  void print(std::ostream &stream) const;
  // Sets the stream failed and raises ImaError 13 when the text is not a
  // box; the box is changed only by a complete read.
  void read(std::istream &stream);
};

std::ostream &operator<<(std::ostream &stream, const ImaXyBox &box);
std::istream &operator>>(std::istream &stream, ImaXyBox &box);
// "NULL" empties the pointer; any other text is read into a new box.
std::istream &operator>>(std::istream &stream, DroskSmartPtr<ImaXyBox> &box);
