/*
 * Guards access to a colour's channels, ties them to a colour space and turns colours into text
 * and back. Both index operators go through one check that throws before the vector is touched.
 * Reading fills the channels first and then hands the parsed space to setColorSpace, so a colour
 * read from text meets the same band and range tests as one built in code.
 */
#include "ImaColor.h"

#include <istream>
#include <ostream>
#include <string>

#include "ImaError.h"
#include "imaDecimalText.h"

namespace ima_color {

char nextCharacter(std::istream &stream) {
  // Stays 0 when nothing can be read, and 0 matches none of the delimiters the reader looks for.
  char c = 0;
  stream >> c;
  return c;
}

}  // namespace ima_color

// A negative n gives no channels; cast directly to size_t it would ask for a huge vector.
ImaColor::ImaColor(std::int32_t n) : channels(static_cast<std::size_t>(n > 0 ? n : 0), 0.0) {}

ImaColor::~ImaColor() = default;

void ImaColor::checkIndex(std::int32_t i) const {
  if (i < 0 || i >= numChannels())
    throw ImaError(7,
                   "Illegal index " + std::to_string(i) + " into ImaColor with " + std::to_string(numChannels()) +
                       " channels (color space = " + (colorSpace.isNull() ? "unknown" : colorSpace->getName()) + ")",
                   "ImaColor", __LINE__);
}

double &ImaColor::operator[](std::int32_t i) {
  checkIndex(i);
  return channels[static_cast<std::size_t>(i)];
}

double ImaColor::operator[](std::int32_t i) const {
  checkIndex(i);
  return channels[static_cast<std::size_t>(i)];
}

void ImaColor::setColorSpace(const ConstDroskSmartPtr<ImaColorSpace> &space) {
  if (space.isNull()) {
    colorSpace.release();
    return;
  }
  if (numChannels() != space->getNumBands())
    throw ImaError(400,
                   "Cannot set color space " + space->getName() + "(" + std::to_string(space->getNumBands()) +
                       " bands) into ImaColor with " + std::to_string(numChannels()) + " bands",
                   "ImaColor", __LINE__);
  // Both limits are legal values: with a range of 0 to 255, 255 passes and 255.5 throws. The space
  // is stored only after the whole loop.
  for (const double value : channels) {
    if (value < space->minValue || value > space->maxValue)
      throw ImaError(13,
                     "Cannot set color space " + space->getName() + "(value range = " +
                         imaDecimalText(space->minValue) + " to " + imaDecimalText(space->maxValue) +
                         ") into ImaColor which contains " + imaDecimalText(value) + " as a code value",
                     "ImaColor", __LINE__);
  }
  colorSpace = space;
}

std::ostream &operator<<(std::ostream &stream, const ImaColor &color) {
  stream << "ImaColor[";
  if (!color.colorSpace.isNull()) {
    color.colorSpace->print(stream);
    stream << ':';
  }
  stream << '<';
  for (std::size_t i = 0; i < color.channels.size(); ++i) stream << (i == 0 ? "" : ",") << color.channels[i];
  return stream << ">]";
}

std::istream &operator>>(std::istream &stream, ImaColor &color) {
  stream.ignore(256, '[');
  stream >> std::ws;
  color.channels.clear();
  ConstDroskSmartPtr<ImaColorSpace> space;
  if (stream.peek() != '<') stream >> space;
  char last = ima_color::nextCharacter(stream);
  if (last == ':') last = ima_color::nextCharacter(stream);
  // For "<1,2>" the loop is entered with last = '<', stores 1, takes ',', stores 2, then takes '>'
  // and stops.
  while (stream.good() && last != '>') {
    double value = 0;
    stream >> value;
    if (!stream) break;
    color.channels.push_back(value);
    last = ima_color::nextCharacter(stream);
  }
  // Must follow the loop, as setColorSpace compares the band count with the channels just read.
  if (!space.isNull() && stream) color.setColorSpace(space);
  ima_color::nextCharacter(stream);
  return stream;
}
