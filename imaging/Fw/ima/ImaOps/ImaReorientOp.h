// The kernel that turns an image by quarter turns, mirrors it, or flips it
// about a diagonal: every output sample is a copy of exactly one input
// sample. The work per sample type is done by ImaReorientOpT<T>; this base
// holds the input and the orientation, maps rectangles between input and
// output, and describes the output.
//
// Output pixel (x, y) of a W x H input takes input pixel: NOP (x, y), RCW
// (y, H - 1 - x), RCCW (W - 1 - y, x), R180 (W - 1 - x, H - 1 - y), FHOR
// (W - 1 - x, y), FVER (x, H - 1 - y), FULLR (W - 1 - y, H - 1 - x), FURLL
// (y, x). RCW, RCCW, FULLR and FURLL exchange the axes (an H x W output).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaRect.h"

class ImaReorientOp : public ImaImageOp {
 public:
  enum Orientation : std::uint32_t { NOP = 0, RCW = 1, RCCW = 2, R180 = 3, FHOR = 4, FVER = 5, FULLR = 6, FURLL = 7 };

  // A mapped rectangle and how the walk from the one to the other goes:
  // exchange the axes first, then mirror x, then mirror y.
  struct Mapping {
    ImaRect rect;
    bool exchange = false, mirrorX = false, mirrorY = false;
  };

  ImaReorientOp(const DroskSmartPtr<Ima2DImage> &input, Orientation orientation);
  ~ImaReorientOp() override;

  // The input's description; a transposing code exchanges the size, and the
  // organisation's rectangle is mapped forward.
  bool outputInfo(ImaOutputInfo &info, int n) override;

  // Backward maps an output rectangle to the input rectangle that holds its
  // samples, forward an input rectangle to the output rectangle it makes,
  // for a W x H input. Codes above 7 map to the same rectangle, no flags.
  static Mapping mapRect(const ImaRect &rect, bool backward, std::uint32_t code, std::int32_t w, std::int32_t h);
  // With the kernel's input image; the empty rectangle without one.
  Mapping mapRect(const ImaRect &rect, bool backward) const;

  static bool isTransposing(std::uint32_t code) { return code == RCW || code == RCCW || code == FULLR || code == FURLL; }
  // The name of the code; "??" above 7.
  static std::string word(std::uint32_t code);

  Orientation getOrientation() const { return orientation; }

 protected:
  DroskSmartPtr<Ima2DImage> input;
  Orientation orientation;
};

// The name, or "??".
std::ostream &operator<<(std::ostream &stream, ImaReorientOp::Orientation orientation);
// One blank-delimited word, compared exactly; another word fails the stream
// and throws ImaError 13 "Unknown ImaReorientOp::Orientation".
std::istream &operator>>(std::istream &stream, ImaReorientOp::Orientation &orientation);
