/*
 * Checks that a detection result can be used on an image of another size, and gives the list its
 * stream form: output prints a short summary, while input refuses by setting failbit and leaves
 * the list untouched.
 */
#include "ImaDRparamsList.h"

#include <istream>
#include <ostream>

#include "ImaError.h"

namespace ima_d_rparams_list {
const char *const kImaDRparamsListFile = "ImaDRparamsList";
}

void ImaDRparamsList::checkCorrectionSize(std::int32_t w, std::int32_t h) const {
  const std::int32_t W = width, H = height;
  bool related = false;
  // Sizes of zero must be ruled out first, since the remainders below divide by them; a list still
  // at its default 0x0 therefore matches no image.
  if (W > 0 && H > 0 && w > 0 && h > 0) {
    // Detection at 400x300 accepts 800x600 (2 and 2) or 200x150, but not 800x300 (2 and 1).
    related = (W % w == 0 && H % h == 0 && W / w == H / h) || (w % W == 0 && h % H == 0 && h / H == w / W);
  }
  if (!related)
    throw ImaError(3, "Size of DR detection and correction images must be related by an integer factor",
                   ima_d_rparams_list::kImaDRparamsListFile, __LINE__);
}

std::ostream &operator<<(std::ostream &stream, const ImaDRparamsList &list) {
  return stream << "ImaDRparamsList[" << list.width << "x" << list.height << ",type=" << list.functionType
                << ",regions=" << list.contexts.size() << "]";
}

std::istream &operator>>(std::istream &stream, ImaDRparamsList &) {
  stream.setstate(std::ios::failbit);
  return stream;
}
