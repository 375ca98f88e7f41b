/*
 * Works out where a rectangle goes when an image is turned or mirrored, and describes the
 * resulting image. The static mapRect does the arithmetic in both directions, and the member
 * overload supplies the input's size. outputInfo maps forward to place the tile grid, while a
 * kernel filling a buffer maps backward to learn which input it needs.
 */
#include "ImaReorientOp.h"

#include <istream>
#include <ostream>

#include "ImaError.h"

namespace ima_reorient_op {

// Indexed by the Orientation value; word and the parser both rely on this order.
const char *const kOrientationWords[] = {"NOP", "RCW", "RCCW", "R180", "FHOR", "FVER", "FULLR", "FURLL"};

}  // namespace ima_reorient_op

ImaReorientOp::ImaReorientOp(const DroskSmartPtr<Ima2DImage> &input_, Orientation orientation_)
    : input(input_), orientation(orientation_) {}

ImaReorientOp::~ImaReorientOp() = default;

std::string ImaReorientOp::word(std::uint32_t code) { return code <= FURLL ? ima_reorient_op::kOrientationWords[code] : "??"; }

// In both directions w and h are the input's size, never the turned output's.
ImaReorientOp::Mapping ImaReorientOp::mapRect(const ImaRect &r, bool backward, std::uint32_t code, std::int32_t w,
                                              std::int32_t h) {
  Mapping m;
  m.rect = r;
  const std::int32_t x = r.x, y = r.y, rw = r.width, rh = r.height;
  switch (code) {
    case RCW:
      // The far edge becomes the near one, so the rectangle's own extent is subtracted too. For a
      // 4 x 3 input, pixel (0, 0) goes forward to (3 - 0 - 1, 0) = (2, 0), and backward (2, 0)
      // gives (0, 3 - 2 - 1) = (0, 0).
      m.rect = backward ? ImaRect(y, h - x - rw, rh, rw) : ImaRect(h - y - rh, x, rh, rw);
      m.exchange = m.mirrorX = true;
      break;
    case RCCW:
      m.rect = backward ? ImaRect(w - y - rh, x, rh, rw) : ImaRect(y, w - x - rw, rh, rw);
      m.exchange = m.mirrorY = true;
      break;
    case R180:
      // A half turn undoes itself, as do the two plain mirrors, so one formula serves both
      // directions.
      m.rect = ImaRect(w - x - rw, h - y - rh, rw, rh);
      m.mirrorX = m.mirrorY = true;
      break;
    case FHOR:
      m.rect = ImaRect(w - x - rw, y, rw, rh);
      m.mirrorX = true;
      break;
    case FVER:
      m.rect = ImaRect(x, h - y - rh, rw, rh);
      m.mirrorY = true;
      break;
    case FULLR:
      // Also its own inverse, but the output is h wide and w high, so backward swaps the two
      // sizes.
      m.rect = backward ? ImaRect(w - y - rh, h - x - rw, rh, rw) : ImaRect(h - y - rh, w - x - rw, rh, rw);
      m.exchange = m.mirrorX = m.mirrorY = true;
      break;
    case FURLL:
      m.rect = ImaRect(y, x, rh, rw);
      m.exchange = true;
      break;
    default:
      break;
  }
  return m;
}

ImaReorientOp::Mapping ImaReorientOp::mapRect(const ImaRect &rect, bool backward) const {
  if (input.isNull()) return Mapping{};
  return mapRect(rect, backward, orientation, input->imageRect().width, input->imageRect().height);
}

bool ImaReorientOp::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, input.get())) return false;
  if (isTransposing(orientation)) info.setSize(input->imageRect().height, input->imageRect().width);
  // mapRect takes its size from the input image, so the exchange already made in info does not
  // disturb it.
  info.setRect(mapRect(info.getDataOrgRect(), false).rect);
  return true;
}

std::ostream &operator<<(std::ostream &stream, ImaReorientOp::Orientation orientation) {
  return stream << ImaReorientOp::word(orientation);
}

std::istream &operator>>(std::istream &stream, ImaReorientOp::Orientation &orientation) {
  std::string word;
  stream >> word;
  for (std::uint32_t i = ImaReorientOp::NOP; i <= ImaReorientOp::FURLL; ++i)
    if (word == ima_reorient_op::kOrientationWords[i]) {
      orientation = static_cast<ImaReorientOp::Orientation>(i);
      return stream;
    }
  // Reached only when no word matched; orientation is left as it was.
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Unknown ImaReorientOp::Orientation", "ImaReorientOp", 48);
}
