/*
 * Combines an x and a y interval into a box and converts it to and from text. Reading takes the
 * two sides in order through readSide, which passes over punctuation by count and leaves the
 * numbers to the stream operators.
 */
#include "ImaXyBox.h"

#include <istream>
#include <ostream>

#include "ImaError.h"

namespace ima_xy_box {

[[noreturn]] void invalid(std::istream &stream, std::int32_t line) {
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Invalid ImaXyBox value", "ImaXyBox", line);
}

// Formatted extraction skips white space, so the count covers visible characters: ", w=" counts as
// 3.
void skip(std::istream &stream, int characters) {
  char c = 0;
  for (int i = 0; i < characters; ++i) stream >> c;
}

// "<2 characters><number><3 characters><value><1 character>": one side,
// lower end in the width's unit, continuous and closed.
ImaValueRange readSide(std::istream &stream) {
  double lower = 0;
  ImaValue width;
  skip(stream, 2);
  stream >> lower;
  skip(stream, 3);
  if (!stream) invalid(stream, __LINE__);
  try {
    stream >> width;
  } catch (const DroskError &) {
    invalid(stream, __LINE__);
  }
  skip(stream, 1);
  if (!stream) invalid(stream, __LINE__);
  // The text gives the lower end without a unit, so it takes the unit read with the width.
  return ImaValueRange(ImaValue(lower, width.unit), width, IMA_CONTINUOUS, true, true);
}

}  // namespace ima_xy_box

ImaXyBox::ImaXyBox(const ImaValueRange &x, const ImaValueRange &y) : ImaBox(2) {
  sides[0] = x;
  sides[1] = y;
}

ImaXyBox::~ImaXyBox() = default;

ImaXyPoint ImaXyBox::getMaxCorner() const { return ImaXyPoint(sides[0].getMax(), sides[1].getMax()); }

void ImaXyBox::print(std::ostream &stream) const {
  stream << "ImaXyBox[x=" << getXMin() << ", w=" << getWidth() << "; y=" << getYMin() << ", h=" << getHeight()
         << "]";
}

void ImaXyBox::read(std::istream &stream) {
  stream.ignore(16, '[');
  // Both sides are read before either is stored, so an exception in the second leaves the box
  // unchanged.
  const ImaValueRange x = ima_xy_box::readSide(stream);
  const ImaValueRange y = ima_xy_box::readSide(stream);
  sides[0] = x;
  sides[1] = y;
}

std::ostream &operator<<(std::ostream &stream, const ImaXyBox &box) {
  box.print(stream);
  return stream;
}

std::istream &operator>>(std::istream &stream, ImaXyBox &box) {
  box.read(stream);
  return stream;
}

std::istream &operator>>(std::istream &stream, DroskSmartPtr<ImaXyBox> &box) {
  if ((stream >> std::ws).peek() == 'N') {
    ima_xy_box::skip(stream, 4);
    box.release();
    return stream;
  }
  // The pointer is replaced after a complete read; if read throws, it keeps its old box.
  DroskSmartPtr<ImaXyBox> fresh(new ImaXyBox());
  fresh->read(stream);
  box = fresh;
  return stream;
}
