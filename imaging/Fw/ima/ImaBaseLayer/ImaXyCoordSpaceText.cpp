// The text form of a space and of its resolution entries:
//   ImaXyCoordSpace[w=2 inches, h=1 inch, <entry>, <entry>: sel=<entry>]
//   ImaXyCoordSpace::Resolution[600,300:300,300/inch]
// Numbers are written as the standard stream writes them (six significant
// digits); the origin is not part of the text, so a space read back starts
// at 0.
#include <istream>
#include <ostream>
#include <string>

#include "ImaError.h"
#include "ImaXyCoordSpace.h"

namespace ima_xy_coord_space_text {

constexpr const char *kSource = "ImaXyCoordSpace";
constexpr std::streamsize kMostSkipped = 256;

[[noreturn]] void invalid(std::istream &stream, const char *text, std::int32_t line) {
  stream.setstate(std::ios::badbit);
  throw ImaError(13, text, kSource, line);
}

char readCharacter(std::istream &stream) {
  char c = 0;
  stream >> c;
  return c;
}

}  // namespace ima_xy_coord_space_text

using ima_xy_coord_space_text::readCharacter;

void ImaXyCoordSpace::print(std::ostream &stream) const {
  stream << "ImaXyCoordSpace[w=" << xDimension().getWidth() << ", h=" << yDimension().getWidth() << ", ";
  if (numResolutions() != 0) {
    for (std::uint32_t i = 0; i < numResolutions(); ++i) {
      if (i != 0) stream << ", ";
      writeResolution(stream, getResolution(i));
    }
    stream << ": sel=";
    writeResolution(stream, selected);
  }
  stream << "]";
}

void ImaXyCoordSpace::writeResolution(std::ostream &stream, const Resolution &r) {
  stream << "ImaXyCoordSpace::Resolution[" << r.x.samples << "," << r.y.samples << ":" << r.x.dotsPerUnit << ","
         << r.y.dotsPerUnit << "/" << unitName(r.x.unit) << "]";
}

void ImaXyCoordSpace::readResolution(std::istream &stream, Resolution &r) {
  std::uint32_t xPixels = 0, yPixels = 0;
  double xRate = 0, yRate = 0;
  stream.ignore(ima_xy_coord_space_text::kMostSkipped, '[');
  stream >> xPixels;
  readCharacter(stream);
  stream >> yPixels;
  readCharacter(stream);
  stream >> xRate;
  readCharacter(stream);
  stream >> yRate;
  readCharacter(stream);
  if (!stream) ima_xy_coord_space_text::invalid(stream, "Invalid ImaXyCoordSpace::Resolution", __LINE__);
  std::string name;
  std::getline(stream, name, ']');
  if (name.size() > 255) ima_xy_coord_space_text::invalid(stream, "Invalid ImaXyCoordSpace::Resolution", __LINE__);
  const std::int32_t unit = unitFromName(name).id;
  r.x = ImaResolution(xRate, unit, xPixels);
  r.y = ImaResolution(yRate, unit, yPixels);
}

void ImaXyCoordSpace::readCoordSpace(std::istream &stream, ImaXyCoordSpace &space) {
  ImaValue width, height;
  stream.ignore(ima_xy_coord_space_text::kMostSkipped, '[');
  readCharacter(stream);
  readCharacter(stream);
  stream >> width;
  if (width.number <= 0 && width.unit != IMA_UNIT_HEIGHT_RELATIVE)
    ima_xy_coord_space_text::invalid(stream, "Width must be greater than 0.0", __LINE__);
  for (int i = 0; i < 3; ++i) readCharacter(stream);
  stream >> height;
  readCharacter(stream);
  stream >> std::ws;
  if (height.number <= 0 && height.unit != IMA_UNIT_WIDTH_RELATIVE)
    ima_xy_coord_space_text::invalid(stream, "Height must be greater than 0.0", __LINE__);

  DroskSmartPtr<ImaXyCoordSpace> fresh(isRelativeUnit(width.unit) ? new ImaXyCoordSpace(width.unit)
                                                                   : new ImaXyCoordSpace(width, height));
  Resolution last;
  bool entries = false;
  if (stream.peek() != ']') {
    char separator = 0;
    do {
      readResolution(stream, last);
      separator = readCharacter(stream);
      fresh->addResolution(last);
    } while (separator == ',');
    stream.ignore(ima_xy_coord_space_text::kMostSkipped, '=');
    readResolution(stream, last);
    if (!last.x.isArbitrary() && !last.y.isArbitrary()) fresh->selectResolution(last);
    entries = true;
  }
  readCharacter(stream);
  space.shareDimensionsOf(*fresh);
  // Without entries a pixel space keeps the selection of its one entry.
  space.selected = entries ? last : fresh->selected;
}

void ImaXyCoordSpace::readCoordSpacePointer(std::istream &stream, ConstDroskSmartPtr<ImaXyCoordSpace> &space) {
  if ((stream >> std::ws).peek() == 'N') {
    for (int i = 0; i < 4; ++i) stream.get();
    space.release();
    return;
  }
  DroskSmartPtr<ImaXyCoordSpace> fresh(new ImaXyCoordSpace(IMA_UNIT_PIXEL));
  readCoordSpace(stream, *fresh);
  space = fresh;
}
