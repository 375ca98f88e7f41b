// The kernel that surrounds an image with borders of given widths and fills
// them from a constant or from the image by one of four rules (CONSTANT,
// EXTEND, MIRROR, WRAP). The work is done per sample type by ImaPadOpT<T>;
// this base holds the input, the style and the widths, and the style's
// words. JUNK, COPY and SHRINK are border policies that filtering
// operations apply themselves; the pad kernel refuses them.
//
// Output position (x, y) is input position (x - left, y - top); the input
// starts at (0, 0).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"

class ImaPadOp : public ImaImageOp {
 public:
  enum Pad : std::int32_t { CONSTANT = 0, EXTEND = 1, MIRROR = 2, WRAP = 3, JUNK = 4, COPY = 5, SHRINK = 6 };

  ImaPadOp(const DroskSmartPtr<Ima2DImage> &input, std::int32_t left, std::int32_t right, std::int32_t top,
           std::int32_t bottom, Pad style);
  ~ImaPadOp() override;

  // The input's description grown by the borders, the tile grid moved with
  // the input.
  bool outputInfo(ImaOutputInfo &info, int n) override;

  // The style's word; "??" outside 0 to 6.
  static std::string styleWord(std::int32_t style);
  // Whether this kernel (and the pad operations) can fill the style.
  static bool isPaddingStyle(std::int32_t style) { return style >= CONSTANT && style <= WRAP; }

  Pad getStyle() const { return style; }
  std::int32_t getLeft() const { return left; }
  std::int32_t getRight() const { return right; }
  std::int32_t getTop() const { return top; }
  std::int32_t getBottom() const { return bottom; }

 protected:
  DroskSmartPtr<Ima2DImage> input;
  Pad style;
  std::int32_t left, right, top, bottom;
};

// The style's word, or "??".
std::ostream &operator<<(std::ostream &stream, ImaPadOp::Pad style);
// One blank-delimited word, compared exactly; another word fails the
// stream and throws ImaError 13 "Unknown ImaPadOp::Pad".
std::istream &operator>>(std::istream &stream, ImaPadOp::Pad &style);
