// The value type of the crop operation's automatic crop function: (image
// box, requested box, coordinate space) to the box to crop. A function
// address means nothing in another process and must never come from text,
// so the text form names the built-in function "centerCrop" and writes any
// other as its address in decimal, but reads back only "centerCrop" and
// null ("0" or "NULL"); any other text fails the stream with ImaError 13.
#pragma once

#include <istream>
#include <ostream>

#include "DroskSmartPtr.h"
#include "ImaAttributeValueText.h"
#include "ImaXyBox.h"
#include "ImaXyCoordSpace.h"

using ImaAutoCropFunction = ConstDroskSmartPtr<ImaXyBox> (*)(const ConstDroskSmartPtr<ImaXyBox> &,
                                                             const ConstDroskSmartPtr<ImaXyBox> &,
                                                             const ConstDroskSmartPtr<ImaXyCoordSpace> &);

template <>
void writeAttributeValue<ImaAutoCropFunction>(std::ostream &stream, const ImaAutoCropFunction &value);
template <>
void readAttributeValue<ImaAutoCropFunction>(std::istream &stream, ImaAutoCropFunction &value);
